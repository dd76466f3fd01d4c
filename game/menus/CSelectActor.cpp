/*
 * Builds one screen from a sprite sheet, two JSON text arrays and the player's archive, then keeps
 * it in step with the hero being viewed. init loads the sheet and texts, builds the whole layout
 * and ends in switchHeroByIndex, which the arrows also lead to. That method refreshes the texts,
 * buttons, bullet, dot and large picture from m_nViewedIndex and the archive. The arrows stay
 * disabled from switchHero until actorSwitchDone, so each path through a switch has to end there.
 * Selecting and buying write to the archive, save it and act on the hero in view at that moment.
 */
#include "game/menus/CSelectActor.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

// Sizes the container and positions the lower controls: 0.105 * 960 puts the info panel's y at
// 100.8 whatever the visible screen is. Controls near the top take their height from screenAt
// instead and so follow the visible area.
constexpr float kDesignW = 640.f, kDesignH = 960.f;
constexpr const char* kFont = "Arial";
constexpr const char* kTouchSound = "sound/touch.ogg";
// Indexed by hero, in the same order as m_aAbility, m_aIntroduce and the ActorType values cast
// from the index. A missing entry would be a null frame name.
constexpr const char* kNamePictures[CSelectActor::kHeroCount] = {"manName.png", "womanName.png", "womanName2.png"};
constexpr zen::Color3B kLockedColor{166, 166, 166};
constexpr zen::Color3B kWhite{255, 255, 255};
// Puts the buttons above the info panel and bullet frame (both 3) and below the formation tip (5)
// and the blinking frame (10).
constexpr int kMenuZ = 4;

/// Point at fractions of the visible screen.
zen::Vec2 screenAt(float fx, float fy)
{
    return {CDisplay::left + fx * CDisplay::width, CDisplay::bottom + fy * CDisplay::height};
}

/// Point at fractions of a node's content size.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

void playTouch()
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
}

// Sixteen characters hold any 32-bit int: the longest text, -2147483648, takes 11 plus the
// terminator.
std::string numberText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Sets no tag. A button handled by menu_calfun needs one from the caller, or its press only makes
// the touch sound. Callers check the result for null before using it.
CMenuItemSimple* frameButton(const char* frame, CSelectActor* target, void (CSelectActor::*handler)(zen::Ref*))
{
    return CMenuItemSimple::createWithSpriteFrameName(frame, target, zen::toSelCallFuncO(handler));
}

} // namespace

// [SECTION] Building

CSelectActor* CSelectActor::create()
{
    return zen::createObject<CSelectActor>();
}

// init can stop at several points, so each flag tells whether its step was reached and has to be
// undone. Leaving the observer registered would let a later "diamond_change" call into a destroyed
// layer.
CSelectActor::~CSelectActor()
{
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

// The order matters: the layout takes its pictures from the sheet's frames, and switchHeroByIndex
// uses labels and buttons without null checks, so it may run only after buildLayout succeeded. The
// texts are read before it because they reach the labels only during a switch.
bool CSelectActor::init()
{
    if (!CBaseLayer::init())
        return false;
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The actor selection's pictures are missing.");
        return false;
    }
    loadHeroTexts();
    zen::NotificationCenter::getInstance()->addObserver(this, &CSelectActor::updateJewelNum, "diamond_change");
    m_bObserving = true;
    if (!buildLayout()) {
        zen::log("The actor selection could not be built.");
        return false;
    }
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    const ActorType first = CArchiveUtil::sharedArchive()->getFirstActor();
    // m_nViewedIndex is still -1 here, so even hero 0 counts as a change and gets the full
    // refresh.
    switchHeroByIndex(static_cast<int>(first));
    return true;
}

