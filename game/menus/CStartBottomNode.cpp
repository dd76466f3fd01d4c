/*
 * Shows the power count, its timer and the start, hero and buy buttons, and turns a tap on start
 * into a run. init() loads the sheets and texts, builds the buttons, then the effects placed
 * against the start button; a one-second tick keeps the labels in step with the archive and the
 * power schedule. In the shop scene a start takes power from the archive, records the play, shows
 * "-1" under a blocking layer and changes to the game scene. When the power cannot be taken, a
 * message box leads to the purchase screen instead.
 */
#include "game/menus/CStartBottomNode.h"

#include <cstdio>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Plist.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kTouchSound = "sound/touch.ogg";
constexpr const char* kBlessSound = "sound/get_bless.ogg";
constexpr const char* kPowerChange = "power_change";
constexpr const char* kBlessFont = "Arial";
constexpr float kBlessTravel = 100.f; // the blessing text springs this far to its place
constexpr float kLightTravel = 250.f; // the light sweeps this far across the start button

zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

// Measures against the panel's fixed size. Fractions may be negative: the start button uses
// -0.0705 for its height and so hangs a little below the panel's bottom edge.
zen::Vec2 inPanel(float fx, float fy)
{
    return {fx * CStartBottomNode::kWidth, fy * CStartBottomNode::kHeight};
}

// Additive blending adds the picture's colour to what lies behind it, so the effects brighten the
// button instead of covering it. A null sprite is passed on, and buildEffects() tests the four
// together.
zen::Sprite* additiveSprite(const char* frame)
{
    zen::Sprite* sprite = zen::Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setBlendFunc(zen::BlendFunc::additive());
    return sprite;
}

void playTouch()
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
}

} // namespace

CStartBottomNode* CStartBottomNode::create()
{
    return zen::createObject<CStartBottomNode>();
}

// The range test comes before the cast, so callers can build a picture name from the result or
// store it as the hero in play. A stored -1, for example, gives ACTOR_MAN.
ActorType CStartBottomNode::mainActor()
{
    const int stored = CArchiveUtil::sharedArchive()->getFirstActor();
    // A damaged or hand-edited archive may hold any number; hero 0 is the one every archive owns.
    return stored >= 0 && stored < ACTOR_COUNT ? static_cast<ActorType>(stored) : ACTOR_MAN;
}

// Undoes just the steps that init() got through, which is what the flags record; an init() that
// failed halfway is covered as well. The sheets go in the reverse of their loading order.
CStartBottomNode::~CStartBottomNode()
{
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeObserver(this, kPowerChange);
    if (m_bSheetsLoaded[1])
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kEffectSheetFile);
    if (m_bSheetsLoaded[0])
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CStartBottomNode::init()
{
    if (!Node::init())
        return false;
    setContentSize(zen::Size{kWidth, kHeight});

    zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
    // Both sheets are tried before either result is tested, and both results are kept, so a sheet
    // that did load is released by the destructor even when the other one failed.
    m_bSheetsLoaded[0] = frames.addSpriteFramesWithFile(kSheetFile);
    m_bSheetsLoaded[1] = frames.addSpriteFramesWithFile(kEffectSheetFile);
    if (!m_bSheetsLoaded[0] || !m_bSheetsLoaded[1]) {
        zen::log("The start panel's pictures are missing.");
        return false;
    }

    zen::PlistValue texts;
    const zen::PlistValue* itemDesc = nullptr;
    // itemDesc stays null when the file cannot be read, and the test below treats that like a
    // missing entry or one that is not a dictionary.
    if (zen::readPlistFile(kTextFile, texts))
        itemDesc = texts.get("ItemDesc");
    if (!itemDesc || !itemDesc->isDict()) {
        zen::log("The start panel's blessing texts are missing.");
        return false;
    }
    // Kept in a member because itemDesc points into texts, which ends with this method, while
    // blessText() needs the entries for as long as the panel lives.
    m_obItemTexts = *itemDesc;

    zen::NotificationCenter::getInstance()->addObserver(this, &CStartBottomNode::callfun_Gear, kPowerChange);
    m_bObserving = true;

    m_nTotalPermission = CArchiveUtil::sharedArchive()->getPower();
    // The order matters: buildEffects() reads the start button's size and position, which
    // buildLayout() sets up.
    if (!buildLayout() || !buildEffects())
        return false;

    // The scheduled tick first comes a second later, so one is made by hand to put real values
    // into the labels before the panel is seen.
    updateTimeTick(0.f);
    schedule(&CStartBottomNode::updateTimeTick, 1.f);
    showStartBtnEffect();
    return true;
}

