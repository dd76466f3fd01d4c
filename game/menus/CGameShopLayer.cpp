/*
 * Builds the ready screen and runs its purchases. The static tables and cell constants drive it: a
 * cell's index is its grid place, its button's tag and the number its file names and prop are
 * derived from. A press on a selectable cell goes through onItem to selectCell, which sets the
 * price and tags the buy button; onPurchase reads that tag and pays through the shared archive.
 * The archive holds gold, levels and prop counts, so after a purchase the labels are read back
 * from it. Gold and gift notifications refresh the same labels from outside.
 */
#include "game/menus/CGameShopLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/menus/CFirstChargLayer.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CModalLayer.h"

// Index
// [SECTION] Cell table and building
// [SECTION] Selecting a cell
// [SECTION] Buying
// [SECTION] Counts, gold and shortcuts

namespace {

constexpr const char* kTouchSound = "sound/touch.ogg";
constexpr const char* kGoldChange = "gold_change";
constexpr const char* kFont = "Arial";
constexpr float kCellSpacing = 1.1f;    // cells sit 1.1 cell sizes apart
constexpr float kDescribeWidth = 330.f; // the description wraps to this width
constexpr float kCellPictureFit = 86.f; // a cell's icon or bullet is scaled to fit this square
constexpr float kPreviewFit = 116.f;    // the preview is scaled to fit this square
// buyProp draws from 0 to kBlessKinds - 1, so this must not exceed the number of blessings the
// archive can hold.
constexpr int kBlessKinds = 7;          // blessings 0..6 can be drawn

// Turns fractions of the node's content size into a point in the node's own coordinates, so (0.5,
// 0.5) on a 100 by 60 node gives (50, 30).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

// Turns fractions of the visible screen into layer coordinates. Adding left and bottom keeps the
// point right when the visible area does not start at the origin.
zen::Vec2 screenAt(float fx, float fy)
{
    return {CDisplay::left + fx * CDisplay::width, CDisplay::bottom + fy * CDisplay::height};
}

/// Shows the whole picture `file` on `sprite`; false (logged) when it cannot be read.
bool showPictureFile(zen::Sprite* sprite, const std::string& file)
{
    zen::Texture2D* texture = zen::TextureCache::instance().addImage(file);
    if (!texture) {
        zen::log("A ready screen picture is missing.");
        return false;
    }
    sprite->setTexture(texture);
    // The new picture may differ in size from the old one, so the rectangle is taken from the new
    // texture; callers follow with fitInto to correct the scale as well.
    sprite->setTextureRect(zen::Rect{zen::Vec2{0.f, 0.f}, texture->getContentSize()});
    return true;
}

/// Scales `sprite` so that its longer side spans `side` (the bullets are small, the icons large).
void fitInto(zen::Sprite* sprite, float side)
{
    const zen::Size& s = sprite->getContentSize();
    // A 43 by 20 picture fitted to 86 gets the scale 86 / 43 = 2. A picture without size gets 1,
    // which avoids a division by zero.
    const float longest = std::max(s.width, s.height);
    sprite->setScale(longest > 0.f ? side / longest : 1.f);
}

// File names count from 1 while cells count from 0: cell 2 uses icon_3.png.
std::string iconFile(int cell)
{
    char name[48];
    std::snprintf(name, sizeof name, "ui/gameShop/icon_%d.png", cell + 1);
    return name;
}

// Both numbers are stored from 0 and named from 1, so actor 0 at level 0 gives bullet1_1.webp.
std::string bulletFile(ActorType actor, int level)
{
    char name[48];
    std::snprintf(name, sizeof name, "game/bullet/bullet%d_%d.webp", static_cast<int>(actor) + 1, level + 1);
    return name;
}

std::string number(int value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void playTouch()
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
}

} // namespace

// [SECTION] Cell table and building

const int CGameShopLayer::itemMask[kCellCount] = {2, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 0};

