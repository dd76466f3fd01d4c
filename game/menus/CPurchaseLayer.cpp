/*
 * Sells packs of power, gold or diamonds from one pop-up whose sale type picks a row of the sale
 * table. The static show() opens a screen directly or puts a warning box in front of it, and
 * init() builds the layout before it registers for notifications. A pressed pack is remembered in
 * m_nLastItem, which the later message boxes read back, so a purchase can run over several
 * callbacks. Archive changes come back as notifications that refresh the diamond label. Power and
 * gold purchases that the diamonds do not cover lead to the diamond screen's warning.
 */
#include "game/menus/CPurchaseLayer.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPurchaseWarning.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

int s_nShowCount = 0; // purchase screens that exist

// Indexed directly by the SaleType value, like kWarnings and the rows of kSaleTable, so the three
// must keep the same order.
constexpr const char* kHeadings[CPurchaseLayer::kSaleTypeCount] = {"purchaseGearWord.png", "purchaseCoinWord.png",
                                                                   "purchaseJewelWord.png"};
constexpr const char* kWarnings[CPurchaseLayer::kSaleTypeCount] = {"gear_err", "coin_err", "diamond_err"};
constexpr const char* kFont = "Arial";
constexpr float kTextSize = 20.f;

// Guards each lookup in kSaleTable that starts from a button tag or from m_nLastItem, which is -1
// until a pack is pressed.
bool validItem(int type, int item)
{
    return type >= 0 && type < CPurchaseLayer::kSaleTypeCount && item >= 0 && item < CPurchaseLayer::kItemCount;
}

// Turns fractions of a node's size into a position for its children: (0.5, 0.93) in a 600 × 800
// node gives (300, 744).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string itemPicture(SaleType type, int item)
{
    char name[32];
    if (type == SALE_POWER)
        return "icon_gear2.png";
    // Picture numbers start at 1 while items start at 0, so gold item 0 uses icon_coin_01.png and
    // item 5 icon_coin_06.png. Power packs share one picture and have returned already.
    std::snprintf(name, sizeof name, type == SALE_GOLD ? "icon_coin_%02d.png" : "icon_diamond_%02d.png", item + 1);
    return name;
}

// The result may be null when the button cannot be made; callers check it before they place the
// button.
CMenuItemSimple* frameButton(const char* frame, zen::Ref* target, void (CPurchaseLayer::*handler)(zen::Ref*))
{
    return CMenuItemSimple::createWithSpriteFrameName(frame, target, zen::toSelCallFuncO(handler));
}

} // namespace

// The texts go unchanged into labels and boxes, and itemAmount() and itemCost() parse them for the
// arithmetic. The first two gold packs give 200 gold per diamond; those with a badge give more,
// from 4400 / 20 = 220 up to 25200 / 100 = 252.
const CPurchaseLayer::SaleItem CPurchaseLayer::kSaleTable[kSaleTypeCount][kItemCount] = {
    {{"5", "5", nullptr},
     {"12", "10", nullptr},
     {"30", "20", nullptr},
     {"50", "30", nullptr},
     {"90", "50", nullptr},
     {"200", "100", nullptr}},
    {{"1000", "5", nullptr},
     {"2000", "10", nullptr},
     {"4400", "20", "point9.png"},
     {"6800", "30", "point12.png"},
     {"12000", "50", "point17.png"},
     {"25200", "100", "point21.png"}},
    {{"4", "5.00", nullptr},
     {"10", "6.00", nullptr},
     {"20", "8.00", nullptr},
     {"27", "10.00", nullptr},
     {"45", "15.00", nullptr},
     {"110", "30.00", nullptr}},
};

// [SECTION] Counter and factories

CPurchaseLayer::CPurchaseLayer()
{
    // Counted here and not in init(), so that the destructor's decrement has its match even when
    // init() fails.
    ++s_nShowCount;
}

CPurchaseLayer::~CPurchaseLayer()
{
    // The flag is set at the very end of init(), so a screen that failed halfway has nothing to
    // unregister.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (s_nShowCount > 0)
        --s_nShowCount;
}

bool CPurchaseLayer::isShowed()
{
    return s_nShowCount >= 1;
}

