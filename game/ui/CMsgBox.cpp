/*
 * Builds a modal box from a dimming layer, a background picture, a wrapped text and a menu with up
 * to two buttons, then routes touches and the back key to those buttons. The create functions all
 * pass through build and initBox, which differ only by look; show then attaches the finished box
 * to the running scene. A touch goes from the box to its menu, and a pressed button comes back
 * through onLeft or onRight, which detach the box before calling the target. The menu follows one
 * finger at a time, tracked by a flag and a touch id shared by the four touch methods.
 */
#include "game/ui/CMsgBox.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CTextFit.h"

namespace {

// Black at alpha 200 of 255, about 78 percent opaque, so the screen behind stays faintly visible.
constexpr zen::Color4B kDimColor{0, 0, 0, 200};
constexpr const char* kBackgroundPicture = "messagebox/msg_background.png";
constexpr const char* kGeneralFont = "Arial";
// Any name other than "Arial" selects the engine's default font.
constexpr const char* kSystemFont = "";
/// The default-font boxes draw their text this much larger.
constexpr float kSystemScale = 1.3f;
/// Room kept between the text and the buttons, design units.
constexpr float kTextGap = 8.f;

} // namespace

// There is no default case, so a value outside the enum also ends at the empty name, which
// makeButton turns into a failure.
std::string CMsgBox::buttonPictureName(MsgButtonType type)
{
    switch (type) {
    case MSG_BTN_UNLOCK:
        return "msg_btn_unlock";
    case MSG_BTN_UPDATE:
        return "msg_btn_update";
    case MSG_BTN_OK:
        return "msg_btn_ok";
    case MSG_BTN_IGNORE:
        return "msg_btn_ignore";
    case MSG_BTN_CANCEL:
        return "msg_btn_cancel";
    case MSG_BTN_PURCHASE:
        return "msg_btn_purchase";
    case MSG_BTN_NONE:
        break;
    }
    return "";
}

