/*
 * Offers the player a prop at two moments of a run and spends it when its button is tapped.
 * showStartProps and showEndProps pick the buttons from the blessing and the stock in the archive,
 * createPropButtonItem builds each into m_vButtons, and placeButtons puts them on screen and
 * starts the timer that ends in hideProps. onTouchBegan finds the tapped button and runs its
 * handler, which pays through the archive before it acts on the player or the object manager. The
 * buttons must exist before placeButtons runs, since their number sets the spacing.
 */
#include "game/scene/CPropsPromptLayer.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CTextFit.h"

namespace {

constexpr const char* kButtonPicture = "timelimit_background.png";
constexpr const char* kSprintPicture = "article6.png";
constexpr const char* kDieSprintPicture = "bless3.png";
constexpr const char* kRelayPicture = "icon_relay.png";
constexpr const char* kNameFont = "Arial";
constexpr float kNameSize = 22.f;
/// Room for a name: a little wider than its button, so neighbours never touch (design units).
constexpr float kNameRoom = 1.6f;

CArchiveUtil* archive()
{
    return CArchiveUtil::sharedArchive();
}

CPlayer* currentPlayer()
{
    return CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getPlayer() : nullptr;
}

} // namespace

CPropsPromptLayer* CPropsPromptLayer::create()
{
    return zen::createObject<CPropsPromptLayer>();
}