int CPurchaseLayer::getShowCount()
{
    return s_nShowCount;
}

int CPurchaseLayer::itemAmount(SaleType type, int item)
{
    return validItem(type, item) ? std::atoi(kSaleTable[type][item].amount) : 0;
}

int CPurchaseLayer::itemCost(SaleType type, int item)
{
    // atoi stops at the decimal point, so a diamond pack's "5.00" gives 5. The charge boxes
    // therefore use the text itself.
    return validItem(type, item) ? std::atoi(kSaleTable[type][item].cost) : 0;
}

CPurchaseLayer* CPurchaseLayer::create(SaleType type)
{
    return zen::createObject<CPurchaseLayer>(type);
}

void CPurchaseLayer::show(SaleType type, bool warn)
{
    // Checked before the type serves as an index into kWarnings.
    if (type < 0 || type >= kSaleTypeCount) {
        zen::log("There is no purchase screen of that kind.");
        return;
    }
    if (!warn) {
        if (CPurchaseLayer* layer = create(type))
            layer->show();
        return;
    }
    // No purchase screen needs to exist yet, so a small separate object receives the box's ok. It
    // calls show() again with warn false, which keeps the warning from repeating. Cancel has no
    // handler.
    CPurchaseWarning* target = CPurchaseWarning::create(type);
    CMsgBox* box = target
                       ? CMsgBox::createWithSystemFont(CTextFormat::local(kWarnings[type]), MSG_BTN_CANCEL, MSG_BTN_OK,
                                                       target, nullptr, zen::toSelCallFuncO(&CPurchaseWarning::onOk))
                       : nullptr;
    if (box)
        box->show();
}

void CPurchaseLayer::show()
{
    // A node can have only one parent, so a second call leaves the screen where it is.
    if (getParent())
        return;
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::log("No running scene to show the purchase screen in.");
        return;
    }
    scene->addChild(this, INT_MAX);
}

// [SECTION] Layout

bool CPurchaseLayer::init(SaleType type)
{
    // The range test comes first because the type indexes kHeadings below; the base class is
    // initialised only for a valid type.
    if (type < 0 || type >= kSaleTypeCount || !CModalLayer::initWithColor(kDimColor))
        return false;
    // Must be set before the packs are built: buildItem() picks its table row, pictures and price
    // layout from it.
    m_eType = type;
    // Loaded again for every screen: a sheet loaded later may have replaced frames of the same name.
    if (!zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile))
        return false;

    // The basic parts are created and tested together before the first one is attached, so the
    // code below can use them without further checks.
    zen::Sprite* background = zen::Sprite::create("ui/purchase/BackGround.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName(kHeadings[type]);
    zen::Sprite* counter = zen::Sprite::createWithSpriteFrameName("bar_jewelCount.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !heading || !counter || !menu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    heading->setPosition(inside(background, 0.5f, 0.93f));
    background->addChild(heading);
    counter->setPosition(inside(background, 0.4f, 0.79f));
    background->addChild(counter);
    m_pDiamondLabel = zen::LabelTrueType::create("0", kFont, kTextSize);
    if (!m_pDiamondLabel)
        return false;
    // Anchored at its right edge, the number grows to the left as it gains digits and its end
    // stays at 0.9 of the counter's width.
    m_pDiamondLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pDiamondLabel->setPosition(inside(counter, 0.9f, 0.5f));
    counter->addChild(m_pDiamondLabel);
    refreshDiamondLabel();

    // With the menu at the background's origin, button positions can be given in background
    // coordinates. Z-order 1 puts the buttons above the item frames, which are added without one.
    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 1);
    setModelMenu(menu);
    // The add button leads to the diamond screen, so that screen goes without it and m_pAddButton
    // stays null there.
    if (type != SALE_DIAMOND) {
        m_pAddButton = frameButton("btn_add.png", this, &CPurchaseLayer::menu_add);
        if (!m_pAddButton)
            return false;
        m_pAddButton->setPosition(inside(background, 0.72f, 0.79f));
        menu->addChild(m_pAddButton);
    }
    m_pCloseButton = frameButton("btn_cancel.png", this, &CPurchaseLayer::menu_close);
    if (!m_pCloseButton)
        return false;
    m_pCloseButton->setPosition(inside(background, 0.93f, 0.95f));
    menu->addChild(m_pCloseButton);

    for (int item = 0; item < kItemCount; ++item)
        if (!buildItem(item, background, menu))
            return false;

    // Registered last, when the label that the observers write to is sure to exist.
    zen::NotificationCenter* centre = zen::NotificationCenter::getInstance();
    centre->addObserver(this, &CPurchaseLayer::onDiamondChange, "diamond_change");
    centre->addObserver(this, &CPurchaseLayer::onDiamondChange, "gold_change");
    centre->addObserver(this, &CPurchaseLayer::onRewardVideoDone, "reward_video_done");
    m_bObserving = true;
    return true;
}