// [SECTION] Layout

bool CStartBottomNode::buildLayout()
{
    zen::Menu* menu = zen::Menu::create();
    if (!menu)
        return false;
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1);

    char name[40];
    // Picture numbers start at 1 while heroes start at 0, so hero 0 uses btn_seleActor_01.png.
    std::snprintf(name, sizeof name, "btn_seleActor_0%d.png", static_cast<int>(mainActor()) + 1);
    m_pActorButton = CMenuItemSimple::createWithSpriteFrameName(name, this,
                                                                zen::toSelCallFuncO(&CStartBottomNode::menu_fun));
    if (!m_pActorButton)
        return false;
    m_pActorButton->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pActorButton->setPosition(inPanel(0.875f, 0.0175f));
    m_pActorButton->setTag(kTagActor);
    menu->addChild(m_pActorButton);

    if (!buildStartButton(menu))
        return false;

    zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName("icon_gear.png");
    if (!icon)
        return false;
    icon->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    icon->setPosition(inPanel(0.085f, 0.2475f));
    addChild(icon);
    m_pTimerLabel = zen::LabelTrueType::create(" ", "", 30.f);
    if (!m_pTimerLabel)
        return false;
    m_pTimerLabel->setPosition(inside(icon, 0.5f, 0.595f));
    icon->addChild(m_pTimerLabel, 1);
    m_pFullMark = zen::Sprite::createWithSpriteFrameName("max.png");
    if (!m_pFullMark)
        return false;
    // Placed in the icon's own space at the panel's fractions, as the layout has always had it.
    m_pFullMark->setPosition(inPanel(0.085f, 0.14f));
    m_pFullMark->setVisible(m_nTotalPermission > 4);
    icon->addChild(m_pFullMark, 2);

    m_pBuyPowerButton = CMenuItemSimple::createWithSpriteFrameName(
        "btn_add_gear.png", this, zen::toSelCallFuncO(&CStartBottomNode::onPurchasePower));
    if (!m_pBuyPowerButton)
        return false;
    m_pBuyPowerButton->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pBuyPowerButton->setPosition(inPanel(0.085f, 0.0225f));
    m_pBuyPowerButton->setTag(kTagBuyPower);
    menu->addChild(m_pBuyPowerButton);
    return true;
}

bool CStartBottomNode::buildStartButton(zen::Node* menu)
{
    m_pStartButton = CMenuItemSimple::createWithSpriteFrameName("btn_start.png", this,
                                                                zen::toSelCallFuncO(&CStartBottomNode::menu_fun));
    if (!m_pStartButton)
        return false;
    m_pStartButton->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pStartButton->setPosition(inPanel(0.468f, -0.0705f));
    m_pStartButton->setTag(kTagStart);
    menu->addChild(m_pStartButton);

    m_pPowerLabel = zen::LabelTrueType::create("0/6", "", 23.f);
    if (!m_pPowerLabel)
        return false;
    m_pPowerLabel->setPosition(inside(m_pStartButton, 0.144f, 0.43f));
    // As a child of the button the label moves with it, and order 4 keeps it above the light at 2
    // and the stars at 3.
    m_pStartButton->addChild(m_pPowerLabel, 4);

    const BlessType bless = CArchiveUtil::sharedArchive()->getBlessProp();
    // The label is created even without a blessing, with an empty text and opacity 0, so that
    // updateBlessWord() has one to fill when a blessing arrives later.
    m_pBlessLabel = zen::LabelTrueType::create(blessText(bless), kBlessFont, 20.f);
    if (!m_pBlessLabel)
        return false;
    m_pBlessLabel->setPosition(inside(m_pStartButton, 0.5f, 0.28f));
    m_pBlessLabel->setOpacity(bless == BLESS_NONE ? 0 : 255);
    m_pStartButton->addChild(m_pBlessLabel, 4);
    return true;
}

