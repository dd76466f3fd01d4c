/*
 * Offers the first charge and its one-time gift. The archive's charge state selects one of three
 * buttons stacked in the same place: 0 buys, 1 takes the gift, 2 is a disabled end state. The
 * purchase runs from onPopUpAlert() through two confirmation boxes to the platform bridge, which
 * is given onChargeDone() as its callback; onReward() later grants the gift and moves the state to
 * 2. Both end in updateButtonState(), which also runs on "diamond_change", so the visible button
 * follows the archive.
 */
#include "game/menus/CFirstChargLayer.h"

#include <cmath>
#include <string>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

} // namespace

CFirstChargLayer* CFirstChargLayer::create()
{
    return zen::createObject<CFirstChargLayer>();
}

CFirstChargLayer::~CFirstChargLayer()
{
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeObserver(this, "diamond_change");
}

bool CFirstChargLayer::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    if (!zen::SpriteFrameCache::instance().addSpriteFramesWithFile(CPurchaseLayer::kSheetFile))
        return false;

    zen::Sprite* background = zen::Sprite::create("comm/background1.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("charge_title.png");
    zen::Scale9Sprite* panel = zen::Scale9Sprite::create("comm/pan.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !heading || !panel || !menu)
        return false;
    // Scales everything on the background along with it. The children are still placed by the
    // unscaled content size, so no position below has to allow for the 0.9.
    background->setScale(0.9f);
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    heading->setPosition(inside(background, 0.5f, 0.87f));
    background->addChild(heading);

    const zen::Size& bg = background->getContentSize();
    // Set before ps is read below, since the tip label's width is taken from the resized panel.
    // Rounding gives whole units: 0.84 of 605 is 508.2, used as 508.
    panel->setPreferredSize(zen::Size{std::round(0.84f * bg.width), std::round(0.42f * bg.height)});
    panel->setPosition(inside(background, 0.5f, 0.52f));
    background->addChild(panel);
    const zen::Size& ps = panel->getContentSize();
    m_pTipLabel = zen::LabelTrueType::create(CTextFormat::local("first_charge_tip"), "Arial", 28,
                                             zen::Size{0.9f * ps.width, 0.f}, zen::TextAlign::Center);
    if (!m_pTipLabel)
        return false;
    m_pTipLabel->setPosition(inside(panel, 0.5f, 0.5f));
    panel->addChild(m_pTipLabel);

    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 1);
    setModelMenu(menu);
    m_pCloseButton = CMenuItemSimple::createWithImage("comm/btn_close.png", this,
                                                      zen::toSelCallFuncO(&CFirstChargLayer::menu_close));
    if (!m_pCloseButton)
        return false;
    m_pCloseButton->setPosition(inside(background, 0.93f, 0.93f));
    menu->addChild(m_pCloseButton);

    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    // On this channel the first button gets its own picture and a label with the price on top;
    // elsewhere the plain picture is used without a price label.
    const bool priceChannel = bridge->getChannelName() == kPriceChannel;
    const char* pictures[3] = {priceChannel ? "charge_btn_huawe.png" : "charge_btn1.png", "charge_btn2.png",
                               "charge_btn3.png"};
    // The index is the charge state, for pictures and handlers alike. State 2 has no handler, as
    // the gift is already taken.
    const zen::SelCallFuncO handlers[3] = {zen::toSelCallFuncO(&CFirstChargLayer::onPopUpAlert),
                                           zen::toSelCallFuncO(&CFirstChargLayer::onReward), nullptr};
    for (int state = 0; state < 3; ++state) {
        CMenuItemSimple* button = CMenuItemSimple::createWithSpriteFrameName(pictures[state], this, handlers[state]);
        if (!button)
            return false;
        button->setPosition(inside(background, 0.5f, 0.15f));
        menu->addChild(button);
        m_aButtons[state] = button;
    }
    m_aButtons[2]->setEnabled(false);
    if (priceChannel) {
        const std::string price = bridge->getHuaweiPrice(kChargePack);
        m_pPriceLabel = zen::LabelTrueType::create(CTextFormat::local("first_charge_btn", {price}), "Arial", 36);
        if (!m_pPriceLabel)
            return false;
        m_pPriceLabel->setColor(kPriceColor);
        m_pPriceLabel->setPosition(inside(m_aButtons[0], 0.5f, 0.5f));
        // As a child of the state-0 button, the price label is hidden together with it once the
        // state moves on.
        m_aButtons[0]->addChild(m_pPriceLabel);
    }
    updateButtonState();

    // Registered after the last step that can fail, so m_bObserving tells the destructor whether
    // there is something to remove.
    zen::NotificationCenter::getInstance()->addObserver(this, &CFirstChargLayer::onDiamondChange, "diamond_change");
    m_bObserving = true;
    return true;
}