// A missing or malformed file is not fatal: the texts stay empty and the screen still opens. Rows
// may come in any order; if two name the same hero, the later one wins.
void CSelectActor::loadHeroTexts()
{
    zen::Json doc;
    if (!zen::readJsonFile(kIntroFile, doc) || !doc.is_array()) {
        zen::log("The heroes' descriptions could not be read.");
        return;
    }
    for (const zen::Json& row : doc) {
        if (!row.is_object())
            continue;
        const int actor = zen::jsonGetInt(row, "actor", 0);
        // The number becomes an array index below, so a row for hero 3 or -1 is skipped rather
        // than written outside the arrays.
        if (actor < 0 || actor >= kHeroCount)
            continue;
        m_aAbility[actor] = zen::jsonGetString(row, "ability", "");
        m_aIntroduce[actor] = zen::jsonGetString(row, "introduce", "");
    }
}

// Stops at the first picture or label that cannot be created and returns false, upon which init
// fails too. The members are plain pointers to nodes held by their parents, so removing a node
// elsewhere would leave its member dangling.
bool CSelectActor::buildLayout()
{
    zen::Sprite* backdrop = zen::Sprite::create("ui/ui_background.webp");
    m_pContainer = zen::LayerColor::create(zen::Color4B{0, 0, 0, 0}, kDesignW, kDesignH);
    if (!backdrop || !m_pContainer)
        return false;
    backdrop->setPosition(CDisplay::cx, CDisplay::cy);
    // The lowest possible order keeps the backdrop behind the container, whose own children
    // include the hero picture at -1.
    addChild(backdrop, INT_MIN);
    m_pContainer->setPosition(0.f, 0.f);
    addChild(m_pContainer);

    if (!buildButtons(m_pContainer) || !buildInfoPanel(m_pContainer))
        return false;

    // Formation tip above the bullet frame's right side.
    m_pFormationTip = zen::Sprite::create("ui/selectActor/select_hero_tip.png");
    zen::LabelTrueType* tipText = zen::LabelTrueType::create(
        CStringSet::sharedInstance()->getLocalValue("formate_hero_tip"), kFont, 15.f);
    if (!m_pFormationTip || !tipText)
        return false;
    tipText->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    tipText->setPosition(inside(m_pFormationTip, 0.03f, 0.5f));
    m_pFormationTip->addChild(tipText);
    m_pFormationTip->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pFormationTip->setPosition(0.2f * kDesignW, 0.27f * kDesignH);
    // Starts hidden; from then on the tip is shown and hidden together with m_pFormationFrame.
    m_pFormationTip->setVisible(false);
    m_pContainer->addChild(m_pFormationTip, 5);

    // The three dots and the selection dot.
    for (int i = 0; i < kHeroCount; ++i) {
        m_aDots[i] = zen::Sprite::createWithSpriteFrameName("normal_dot.png");
        if (!m_aDots[i])
            return false;
        const float d = m_aDots[i]->getContentSize().width;
        // The middle dot lies at x = 384 and its neighbours 1.7 dot widths to either side. With
        // dots 20 wide the centres are 350, 384 and 418.
        m_aDots[i]->setPosition(0.6f * kDesignW - 1.7f * d + static_cast<float>(i) * 1.7f * d, 0.24f * kDesignH);
        m_pContainer->addChild(m_aDots[i]);
    }
    m_pSelectDot = zen::Sprite::createWithSpriteFrameName("select_dot.png");
    if (!m_pSelectDot)
        return false;
    m_pSelectDot->setPosition(m_aDots[0]->getPosition());
    m_pContainer->addChild(m_pSelectDot, 1);

    // Diamond counter.
    zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName("jewelPan.png");
    m_pJewelLabel = zen::LabelFixedWidth::create(numberText(CArchiveUtil::sharedArchive()->getDiamond()),
                                                 "ui/selectActor/jewlNumFnt.png", 14, 16, '0');
    if (!pan || !m_pJewelLabel)
        return false;
    pan->setPosition(0.862f * kDesignW, screenAt(0.f, 0.93f).y);
    m_pContainer->addChild(pan);
    // Anchored at its right edge, so a longer number grows to the left and its last digit stays in
    // place.
    m_pJewelLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pJewelLabel->setPosition(inside(pan, 0.92f, 0.42f));
    pan->addChild(m_pJewelLabel);

    // Bullet frame with the bullet picture and level.
    m_pBulletFrame = zen::Sprite::createWithSpriteFrameName("bulletFrame.png");
    if (!m_pBulletFrame)
        return false;
    m_pBulletFrame->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pBulletFrame->setPosition(0.025f * kDesignW, 0.271f * kDesignH);
    m_pContainer->addChild(m_pBulletFrame, 3);
    m_pBulletLevel = zen::LabelFixedWidth::create("1", "ui/selectActor/bulletFnt.png", 27, 36, '0');
    if (!m_pBulletLevel)
        return false;
    m_pBulletLevel->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    m_pBulletLevel->setPosition(inside(m_pBulletFrame, 0.5f, 0.25f));
    m_pBulletFrame->addChild(m_pBulletLevel, 1);
    return true;
}