// Indexed by cell, in step with itemMask; a null entry means that the cell gets no count label.
// The prop getters must stand in the order of ConsumePropType, because buyProp finds the prop by
// subtracting kFirstPropCell from the cell.
const CGameShopLayer::CountText CGameShopLayer::kCountTexts[kCellCount] = {
    &CGameShopLayer::getBulletLevel,
    nullptr,
    &CGameShopLayer::getLight,
    &CGameShopLayer::getDecelerate,
    &CGameShopLayer::getBless,
    &CGameShopLayer::getSprint,
    &CGameShopLayer::getDieSprint,
    &CGameShopLayer::getRelay,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

CGameShopLayer* CGameShopLayer::create()
{
    return zen::createObject<CGameShopLayer>();
}

CGameShopLayer::~CGameShopLayer()
{
    // A layer whose init failed part-way is destroyed too, so both flags make sure that only what
    // was really registered or loaded is undone.
    if (m_bObserving) {
        zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
        center->removeObserver(this, kGoldChange);
        center->removeObserver(this, CFirstChargLayer::kRewardTakenNotification);
    }
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

// Builds from back to front and gives up at the first required piece that is missing. The order
// matters at the end: updateData and selectCell write to labels, buttons and the frame, so they
// run after all of these exist.
bool CGameShopLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    // The result is kept in the member before it is tested, because the destructor decides by it
    // whether to unload the sheet.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The ready screen's pictures are missing.");
        return false;
    }

    zen::Sprite* backdrop = zen::Sprite::create("ui/ui_background.webp");
    zen::Sprite* board = zen::Sprite::create("ui/gameShop/background.webp");
    if (!backdrop || !board)
        return false;
    backdrop->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(backdrop, -2);
    // The board only shrinks: a height of 800 gives 800 / 960, about 0.83, while 960 or more keeps
    // the scale at 1.
    board->setScale(std::min(1.f, CDisplay::height / 960.f));
    // On a taller screen the board keeps its size and is lifted by a quarter of the extra height,
    // staying with the grid, which follows the height.
    const float lift = CDisplay::height > 960.f ? 0.25f * (CDisplay::height - 960.f) : 0.f;
    // At a height of 1160 the lift is 0.25 × 200 = 50; at 960 or less it is 0.
    board->setPosition(CDisplay::cx, CDisplay::cy + lift);
    addChild(board, -1);

    zen::Menu* menu = zen::Menu::create();
    if (!menu)
        return false;
    // With the menu at the origin, its buttons share the layer's coordinates. The star, the
    // selection frame and the add-gold button rely on this when they take a position from one
    // parent and use it under the other.
    menu->setPosition(0.f, 0.f);
    addChild(menu, 2);
    if (!buildTopBar(menu) || !buildInfoPanel(menu))
        return false;

    m_pSelectFrame = zen::Sprite::createWithSpriteFrameName("select_frame.png");
    if (!m_pSelectFrame)
        return false;
    addChild(m_pSelectFrame, 3);
    for (int cell = 0; cell < kCellCount; ++cell)
        if (!buildCell(cell, menu))
            return false;

    // In any other state no star is made and m_pStar stays null, so code that uses it must check.
    // A missing star file is merely logged, since the screen works without it.
    const int chargeState = CArchiveUtil::sharedArchive()->getChargeState();
    if (chargeState == 0 || chargeState == 1) {
        m_pStar = zen::ParticleSystem::create(kStarFile);
        if (m_pStar) {
            zen::MenuItem* giftCell = m_aCells[kCellFirstCharge].button;
            // A cell button's position is its bottom centre, because buildCell anchors it there;
            // half its height on top of that gives the middle of the cell.
            m_pStar->setPosition(giftCell->getPosition() + inside(giftCell, 0.f, 0.5f));
            addChild(m_pStar, 4);
        } else {
            zen::log("The first-charge star is missing.");
        }
    }

    // A slow pulse: half a second up to 102 %, half a second back, repeated without end.
    m_pSelectFrame->runAction(zen::RepeatForever::create(
        zen::Sequence::create(zen::ScaleTo::create(0.5f, 1.02f), zen::ScaleTo::create(0.5f, 1.f))));

    m_pStartNode = CStartBottomNode::create();
    if (!m_pStartNode)
        return false;
    m_pStartNode->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pStartNode->setPosition(CDisplay::cx, CDisplay::bottom);
    addChild(m_pStartNode, 5);

    // Registered after the last step that can fail, so a notification finds the labels its handler
    // writes to already in place.
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
    center->addObserver(this, &CGameShopLayer::onGoldChange, kGoldChange);
    center->addObserver(this, &CGameShopLayer::onFirstChargeDone, CFirstChargLayer::kRewardTakenNotification);
    m_bObserving = true;

    updateData();
    selectCell(kCellBullet);
    CPlatformUtil::sharedInstance()->playBackground(kMusic, true);
    return true;
}