bool CStartBottomNode::buildEffects()
{
    m_pFrameEffect = additiveSprite("frameEffect.png");
    m_pStarEffects[0] = additiveSprite("starEffect.png");
    m_pStarEffects[1] = additiveSprite("starEffect.png");
    m_pLightEffect = additiveSprite("lightEffect.png");
    if (!m_pFrameEffect || !m_pStarEffects[0] || !m_pStarEffects[1] || !m_pLightEffect)
        return false;

    // The frame is a child of the panel, not of the button, so it copies the button's
    // bottom-centre anchor and its position to lie on it. Order 2 puts it above the menu, which
    // has 1.
    m_pFrameEffect->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pFrameEffect->setPosition(m_pStartButton->getPosition());
    addChild(m_pFrameEffect, 2);

    m_pStarEffects[0]->setPosition(inside(m_pStartButton, 0.025f, 0.2f));
    m_pStarEffects[1]->setPosition(inside(m_pStartButton, 0.9615f, 0.9775f));
    m_pStartButton->addChild(m_pStarEffects[0], 3);
    m_pStartButton->addChild(m_pStarEffects[1], 3);

    // Has to be set before resetEffect() is called below, because that call places the light here.
    m_obLightRest = inside(m_pStartButton, 0.3f, 0.57f);
    m_pStartButton->addChild(m_pLightEffect, 2);

    // The effects stay hidden and transparent until showStartBtnEffect() makes them visible and
    // its actions raise their opacity.
    for (zen::Sprite* effect : {m_pFrameEffect, m_pStarEffects[0], m_pStarEffects[1], m_pLightEffect}) {
        effect->setOpacity(0);
        effect->setVisible(false);
    }
    resetEffect();
    return true;
}

// [SECTION] Power and the start

void CStartBottomNode::updateTimeTick(float)
{
    // Values are read afresh and nothing is counted here, so extra calls do no harm; menu_fun()
    // makes one to show the spent power at once.
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    char text[32];
    CPowerSchedule::sharedSchedule()->getPowerTime(text, sizeof text);
    m_pTimerLabel->setString(text);
    std::snprintf(text, sizeof text, "%d/%d", archive->getPower(), kFullPower);
    m_pPowerLabel->setString(text);
    m_pFullMark->setVisible(archive->isFullPower());
}

void CStartBottomNode::menu_fun(zen::Ref* sender)
{
    playTouch();
    auto* button = dynamic_cast<zen::Node*>(sender);
    if (!button)
        return;
    CSceneManager* scenes = CSceneManager::sharedManager();
    switch (button->getTag()) {
    case kTagStart:
        // The same button depends on the scene: in the shop it starts a run, in the rank list it
        // leads to the shop, and elsewhere it does nothing beyond the touch sound.
        if (scenes->getCurrentSceneTag() == SCENE_GAME_SHOP) {
            // The blocking layer stops a second tap; this stops a second call from code.
            if (m_bStartAnimating)
                return;
            // Testing and paying are one call. Once it returns true the power is gone, so
            // spendPowerLocal() must end in a run, with or without its animation.
            if (CArchiveUtil::sharedArchive()->takeoutPower()) {
                spendPowerLocal();
                updateTimeTick(0.f);
            } else if (CMsgBox* box = CMsgBox::create(CTextFormat::local("gear_err"), MSG_BTN_CANCEL, MSG_BTN_OK, this,
                                                      nullptr,
                                                      zen::toSelCallFuncO(&CStartBottomNode::menu_msgEnsure))) {
                box->show();
            }
        } else if (scenes->getCurrentSceneTag() == SCENE_RANK_LIST) {
            scenes->runSceneWithTransitionByTag(SCENE_GAME_SHOP, true);
        }
        break;
    case kTagActor:
        scenes->runSceneWithTransitionByTag(SCENE_SELECT_ACTOR, true);
        break;
    default:
        break;
    }
}