// Creates the one menu that holds all the buttons. Back, formation, both arrows and add-diamond
// share menu_calfun and are told apart by tag; select and buy have handlers of their own and need
// no tag.
bool CSelectActor::buildButtons(zen::Node* container)
{
    zen::Menu* menu = zen::Menu::create();
    if (!menu)
        return false;
    menu->setPosition(0.f, 0.f);
    container->addChild(menu, kMenuZ);

    m_pBackButton = frameButton("btn_back.png", this, &CSelectActor::menu_calfun);
    if (!m_pBackButton)
        return false;
    m_pBackButton->setTag(TAG_BACK);
    m_pBackButton->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pBackButton->setPosition(screenAt(0.023f, 0.984f));
    menu->addChild(m_pBackButton);

    zen::Sprite* formation = zen::Sprite::createWithSpriteFrameName("btn_formation.png");
    zen::Sprite* hook = zen::Sprite::createWithSpriteFrameName("imag_hook.png");
    if (!formation || !hook)
        return false;
    hook->setPosition(inside(formation, 0.125f, 0.5f));
    // The hook is a child of the button's picture, so it moves and hides with the button.
    formation->addChild(hook);
    m_pFormationButton = CMenuItemSimple::createWithSprite(formation, this,
                                                           zen::toSelCallFuncO(&CSelectActor::menu_calfun));
    if (!m_pFormationButton)
        return false;
    m_pFormationButton->setTag(TAG_FORMATION);
    m_pFormationButton->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pFormationButton->setPosition(screenAt(0.213f, 0.962f));
    menu->addChild(m_pFormationButton);

    m_pLeftArrow = frameButton("btn_switch.png", this, &CSelectActor::menu_calfun);
    zen::Sprite* mirrored = zen::Sprite::createWithSpriteFrameName("btn_switch.png");
    if (!m_pLeftArrow || !mirrored)
        return false;
    m_pLeftArrow->setTag(TAG_LEFT);
    m_pLeftArrow->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pLeftArrow->setPosition(0.04f * kDesignW, screenAt(0.f, 0.488f).y);
    menu->addChild(m_pLeftArrow);
    // Both arrows use the same frame; the right one is a separate sprite because the flip applies
    // to the whole sprite.
    mirrored->setFlipX(true);
    m_pRightArrow = CMenuItemSimple::createWithSprite(mirrored, this, zen::toSelCallFuncO(&CSelectActor::menu_calfun));
    if (!m_pRightArrow)
        return false;
    m_pRightArrow->setTag(TAG_RIGHT);
    m_pRightArrow->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pRightArrow->setPosition(0.96f * kDesignW, screenAt(0.f, 0.488f).y);
    menu->addChild(m_pRightArrow);

    m_pSelectButton = frameButton("btn_select.png", this, &CSelectActor::menu_select);
    if (!m_pSelectButton)
        return false;
    m_pSelectButton->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pSelectButton->setPosition(0.85f * kDesignW, 0.05f * kDesignH);
    menu->addChild(m_pSelectButton);

    zen::Sprite* buy = zen::Sprite::createWithSpriteFrameName("purchase_hero_item.png");
    zen::LabelTrueType* price = zen::LabelTrueType::create(numberText(kHeroPrice), kFont, 25.f);
    if (!buy || !price)
        return false;
    price->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    price->setPosition(inside(buy, 0.5f, 0.3f));
    buy->addChild(price);
    m_pBuyButton = CMenuItemSimple::createWithSprite(buy, this, zen::toSelCallFuncO(&CSelectActor::menu_purchaseHero));
    if (!m_pBuyButton)
        return false;
    m_pBuyButton->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    // Buy and select share one spot, and switchHeroByIndex shows exactly one of them depending on
    // the lock. Code that changes the visibility of one must change the other as well.
    m_pBuyButton->setPosition(m_pSelectButton->getPosition());
    m_pBuyButton->setVisible(false);
    menu->addChild(m_pBuyButton, 1);

    m_pAddJewelButton = frameButton("btn_addJewel.png", this, &CSelectActor::menu_calfun);
    if (!m_pAddJewelButton)
        return false;
    m_pAddJewelButton->setTag(TAG_ADD_JEWEL);
    m_pAddJewelButton->setPosition(0.702f * kDesignW, screenAt(0.f, 0.93f).y);
    menu->addChild(m_pAddJewelButton);
    return true;
}

