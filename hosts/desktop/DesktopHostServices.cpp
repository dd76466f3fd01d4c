#include "hosts/desktop/DesktopHostServices.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/platform/CPlatformUtil.h"
#include "game/qa/CReplaySession.h"

namespace {

constexpr const char* kDeviceIdFile = "device_id";
constexpr int kShakeFrames = 12;

// Price texts of the charge packs 0 to 6 (6: the first-charge pack).
const char* const kPackPrices[] = {"5.00", "6.00", "8.00", "10.00", "15.00", "30.00", "2.00"};
// Diamonds of the packs, for the question only; the bridge decides what is granted.
const char* const kPackNames[] = {"4 diamonds",  "10 diamonds",  "20 diamonds",          "27 diamonds",
                                  "45 diamonds", "110 diamonds", "the first-charge pack"};

// Calls the services' tick on the director's scheduler every frame.
class Ticker : public zen::Ref {
public:
    explicit Ticker(DesktopHostServices* owner) : owner_(owner) {}
    void step(float dt) { owner_->tick(dt); }

private:
    DesktopHostServices* owner_;
};

std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// 64-bit FNV-1a: a machine id is not handed out as it is, only a digest of it.
std::string digest(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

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

DesktopHostServices::~DesktopHostServices()
{
    if (m_bWatching)
        SDL_DelEventWatch(&DesktopHostServices::eventWatch, this);
    if (m_pTicker)
        zen::Director::getInstance()->getScheduler()->unscheduleAllForTarget(m_pTicker.get());
    if (m_pVideoCard && m_pVideoCard->getParent())
        m_pVideoCard->removeFromParent();
}

void DesktopHostServices::install()
{
    if (!m_pTicker) {
        auto* ticker = new Ticker(this);
        m_pTicker = ticker;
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
    if (!m_strDeviceId.empty())
        return m_strDeviceId;
    if (!m_strMachineIdPath.empty()) {
        std::ifstream in(m_strMachineIdPath);
        std::string machine;
        std::getline(in, machine);
        machine = trim(machine);
        if (!machine.empty()) {
            m_strDeviceId = "desktop-" + digest("zenith-run:" + machine);
            return m_strDeviceId;
        }
    }
    // No machine id: one made at random, kept in the writable folder from the first run on.
    zen::FileUtils& files = zen::FileUtils::instance();
    const std::string dir = files.getWritablePath();
    const std::string path = dir.empty() ? std::string() : dir + kDeviceIdFile;
    if (!path.empty()) {
        std::ifstream in(path);
        std::string kept;
        std::getline(in, kept);
        kept = trim(kept);
        if (!kept.empty()) {
            m_strDeviceId = kept;
            return m_strDeviceId;
        }
    }
    std::random_device random;
    char made[48];
    std::snprintf(made, sizeof made, "desktop-%08x%08x%08x%08x", random(), random(), random(), random());
    m_strDeviceId = made;
    if (path.empty() || !files.writeFileAtomically(path, m_strDeviceId + "\n"))
        zen::log("The device id cannot be kept; saves of this run will not load next time.");
    return m_strDeviceId;
}

// ---- dialogs ---------------------------------------------------------------------------------------------

bool DesktopHostServices::confirm(const std::string& title, const std::string& question)
{
    // A recording keeps the player's answer; a replay gives the recorded one without asking.
    return CReplaySession::hostAnswer([&] { return ask(title, question); });
}

bool DesktopHostServices::ask(const std::string& title, const std::string& question)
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

bool DesktopHostServices::purchase(int index)
{
    m_dqQueue.push_back([this, index] {
        std::string question = "This is a simulated purchase: no real money is charged.\n\n";
        if (index >= 0 && index < static_cast<int>(std::size(kPackPrices)))
            question += std::string("Buy ") + kPackNames[index] + " for " + kPackPrices[index] + "?";
        else
            question += "Buy charge pack " + std::to_string(index) + "?";
        const bool ok = confirm("Simulated purchase", question);
        CPlatformUtil::sharedInstance()->purchaseFinished(index, ok);
    });
    return true;
}

void DesktopHostServices::offerRewardVideo()
{
    CReplaySession::noteRewardOffer();
    m_dqQueue.push_back([this] {
        if (confirm("Simulated rewarded video", "This stands in for a rewarded video. Watch it to the end?"))
            CPlatformUtil::sharedInstance()->completeRewardVideo();
    });
}

std::string DesktopHostServices::getPriceDesc(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPackPrices)))
        return std::string();
    return kPackPrices[index];
}

// ---- vibration and video -----------------------------------------------------------------------------------

bool DesktopHostServices::vibrat()
{
    zen::log("Vibrate.");
    SDL_Window* window = m_bHeadless ? nullptr : gameWindow();
    if (window && m_nShakeFrames == 0) {
        SDL_GetWindowPosition(window, &m_nShakeX, &m_nShakeY);
        m_nShakeFrames = kShakeFrames;
    }
    return true;
}

bool DesktopHostServices::playVideo(const std::string& path)
{
    if (m_pVideoCard && m_pVideoCard->getParent())
        m_pVideoCard->removeFromParent();
    zen::Director* director = zen::Director::getInstance();
    const zen::Size size = director->getVisibleSize();
    const zen::Vec2 origin = director->getVisibleOrigin();
    zen::LayerColor* card = zen::LayerColor::create(zen::Color4B{0, 0, 0, 255}, size.width, size.height);
    if (card) {
        card->setPosition(origin);
        const char* lines[] = {path.c_str(), "(no video player on the desktop)"};
        for (int i = 0; i < 2; ++i) {
            if (zen::LabelTrueType* label = zen::LabelTrueType::create(lines[i], "", i == 0 ? 34.f : 22.f)) {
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
    if (m_bRewardKey) {
        m_bRewardKey = false;
        // A replay offers the video when the recording did, not when F2 is pressed now.
        if (!CReplaySession::blocksLiveInput())
            offerRewardVideo();
    }
    // Dialogs queued while this frame runs wait for the next one.
    std::deque<std::function<void()>> due;
    due.swap(m_dqQueue);
    for (auto& run : due)
        run();

    if (!m_strVideo.empty()) {
        m_fVideoLeft -= dt;
        if (m_fVideoLeft <= 0.f) {
            const std::string video = m_strVideo;
            m_strVideo.clear();
            if (m_pVideoCard && m_pVideoCard->getParent())
                m_pVideoCard->removeFromParent();
            m_pVideoCard = nullptr;
            CPlatformUtil::sharedInstance()->videoDone(video.c_str());
        }
    }

    if (m_nShakeFrames > 0) {
        if (SDL_Window* window = gameWindow()) {
            --m_nShakeFrames;
            const int dx = m_nShakeFrames == 0 ? 0 : (m_nShakeFrames % 2 ? 6 : -6);
            SDL_SetWindowPosition(window, m_nShakeX + dx, m_nShakeY);
        } else {
            m_nShakeFrames = 0;
        }
    }
}