CMsgBox* CMsgBox::build(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                        zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler, Look look)
{
    // The box is autoreleased on success, so a caller that neither shows nor retains it loses it.
    // On failure it is deleted here together with whatever children initBox had already added.
    auto* box = new CMsgBox();
    if (!box->initBox(text, left, right, target, leftHandler, rightHandler, look)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

CMsgBox* CMsgBox::create(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                         zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler)
{
    return build(text, left, right, target, leftHandler, rightHandler, Look::General);
}

CMsgBox* CMsgBox::createWithSystemFont(const std::string& text, MsgButtonType type, zen::Ref* target,
                                       zen::SelCallFuncO handler)
{
    // Only this overload insists on a target. In the others a null target is accepted and pressing
    // a button just closes the box.
    if (!target) {
        zen::log("A one-button message box needs a target.");
        return nullptr;
    }
    return build(text, type, MSG_BTN_NONE, target, handler, nullptr, Look::SystemFont);
}

CMsgBox* CMsgBox::createWithSystemFont(const std::string& text, MsgButtonType left, MsgButtonType right,
                                       zen::Ref* target, zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler)
{
    return build(text, left, right, target, leftHandler, rightHandler, Look::SystemFont);
}

// Makes the box itself the receiver of the press, so onLeft or onRight can close it before the
// caller's handler runs. The general look loads one picture, the other look a second "_hover"
// picture as well.
zen::MenuItem* CMsgBox::makeButton(MsgButtonType type, zen::SelCallFuncO handler, Look look)
{
    const std::string name = buttonPictureName(type);
    if (name.empty()) {
        zen::log("Unknown message box button type %d.", static_cast<int>(type));
        return nullptr;
    }
    const std::string picture = "messagebox/" + name + ".png";
    if (look == Look::General)
        return CMenuItemSimple::createWithImage(picture, this, handler);
    return zen::MenuItemImage::create(picture, "messagebox/" + name + "_hover.png", "", this, handler);
}

// Builds the box from back to front: layer, background, text, menu, buttons. A false return may
// leave it half built, so build must discard it.
bool CMsgBox::initBox(const std::string& text, MsgButtonType left, MsgButtonType right, zen::Ref* target,
                      zen::SelCallFuncO leftHandler, zen::SelCallFuncO rightHandler, Look look)
{
    if (text.empty()) {
        zen::log("A message box needs a text.");
        return false;
    }
    if (!zen::LayerColor::initWithColor(kDimColor))
        return false;
    m_eLeftType = left;
    m_eRightType = right;
    m_pTarget = target;
    m_pLeftHandler = leftHandler;
    m_pRightHandler = rightHandler;

    const zen::Size& win = zen::Director::getInstance()->getWinSize();
    m_pBackground = zen::Sprite::create(kBackgroundPicture);
    if (!m_pBackground)
        return false;
    m_pBackground->setPosition(zen::Vec2{win.width * 0.5f, win.height * 0.5f});
    addChild(m_pBackground);
    const zen::Size bg = m_pBackground->getContentSize();
    const zen::Vec2 bgPos = m_pBackground->getPosition();

    // The two-button overload called without a right button gets this layout too. A box with only
    // a right button does not: its text keeps the two-button size and height.
    const bool oneButtonLook = look == Look::SystemFont && right == MSG_BTN_NONE;
    if (look == Look::General) {
        m_pLabel = zen::LabelTrueType::create(text, kGeneralFont, 22.f, zen::Size{bg.width * 0.85f, 0.f},
                                              zen::TextAlign::Center);
    } else {
        // The text is drawn 1.3 times larger; wrapped at 0.8 of the panel before that, its lines
        // would run past the panel, so they wrap where the enlarged text spans 0.8 of it.
        m_pLabel = zen::LabelTrueType::create(text, kSystemFont, oneButtonLook ? 18.f : 20.f,
                                              zen::Size{bg.width * 0.8f / kSystemScale, 0.f}, zen::TextAlign::Center);
    }
    if (!m_pLabel)
        return false;
    // Anchored at its top edge, the text hangs down from its position, so shrinking it later
    // raises only the bottom.
    m_pLabel->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    if (look == Look::General) {
        m_pLabel->setPosition(zen::Vec2{bgPos.x, bgPos.y + bg.height * 0.35f});
    } else {
        // This must come before shrinkToFit, which takes the current scale as the designed size
        // and never exceeds it.
        m_pLabel->setScale(kSystemScale);
        m_pLabel->setPosition(zen::Vec2{bgPos.x, bgPos.y + bg.height * (oneButtonLook ? 0.3f : 0.2f)});
    }
    addChild(m_pLabel);

    m_pMenu = zen::Menu::create();
    if (!m_pMenu)
        return false;
    addChild(m_pMenu.get());
    if (left != MSG_BTN_NONE) {
        m_pLeftButton = makeButton(left, zen::toSelCallFuncO(&CMsgBox::onLeft), look);
        if (!m_pLeftButton)
            return false;
        m_pMenu->addChild(m_pLeftButton);
    }
    if (right != MSG_BTN_NONE) {
        m_pRightButton = makeButton(right, zen::toSelCallFuncO(&CMsgBox::onRight), look);
        if (!m_pRightButton)
            return false;
        m_pMenu->addChild(m_pRightButton);
    }

    // Buttons sit relative to the window centre, where the menu is.
    zen::MenuItem* buttons[2];
    // Packs the existing buttons to the front, so a lone right button gets index 0 and is centred
    // like a lone left one.
    int n = 0;
    if (m_pLeftButton)
        buttons[n++] = m_pLeftButton;
    if (m_pRightButton)
        buttons[n++] = m_pRightButton;
    for (int i = 0; i < n; ++i) {
        zen::Vec2 pos;
        if (look == Look::General) {
            // Centres each button in its equal share of the panel. With a width of 400, two
            // buttons land at -100 and 100, a single one at 0.
            pos = zen::Vec2{bg.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f * bg.width,
                            -0.25f * bg.height};
        } else if (n == 1) {
            pos = zen::Vec2{0.f, -0.26f * bg.height};
        } else {
            pos = zen::Vec2{(i == 0 ? -0.2f : 0.2f) * bg.width, -0.26f * bg.height};
        }
        buttons[i]->setPosition(pos);
    }
    // A long text shrinks until it ends above the buttons (or the panel's bottom) instead of
    // running over them.
    float floor = bgPos.y - 0.5f * bg.height;
    // Raises the floor to the highest button top. For a general box with a 300 high panel centred
    // at 400, the text starts at 505; a 60 high button anchored at its middle, in a menu at 400,
    // tops out at 355, leaving 505 - 355 - 8 = 142 for the text.
    for (int i = 0; i < n; ++i)
        floor = std::max(floor, m_pMenu->getPositionY() + buttons[i]->getPositionY() +
                                    (1.f - buttons[i]->getAnchorPoint().y) * buttons[i]->getContentSize().height);
    CTextFit::shrinkToFit(m_pLabel, 0.f, m_pLabel->getPositionY() - floor - kTextGap);

    // Touches are enabled last, once the menu and buttons they are handed to exist.
    setTouchEnabled(true);
    return true;
}

zen::Ref* CMsgBox::getSelector() const
{
    return m_pTarget.get();
}

// The handlers stay as they were, so the new target must be of a class that has those methods.
void CMsgBox::setSelector(zen::Ref* target)
{
    m_pTarget = target;
}

void CMsgBox::show()
{
    // Adding a node that already has a parent is avoided, so a second call while shown changes
    // nothing.
    if (getParent())
        return;
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::log("No running scene to show the message box in.");
        return;
    }
    scene->addChild(this, INT_MAX, kShowTag);
}

void CMsgBox::onLeft(zen::Ref* sender)
{
    // Removing the box drops the scene's reference; the target must outlive the call too.
    zen::RefPtr<CMsgBox> keepSelf(this);
    // A local copy keeps the target alive even if the handler replaces it through setSelector.
    zen::RefPtr<zen::Ref> target = m_pTarget;
    removeFromParent();
    if (target && m_pLeftHandler)
        (target.get()->*m_pLeftHandler)(sender);
}

void CMsgBox::onRight(zen::Ref* sender)
{
    zen::RefPtr<CMsgBox> keepSelf(this);
    zen::RefPtr<zen::Ref> target = m_pTarget;
    removeFromParent();
    if (target && m_pRightHandler)
        (target.get()->*m_pRightHandler)(sender);
}

// A declining button wins wherever it sits: with ok on the left and cancel on the right, cancel is
// pressed. Ok beside update matches no case and returns false.
bool CMsgBox::closeByBackKey()
{
    auto declines = [](MsgButtonType type) { return type == MSG_BTN_CANCEL || type == MSG_BTN_IGNORE; };
    if (m_pLeftButton && declines(m_eLeftType))
        return pressButton(m_pLeftButton);
    if (m_pRightButton && declines(m_eRightType))
        return pressButton(m_pRightButton);
    // A lone ok only acknowledges; any other lone button (purchase, unlock) is a choice the
    // back key must not make for the player.
    const bool onlyLeft = m_pLeftButton && !m_pRightButton;
    const bool onlyRight = m_pRightButton && !m_pLeftButton;
    if (onlyLeft && m_eLeftType == MSG_BTN_OK)
        return pressButton(m_pLeftButton);
    if (onlyRight && m_eRightType == MSG_BTN_OK)
        return pressButton(m_pRightButton);
    return false;
}

void CMsgBox::registerWithTouchDispatcher()
{
    zen::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, INT_MIN, true);
}