// Creates the panel with empty texts and the first hero's name picture as placeholders; the first
// switch fills in the real ones.
bool CSelectActor::buildInfoPanel(zen::Node* container)
{
    // The inner rectangle leaves a border of 8 on each side of the 50 by 50 picture (8 + 34 + 8),
    // the part a nine-patch keeps unstretched at the corners.
    m_pInfoPanel = zen::Scale9Sprite::create("ui/set/set_background.png", zen::Rect{0.f, 0.f, 50.f, 50.f},
                                             zen::Rect{8.f, 8.f, 34.f, 34.f});
    if (!m_pInfoPanel)
        return false;
    m_pInfoPanel->setPreferredSize(zen::Size{620.f, 176.f});
    m_pInfoPanel->setPosition(0.5f * kDesignW, 0.105f * kDesignH);
    container->addChild(m_pInfoPanel, 3);

    m_pNamePicture = zen::Sprite::createWithSpriteFrameName(kNamePictures[0]);
    m_pAbilityLabel = zen::LabelTrueType::create("", kFont, 20.f);
    // Read after setPreferredSize, so the width is that of the enlarged panel: 0.68 * 620 gives
    // the introduction a line width of 421.6.
    const float panelW = m_pInfoPanel->getContentSize().width;
    m_pIntroduceLabel = zen::LabelTrueType::create("", kFont, 20.f, zen::Size{0.68f * panelW, 0.f},
                                                   zen::TextAlign::Left);
    if (!m_pNamePicture || !m_pAbilityLabel || !m_pIntroduceLabel)
        return false;
    m_pNamePicture->setScale(0.7f);
    m_pNamePicture->setPosition(inside(m_pInfoPanel, 0.11f, 0.8f));
    m_pInfoPanel->addChild(m_pNamePicture);
    m_pAbilityLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pAbilityLabel->setPosition(inside(m_pInfoPanel, 0.18f, 0.8f));
    m_pInfoPanel->addChild(m_pAbilityLabel);
    m_pIntroduceLabel->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pIntroduceLabel->setPosition(inside(m_pInfoPanel, 0.05f, 0.68f));
    m_pInfoPanel->addChild(m_pIntroduceLabel);

    m_pFormationFrame = zen::Scale9Sprite::create("ui/selectActor/formateEffect.png", zen::Rect{0.f, 0.f, 48.f, 48.f},
                                                  zen::Rect{12.f, 12.f, 24.f, 24.f});
    zen::FadeOut* out = zen::FadeOut::create(0.5f);
    zen::FadeIn* in = zen::FadeIn::create(0.5f);
    // One blink lasts a second, half fading out and half fading in. Each step is checked before
    // the next is built on it, so a failure ends in the single test below.
    zen::Sequence* blink = out && in ? zen::Sequence::create(out, in) : nullptr;
    zen::RepeatForever* forever = blink ? zen::RepeatForever::create(blink) : nullptr;
    if (!m_pFormationFrame || !forever)
        return false;
    // Ten wider and twelve taller than the panel it shares a position with, so its border lies
    // just outside.
    m_pFormationFrame->setPreferredSize(zen::Size{630.f, 188.f});
    m_pFormationFrame->setPosition(m_pInfoPanel->getPosition());
    // The blinking runs from the start and is never stopped; visibility alone says whether the
    // spare hero is being chosen, and menu_select reads it for that.
    m_pFormationFrame->setVisible(false);
    m_pFormationFrame->runAction(forever);
    container->addChild(m_pFormationFrame, 10);
    return true;
}