bool CGameShopLayer::buildTopBar(zen::Menu* menu)
{
    m_pBackButton = CMenuItemSimple::createWithSpriteFrameName("btn_back.png", this,
                                                               zen::toSelCallFuncO(&CGameShopLayer::onBack));
    zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName("shop_gold_pan.png");
    m_pAddGoldButton = CMenuItemSimple::createWithSpriteFrameName("btn_add_coin.png", this,
                                                                  zen::toSelCallFuncO(&CGameShopLayer::onAddGold));
    m_pGoldLabel = zen::LabelTrueType::create("0", kFont, 25.f);
    // The pieces are checked together before the first is attached, so a failure leaves none of
    // them on the layer.
    if (!m_pBackButton || !pan || !m_pAddGoldButton || !m_pGoldLabel)
        return false;
    m_pBackButton->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pBackButton->setPosition(screenAt(0.023f, 0.984f));
    menu->addChild(m_pBackButton);

    pan->setPosition(screenAt(0.78f, 0.953f));
    addChild(pan, 1);
    // Anchored at its right edge, the figure grows to the left as it gains digits and stays clear
    // of the add-gold button.
    m_pGoldLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pGoldLabel->setPosition(inside(pan, 0.8f, 0.5f));
    pan->addChild(m_pGoldLabel);
    m_pAddGoldButton->setPosition(pan->getPosition() + zen::Vec2{0.5f * pan->getContentSize().width, 0.f});
    menu->addChild(m_pAddGoldButton);
    return true;
}

