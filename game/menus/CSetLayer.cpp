/*
 * Builds a panel with two switch rows and turns a tap on either into a flip of the music or the
 * sound effects. Construction reads the archive to decide which icons carry a cross; a later tap
 * reads it again, flips the value, redraws the cross and passes the result to the platform object.
 * Touches reach the menu through this layer: one that begins on the panel is claimed, and its id
 * is remembered so that the rest of that finger's events go to the menu while other fingers are
 * ignored.
 */
#include "game/menus/CSetLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kBoard = "ui/set/set_background.png";
// The board is a 50 x 50 picture whose centre (8, 8, 34, 34) stretches.
const zen::Rect kBoardCentre{8.f, 8.f, 34.f, 34.f};
constexpr float kIconX = 0.2f, kButtonX = 0.65f;

// Turns fractions of a node's size into a point in its own space, for placing children: (0.5,
// 0.85) of the 320 x 280 panel gives (160, 238).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

} // namespace

CSetLayer* CSetLayer::create()
{
    return zen::createObject<CSetLayer>();
}

bool CSetLayer::init()
{
    if (!zen::Layer::init())
        return false;
    zen::Scale9Sprite* board = zen::Scale9Sprite::create(kBoard, kBoardCentre);
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("word_sets.png");
    m_pMenu = zen::Menu::create();
    if (!board || !heading || !m_pMenu)
        return false;
    // The size is set before the heading and the rows are placed, because inside() measures
    // against it.
    board->setPreferredSize(zen::Size{kPanelWidth, kPanelHeight});
    // Centred on its position, so that the shown position keeps the whole panel on screen.
    board->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    addChild(board);
    m_pPanel = board;
    heading->setPosition(inside(board, 0.5f, 0.85f));
    board->addChild(heading);
    // With the menu at the panel's origin, button positions worked out in the panel's space hold
    // unchanged inside the menu.
    m_pMenu->setPosition(0.f, 0.f);
    board->addChild(m_pMenu, 1);

    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (!buildRow(0.6f, "icon_effct.png", "btn_music.png", kMusicTag, archive->getBgmOpen(), m_pMusicCross,
                  m_pMusicButton) ||
        !buildRow(0.3f, "icon_bugle.png", "btn_effect.png", kEffectTag, archive->getSoundOpen(), m_pEffectCross,
                  m_pEffectButton))
        return false;

    setTouchEnabled(true);
    return true;
}

// Needs m_pPanel and m_pMenu to be set already. At heightFraction 0.6 the icon lands at (64, 168)
// and the button at (208, 168).
bool CSetLayer::buildRow(float heightFraction, const char* icon, const char* button, int tag, bool on,
                         zen::Sprite*& cross, zen::MenuItem*& item)
{
    zen::Sprite* picture = zen::Sprite::createWithSpriteFrameName(icon);
    cross = zen::Sprite::createWithSpriteFrameName("icon_close.png");
    item = CMenuItemSimple::createWithSpriteFrameName(button, this, zen::toSelCallFuncO(&CSetLayer::menu_callFun));
    if (!picture || !cross || !item)
        return false;
    picture->setPosition(inside(m_pPanel, kIconX, heightFraction));
    m_pPanel->addChild(picture);
    cross->setPosition(inside(picture, 0.85f, 0.15f));
    cross->setVisible(!on);
    picture->addChild(cross);
    item->setTag(tag);
    item->setPosition(inside(m_pPanel, kButtonX, heightFraction));
    m_pMenu->addChild(item);
    return true;
}

void CSetLayer::setPanelPosition(const zen::Vec2& position)
{
    m_pPanel->setPosition(position);
}

void CSetLayer::menu_callFun(zen::Ref* sender)
{
    CPlatformUtil* platform = CPlatformUtil::sharedInstance();
    platform->playEffect("sound/touch.ogg");
    auto* item = dynamic_cast<zen::Node*>(sender);
    if (!item)
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (item->getTag() == kMusicTag) {
        const bool on = !archive->getBgmOpen();
        m_pMusicCross->setVisible(!on);
        platform->bgmControl(on);
    } else if (item->getTag() == kEffectTag) {
        const bool on = !archive->getSoundOpen();
        m_pEffectCross->setVisible(!on);
        platform->soundControl(on);
    }
}

// [SECTION] Touches

void CSetLayer::registerWithTouchDispatcher()
{
    zen::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool CSetLayer::panelTakes(const zen::Vec2& worldPoint) const
{
    // A node's own flag says nothing about its ancestors, so the walk goes up to the root: hiding
    // the layer or a node above it also stops the panel from claiming touches.
    for (const zen::Node* n = m_pPanel; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    const zen::Size& size = m_pPanel->getContentSize();
    // Testing in the panel's space allows for where it was moved. An unscaled panel centred at
    // (400, 300) starts at (240, 160), so the point (300, 200) becomes (60, 40) and is inside.
    const zen::Vec2 local = m_pPanel->convertToNodeSpace(worldPoint);
    return zen::Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool CSetLayer::onTouchBegan(zen::Touch* touch)
{
    if (!panelTakes(touch->getLocation()))
        return false;
    // One touch at a time: a second finger on the panel is swallowed and ignored.
    if (m_bMenuTouched)
        return true;
    m_bMenuTouched = m_pMenu->onTouchBegan(touch);
    if (m_bMenuTouched)
        m_iTouchId = touch->getId();
    return true;
}

void CSetLayer::onTouchMoved(zen::Touch* touch)
{
    if (m_bMenuTouched && touch->getId() == m_iTouchId)
        m_pMenu->onTouchMoved(touch);
}

void CSetLayer::onTouchEnded(zen::Touch* touch)
{
    if (!m_bMenuTouched || touch->getId() != m_iTouchId)
        return;
    // Cleared before the menu runs the switch's handler, so no stale touch remains whatever the
    // handler does.
    m_bMenuTouched = false;
    // The switch's handler may end up releasing this layer (a scene change).
    zen::RefPtr<CSetLayer> keepSelf(this);
    m_pMenu->onTouchEnded(touch);
}

void CSetLayer::onTouchCancelled(zen::Touch* touch)
{
    if (!m_bMenuTouched || touch->getId() != m_iTouchId)
        return;
    m_bMenuTouched = false;
    m_pMenu->onTouchCancelled(touch);
}