// Builds one pack in two places: frame, amount and price hang on the background, while the button
// goes into the menu so that it can be pressed. False means a part could not be created, and
// init() then gives up the whole screen. Relies on m_eType and on the loaded sheet.
bool CPurchaseLayer::buildItem(int item, zen::Node* background, zen::Node* menu)
{
    const SaleItem& sale = kSaleTable[m_eType][item];
    ItemView& view = m_aItems[item];

    zen::Sprite* frame = zen::Sprite::createWithSpriteFrameName(m_eType == SALE_DIAMOND ? "diamonditemFrame.png"
                                                                                        : "commItemFrame.png");
    if (!frame)
        return false;
    const zen::Size& bg = background->getContentSize();
    const zen::Size& fs = frame->getContentSize();
    // Two rows of three: item 4 lands in row 1, column 1.
    const int row = item / 3, column = item % 3;
    // Frames are placed by their left edge and vertical centre.
    frame->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    // Columns are 1.0085 frame widths apart, which leaves a narrow gap. Rows go downwards: row 0
    // is centred at 0.523 of the background's height, row 1 at 0.523 - 0.318 = 0.205.
    frame->setPosition(0.075f * bg.width + static_cast<float>(column) * 1.0085f * fs.width,
                       (0.523f - static_cast<float>(row) * 0.318f) * bg.height);
    background->addChild(frame);
    // The frame's lower left corner in background coordinates. Button and badge are not children
    // of the frame, so their places are worked out from this point.
    const zen::Vec2 origin{frame->getPositionX(), frame->getPositionY() - 0.5f * fs.height};

    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("itemImag.png");
    zen::Sprite* picture = zen::Sprite::createWithSpriteFrameName(itemPicture(m_eType, item));
    if (!face || !picture)
        return false;
    picture->setPosition(inside(face, 0.5f, 0.5f));
    face->addChild(picture);
    CMenuItemSimple* button = CMenuItemSimple::createWithSprite(face, this,
                                                                zen::toSelCallFuncO(&CPurchaseLayer::menu_callFun));
    if (!button)
        return false;
    // The tag carries the item index to menu_callFun(), which has no other way to tell the packs
    // apart.
    button->setTag(item);
    button->setPosition(origin.x + 0.5f * fs.width, origin.y + 0.64f * fs.height);
    menu->addChild(button);
    view.button = button;

    zen::Sprite* amountFrame = zen::Sprite::createWithSpriteFrameName("numFrame.png");
    if (!amountFrame)
        return false;
    amountFrame->setPosition(inside(frame, 0.5f, 0.3f));
    frame->addChild(amountFrame);
    // The first pack shows the first-charge caption; its grant still reads the table's number.
    const std::string amountText = item == 0 ? CTextFormat::local("shouChongYouLi") : std::string(sale.amount);
    view.amount = zen::LabelTrueType::create(amountText, kFont, kTextSize);
    if (!view.amount)
        return false;
    view.amount->setPosition(inside(amountFrame, 0.5f, 0.5f));
    // A caption longer than the frame (the first-charge one, in some languages) is narrowed to fit.
    const float room = 0.9f * amountFrame->getContentSize().width;
    // Only the width is scaled: with 90 units of room a caption 120 wide gets a factor of 0.75 and
    // keeps its height. Shorter texts are left at full size.
    const float width = view.amount->getContentSize().width;
    if (width > room && width > 0.f)
        view.amount->setScaleX(room / width);
    amountFrame->addChild(view.amount);

    std::string priceText = sale.cost;
    if (m_eType == SALE_DIAMOND) {
        // The host's own price text is preferred. When it is empty, the table's cost with the
        // local currency unit stands in, such as "5.00" followed by a space and the unit.
        priceText = CPlatformUtil::sharedInstance()->getHuaweiPrice(item);
        if (priceText.empty())
            priceText = std::string(sale.cost) + " " + CTextFormat::local("local_currency_unit");
    }
    view.price = zen::LabelTrueType::create(priceText, kFont, kTextSize);
    if (!view.price)
        return false;
    // A money price is a complete text and is centred. A diamond price is a bare number that
    // starts at a fixed left edge, so longer numbers extend to the right.
    if (m_eType == SALE_DIAMOND) {
        view.price->setPosition(inside(frame, 0.5f, 0.12f));
    } else {
        view.price->setAnchorPoint(zen::Vec2{0.f, 0.5f});
        view.price->setPosition(inside(frame, 0.65f, 0.12f));
    }
    frame->addChild(view.price);

    if (sale.badge) {
        // On the background above the menu, so the pack's button does not hide it.
        view.badge = zen::Sprite::createWithSpriteFrameName(sale.badge);
        if (!view.badge)
            return false;
        // Anchored by its right edge, which sits at 0.8 of the frame's width whatever the width of
        // the badge picture.
        view.badge->setAnchorPoint(zen::Vec2{1.f, 0.5f});
        view.badge->setPosition(origin.x + 0.8f * fs.width, origin.y + 0.58f * fs.height);
        background->addChild(view.badge, 2);
    }
    return true;
}

