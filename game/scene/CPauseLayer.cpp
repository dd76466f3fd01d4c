/*
 * Shows the pause menu over a halted run and leads back into it through a countdown. init builds
 * everything once and leaves the layer hidden; show refreshes the power figure and both sound
 * switches from the archive. Continuing swaps the menu and decoration for a number that
 * countdownTick lowers until it resumes the game layer, restores the menu and hides the layer for
 * the next pause. Going back changes the scene instead, and the switches pass their new state to
 * the platform at once.
 */
#include "game/scene/CPauseLayer.h"

#include <cstdio>

#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/FrameAnimation.h"
#include "game/scene/CGameLayer.h"
#include "game/ui/AnimateWithBlending.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kPowerFont = "game/ui/fnt_gear.png";
constexpr const char* kCountdownFont = "game/ui/ready_num.png";

void playTouch()
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
}

} // namespace

CPauseLayer* CPauseLayer::create()
{
    return zen::createObject<CPauseLayer>();
}

CPauseLayer::~CPauseLayer()
{
    // The flag is set only after a successful load, so a layer whose sheet failed to load does not
    // remove it.
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CPauseLayer::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    // Has to come before buildMenu and buildDecoration, which look their pictures up by name. The
    // result is kept in the member, so the sheet is also unloaded when a later step of init fails.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The pause menu's pictures are missing.");
        return false;
    }
    if (!buildMenu() || !buildDecoration())
        return false;
    m_pCountdownLabel = zen::LabelFixedWidth::create("", kCountdownFont, 36, 56, '0');
    if (!m_pCountdownLabel)
        return false;
    m_pCountdownLabel->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pCountdownLabel->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pCountdownLabel);
    // Stays out of sight until show().
    setVisible(false);
    return true;
}

// [SECTION] Layout

bool CPauseLayer::buildToggle(Toggle& toggle, const char* onPicture, const char* offPicture, zen::SelCallFuncO handler)
{
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    toggle.frames[kToggleOn] = cache.getSpriteFrame(onPicture);
    toggle.frames[kToggleOff] = cache.getSpriteFrame(offPicture);
    // Both pictures are required now, because setToggleIndex later uses either one without testing
    // it.
    if (!toggle.frames[kToggleOn] || !toggle.frames[kToggleOff])
        return false;
    // The item starts with the on picture and the index is set to match; show() puts in the
    // archive's real state.
    toggle.item = CMenuItemSimple::createWithSpriteFrame(toggle.frames[kToggleOn].get(), this, handler);
    toggle.index = kToggleOn;
    return toggle.item != nullptr;
}

bool CPauseLayer::buildMenu()
{
    Toggle& music = m_aToggles[kMusic];
    Toggle& sound = m_aToggles[kSound];
    if (!buildToggle(music, "pause_item_background.png", "pause_item_background_off.png",
                     zen::toSelCallFuncO(&CPauseLayer::onBackgroundToggle)) ||
        !buildToggle(sound, "pause_item_sound.png", "pause_item_sound_off.png",
                     zen::toSelCallFuncO(&CPauseLayer::onSoundToggle)))
        return false;
    m_pBackItem = CMenuItemSimple::createWithSpriteFrameName("pause_item_replay.png", this,
                                                             zen::toSelCallFuncO(&CPauseLayer::onBack));
    m_pContinueItem = CMenuItemSimple::createWithSpriteFrameName("pause_item_continue.png", this,
                                                                 zen::toSelCallFuncO(&CPauseLayer::onContinue));
    m_pPowerLabel = zen::LabelFixedWidth::create("0", kPowerFont, 14, 16, '0');
    if (!m_pBackItem || !m_pContinueItem || !m_pPowerLabel)
        return false;

    const float w = CDisplay::width;
    const float h = CDisplay::height;
    const float right = CDisplay::right;
    music.item->setAnchorPoint(zen::Vec2{1.f, 1.f});
    // The music switch stands left of the sound switch. With a width of 1000 and items 100 wide,
    // sound ends 10 units from the right edge and music 10 + 100 + 30 = 140 from it, which leaves
    // a gap of 30. The offset uses the music item's own width, so the gap holds only while both
    // are equally wide.
    music.item->setPosition(right - 0.01f * w - music.item->getContentSize().width - 0.03f * w,
                            CDisplay::top - 0.01f * h);
    sound.item->setAnchorPoint(zen::Vec2{1.f, 1.f});
    sound.item->setPosition(right - 0.01f * w, CDisplay::top - 0.01f * h);
    m_pBackItem->setAnchorPoint(zen::Vec2{1.f, 0.f});
    // The same spacing as the switches above, along the bottom edge.
    m_pBackItem->setPosition(right - 0.01f * w - m_pBackItem->getContentSize().width - 0.03f * w,
                             CDisplay::bottom + 0.01f * h);
    m_pContinueItem->setAnchorPoint(zen::Vec2{1.f, 0.f});
    m_pContinueItem->setPosition(right - 0.01f * w, CDisplay::bottom + 0.01f * h);
    const zen::Size& back = m_pBackItem->getContentSize();
    // The label becomes a child of the back item, so this is in the item's own coordinates: 88, 80
    // on an item of 200 by 100.
    m_pPowerLabel->setPosition(0.44f * back.width, 0.8f * back.height);
    m_pBackItem->addChild(m_pPowerLabel);

    zen::Menu* menu = zen::Menu::createWithItems({music.item, sound.item, m_pBackItem, m_pContinueItem});
    if (!menu)
        return false;
    // At the origin, the items' CDisplay positions apply unshifted.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    setModelMenu(menu);
    // Kept so that the countdown can hide the menu and bring it back.
    m_pMenu = menu;
    return true;
}