// [SECTION] Switching heroes

const std::string& CSelectActor::getAbilityText(int index) const
{
    // The function returns a reference, so the empty text must outlive the call; a local string
    // would leave the caller with a dangling one.
    static const std::string none;
    return index >= 0 && index < kHeroCount ? m_aAbility[index] : none;
}

const std::string& CSelectActor::getIntroduceText(int index) const
{
    static const std::string none;
    return index >= 0 && index < kHeroCount ? m_aIntroduce[index] : none;
}

zen::Sprite* CSelectActor::getDot(int index) const
{
    return index >= 0 && index < kHeroCount ? m_aDots[index] : nullptr;
}

// The arrows are disabled first because switchHeroByIndex may call actorSwitchDone before it
// returns. Disabling them afterwards would leave them dead at either end of the row.
void CSelectActor::switchHero(int tag)
{
    m_pLeftArrow->setEnabled(false);
    m_pRightArrow->setEnabled(false);
    switchHeroByIndex(tag == TAG_LEFT ? m_nViewedIndex - 1 : m_nViewedIndex + 1);
}

// The ends do not wrap: right from hero 2 asks for 3, is clamped back to 2 and takes the early
// return. That return also skips the lock and button refresh, so a change to the viewed hero's
// state must update the controls itself, as confirmPurchase does.
void CSelectActor::switchHeroByIndex(int index)
{
    index = std::clamp(index, 0, kHeroCount - 1);
    if (index == m_nViewedIndex) {
        actorSwitchDone();
        return;
    }
    m_nViewedIndex = index;
    m_pAbilityLabel->setString(m_aAbility[index]);
    m_pIntroduceLabel->setString(m_aIntroduce[index]);

    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ActorType hero = static_cast<ActorType>(index);
    const bool locked = archive->isActorLocked(hero);
    const bool isFirst = archive->getFirstActor() == hero;
    m_pBuyButton->setVisible(locked);
    m_pSelectButton->setVisible(!locked);
    // The main hero cannot be chosen again, so its select button stays visible but disabled.
    m_pSelectButton->setEnabled(!isFirst);

    if (isFirst) {
        m_pFormationButton->setVisible(false);
        m_pFormationFrame->setVisible(false);
        m_pFormationTip->setVisible(false);
        m_pBulletFrame->setVisible(true);
        if (m_pBulletPicture)
            m_pBulletPicture->setVisible(true);
    } else {
        // The request outlasts a switch: once formation was pressed, the frame comes back on each
        // hero that is neither the main nor the current spare hero. With main 0 and spare 1, it
        // shows on hero 2 only.
        const bool showFrame = m_bFormationRequested && archive->getSpareActor() != index;
        m_pFormationFrame->setVisible(showFrame);
        m_pFormationTip->setVisible(showFrame);
        m_pFormationButton->setVisible(true);
    }

    showHeroDetails(index);
    updateSelectPoint(index);
    updateSelectActor(index);
}