// Reads the balance from the archive each time instead of keeping a copy, so the label cannot
// drift from it. Needs m_pDiamondLabel, which init() creates before the first call.
void CPurchaseLayer::refreshDiamondLabel()
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", CArchiveUtil::sharedArchive()->getDiamond());
    m_pDiamondLabel->setString(text);
}

zen::MenuItem* CPurchaseLayer::getItemButton(int item) const
{
    return item >= 0 && item < kItemCount ? m_aItems[item].button : nullptr;
}

zen::LabelTrueType* CPurchaseLayer::getAmountLabel(int item) const
{
    return item >= 0 && item < kItemCount ? m_aItems[item].amount : nullptr;
}

zen::LabelTrueType* CPurchaseLayer::getPriceLabel(int item) const
{
    return item >= 0 && item < kItemCount ? m_aItems[item].price : nullptr;
}

zen::Sprite* CPurchaseLayer::getBadge(int item) const
{
    // Null has two meanings here: an index outside the packs, or a pack whose table entry has no
    // badge.
    return item >= 0 && item < kItemCount ? m_aItems[item].badge : nullptr;
}

// [SECTION] Buying

void CPurchaseLayer::showBox(const std::string& text, MsgButtonType left, MsgButtonType right,
                             void (CPurchaseLayer::*onRight)(zen::Ref*))
{
    // MSG_BTN_NONE on the right selects the one-button form, and onRight is then ignored. The left
    // button has no handler in either form, so cancel changes nothing in the purchase.
    CMsgBox* box = right == MSG_BTN_NONE
                       ? CMsgBox::createWithSystemFont(text, left, this, nullptr)
                       : CMsgBox::createWithSystemFont(text, left, right, this, nullptr,
                                                       onRight ? zen::toSelCallFuncO(onRight) : nullptr);
    if (box)
        box->show();
}