bool CGameShopLayer::buildInfoPanel(zen::Menu* menu)
{
    m_pTitleLabel = zen::LabelTrueType::create("", kFont, 35.f);
    m_pDescribeLabel = zen::LabelTrueType::create("", kFont, 20.f, zen::Size{kDescribeWidth, 0.f},
                                                  zen::TextAlign::Left);
    m_pPriceLabel = zen::LabelTrueType::create("", kFont, 25.f);
    zen::Sprite* coin = zen::Sprite::createWithSpriteFrameName("shop_price_coin.png");
    if (!m_pTitleLabel || !m_pDescribeLabel || !m_pPriceLabel || !coin)
        return false;
    m_pTitleLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pTitleLabel->setPosition(screenAt(0.08f, 0.888f));
    addChild(m_pTitleLabel, 1);
    // Anchored at the top left, so a longer description grows downwards and its first line stays
    // in place.
    m_pDescribeLabel->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pDescribeLabel->setPosition(screenAt(0.08f, 0.845f));
    addChild(m_pDescribeLabel, 1);
    // The coin rides on the price so that a hidden price hides it too.
    m_pPriceLabel->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pPriceLabel->setPosition(screenAt(0.135f, 0.632f));
    coin->setPosition(-0.6f * coin->getContentSize().width, 14.f);
    m_pPriceLabel->addChild(coin);
    addChild(m_pPriceLabel, 1);

    zen::Sprite* buyPicture = zen::Sprite::createWithSpriteFrameName("btn_intensify.png");
    m_pIntensifyWord = zen::Sprite::createWithSpriteFrameName("word_intensify.png");
    m_pPurchaseWord = zen::Sprite::createWithSpriteFrameName("word_purchase.png");
    // This icon is only a start value; the selectCell at the end of init replaces it with the
    // bullet preview.
    m_pPreview = zen::Sprite::create(iconFile(kFirstPropCell));
    m_pNextLevelLabel = zen::LabelTrueType::create("", kFont, 22.f);
    if (!buyPicture || !m_pIntensifyWord || !m_pPurchaseWord || !m_pPreview || !m_pNextLevelLabel)
        return false;
    m_pBuyButton = CMenuItemSimple::createWithSprite(buyPicture, this,
                                                     zen::toSelCallFuncO(&CGameShopLayer::onPurchase));
    if (!m_pBuyButton)
        return false;
    m_pBuyButton->setPosition(screenAt(0.775f, 0.765f));
    menu->addChild(m_pBuyButton);
    m_pPreview->setPosition(inside(m_pBuyButton, 0.5f, 0.58f));
    m_pBuyButton->addChild(m_pPreview, 1);
    m_pIntensifyWord->setPosition(inside(m_pBuyButton, 0.5f, 0.16f));
    m_pBuyButton->addChild(m_pIntensifyWord, 2);
    // Both words share one place, so they must not be visible together. updatePreviewIcon sees to
    // that: one needs the bullet cell, the other any cell but that.
    m_pPurchaseWord->setPosition(inside(m_pBuyButton, 0.5f, 0.16f));
    m_pBuyButton->addChild(m_pPurchaseWord, 2);
    m_pNextLevelLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pNextLevelLabel->setPosition(inside(m_pBuyButton, 0.9f, 0.88f));
    m_pBuyButton->addChild(m_pNextLevelLabel, 3);

    m_pBlessInfoButton = CMenuItemSimple::createWithSpriteFrameName("item_find.png", this,
                                                                    zen::toSelCallFuncO(&CGameShopLayer::onBlessInfo));
    if (!m_pBlessInfoButton)
        return false;
    m_pBlessInfoButton->setPosition(screenAt(0.56f, 0.632f));
    m_pBlessInfoButton->setVisible(false);
    menu->addChild(m_pBlessInfoButton);
    return true;
}

// Builds a new frame with its icon as a child. buildCell calls it twice for a selectable cell,
// because a node has one parent and the two pictures each need an icon of their own. Null when the
// frame or the icon is missing.
zen::Sprite* CGameShopLayer::makeCellPicture(int cell, const char* frame, zen::Sprite** bullet)
{
    zen::Sprite* picture = zen::Sprite::createWithSpriteFrameName(frame);
    if (!picture)
        return nullptr;
    // The bullet cell shows the main hero's current level instead of a fixed icon, so its file
    // depends on the archive.
    const ActorType actor = CStartBottomNode::mainActor();
    const std::string file = cell == kCellBullet
                                 ? bulletFile(actor,
                                              CArchiveUtil::sharedArchive()->getAdvanceLevel(actor, ADVANCE_BULLET))
                                 : iconFile(cell);
    zen::Sprite* icon = zen::Sprite::create(file);
    if (!icon)
        return nullptr;
    fitInto(icon, kCellPictureFit);
    icon->setPosition(inside(picture, 0.5f, 0.55f));
    picture->addChild(icon);
    if (bullet)
        *bullet = icon;
    return picture;
}