// Each step runs only if the one before it succeeded, so the one test of forever covers the
// animation, the sprite and both actions.
zen::Sprite* CPauseLayer::makeLight(bool mirrored)
{
    zen::Animation* animation = createFrameAnimation("pause_light_%d.png", kLightFrameDelay);
    zen::Sprite* light = animation ? zen::Sprite::createWithSpriteFrameName("pause_light_1.png") : nullptr;
    AnimateWithBlending* animate = light ? AnimateWithBlending::createAdditive(animation) : nullptr;
    zen::RepeatForever* forever = animate ? zen::RepeatForever::create(animate) : nullptr;
    if (!forever) {
        zen::log("The pause menu's lights have no frames.");
        return nullptr;
    }
    light->setFlipX(mirrored);
    // Flipping turns the picture but not its place, so each side has its own anchor. Both lie 0.3
    // of the width outside the box: a light 200 wide starts 60 units from the centre, the mirrored
    // one to the left and the other to the right.
    light->setAnchorPoint(mirrored ? zen::Vec2{1.3f, 0.5f} : zen::Vec2{-0.3f, 0.5f});
    light->setPosition(CDisplay::cx, CDisplay::cy);
    light->runAction(forever);
    return light;
}

bool CPauseLayer::buildDecoration()
{
    zen::Node* decoration = zen::Node::create();
    zen::Sprite* plate = zen::Sprite::createWithSpriteFrameName("pause.png");
    m_pLight1 = makeLight(true);
    m_pLight2 = makeLight(false);
    if (!decoration || !plate || !m_pLight1 || !m_pLight2)
        return false;
    plate->setPosition(CDisplay::cx, CDisplay::cy);
    decoration->addChild(m_pLight1);
    decoration->addChild(m_pLight2);
    // Added last at the same z, so the plate draws over the lights.
    decoration->addChild(plate);
    addChild(decoration);
    m_pDecoration = decoration;
    return true;
}

void CPauseLayer::setToggleIndex(Toggle& toggle, int index)
{
    // Anything but kToggleOn counts as off, which keeps the index valid for the two frames.
    toggle.index = index == kToggleOn ? kToggleOn : kToggleOff;
    if (zen::Sprite* picture = toggle.item->getNormalImage())
        picture->setDisplayFrame(toggle.frames[toggle.index].get());
}

// Returns the new state, so a handler can flip the switch and pass the result on in one
// expression.
int CPauseLayer::flipToggle(Toggle& toggle)
{
    setToggleIndex(toggle, toggle.index == kToggleOn ? kToggleOff : kToggleOn);
    return toggle.index;
}

// [SECTION] Showing and the countdown

void CPauseLayer::show()
{
    setVisible(true);
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    char text[16];
    std::snprintf(text, sizeof text, "%d", archive->getPower());
    m_pPowerLabel->setString(text);
    // Only the index and the picture change here; the platform's sound controls are not called.
    setToggleIndex(m_aToggles[kMusic], archive->getBgmOpen() ? kToggleOn : kToggleOff);
    setToggleIndex(m_aToggles[kSound], archive->getSoundOpen() ? kToggleOn : kToggleOff);
}

bool CPauseLayer::isCountingDown() const
{
    // The scheduled tick is itself the state, so there is no flag to keep in step: true from
    // onContinue until countdownTick unschedules itself.
    return isScheduled(&CPauseLayer::countdownTick);
}

void CPauseLayer::onContinue(zen::Ref*)
{
    playTouch();
    m_nCountdown = kCountdownStart;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nCountdown);
    m_pCountdownLabel->setString(text);
    // The first tick comes one interval later, so the starting number gets its full time on
    // screen.
    schedule(&CPauseLayer::countdownTick, kCountdownInterval);
    // The layer itself stays visible, since the countdown label is its child.
    m_pMenu->setVisible(false);
    m_pDecoration->setVisible(false);
}

void CPauseLayer::countdownTick(float)
{
    --m_nCountdown;
    // Zero is shown too, and the run resumes on the tick after it. A start of 3 shows 3, 2, 1, 0
    // for one interval each and resumes on the fourth tick.
    if (m_nCountdown >= 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_nCountdown);
        m_pCountdownLabel->setString(text);
        return;
    }
    m_pCountdownLabel->setString("");
    // Stops the ticks before the run resumes, so isCountingDown() is already false while resume()
    // runs.
    unschedule(&CPauseLayer::countdownTick);
    // Without an object manager or a game layer there is nothing to resume, and the menu just
    // closes.
    if (CObjectManager::hasSharedManager()) {
        if (CGameLayer* game = CObjectManager::sharedManager()->getGameLayer())
            game->resume();
    }
    // show() does not turn these two back on, so without this the next pause would come up with no
    // buttons.
    m_pMenu->setVisible(true);
    m_pDecoration->setVisible(true);
    setVisible(false);
}

// [SECTION] Buttons

void CPauseLayer::onBack(zen::Ref*)
{
    playTouch();
    // The run is abandoned as it stands: leaving the game scene destroys it unscored.
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_GAME_SHOP, true);
}

void CPauseLayer::onBackgroundToggle(zen::Ref*)
{
    playTouch();
    // The flip happens first, so the platform receives the state after the press: true when the
    // music is now on.
    CPlatformUtil::sharedInstance()->bgmControl(flipToggle(m_aToggles[kMusic]) == kToggleOn);
}

void CPauseLayer::onSoundToggle(zen::Ref*)
{
    // The press is heard before the effects go quiet.
    playTouch();
    CPlatformUtil::sharedInstance()->soundControl(flipToggle(m_aToggles[kSound]) == kToggleOn);
}