void CStartBottomNode::spendPowerLocal()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The play is recorded and saved before the animation, not after it, so an app closed while
    // the "-1" is rising has already saved it.
    archive->setGameTime(archive->getGameTime() + 1);
    archive->setLastPlayTime(zen::wallTimeSeconds());
    archive->saveArchive();
    CPowerSchedule::sharedSchedule()->resetInterval();
    m_bStartAnimating = true;

    CModalLayer* blocker = CModalLayer::create();
    if (blocker) {
        blocker->addToTop();
        // Hosted outside a screen's main layer the blocker still has to run, or the run never starts.
        if (!blocker->getParent())
            if (zen::Scene* scene = zen::Director::getInstance()->getRunningScene())
                scene->addChild(blocker, CModalLayer::kTopZOrder);
    }
    m_pSpendLabel = zen::LabelTrueType::create("-1", "", 36.f);
    // Without a hosted blocker or a label, nothing would run the sequence that ends in
    // startGame(). The power is already paid, so the run is started directly.
    if (!blocker || !blocker->getParent() || !m_pSpendLabel) {
        zen::log("The start animation could not be shown.");
        m_pSpendLabel = nullptr;
        startGame();
        return;
    }
    m_pSpendLabel->setVisible(false);
    m_pSpendLabel->setPosition(CDisplay::left + 0.25f * CDisplay::width, CDisplay::bottom + 0.1f * CDisplay::height);
    blocker->addChild(m_pSpendLabel);
    // The label rises for half a second and fades for another half, so the run starts about one
    // second after the tap. On a display 640 units high it climbs 32 units. startGame() comes last
    // in the sequence, so the scene changes when the label is gone.
    m_pSpendLabel->runAction(zen::Sequence::create(
        zen::Show::create(), zen::MoveBy::create(0.5f, zen::Vec2{0.f, 0.05f * CDisplay::height}),
        zen::FadeOut::create(0.5f), zen::Hide::create(), zen::CallFunc::create(this, &CStartBottomNode::startGame)));
}

// Reached from the end of the spend animation, or straight from spendPowerLocal() when that cannot
// be shown. The hero is stored and the pictures are requested before the scene change, which comes
// last.
void CStartBottomNode::startGame()
{
    // The hero in play may still be the relay hero of the last run, or an older main hero.
    CArchiveUtil::sharedArchive()->setSelectActor(mainActor());
    // The run's big pictures decode during the intermediate frame and while the run is built.
    CSceneManager::sharedManager()->prefetchFirstPictures(SCENE_GAME);
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_GAME, true);
}

void CStartBottomNode::onPurchasePower(zen::Ref*)
{
    playTouch();
    CPurchaseLayer::show(SALE_POWER, false);
}

// Follows from the message box that menu_fun() opens when the power cannot be taken. If the screen
// cannot be created, nothing opens and the panel stays as it is.
void CStartBottomNode::menu_msgEnsure(zen::Ref*)
{
    if (CPurchaseLayer* screen = CPurchaseLayer::create(SALE_POWER))
        screen->show();
}

void CStartBottomNode::callfun_Gear(zen::Ref*)
{
}

// [SECTION] Blessing and effects

std::string CStartBottomNode::blessText(BlessType bless) const
{
    // Blessings run from 0 up to, but not including, BLESS_NONE; other values give an empty text.
    // Value 0 looks up the key Selectitem0.
    if (bless < 0 || bless >= BLESS_NONE)
        return std::string();
    char key[24];
    std::snprintf(key, sizeof key, "Selectitem%d", static_cast<int>(bless));
    return m_obItemTexts.getString(key);
}