// Fills one entry of m_aCells according to its kind in itemMask. An empty cell leaves the entry
// untouched, so its button, pictures and count stay null.
bool CGameShopLayer::buildCell(int cell, zen::Menu* menu)
{
    Cell& view = m_aCells[cell];
    const int kind = itemMask[cell];
    const int row = cell / kColumns;
    const int column = cell % kColumns;

    zen::Node* placed = nullptr;
    if (kind == kCellEmpty) {
        zen::Sprite* frame = zen::Sprite::createWithSpriteFrameName("empty_frame.png");
        if (!frame)
            return false;
        addChild(frame, 1);
        placed = frame;
    } else {
        // For cell 0 both bullet sprites are remembered, so that updateBulletPictures can change
        // them after an upgrade without rebuilding the cell.
        zen::Sprite** bullets = cell == kCellBullet ? m_pBulletPictures : nullptr;
        // The RefPtr members keep both pictures alive, since the button shows just one of them at
        // a time and selectCell swaps them.
        view.normal = makeCellPicture(cell, "btn_item_normal.png", bullets ? &bullets[0] : nullptr);
        if (kind == kCellSelectable)
            view.selected = makeCellPicture(cell, "btn_item_select.png", bullets ? &bullets[1] : nullptr);
        if (!view.normal || (kind == kCellSelectable && !view.selected))
            return false;
        view.button = CMenuItemSimple::createWithSprite(view.normal.get(), this,
                                                        zen::toSelCallFuncO(&CGameShopLayer::onItem));
        if (!view.button)
            return false;
        // onItem finds the pressed cell by this tag alone.
        view.button->setTag(cell);
        menu->addChild(view.button);
        placed = view.button;

        char caption[48];
        std::snprintf(caption, sizeof caption, "ui/gameShop/font_%d.png", cell + 1);
        // Captions are optional: a cell without a caption file simply shows none, and building
        // goes on.
        if (zen::FileUtils::instance().isFileExist(caption)) {
            if (zen::Sprite* word = zen::Sprite::create(caption)) {
                word->setPosition(inside(view.button, 0.5f, 0.2f));
                view.button->addChild(word, 2);
            }
        }
        view.countText = kCountTexts[cell];
        if (view.countText) {
            view.count = zen::LabelTrueType::create("", kFont, 24.f);
            if (!view.count)
                return false;
            // The bottom right corner is fixed, so longer counts grow to the left and stay within
            // the cell.
            view.count->setAnchorPoint(zen::Vec2{1.f, 0.f});
            view.count->setPosition(inside(view.button, 0.9f, 0.07f));
            view.button->addChild(view.count, 3);
        }
    }

    // Cells stand on their bottom centre; the first column's centre is at 17.5 % of the width.
    const zen::Size& size = placed->getContentSize();
    placed->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    // Cell 6 is row 1, column 2: it stands 2.2 cell widths right of the first column and 1.1 cell
    // heights below the first row. The step uses the cell's own size, so the frames of all kinds
    // must be equally large to line up.
    placed->setPosition(screenAt(0.175f, 0.45f) +
                        zen::Vec2{column * kCellSpacing * size.width, -row * kCellSpacing * size.height});
    return true;
}

// [SECTION] Selecting a cell

void CGameShopLayer::onItem(zen::Ref* sender)
{
    playTouch();
    auto* node = dynamic_cast<zen::Node*>(sender);
    if (!node)
        return;
    const int cell = node->getTag();
    // The four shortcut cells return from the switch, so the selected item, its price and the buy
    // button's tag stay as they were.
    switch (cell) {
    case kCellIntensify:
        openIntensify();
        return;
    case kCellPet:
        openPetLayer();
        return;
    case kCellDiamond:
        CPurchaseLayer::show(SALE_DIAMOND, false);
        return;
    case kCellFirstCharge:
        // A child of the shop, so that its reward refreshes this screen.
        if (CFirstChargLayer* offer = CFirstChargLayer::create())
            addChild(offer, CModalLayer::kTopZOrder);
        return;
    default:
        break;
    }
    // The range is tested before itemMask is read. selectCell itself checks nothing and needs a
    // cell that has a button and both pictures.
    if (cell >= 0 && cell < kCellCount && itemMask[cell] == kCellSelectable)
        selectCell(cell);
}

