/*
 * Answers the game's requests to the platform with desktop substitutes: message boxes for
 * quitting, charges and rewarded videos, a title card for a video, and a moving window for
 * vibration. A request does little at once: it queues a closure or sets a countdown, and tick()
 * works these off frame by frame. Results go back to the game through CPlatformUtil. Because
 * tick() drives everything, install() has to register the ticker before queued questions are asked
 * or a video ends. The video path, the countdowns and the queue are the state these steps share.
 */
#include "hosts/desktop/DesktopHostServices.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/app/CStringSet.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/platform/CPlatformUtil.h"
#include "hosts/desktop/DesktopDeviceId.h"

namespace {

constexpr int kShakeFrames = 12;

// The charge packs: 0 to 5 the diamond packs of the purchase screen, 6 the first-charge pack.
constexpr int kDiamondPacks = 6;
// Also the last index of kPackNames, directly after the diamond packs, so a new diamond pack moves
// this number and needs a name at the matching place.
constexpr int kFirstChargePack = 6;
// Diamonds of the packs, for the question only; the bridge decides what is granted.
const char* const kPackNames[] = {"4 diamonds",  "10 diamonds",  "20 diamonds",          "27 diamonds",
                                  "45 diamonds", "110 diamonds", "the first-charge pack"};
constexpr const char* kRewardNotice = "reward_video_done";
constexpr const char* kRewardHintText = "F2: watch a simulated rewarded video";

std::string currencyUnit()
{
    return CStringSet::sharedInstance()->getLocalValue("local_currency_unit");
}

// The stand-in for a video player: a black card over everything that a tap ends early. It takes
// every touch first and swallows it, as a full-screen player would.
class VideoCard : public zen::LayerColor {
public:
    explicit VideoCard(DesktopHostServices* owner) : owner_(owner) {}
    bool onTouchBegan(zen::Touch*) override
    {
        // Ended at the next frame: this card must not go while it is being called.
        owner_->skipVideo();
        return true;
    }

private:
    // Not owned. The services' destructor takes a card that is still showing out of its scene, so
    // the scene does not keep a card pointing at a destroyed owner.
    DesktopHostServices* owner_;
};

// True when `node` and every parent up to the scene are visible.
bool shownInScene(const zen::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// Searches depth first and stops at the first observer. An invisible node ends the search of its
// whole subtree, so an offer inside a hidden pop-up does not count even if its own node is marked
// visible.
bool findRewardObserver(const zen::Node* node)
{
    zen::NotificationCenter* centre = zen::NotificationCenter::getInstance();
    if (!node->isVisible())
        return false;
    if (centre->hasObserver(node, kRewardNotice))
        return true;
    for (const zen::Node* child : node->getChildren())
        if (findRewardObserver(child))
            return true;
    return false;
}

// Calls the services' tick on the director's scheduler every frame.
class Ticker : public zen::Ref {
public:
    explicit Ticker(DesktopHostServices* owner) : owner_(owner) {}
    void step(float dt) { owner_->tick(dt); }

private:
    DesktopHostServices* owner_;
};

// The window with keyboard focus, else the one under the mouse, else null. Callers must accept
// null: a message box then has no parent window, and a shake does not start or stops.
SDL_Window* gameWindow()
{
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? w : SDL_GetMouseFocus();
}

} // namespace

DesktopHostServices::DesktopHostServices(bool headless, bool confirmYes, std::string machineIdPath)
    : m_bHeadless(headless), m_bConfirmYes(confirmYes), m_strMachineIdPath(std::move(machineIdPath))
{
}

// The event watch, the ticker and the card each hold a plain pointer to this object, so they are
// detached here before the members go.
DesktopHostServices::~DesktopHostServices()
{
    if (m_bWatching)
        SDL_DelEventWatch(&DesktopHostServices::eventWatch, this);
    if (m_pTicker)
        zen::Director::getInstance()->getScheduler()->unscheduleAllForTarget(m_pTicker.get());
    if (m_pVideoCard && m_pVideoCard->getParent())
        m_pVideoCard->removeFromParent();
    if (m_pRewardHint && m_pRewardHint->getParent())
        m_pRewardHint->removeFromParent();
}

// The checks on m_pTicker and m_bWatching keep a second call from registering either one twice.
void DesktopHostServices::install()
{
    if (!m_pTicker) {
        auto* ticker = new Ticker(this);
        m_pTicker = ticker;
        // The RefPtr holds its own reference, so the one that came with new is given back here;
        // otherwise the ticker would never be freed.
        ticker->release();
        zen::Director::getInstance()->getScheduler()->schedule(ticker, zen::toSelSchedule(&Ticker::step), 0.f, false);
    }
    if (!m_bHeadless && !m_bWatching) {
        SDL_AddEventWatch(&DesktopHostServices::eventWatch, this);
        m_bWatching = true;
        zen::log("Press F2 to watch a simulated rewarded video.");
    }
}

int DesktopHostServices::eventWatch(void* self, SDL_Event* e)
{
    // Only note the key here: the watch may run inside SDL's event pump, where no dialog belongs.
    if (e->type == SDL_KEYDOWN && !e->key.repeat && e->key.keysym.sym == SDLK_F2)
        static_cast<DesktopHostServices*>(self)->m_bRewardKey = true;
    return 1;
}

// ---- device id ---------------------------------------------------------------------------------------

std::string DesktopHostServices::getDeviceId()
{
    // An empty string means the id has not been worked out yet; later calls return the stored one.
    if (m_strDeviceId.empty())
        m_strDeviceId = DesktopDeviceId::obtain(zen::FileUtils::instance().getWritablePath(), m_strMachineIdPath);
    return m_strDeviceId;
}

// ---- dialogs ---------------------------------------------------------------------------------------------

bool DesktopHostServices::confirm(const std::string& title, const std::string& question)
{
    if (m_bHeadless) {
        zen::log("%s: %s Answered %s (--confirm).", title.c_str(), question.c_str(), m_bConfirmYes ? "yes" : "no");
        return m_bConfirmYes;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION, gameWindow(), title.c_str(), question.c_str(), 2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        zen::log("Cannot show a dialog (%s); answering no.", SDL_GetError());
        return false;
    }
    // Just the Yes button has id 1, so any other result counts as no.
    return pressed == 1;
}

bool DesktopHostServices::showExitWarning()
{
    m_dqQueue.push_back([this] {
        if (confirm("Zenith Run", "Quit Zenith Run?"))
            CPlatformUtil::sharedInstance()->exitGame();
    });
    return true;
}

// Returns before the question is asked; the answer arrives later through purchaseFinished. A no is
// reported as well, with false, unlike a declined rewarded video, which reports nothing.
bool DesktopHostServices::purchase(int index)
{
    m_dqQueue.push_back([this, index] {
        std::string question = "This is a simulated purchase: no real money is charged.\n\n";
        // Guards the array access: 6 still finds a name, while 7 or -1 falls through to the
        // generic question showing the bare number.
        if (index >= 0 && index < static_cast<int>(std::size(kPackNames)))
            question += std::string("Buy ") + kPackNames[index] + " for " + priceForQuestion(index) + "?";
        else
            question += "Buy charge pack " + std::to_string(index) + "?";
        const bool ok = confirm("Simulated purchase", question);
        CPlatformUtil::sharedInstance()->purchaseFinished(index, ok);
    });
    return true;
}

void DesktopHostServices::offerRewardVideo()
{
    m_dqQueue.push_back([this] {
        if (confirm("Simulated rewarded video", "This stands in for a rewarded video. Watch it to the end?"))
            CPlatformUtil::sharedInstance()->completeRewardVideo();
    });
}

std::string DesktopHostServices::getPriceDesc(int index)
{
    // A bare number is no price. The diamond packs' screen prices them itself (cost and
    // "local_currency_unit"), so the desktop leaves them to it; the first-charge button has no
    // price of its own, so it gets the same form.
    if (index == kFirstChargePack)
        return std::string(kFirstChargeCost) + " " + currencyUnit();
    return std::string();
}

// Differs from getPriceDesc for the diamond packs: for index 2 that one returns "", while this one
// builds the text from the third entry of the sale table and the currency unit.
std::string DesktopHostServices::priceForQuestion(int index) const
{
    if (index >= 0 && index < kDiamondPacks)
        return std::string(CPurchaseLayer::kSaleTable[SALE_DIAMOND][index].cost) + " " + currencyUnit();
    if (index == kFirstChargePack)
        return std::string(kFirstChargeCost) + " " + currencyUnit();
    return std::string();
}

// ---- vibration and video -----------------------------------------------------------------------------------

bool DesktopHostServices::vibrat()
{
    zen::log("Vibrate.");
    SDL_Window* window = m_bHeadless ? nullptr : gameWindow();
    // While a shake runs the window is off its place, so a second request must not record that
    // position as the one to return to. It therefore neither restarts nor lengthens the shake.
    if (window && m_nShakeFrames == 0) {
        SDL_GetWindowPosition(window, &m_nShakeX, &m_nShakeY);
        m_nShakeFrames = kShakeFrames;
    }
    return true;
}

// Just empties the countdown; the next tick() sees it at or below zero and calls finishVideo().
// Without a video it does nothing.
void DesktopHostServices::skipVideo()
{
    if (!m_strVideo.empty())
        m_fVideoLeft = 0.f;
}

bool DesktopHostServices::takeBackKey()
{
    if (m_strVideo.empty())
        return false;
    skipVideo();
    return true;
}

void DesktopHostServices::finishVideo()
{
    // The path is copied and the state cleared before videoDone is called, so if the game answers
    // by starting another video, playVideo's new path and card are not wiped afterwards.
    const std::string video = m_strVideo;
    m_strVideo.clear();
    if (m_pVideoCard && m_pVideoCard->getParent())
        m_pVideoCard->removeFromParent();
    m_pVideoCard = nullptr;
    CPlatformUtil::sharedInstance()->videoDone(video.c_str());
}

bool DesktopHostServices::isShowingRewardHint() const
{
    return m_pRewardHint && m_pRewardHint->getParent();
}

bool DesktopHostServices::rewardVideoOfferOpen()
{
    zen::NotificationCenter* centre = zen::NotificationCenter::getInstance();
    // Cheap first: most screens have no observer at all.
    if (centre->observerCount(kRewardNotice) == 0)
        return false;
    const zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    return scene && shownInScene(scene) && findRewardObserver(scene);
}

// Runs every tick. One hint is built on first need and kept by m_pRewardHint while it is off
// screen, then attached again to whichever scene is running.
void DesktopHostServices::updateRewardHint()
{
    // Only a window has the key to press.
    zen::Scene* running = zen::Director::getInstance()->getRunningScene();
    const bool wanted = !m_bHeadless && running && rewardVideoOfferOpen();
    if (!wanted) {
        if (m_pRewardHint && m_pRewardHint->getParent())
            m_pRewardHint->removeFromParent();
        return;
    }
    if (m_pRewardHint && m_pRewardHint->getParent() == running)
        return;
    // After a scene change the hint still hangs in the old scene; it has to leave that parent
    // before it can be added to the new one.
    if (m_pRewardHint && m_pRewardHint->getParent())
        m_pRewardHint->removeFromParent();
    if (!m_pRewardHint) {
        zen::LabelTrueType* label = zen::LabelTrueType::create(kRewardHintText, "", 20.f);
        if (!label)
            return;
        const zen::Size text = label->getContentSize();
        // The padding is split evenly by centring the label: 12 units left and right, 5 above and
        // below.
        zen::LayerColor* pill = zen::LayerColor::create(zen::Color4B{0, 0, 0, 170}, text.width + 24.f,
                                                        text.height + 10.f);
        if (!pill)
            return;
        label->setPosition(pill->getContentSize().width * 0.5f, pill->getContentSize().height * 0.5f);
        pill->addChild(label);
        m_pRewardHint = pill;
    }
    // Bottom centre of what the screen shows, above every pop-up.
    zen::Director* director = zen::Director::getInstance();
    const zen::Vec2 origin = director->getVisibleOrigin();
    const zen::Size size = director->getVisibleSize();
    const zen::Size pill = m_pRewardHint->getContentSize();
    m_pRewardHint->setPosition(origin.x + (size.width - pill.width) * 0.5f, origin.y + 12.f);
    running->addChild(m_pRewardHint.get(), INT_MAX);
}

bool DesktopHostServices::playVideo(const std::string& path)
{
    if (m_pVideoCard && m_pVideoCard->getParent())
        m_pVideoCard->removeFromParent();
    zen::Director* director = zen::Director::getInstance();
    const zen::Size size = director->getVisibleSize();
    const zen::Vec2 origin = director->getVisibleOrigin();
    auto* card = new VideoCard(this);
    // If the card cannot be set up, the path and the countdown are still set below, so the game is
    // told the video is done after the usual time, just with nothing shown.
    if (card->initWithColor(zen::Color4B{0, 0, 0, 255}, size.width, size.height)) {
        card->autorelease();
    } else {
        delete card;
        card = nullptr;
    }
    if (card) {
        card->setPosition(origin);
        card->setTouchPriority(INT_MIN);
        card->setSwallowsTouches(true);
        card->setTouchEnabled(true);
        const char* lines[] = {path.c_str(), "(no video player on the desktop)", "tap or press Escape to skip"};
        for (int i = 0; i < 3; ++i) {
            if (zen::LabelTrueType* label = zen::LabelTrueType::create(lines[i], "", i == 0 ? 34.f : 22.f)) {
                if (i == 2)
                    label->setColor(zen::Color3B{150, 150, 150});
                // Places the three lines at 0.52, 0.45 and 0.38 of the height, from top to bottom.
                label->setPosition(size.width * 0.5f, size.height * (0.52f - 0.07f * i));
                card->addChild(label);
            }
        }
        if (zen::Scene* running = director->getRunningScene())
            running->addChild(card, INT_MAX);
    }
    m_pVideoCard = card;
    m_strVideo = path;
    m_fVideoLeft = kVideoCardSeconds;
    zen::log("Showing a title card for the video %s.", path.c_str());
    return true;
}

void DesktopHostServices::tick(float dt)
{
    // Handled before the queue is taken, so the question for an F2 press is asked in this same
    // tick.
    if (m_bRewardKey) {
        m_bRewardKey = false;
        offerRewardVideo();
    }
    // Dialogs queued while this frame runs wait for the next one.
    std::deque<std::function<void()>> due;
    due.swap(m_dqQueue);
    // Runs from the local queue: a closure that asks something new appends to m_dqQueue, which
    // would invalidate this loop's iterators if it were the one being walked.
    for (auto& run : due)
        run();

    if (!m_strVideo.empty()) {
        m_fVideoLeft -= dt;
        if (m_fVideoLeft <= 0.f)
            finishVideo();
    }
    updateRewardHint();

    if (m_nShakeFrames > 0) {
        if (SDL_Window* window = gameWindow()) {
            --m_nShakeFrames;
            // Counting down from 12, the first tick leaves 11 (odd, 6 pixels right), the next 10
            // (6 left), and so on to 1 (right). At 0 the offset is 0, which puts the window back
            // where vibrat() found it.
            const int dx = m_nShakeFrames == 0 ? 0 : (m_nShakeFrames % 2 ? 6 : -6);
            SDL_SetWindowPosition(window, m_nShakeX + dx, m_nShakeY);
        } else {
            m_nShakeFrames = 0;
        }
    }
}