void CStartBottomNode::updateBlessWord()
{
    const BlessType bless = CArchiveUtil::sharedArchive()->getBlessProp();
    if (bless == BLESS_NONE)
        return;
    m_pBlessLabel->setString(blessText(bless));
    // MoveBy is relative, so a spring still running from an earlier call would add its travel to
    // the new one and leave the label off its place. With the old actions stopped, the label
    // starts 100 units left of its rest point and moves 100 right, ending exactly on it.
    m_pBlessLabel->stopAllActions();
    m_pBlessLabel->setOpacity(100);
    const zen::Vec2 rest = inside(m_pStartButton, 0.5f, 0.28f);
    m_pBlessLabel->setPosition(rest.x - kBlessTravel, rest.y);
    m_pBlessLabel->runAction(
        zen::Spawn::create(zen::FadeIn::create(0.3f),
                           zen::EaseElasticOut::create(zen::MoveBy::create(0.3f, zen::Vec2{kBlessTravel, 0.f}))));
    CPlatformUtil::sharedInstance()->playEffect(kBlessSound);
}

// Meant to run once, after buildEffects(): the loops have no end, and a second call would put
// another set of them on the same sprites.
void CStartBottomNode::showStartBtnEffect()
{
    for (zen::Sprite* effect : {m_pFrameEffect, m_pStarEffects[0], m_pStarEffects[1], m_pLightEffect})
        effect->setVisible(true);

    // Three seconds in and three out make one pulse of six seconds.
    m_pFrameEffect->runAction(
        zen::RepeatForever::create(zen::Sequence::create(zen::FadeIn::create(3.f), zen::FadeOut::create(3.f))));

    for (int i = 0; i < 2; ++i) {
        zen::Sprite* star = m_pStarEffects[i];
        // ScaleTo starts from the current scale, so beginning at 0 makes the first twinkle match
        // the later ones, which start from a star shrunk to 0.
        star->setScale(0.f);
        auto* grow = zen::Spawn::create(zen::ScaleTo::create(0.46f, 1.f), zen::FadeIn::create(0.46f));
        auto* shrink = zen::Spawn::create(zen::ScaleTo::create(0.46f, 0.f), zen::FadeOut::create(0.46f));
        // The delay sits inside the repeated cycle, so the second star takes 1.25 s per round
        // against 0.92 s for the first, and the two drift in and out of step.
        zen::Sequence* cycle = i == 0 ? zen::Sequence::create(grow, shrink)
                                      : zen::Sequence::create(zen::DelayTime::create(0.33f), grow, shrink);
        star->runAction(zen::RepeatForever::create(cycle));
        // Turning is a separate action because its period differs from the twinkle's: 180 degrees
        // in 3 s, a full turn in 6.
        star->runAction(zen::RepeatForever::create(zen::RotateBy::create(3.f, 180.f)));
    }

    // Between sweeps the light rests transparent; each sweep lights it up and fades it out on the way.
    m_pLightEffect->runAction(zen::RepeatForever::create(zen::Sequence::create(
        zen::CallFunc::create(this, &CStartBottomNode::lightUp),
        zen::Spawn::create(zen::MoveBy::create(0.7f, zen::Vec2{kLightTravel, 0.f}), zen::FadeOut::create(0.66f)),
        zen::DelayTime::create(15.f), zen::CallFunc::create(this, &CStartBottomNode::resetEffect))));
}

// Opens each sweep, because the light rests at opacity 0 and the sweep's own actions just move it
// and fade it out.
void CStartBottomNode::lightUp()
{
    m_pLightEffect->setOpacity(255);
}

// Takes back the relative move; without it each sweep would begin 250 units further right. A full
// cycle lasts 15.7 s: 0.7 of travel, with the fade done at 0.66, then 15 of rest before this call.
void CStartBottomNode::resetEffect()
{
    m_pLightEffect->setPosition(m_obLightRest);
    m_pLightEffect->setOpacity(0);
}