// Makes one cell the selected one; the caller must pass a selectable cell. m_nSelected is set
// first because updateNextLevel reads it.
void CGameShopLayer::selectCell(int cell)
{
    m_nSelected = cell;
    for (int i = 0; i < kCellCount; ++i) {
        Cell& view = m_aCells[i];
        if (itemMask[i] != kCellSelectable)
            continue;
        // The cast holds because buildCell makes these buttons as CMenuItemSimple. Going through
        // all selectable cells also puts the previously selected one back to its normal picture.
        static_cast<CMenuItemSimple*>(view.button)->setNormalImage(i == cell ? view.selected.get() : view.normal.get());
    }
    zen::MenuItem* button = m_aCells[cell].button;
    m_pSelectFrame->setPosition(button->getPosition() + inside(button, 0.f, 0.5f));

    // Must come before the buy button is enabled or disabled, which depends on the m_nPrice set
    // here.
    updatePrice(cell);
    updateCounts();
    updatePreviewIcon(cell);
    // The tag and m_nPrice are set in the same call, so buyProp charges the price of the very item
    // that the tag names.
    m_pBuyButton->setTag(cell);
    // Without a price there is nothing to pay: the item cannot be bought.
    m_pBuyButton->setEnabled(cell == kCellBullet ? canLevelupBullet() : m_nPrice >= 0);
    updateNextLevel();
}

bool CGameShopLayer::canLevelupBullet() const
{
    return CArchiveUtil::sharedArchive()->advanceCanLevelup(CStartBottomNode::mainActor(), ADVANCE_BULLET);
}

// Sets the texts and m_nPrice for a cell. Props take their price from the shop table, the bullet
// takes it from the hero's upgrade data, and -1 stands for "cannot be bought" in both cases.
void CGameShopLayer::updatePrice(int cell)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ShopData* row = archive->getShopItemInfo(cell);
    m_pTitleLabel->setString(row ? row->title : std::string());
    m_pDescribeLabel->setString(row ? row->describe : std::string());

    if (cell != kCellBullet) {
        // A cell without a table row gets the price -1; that number is written to the label too,
        // but the label is hidden then.
        m_nPrice = row ? row->price : -1;
        m_pPriceLabel->setString(number(m_nPrice));
        m_pPriceLabel->setVisible(m_nPrice >= 0);
        return;
    }
    const ActorType actor = CStartBottomNode::mainActor();
    // Without upgrade data, or at the top level, there is no next price to ask for, so the label
    // reads "Max" instead.
    if (archive->findAdvanceData(actor, ADVANCE_BULLET) && canLevelupBullet()) {
        m_nPrice = archive->advanceLevelupPrice(actor, ADVANCE_BULLET);
        m_pPriceLabel->setString(number(m_nPrice));
    } else {
        m_nPrice = -1;
        m_pPriceLabel->setString("Max");
    }
    m_pPriceLabel->setVisible(true);
}

void CGameShopLayer::updatePreviewIcon(int cell)
{
    const bool bullet = cell == kCellBullet;
    const bool canLevelup = bullet && canLevelupBullet();
    if (bullet) {
        const ActorType actor = CStartBottomNode::mainActor();
        const int level = CArchiveUtil::sharedArchive()->getAdvanceLevel(actor, ADVANCE_BULLET);
        // The preview shows what the money buys: at stored level 3 it is the picture of level 4,
        // the file ending in _5. At the top level it stays on the current one.
        showPictureFile(m_pPreview, bulletFile(actor, canLevelup ? level + 1 : level));
    } else {
        showPictureFile(m_pPreview, iconFile(cell));
    }
    fitInto(m_pPreview, kPreviewFit);
    // A bullet at its top level gets neither word, since there is nothing left to buy.
    m_pIntensifyWord->setVisible(canLevelup);
    m_pPurchaseWord->setVisible(!bullet);
    m_pBlessInfoButton->setVisible(cell == kCellBless);
}

void CGameShopLayer::updateNextLevel()
{
    m_pNextLevelLabel->setVisible(m_nSelected == kCellBullet);
    if (m_nSelected != kCellBullet)
        return;
    if (canLevelupBullet()) {
        const ActorType actor = CStartBottomNode::mainActor();
        const int level = CArchiveUtil::sharedArchive()->getAdvanceLevel(actor, ADVANCE_BULLET);
        // Stored levels start at 0 and are shown plus 1, and the next level is one more: at stored
        // level 0 the cell reads "Lv.1" and this label "Lv.2".
        m_pNextLevelLabel->setString("Lv." + number(level + 2));
    } else {
        m_pNextLevelLabel->setString("Lv. Max");
    }
}

// [SECTION] Buying