void CPurchaseLayer::menu_callFun(zen::Ref* sender)
{
    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    bridge->playEffect("sound/touch.ogg");
    auto* button = dynamic_cast<zen::Node*>(sender);
    // Rejects a sender that is not a node or whose tag is no pack, before m_nLastItem is
    // overwritten.
    if (!button || !validItem(m_eType, button->getTag()))
        return;
    // Kept in the object because the box handlers receive the box's sender, not the pack's button.
    m_nLastItem = button->getTag();
    const SaleItem& sale = kSaleTable[m_eType][m_nLastItem];
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();

    switch (m_eType) {
    case SALE_DIAMOND:
        bridge->playEffect("sound/purchase_diamond.ogg");
        showBox(CTextFormat::local("charge_tip_diamond", {sale.cost, sale.amount}), MSG_BTN_CANCEL, MSG_BTN_PURCHASE,
                &CPurchaseLayer::onChargeConfirm);
        break;
    case SALE_POWER:
        // The diamonds are taken before anything is granted. If spendDiamond() refuses, no power
        // is added and the player is asked about the diamond screen. Power item 1 takes 10
        // diamonds and adds 12.
        if (!archive->spendDiamond(itemCost(m_eType, m_nLastItem))) {
            show(SALE_DIAMOND, true);
            return;
        }
        archive->addPowerFromUpdate(itemAmount(m_eType, m_nLastItem), true, true);
        break;
    case SALE_GOLD:
        // Ask first; the diamonds go only when the player says ok.
        showBox(CTextFormat::local("purchase_tip", {sale.cost, sale.amount}), MSG_BTN_CANCEL, MSG_BTN_OK,
                &CPurchaseLayer::onConfirmBuyGold);
        break;
    }
}

// The middle step of a diamond purchase: the first box leads here, and the second leads to
// onChargeConfirmAgain(). The host is not called until both are answered.
void CPurchaseLayer::onChargeConfirm(zen::Ref*)
{
    if (!validItem(m_eType, m_nLastItem))
        return;
    const SaleItem& sale = kSaleTable[m_eType][m_nLastItem];
    showBox(CTextFormat::local("charge_tip_diamond_confirm", {sale.cost, sale.amount}), MSG_BTN_CANCEL,
            MSG_BTN_PURCHASE, &CPurchaseLayer::onChargeConfirmAgain);
}

void CPurchaseLayer::onChargeConfirmAgain(zen::Ref*)
{
    if (!validItem(m_eType, m_nLastItem))
        return;
    // A notice with just an ok button, shown before the host is asked to charge. No diamonds are
    // added here.
    showBox(CTextFormat::local("adding_fund_tip"), MSG_BTN_OK, MSG_BTN_NONE, nullptr);
    // The diamonds arrive when the host reports the charge; the label follows "diamond_change".
    CPlatformUtil::sharedInstance()->purchaseProps(m_nLastItem, nullptr, zen::SelCallFunc(nullptr));
}

void CPurchaseLayer::onConfirmBuyGold(zen::Ref*)
{
    if (m_eType != SALE_GOLD || !validItem(m_eType, m_nLastItem))
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The box was opened without looking at the balance, so this call is both the test and the
    // payment. On refusal no gold is granted. Item 2 takes 20 diamonds and adds 4400 gold.
    if (!archive->spendDiamond(itemCost(m_eType, m_nLastItem))) {
        show(SALE_DIAMOND, true);
        return;
    }
    archive->addGold(itemAmount(m_eType, m_nLastItem)); // posts "gold_change"
    // Saved after both changes, so that the payment and the gold reach the archive together.
    archive->saveArchive();
    CPlatformUtil::sharedInstance()->playEffect("sound/purchase_coin.ogg");
    showBox(CTextFormat::local("purchase_succ"), MSG_BTN_OK, MSG_BTN_NONE, nullptr);
}

void CPurchaseLayer::menu_add(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    // No warning is needed, since the player asked for diamonds. This screen stays open
    // underneath, and its label follows the purchase through "diamond_change".
    show(SALE_DIAMOND, false);
}

void CPurchaseLayer::menu_close(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    // Has to stay the last statement: dropping the parent's reference can destroy this object.
    removeFromParent();
}

void CPurchaseLayer::onDiamondChange(zen::Ref*)
{
    refreshDiamondLabel();
}

void CPurchaseLayer::onRewardVideoDone(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The new gold is announced by "gold_change", so nothing has to be refreshed here; saving at
    // once keeps the reward if the game ends.
    archive->addGold(kRewardVideoGold);
    archive->saveArchive();
}