// Returns true even when no button was hit, which keeps the touch from the screens below. While
// the menu follows one finger, a second is claimed but not passed on, and its differing id makes
// the later phases ignore it.
bool CMsgBox::onTouchBegan(zen::Touch* touch)
{
    if (m_bMenuTouchActive)
        return true;
    if (m_pMenu) {
        m_bMenuTouchActive = m_pMenu->onTouchBegan(touch);
        if (m_bMenuTouchActive)
            m_iMenuTouchId = touch->getId();
    }
    return true;
}

void CMsgBox::onTouchMoved(zen::Touch* touch)
{
    if (m_bMenuTouchActive && touch->getId() == m_iMenuTouchId)
        m_pMenu->onTouchMoved(touch);
}

void CMsgBox::onTouchEnded(zen::Touch* touch)
{
    if (!m_bMenuTouchActive || touch->getId() != m_iMenuTouchId)
        return;
    // Cleared before forwarding, because the menu may press a button here and run onLeft or
    // onRight, which remove the box. The reference below keeps the box, and through it the menu,
    // alive until the call returns.
    m_bMenuTouchActive = false;
    zen::RefPtr<CMsgBox> keepSelf(this);
    m_pMenu->onTouchEnded(touch);
}

void CMsgBox::onTouchCancelled(zen::Touch* touch)
{
    if (!m_bMenuTouchActive || touch->getId() != m_iMenuTouchId)
        return;
    m_bMenuTouchActive = false;
    m_pMenu->onTouchCancelled(touch);
}