CPropsPromptLayer::~CPropsPromptLayer()
{
    // Lets go of the buttons before the sheet their pictures come from is unloaded.
    m_vButtons.clear();
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CPropsPromptLayer::init()
{
    if (!zen::LayerColor::initWithColor(zen::Color4B{0, 0, 0, 0}, zen::Director::getInstance()->getWinSize().width,
                                        zen::Director::getInstance()->getWinSize().height))
        return false;
    if (!ensureSheet()) {
        zen::log("The prop offer's pictures are missing.");
        return false;
    }
    setTouchEnabled(true);
    setVisible(false);
    return true;
}

bool CPropsPromptLayer::ensureSheet()
{
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // The flag alone is not enough: the cache is shared, so it is asked as well whether the sheet
    // is still there.
    if (m_bSheetLoaded && cache.isSheetLoaded(kSheetFile))
        return true;
    // Another layer of this kind may have taken the shared sheet away when it went.
    m_bSheetLoaded = cache.addSpriteFramesWithFile(kSheetFile);
    return m_bSheetLoaded;
}

// [SECTION] Buttons

zen::Sprite* CPropsPromptLayer::createPropButtonItem(const std::string& picture, PropHandler handler, float duration)
{
    // The sprites below are looked up by frame name, so the sheet has to be in the cache first.
    ensureSheet();
    zen::Sprite* button = zen::Sprite::createWithSpriteFrameName(kButtonPicture);
    zen::Sprite* icon = button ? zen::Sprite::createWithSpriteFrameName(picture) : nullptr;
    zen::Sprite* shadeSprite = icon ? zen::Sprite::createWithSpriteFrameName(kButtonPicture) : nullptr;
    zen::ProgressTimer* shade = shadeSprite ? zen::ProgressTimer::create(shadeSprite) : nullptr;
    zen::ProgressFromTo* fill = shade ? zen::ProgressFromTo::create(duration, 0.f, 100.f) : nullptr;
    // Each step above yields null when the one before it did, so this one test covers all the
    // pictures, the shade and its action.
    if (!fill) {
        zen::log("A prop offer button cannot be drawn.");
        return nullptr;
    }
    const zen::Size& size = button->getContentSize();
    icon->setPosition(0.5f * size.width, 0.5f * size.height);
    button->addChild(icon);
    // The shade is a second copy of the button picture tinted black, so the sweep keeps the
    // button's outline.
    shade->setColor(zen::Color3B{0, 0, 0});
    shade->setOpacity(static_cast<uint8_t>(kShadeOpacity));
    shade->setAnchorPoint(zen::Vec2{0.f, 0.f});
    shade->setPosition(0.f, 0.f);
    shade->setPercentage(0.f);
    button->addChild(shade);
    shade->runAction(fill);
    // The icon alone does not say what a tap spends: the prop's name sits under it, drawn on a
    // dark copy of itself so it reads over any backdrop.
    zen::LabelTrueType* name = nullptr;
    // A handler without a key leaves the button without a name; the button is still offered.
    if (const char* key = nameKeyOf(handler)) {
        const char* text = CStringSet::sharedInstance()->getLocalValue(key);
        name = zen::LabelTrueType::create(text, kNameFont, kNameSize);
        zen::LabelTrueType* shadow = name ? zen::LabelTrueType::create(text, kNameFont, kNameSize) : nullptr;
        if (shadow) {
            name->setAnchorPoint(zen::Vec2{0.5f, 1.f});
            // With its anchor at the top centre, the name hangs 4 units below the button's lower
            // edge.
            name->setPosition(0.5f * size.width, -4.f);
            button->addChild(name, 1);
            shadow->setColor(zen::Color3B{0, 0, 0});
            shadow->setAnchorPoint(zen::Vec2{0.f, 0.f});
            shadow->setPosition(2.f, -2.f);
            name->addChild(shadow, -1);
            // The limit follows the button: one 100 units wide gives its name 160.
            CTextFit::shrinkToFit(name, kNameRoom * size.width);
        } else {
            // The name is attached only together with its shadow, so without one the entry must
            // not keep a pointer to it.
            name = nullptr;
        }
    }
    // The entry's reference keeps the button alive until placeButtons gives it a parent.
    m_vButtons.push_back(PropButton{button, handler, shade, name});
    return button;
}

void CPropsPromptLayer::clearPropItem()
{
    // The list still holds a reference to each button here, so detaching cannot destroy one during
    // the loop.
    for (const PropButton& entry : m_vButtons)
        entry.button->removeFromParent();
    m_vButtons.clear();
}

float CPropsPromptLayer::explodeHero(CGameLayer* game)
{
    CPlayer* player = currentPlayer();
    CFrontStaticLayer* front = game ? game->getFrontStaticLayer() : nullptr;
    zen::Animation* explosion = front ? front->getActorDieAnimation() : nullptr;
    // Both are checked before anything is played, so a result of 0 means the hero was left as it
    // was.
    if (!player || !explosion)
        return 0.f;
    front->actorExplode(player->getPosition());
    CPlatformUtil::sharedInstance()->playEffect("sound/explosion.ogg");
    // The hero fades under the blast as in its own death; a revive puts it back whole.
    player->stopAllActions();
    player->runAction(zen::FadeOut::create(0.3f));
    // showEndProps hands this length to the revive offer as the delay of its board.
    return explosion->getDuration();
}

// Expects at least one button, none of them placed yet; both offers return earlier when the list
// is empty.
void CPropsPromptLayer::placeButtons()
{
    const float n = static_cast<float>(m_vButtons.size());
    for (std::size_t i = 0; i < m_vButtons.size(); ++i) {
        const float slot = static_cast<float>(i + 1);
        zen::Sprite* button = m_vButtons[i].button.get();
        // n buttons cut the width into n + 1 equal parts and sit on the inner borders. With left 0
        // and width 640, one button goes to 320 and two go to 213 and 426, the fractions cut off
        // to keep whole coordinates.
        button->setPosition(std::trunc(CDisplay::left + CDisplay::width * slot / (n + 1.f)), CDisplay::cy);
        addChild(button, static_cast<int>(i + 1));
    }
    // The timer runs on the layer itself, so the stopAllActions in hideProps also cancels it.
    runAction(
        zen::Sequence::create(zen::DelayTime::create(kOfferSeconds), zen::CallFunc::create([this]() { hideProps(); })));
}

zen::Sprite* CPropsPromptLayer::getButton(std::size_t i) const
{
    return i < m_vButtons.size() ? m_vButtons[i].button.get() : nullptr;
}

CPropsPromptLayer::PropHandler CPropsPromptLayer::getHandler(std::size_t i) const
{
    return i < m_vButtons.size() ? m_vButtons[i].handler : nullptr;
}

zen::ProgressTimer* CPropsPromptLayer::getShade(std::size_t i) const
{
    return i < m_vButtons.size() ? m_vButtons[i].shade : nullptr;
}

zen::LabelTrueType* CPropsPromptLayer::getNameLabel(std::size_t i) const
{
    return i < m_vButtons.size() ? m_vButtons[i].name : nullptr;
}

// The handler's identity tells the props apart, so a new kind of button needs a branch here to get
// a name.
const char* CPropsPromptLayer::nameKeyOf(PropHandler handler)
{
    if (handler == &CPropsPromptLayer::onSprit1500)
        return "offer_sprint_1500";
    if (handler == &CPropsPromptLayer::onSprit3000)
        return "offer_sprint_3000";
    if (handler == &CPropsPromptLayer::onDieSprint)
        return "offer_die_sprint";
    if (handler == &CPropsPromptLayer::onRelay)
        return "offer_relay";
    return nullptr;
}

// [SECTION] The two offers

void CPropsPromptLayer::hideProps()
{
    clearPropItem();
    setVisible(false);
    // A timer left running would cut the next offer short: with an offer opened at 0 s and tapped
    // at 1 s, one opened at 2 s would close at 3 s, after a single second.
    stopAllActions();
}

void CPropsPromptLayer::showStartProps()
{
    hideProps();
    setVisible(true);
    clearPropItem();
    const BlessType bless = archive()->getBlessProp();
    // At most one sprint is offered. A 1500 blessing comes before the stock, so the 3000 button
    // does not appear beside it even when sprint props are held.
    if (bless == BLESS_SPRINT_1500)
        createPropButtonItem(kSprintPicture, &CPropsPromptLayer::onSprit1500, kOfferSeconds);
    else if (bless == BLESS_SPRINT_3000 || archive()->getConsumePropCount(CONSUME_SPRINT) != 0)
        createPropButtonItem(kSprintPicture, &CPropsPromptLayer::onSprit3000, kOfferSeconds);
    if (m_vButtons.empty()) {
        hideProps();
        return;
    }
    placeButtons();
}

void CPropsPromptLayer::showEndProps()
{
    hideProps();
    setVisible(true);
    clearPropItem();
    CArchiveUtil* store = archive();
    // The blessing and the stock lead to the same button; onDieSprint decides later which of them
    // pays.
    if (store->getBlessProp() == BLESS_DIE_SPRINT || store->getConsumePropCount(CONSUME_DIE_SPRINT) > 0)
        createPropButtonItem(kDieSprintPicture, &CPropsPromptLayer::onDieSprint, kOfferSeconds);
    // A relay needs both a prop and a hero to change to. It is tested apart from the die sprint,
    // so both buttons can appear together.
    if (store->getConsumePropCount(CONSUME_RELAY) > 0 && store->canChangeActor())
        createPropButtonItem(kRelayPicture, &CPropsPromptLayer::onRelay, kOfferSeconds);
    if (m_vButtons.empty()) {
        // The layer was made visible above and has to be hidden again before the revive offer
        // takes over.
        hideProps();
        CGameLayer* game = CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getGameLayer()
                                                              : nullptr;
        // Nothing can rescue the hero: the revive offer opens at once, but the hero's
        // explosion plays first, so the player sees the hit kill before the board comes up.
        const float explosion = explodeHero(game);
        if (CReviveLayer* revive = game ? game->getReviveLayer() : nullptr)
            revive->showAfter(explosion);
        return;
    }
    placeButtons();
    // Untouched, the offer ends with the hero's death, which leads to the revive offer.
    if (CPlayer* player = currentPlayer())
        player->runDieAnimation(kOfferSeconds);
}

// [SECTION] Touches and handlers

void CPropsPromptLayer::registerWithTouchDispatcher()
{
    zen::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool CPropsPromptLayer::onTouchBegan(zen::Touch* touch)
{
    // Between offers the list is empty and the touch is turned down at once.
    if (m_vButtons.empty() || !touch)
        return false;
    // The buttons are children of this layer, so the touch is brought into the layer's space to
    // match their bounding boxes.
    const zen::Vec2 point = convertTouchToNodeSpace(touch);
    PropHandler handler = nullptr;
    for (const PropButton& entry : m_vButtons) {
        if (entry.button->boundingBox().containsPoint(point)) {
            // The first match in placing order wins, so one touch can use one prop at most.
            handler = entry.handler;
            break;
        }
    }
    if (!handler)
        return false;
    // Holds the layer until hideProps is done, in case the handler leads to its release.
    zen::RefPtr<CPropsPromptLayer> keepSelf(this);
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    (this->*handler)();
    // Closes the offer whether or not the handler could pay, so a second tap finds no button.
    hideProps();
    return false;
}

void CPropsPromptLayer::onSprit1500()
{
    CPlayer* player = currentPlayer();
    // The order matters: the blessing is used up only once there is a player and the blessing is
    // the matching one.
    if (player && archive()->getBlessProp() == BLESS_SPRINT_1500 && archive()->useConsumeProp(CONSUME_BLESS))
        player->setOpeningSprint(kShortOpeningSprint);
}

void CPropsPromptLayer::onSprit3000()
{
    CPlayer* player = currentPlayer();
    if (!player)
        return;
    CArchiveUtil* store = archive();
    // The blessing is tried first and the stock is touched only when it does not pay, so a tap
    // costs one of the two, not both.
    const bool fromBless = store->getBlessProp() == BLESS_SPRINT_3000 && store->useConsumeProp(CONSUME_BLESS);
    if (fromBless || store->useConsumeProp(CONSUME_SPRINT))
        player->setOpeningSprint(kLongOpeningSprint);
}

void CPropsPromptLayer::onDieSprint()
{
    CPlayer* player = currentPlayer();
    if (!player)
        return;
    CArchiveUtil* store = archive();
    const bool fromBless = store->getBlessProp() == BLESS_DIE_SPRINT && store->useConsumeProp(CONSUME_BLESS);
    // With neither payment the pending death stays in place and goes on as asked for in
    // showEndProps.
    if (!fromBless && !store->useConsumeProp(CONSUME_DIE_SPRINT))
        return;
    // The sprint resumes the run; the death the offer had asked for must not follow it.
    player->cancelDieAnimation();
    player->setDieRush(kDieSprintSeconds);
}

void CPropsPromptLayer::onRelay()
{
    // The change must be possible before the prop is spent, or the relay would be lost for
    // nothing.
    if (!CObjectManager::hasSharedManager() || !archive()->canChangeActor())
        return;
    if (!archive()->useConsumeProp(CONSUME_RELAY))
        return;
    CObjectManager::sharedManager()->changeActor(static_cast<ActorType>(archive()->getSpareActor()));
}
