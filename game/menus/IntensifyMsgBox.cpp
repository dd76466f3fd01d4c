/*
 * Builds a modal box from the values passed in and then keeps it current along two paths. A
 * "gold_change" notification rewrites the gold label alone, while a successful Yes hands the slot
 * to the panel and re-reads current value, next value and price from it. The box does no level-up
 * arithmetic and takes no gold itself; it only compares the archive's gold with the price.
 * Observing starts as the last step of a successful init and ends in the destructor, so the
 * handler finds its label in place.
 */
#include "game/menus/IntensifyMsgBox.h"

#include <cstdio>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kFont = "Arial";
// The panel below already dims the screen; the box darkens it a little more.
constexpr zen::Color4B kDimColor{0, 0, 0, 120};

// Turns fractions of a node's own size into a position for its children: (0.5, 0.9) inside a 400
// by 300 node gives (200, 270).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string formatted(const char* format, double value)
{
    // snprintf cuts a longer result at 31 characters instead of overrunning the buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string wholeText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

IntensifyMsgBox* IntensifyMsgBox::create(int tag, const std::string& title, const std::string& body, CIntensify* owner,
                                         int slot, float current, float next, float price, AdvanceType type)
{
    return zen::createObject<IntensifyMsgBox>(tag, title, body, owner, slot, current, next, price, type);
}

IntensifyMsgBox::~IntensifyMsgBox()
{
    // The flag is still false when init gave up early, so a half-built box removes no observer.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_pOwner)
        m_pOwner->forgetMsgBox(this);
}

bool IntensifyMsgBox::init(int tag, const std::string& title, const std::string& body, CIntensify* owner, int slot,
                           float current, float next, float price, AdvanceType type)
{
    if (!owner || !CModalLayer::initWithColor(kDimColor))
        return false;
    setTag(tag);
    // The held reference keeps the panel alive, so the button handler and the destructor can call
    // it without a null check of their own in between.
    m_pOwner = owner;
    m_nSlot = slot;
    m_fCurrent = current;
    m_fNext = next;
    m_fPrice = price;
    m_eType = type;

    zen::Sprite* background = zen::Sprite::createWithSpriteFrameName("intensifyMsg_background.png");
    zen::Sprite* money = zen::Sprite::createWithSpriteFrameName("moneyFrame.png");
    zen::Sprite* arrow = zen::Sprite::createWithSpriteFrameName("intensifyMsg_arrow.png");
    zen::Sprite* coin = zen::Sprite::createWithSpriteFrameName("icon_small_coin.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !money || !arrow || !coin || !menu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    const float width = background->getContentSize().width;

    m_pTitleLabel = zen::LabelTrueType::create(title, kFont, 30.f);
    m_pBodyLabel = zen::LabelTrueType::create(body, kFont, 20.f, zen::Size{0.84f * width, 0.f}, zen::TextAlign::Center);
    m_pGoldLabel = zen::LabelTrueType::create("0", kFont, 24.f);
    m_pCurrentLabel = zen::LabelTrueType::create("", kFont, 32.f);
    m_pNextLabel = zen::LabelTrueType::create("", kFont, 32.f);
    m_pPriceLabel = zen::LabelTrueType::create("", kFont, 28.f);
    if (!m_pTitleLabel || !m_pBodyLabel || !m_pGoldLabel || !m_pCurrentLabel || !m_pNextLabel || !m_pPriceLabel)
        return false;
    m_pTitleLabel->setPosition(inside(background, 0.5f, 0.9f));
    background->addChild(m_pTitleLabel);
    money->setPosition(inside(background, 0.45f, 0.775f));
    background->addChild(money);
    // Anchored at its right edge, the gold number grows to the left and stays inside its frame as
    // digits are added.
    m_pGoldLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pGoldLabel->setPosition(inside(money, 0.9f, 0.5f));
    money->addChild(m_pGoldLabel);
    // Anchored at the top, the body text extends downwards from 0.69 of the height, however many
    // lines it has.
    m_pBodyLabel->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    m_pBodyLabel->setPosition(inside(background, 0.5f, 0.69f));
    background->addChild(m_pBodyLabel);
    // The current value ends at 0.42 of the width and the next value starts at 0.58, so longer
    // numbers grow away from the arrow at 0.5.
    m_pCurrentLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pCurrentLabel->setPosition(inside(background, 0.42f, 0.43f));
    background->addChild(m_pCurrentLabel);
    arrow->setPosition(inside(background, 0.5f, 0.43f));
    background->addChild(arrow);
    m_pNextLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pNextLabel->setPosition(inside(background, 0.58f, 0.43f));
    background->addChild(m_pNextLabel);
    coin->setScale(1.2f);
    coin->setPosition(inside(background, 0.42f, 0.29f));
    background->addChild(coin);
    m_pPriceLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pPriceLabel->setPosition(inside(background, 0.47f, 0.29f));
    background->addChild(m_pPriceLabel);

    // With the menu at the background's origin, button positions computed from the background's
    // size need no offset.
    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 1);
    setModelMenu(menu);
    // The three buttons share one handler, which tells them apart by the tags set below.
    const zen::SelCallFuncO handler = zen::toSelCallFuncO(&IntensifyMsgBox::menu_callFun);
    m_pAddButton = CMenuItemSimple::createWithSpriteFrameName("btn_intensifyMsg_Add.png", this, handler);
    m_pNoButton = CMenuItemSimple::createWithSpriteFrameName("btn_intensifyMsg_No.png", this, handler);
    m_pYesButton = CMenuItemSimple::createWithSpriteFrameName("btn_intensifyMsg_Yes.png", this, handler);
    if (!m_pAddButton || !m_pNoButton || !m_pYesButton)
        return false;
    m_pAddButton->setTag(TAG_ADD);
    m_pAddButton->setPosition(inside(background, 0.75f, 0.775f));
    m_pNoButton->setTag(TAG_NO);
    m_pNoButton->setPosition(inside(background, 0.28f, 0.12f));
    m_pYesButton->setTag(TAG_YES);
    m_pYesButton->setPosition(inside(background, 0.72f, 0.12f));
    menu->addChild(m_pAddButton);
    menu->addChild(m_pNoButton);
    menu->addChild(m_pYesButton);

    // Replaces the placeholder texts; it writes to four labels without checks, so it must follow
    // their creation.
    showValues();
    zen::NotificationCenter::getInstance()->addObserver(this, &IntensifyMsgBox::onGoldChange, "gold_change");
    m_bObserving = true;
    return true;
}

void IntensifyMsgBox::showValues()
{
    m_pGoldLabel->setString(wholeText(CArchiveUtil::sharedArchive()->getGold()));
    m_pCurrentLabel->setString(formatted("%.2f", m_fCurrent));
    m_pNextLabel->setString(formatted("%.2f", m_fNext));
    // The cast drops the fraction for display only: a price of 250.9 reads 250, while m_fPrice
    // keeps 250.9 for the comparison in menu_callFun.
    m_pPriceLabel->setString(wholeText(static_cast<int>(m_fPrice)));
}

void IntensifyMsgBox::updateLevelShow()
{
    // The panel fills the array in the order current, next, price. If it returns false, the stored
    // values and the labels stay as they were.
    float values[3];
    if (!m_pOwner->getIntensifyData(m_nSlot, values))
        return;
    m_fCurrent = values[0];
    m_fNext = values[1];
    m_fPrice = values[2];
    showValues();
}

void IntensifyMsgBox::onGoldChange(zen::Ref*)
{
    m_pGoldLabel->setString(wholeText(CArchiveUtil::sharedArchive()->getGold()));
}

void IntensifyMsgBox::menu_callFun(zen::Ref* sender)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    auto* item = dynamic_cast<zen::Node*>(sender);
    if (!item)
        return;
    switch (item->getTag()) {
    case TAG_ADD:
        CPurchaseLayer::show(SALE_GOLD, false);
        break;
    case TAG_NO:
        // This can drop the last reference to the box, so no member may be used after it.
        removeFromParent();
        break;
    case TAG_YES:
        // Gold equal to the price is enough: with a price of 500, 500 gold goes on to the level-up
        // and 499 opens the purchase screen. The box stays open beneath, and a later "gold_change"
        // updates its gold label.
        if (static_cast<float>(CArchiveUtil::sharedArchive()->getGold()) < m_fPrice) {
            CPurchaseLayer::show(SALE_GOLD, true);
            break;
        }
        m_pOwner->updateLevel(m_nSlot);
        // The panel closes the box when the level cannot rise; a closed box shows nothing more.
        if (getParent())
            updateLevelShow();
        break;
    default:
        break;
    }
}