void CGameShopLayer::onPurchase(zen::Ref* sender)
{
    playTouch();
    auto* node = dynamic_cast<zen::Node*>(sender);
    if (!node)
        return;
    const int cell = node->getTag();
    // Tags outside the bullet and prop cells do nothing. A prop's number is its cell less 2, so
    // cell 2 buys prop 0.
    if (cell == kCellBullet)
        buyBulletUpgrade();
    else if (cell >= kFirstPropCell && cell < kFirstPropCell + CONSUME_PROP_COUNT)
        buyProp(cell - kFirstPropCell);
}

// Raises the main hero's bullet by one level. The price is asked from the archive at this moment,
// and a refused payment opens the gold purchase screen and leaves the level alone.
void CGameShopLayer::buyBulletUpgrade()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ActorType actor = CStartBottomNode::mainActor();
    if (canLevelupBullet()) {
        if (archive->spendGold(archive->advanceLevelupPrice(actor, ADVANCE_BULLET))) {
            archive->advanceLevelup(actor, ADVANCE_BULLET);
            // Saved after both the payment and the new level, so the two reach the stored archive
            // together.
            archive->saveArchive();
            updateData();
            // These read the level again, so they must follow advanceLevelup; price, preview and
            // label then move on to the next level.
            updatePrice(kCellBullet);
            updatePreviewIcon(kCellBullet);
            updateNextLevel();
        } else {
            CPurchaseLayer::show(SALE_GOLD, true);
        }
    }
    updateBulletPictures();
    // The upgrade just bought may have been the last one, so the button is set anew.
    m_pBuyButton->setEnabled(canLevelupBullet());
}

void CGameShopLayer::buyProp(int prop)
{
    // -1 marks an item without a price; it must not reach spendGold as an amount.
    if (m_nPrice < 0)
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The prop is handed over only after spendGold reports success; otherwise the player is sent
    // to buy gold and nothing is saved.
    if (!archive->spendGold(m_nPrice)) {
        CPurchaseLayer::show(SALE_GOLD, true);
        return;
    }
    const auto type = static_cast<ConsumePropType>(prop);
    if (type == CONSUME_BLESS) {
        // A new blessing replaces the one held.
        archive->setBlessProp(static_cast<BlessType>(randomIntBetween(0, kBlessKinds - 1)));
        // The blessing has no count on its cell, so the start panel is told to show the new one.
        m_pStartNode->updateBlessWord();
    } else {
        archive->setConsumePropCount(type, archive->getConsumePropCount(type) + 1);
    }
    archive->saveArchive();
    // Brings the counts and the gold label up to date at once, without the delay that onGoldChange
    // uses.
    updateData();
}

void CGameShopLayer::updateBulletPictures()
{
    const ActorType actor = CStartBottomNode::mainActor();
    const std::string file = bulletFile(actor, CArchiveUtil::sharedArchive()->getAdvanceLevel(actor, ADVANCE_BULLET));
    for (zen::Sprite* picture : m_pBulletPictures) {
        // When the file cannot be read, the sprite keeps its old picture and its old scale.
        if (picture && showPictureFile(picture, file))
            fitInto(picture, kCellPictureFit);
    }
}

// [SECTION] Counts, gold and shortcuts

std::string CGameShopLayer::getBulletLevel() const
{
    const ActorType actor = CStartBottomNode::mainActor();
    return "Lv." + number(CArchiveUtil::sharedArchive()->getAdvanceLevel(actor, ADVANCE_BULLET) + 1);
}

std::string CGameShopLayer::getLight() const
{
    // Like its neighbours, this getter is called through kCountTexts, so it must keep the
    // CountText signature: no arguments, const, returning a string.
    return number(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT));
}

std::string CGameShopLayer::getDecelerate() const
{
    return number(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_DECELERATE));
}

std::string CGameShopLayer::getBless() const
{
    // Blessings are replaced and not collected, so there is no number to show and the label stays
    // blank.
    return std::string();
}

std::string CGameShopLayer::getSprint() const
{
    return number(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_SPRINT));
}