zen::MenuItem* CFirstChargLayer::getStateButton(int state) const
{
    return state >= 0 && state < 3 ? m_aButtons[state] : nullptr;
}

void CFirstChargLayer::updateButtonState()
{
    const int state = CArchiveUtil::sharedArchive()->getChargeState();
    // With state 1 only m_aButtons[1] shows; a state outside 0 to 2 matches no index and hides all
    // three.
    for (int i = 0; i < 3; ++i)
        if (m_aButtons[i])
            m_aButtons[i]->setVisible(i == state);
}

void CFirstChargLayer::onDiamondChange(zen::Ref*)
{
    // No diamond count is shown here: the notification serves as a cue to read the charge state
    // again.
    updateButtonState();
}

void CFirstChargLayer::showBox(const std::string& text, MsgButtonType left, MsgButtonType right,
                               void (CFirstChargLayer::*onRight)(zen::Ref*))
{
    // Without a right button the one-button form is used and onRight is ignored. The left button
    // has no callback in either form, so cancelling ends the purchase chain.
    CMsgBox* box = right == MSG_BTN_NONE
                       ? CMsgBox::createWithSystemFont(text, left, this, nullptr)
                       : CMsgBox::createWithSystemFont(text, left, right, this, nullptr,
                                                       onRight ? zen::toSelCallFuncO(onRight) : nullptr);
    if (box)
        box->show();
}

void CFirstChargLayer::onPopUpAlert(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    // Nothing is bought yet: the purchase button of this box leads to a second question in
    // onChargeConfirm().
    showBox(CTextFormat::local("first_add_fund", {std::to_string(kChargeAmount)}), MSG_BTN_CANCEL, MSG_BTN_PURCHASE,
            &CFirstChargLayer::onChargeConfirm);
}

void CFirstChargLayer::onChargeConfirm(zen::Ref*)
{
    showBox(CTextFormat::local("first_add_fund_confirm", {std::to_string(kChargeAmount)}), MSG_BTN_CANCEL,
            MSG_BTN_PURCHASE, &CFirstChargLayer::onChargeConfirmAgain);
}

void CFirstChargLayer::onChargeConfirmAgain(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->purchaseProps(kChargePack, this, &CFirstChargLayer::onChargeDone);
}

void CFirstChargLayer::onChargeDone()
{
    // The bridge has already moved the state from 0 to 1, so this grant does not happen: the
    // first charge brings the gift of the state-1 button and nothing more.
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (archive->getChargeState() == 0) {
        archive->addDiamond(kChargeDoneDiamonds);
        archive->saveArchive();
    }
    updateButtonState();
}

void CFirstChargLayer::onReward(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The gift is taken once: only the state-1 button leads here.
    if (archive->getChargeState() != 1)
        return;
    // Moved to 2 before anything is granted, so a repeated call during the steps below would
    // return at the check above.
    archive->setChargeState(2);
    archive->addDiamond(kGiftDiamonds);
    archive->addGold(kGiftGold);
    const struct {
        ConsumePropType type;
        int count;
    } props[] = {{CONSUME_LIGHT, kGiftLight}, {CONSUME_DECELERATE, kGiftDecelerate}, {CONSUME_SPRINT, kGiftSprint}};
    for (const auto& prop : props)
        archive->setConsumePropCount(prop.type, archive->getConsumePropCount(prop.type) + prop.count);
    // Has to stay the last of the grants: a change made after it would miss this save.
    archive->addPowerFromUpdate(kGiftPower, true, true); // saves the whole gift
    updateButtonState();
    // The screen below (the game shop) refreshes its counts when it is the one named here.
    zen::NotificationCenter::getInstance()->postNotification(kRewardTakenNotification, getParent());
    showBox(CTextFormat::local("get_charge_reward"), MSG_BTN_OK, MSG_BTN_NONE, nullptr);
}

void CFirstChargLayer::menu_close(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    removeFromParent();
}