// Heroes and levels count from 0 in the archive but from 1 in file names and on screen: hero 1 at
// bullet level 2 loads "game/bullet/bullet2_3.webp" and shows 3. The result is false when a
// picture is missing, yet the level is updated anyway.
bool CSelectActor::showHeroDetails(int index)
{
    const int bulletLevel = CArchiveUtil::sharedArchive()->getAdvanceLevel(static_cast<ActorType>(index),
                                                                           ADVANCE_BULLET);
    char file[64];
    std::snprintf(file, sizeof file, "game/bullet/bullet%d_%d.webp", index + 1, bulletLevel + 1);
    zen::Sprite* bullet = zen::Sprite::create(file);
    // The old bullet goes only once the new one has loaded, so a missing file leaves the previous
    // picture and m_strBulletFile matching each other.
    if (bullet) {
        if (m_pBulletPicture)
            m_pBulletPicture->removeFromParent();
        m_pBulletPicture = bullet;
        m_strBulletFile = file;
        bullet->setScale(0.8f);
        bullet->setPosition(inside(m_pBulletFrame, 0.5f, 0.5f));
        m_pBulletFrame->addChild(bullet);
    }
    m_pBulletLevel->setString(numberText(bulletLevel + 1));

    zen::SpriteFrame* name = zen::SpriteFrameCache::instance().getSpriteFrame(kNamePictures[index]);
    if (name)
        m_pNamePicture->setDisplayFrame(name);
    return bullet && name;
}

void CSelectActor::updateSelectPoint(int index)
{
    if (zen::Sprite* dot = getDot(index))
        m_pSelectDot->setPosition(dot->getPosition());
}

// Hero 0 loads "entrance/actor1.webp". If the file is missing, the previous picture stays and the
// arrows are released at once, since no action would do it later.
void CSelectActor::updateSelectActor(int index)
{
    char file[32];
    std::snprintf(file, sizeof file, "entrance/actor%d.webp", index + 1);
    zen::Sprite* picture = zen::Sprite::create(file);
    if (!picture) {
        actorSwitchDone();
        return;
    }
    picture->setPosition(CDisplay::cx, CDisplay::cy);
    picture->setOpacity(0);
    const bool locked = CArchiveUtil::sharedArchive()->isActorLocked(static_cast<ActorType>(index));
    picture->setColor(locked ? kLockedColor : kWhite);
    // Below the container's other children, so the large picture never covers the controls.
    m_pContainer->addChild(picture, -1);

    zen::Sequence* show = nullptr;
    if (m_pHeroPicture) {
        // The old picture leaves while the new one waits, so the two never show at full strength together.
        m_pHeroPicture->stopAllActions();
        m_pHeroPicture->runAction(zen::Sequence::create(zen::FadeOut::create(0.5f), zen::RemoveSelf::create()));
        // The new picture starts to appear at 0.3 s, the old one is gone at 0.5 s and the arrows
        // return at 0.6 s.
        show = zen::Sequence::create(zen::DelayTime::create(0.3f), zen::FadeIn::create(0.3f),
                                     zen::CallFunc::create(this, &CSelectActor::actorSwitchDone));
    } else {
        show = zen::Sequence::create(zen::FadeIn::create(0.3f),
                                     zen::CallFunc::create(this, &CSelectActor::actorSwitchDone));
    }
    // The old picture removes itself when its fade ends, so the member must move on to the new one
    // now.
    m_pHeroPicture = picture;
    if (show)
        picture->runAction(show);
    else
        actorSwitchDone();
}

void CSelectActor::actorSwitchDone()
{
    m_pLeftArrow->setEnabled(true);
    m_pRightArrow->setEnabled(true);
}

// [SECTION] Buttons