std::string CGameShopLayer::getDieSprint() const
{
    return number(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_DIE_SPRINT));
}

std::string CGameShopLayer::getRelay() const
{
    return number(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_RELAY));
}

void CGameShopLayer::updateCounts()
{
    // Cells without a label or a getter are skipped; the others call their getter through the
    // member pointer, which reads the archive afresh.
    for (Cell& view : m_aCells)
        if (view.count && view.countText)
            view.count->setString((this->*view.countText)());
}

void CGameShopLayer::updateData()
{
    updateCounts();
    // Called directly and not through the scheduler; the time argument is unused, so 0 will do.
    refreshGold(0.f);
    // The star is hidden and not removed, so the pointer stays valid for later calls.
    if (m_pStar)
        m_pStar->setVisible(CArchiveUtil::sharedArchive()->getChargeState() != 2);
}

zen::MenuItem* CGameShopLayer::getCellButton(int cell) const
{
    return cell >= 0 && cell < kCellCount ? m_aCells[cell].button : nullptr;
}

bool CGameShopLayer::isCellSelected(int cell) const
{
    // The mask test comes before the cast, as the empty cell has no button to ask.
    if (cell < 0 || cell >= kCellCount || itemMask[cell] != kCellSelectable)
        return false;
    auto* button = static_cast<CMenuItemSimple*>(m_aCells[cell].button);
    // Compares the picture the button really shows and does not rely on m_nSelected, so it tells
    // what is on the screen.
    return button->getNormalImage() == m_aCells[cell].selected.get();
}

zen::LabelTrueType* CGameShopLayer::getCountLabel(int cell) const
{
    return cell >= 0 && cell < kCellCount ? m_aCells[cell].count : nullptr;
}

void CGameShopLayer::onGoldChange(zen::Ref*)
{
    // A later change restarts the wait, so the label settles on the last figure.
    unschedule(&CGameShopLayer::refreshGold);
    // With changes at 0 s and 0.6 s, the first timer is dropped and the label is refreshed once,
    // at 1.6 s.
    scheduleOnce(&CGameShopLayer::refreshGold, kGoldDelay);
}

// The sender is only compared as a pointer and never used, so a null sender from a detached offer
// simply does not match.
void CGameShopLayer::onFirstChargeDone(zen::Ref* sender)
{
    // The offer names the screen it was opened on; another shop's gift is not this one's business.
    if (sender == this)
        updateData();
}

void CGameShopLayer::refreshGold(float)
{
    // Reads the gold at the time it runs, so a delayed call shows the latest amount and not the
    // one at the notification.
    m_pGoldLabel->setString(number(CArchiveUtil::sharedArchive()->getGold()));
}

void CGameShopLayer::onBack(zen::Ref*)
{
    playTouch();
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_RANK_LIST, false);
}

void CGameShopLayer::onAddGold(zen::Ref*)
{
    playTouch();
    CPurchaseLayer::show(SALE_GOLD, false);
}

void CGameShopLayer::onBlessInfo(zen::Ref*)
{
    playTouch();
    openBlessInfo();
}

void CGameShopLayer::keyBackClicked()
{
    // Returning here keeps the key from the base class, so the screen cannot be left halfway
    // through the start. The null test covers a layer without its start panel.
    if (m_pStartNode && m_pStartNode->isStartAnimating())
        return;
    CBaseLayer::keyBackClicked();
}

void CGameShopLayer::openIntensify()
{
    if (CIntensify* panel = CIntensify::create(CIntensify::INTENSIFY_UPGRADE))
        panel->show();
}

void CGameShopLayer::openBlessInfo()
{
    if (CIntensify* page = CIntensify::create(CIntensify::INTENSIFY_BLESS))
        page->show();
}

void CGameShopLayer::openPetLayer()
{
    CSceneManager* scenes = CSceneManager::sharedManager();
    // Until a pet scene is registered, pressing the cell plays the touch sound and changes nothing
    // else.
    if (scenes->hasFactory(SCENE_PET))
        scenes->runSceneWithTransitionByTag(SCENE_PET, true);
}