void CSelectActor::menu_calfun(zen::Ref* sender)
{
    playTouch();
    // The cast gives null for a null sender or one that is not a node, and the press then does
    // nothing further.
    auto* item = dynamic_cast<zen::Node*>(sender);
    if (!item)
        return;
    switch (item->getTag()) {
    case TAG_BACK:
        CSceneManager::sharedManager()->runPrevScene();
        break;
    case TAG_FORMATION: {
        // On the hero that is already the spare one there is nothing to choose, so the frame stays
        // hidden; the request is still remembered and takes effect on the next switch. Pressing
        // again does not cancel it.
        const bool isSpare = CArchiveUtil::sharedArchive()->getSpareActor() == m_nViewedIndex;
        m_pFormationFrame->setVisible(!isSpare);
        m_pFormationTip->setVisible(!isSpare);
        m_bFormationRequested = true;
        break;
    }
    case TAG_LEFT:
    case TAG_RIGHT:
        switchHero(item->getTag());
        break;
    case TAG_ADD_JEWEL:
        CPurchaseLayer::show(SALE_DIAMOND, false);
        break;
    default:
        break;
    }
}

// The formation frame decides the role. Viewing the current spare hero hides the frame, so
// selecting there makes it the main hero even after formation was pressed.
void CSelectActor::menu_select(zen::Ref*)
{
    playTouch();
    if (m_nViewedIndex < 0)
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (m_pFormationFrame->isVisible()) {
        archive->setSpareActor(m_nViewedIndex);
    } else {
        archive->setFirstActor(static_cast<ActorType>(m_nViewedIndex));
        // The hero chosen here is the one the next run flies.
        archive->setSelectActor(static_cast<ActorType>(m_nViewedIndex));
    }
    // One hero cannot hold both roles. With main 0 and spare 1, making 1 the main hero leaves both
    // at 1, so the spare is cleared to -1, meaning none. This has to happen before the save.
    if (archive->getSpareActor() == static_cast<int>(archive->getFirstActor()))
        archive->setSpareActor(-1);
    m_pFormationButton->setVisible(false);
    archive->saveArchive();
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_GAME_SHOP, true);
}

// Nothing is spent here; only Ok leads to confirmPurchase, and cancel has no handler. The hero is
// not passed along: confirmPurchase takes the one in view when Ok is pressed.
void CSelectActor::menu_purchaseHero(zen::Ref*)
{
    playTouch();
    CMsgBox* box = CMsgBox::create(CStringSet::sharedInstance()->getLocalValue("purchase_hero"), MSG_BTN_CANCEL,
                                   MSG_BTN_OK, this, nullptr, zen::toSelCallFuncO(&CSelectActor::confirmPurchase));
    if (box)
        box->show();
}

void CSelectActor::confirmPurchase(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (m_nViewedIndex < 0)
        return;
    // Paying comes before unlocking, so a refused payment leaves the hero locked, saves nothing
    // and leads to the diamond screen.
    if (!archive->spendDiamond(kHeroPrice)) {
        CPurchaseLayer::show(SALE_DIAMOND, true);
        return;
    }
    archive->setActorLocked(static_cast<ActorType>(m_nViewedIndex), false);
    archive->saveArchive();
    // Brings the controls and the picture's colour in line by hand, because switching to the hero
    // already in view would return early. The formation frame is left alone: if it shows, the next
    // select makes the new hero the spare one.
    m_pSelectButton->setVisible(true);
    m_pSelectButton->setEnabled(true);
    m_pBuyButton->setVisible(false);
    if (m_pHeroPicture)
        m_pHeroPicture->setColor(kWhite);
}

// Reads the amount afresh from the archive and ignores the sender, so the label is right however
// many changes came before.
void CSelectActor::updateJewelNum(zen::Ref*)
{
    m_pJewelLabel->setString(numberText(CArchiveUtil::sharedArchive()->getDiamond()));
}
