/*
 * Builds and runs a modal upgrade panel with two modes, ability upgrades paid in gold or a
 * read-only list of blessings. Initialisation loads the sprite sheet, then the texts, then the
 * shared background and menu, and last the widgets of the chosen mode; later steps rely on what
 * earlier ones stored. In upgrade mode one slot index ties together the numbers, the texts, the
 * widgets and the button tag. A tap reads that tag and opens a confirmation box for the slot,
 * while a level-up charges the archive, raises the level, redraws the slot and saves.
 */
#include "game/menus/CIntensify.h"

#include <algorithm>
#include <cstdio>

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
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CAttribute.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/IntensifyMsgBox.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

// Index:
//   [SECTION] Building and texts
//   [SECTION] Upgrade mode
//   [SECTION] Blessing mode
//   [SECTION] Level-ups and the attribute item
//   [SECTION] Buttons

namespace {

constexpr const char* kFont = "Arial";
constexpr const char* kTouchSound = "sound/touch.ogg";
constexpr zen::Color4B kDimColor{0, 0, 0, 200};
constexpr float kTitleSize = 20.f;
constexpr float kPriceSize = 20.f;
// Smaller than the normal price, because the max text is a phrase rather than a number.
constexpr float kMaxPriceSize = 15.f;
// The max text takes the place of the coin icon too.
constexpr float kMaxShiftLeft = 27.f;
constexpr float kPriceX = 0.52f, kPriceY = 0.47f;

// Gives a point in the node's own space, so it suits children of that node. Fractions run from the
// lower left corner: 0.5, 0.5 is the middle.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

/// Point at fractions of an unscaled, centred frame, in its parent's space.
zen::Vec2 pointInFrame(const zen::Node* frame, float fx, float fy)
{
    // Buttons need this because they are children of the menu, not of the frame they appear in.
    // The menu sits at the background's origin, so the background's coordinates serve for both.
    const zen::Size& s = frame->getContentSize();
    // With a frame 200 wide centred at x 300, fx 0.2 gives 300 - 0.3 * 200 = 240. The frame's
    // scale is not considered, so a scaled frame would give a wrong point.
    return {frame->getPositionX() + (fx - 0.5f) * s.width, frame->getPositionY() + (fy - 0.5f) * s.height};
}

std::string numberText(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold it.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string itemKey(int n)
{
    char key[24];
    std::snprintf(key, sizeof key, "Selectitem%d", n);
    return key;
}

// Turns one numbered plist entry into an item text. A null dictionary or an absent key yields
// three empty strings, which the builders accept: they skip the icon and show an empty title.
CIntensify::ItemText readItem(const zen::PlistValue* dict, int n)
{
    CIntensify::ItemText text;
    const zen::PlistValue* item = dict ? dict->get(itemKey(n)) : nullptr;
    if (!item)
        return text;
    text.icon = item->getString("TheIcon");
    text.desc = item->getString("desc");
    text.content = item->getString("content");
    return text;
}

} // namespace

// The order is a contract: changeAttribute uses one index for this table and for m_aAttrDesc, so a
// new attribute needs its icon at the same position as its description.
const char* const CIntensify::kAttrIcons[BULLET_ATTR_COUNT] = {"icon_empty.png", "icon_fire.png", "icon_water.png",
                                                               "icon_electri.png", "icon_dark.png"};

// [SECTION] Building and texts

CIntensify* CIntensify::create(_IntensifyType type)
{
    return zen::createObject<CIntensify>(type);
}

zen::Scene* CIntensify::scene()
{
    zen::Scene* scene = zen::Scene::create();
    // The panel is tried when the scene exists, so the single null test below covers both
    // failures.
    CIntensify* panel = scene ? create(INTENSIFY_BLESS) : nullptr;
    if (!panel)
        return nullptr;
    scene->addChild(panel, kZOrder);
    return scene;
}

void CIntensify::show()
{
    // A repeated call on a panel that is already attached leaves it where it is.
    if (getParent())
        return;
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::log("No running scene to show the upgrade panel in.");
        return;
    }
    scene->addChild(this, kZOrder);
}

CIntensify::~CIntensify()
{
    // Both flags matter because init can stop halfway. They make the destructor undo just the
    // steps that succeeded; a blessing panel, for one, has no observer to remove.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CIntensify::init(_IntensifyType type)
{
    // The type is tested first, so an unknown value is refused before the base layer is set up.
    if ((type != INTENSIFY_UPGRADE && type != INTENSIFY_BLESS) || !CModalLayer::initWithColor(kDimColor))
        return false;
    m_eType = type;
    // Must come before the builders, which look up most of their pictures by frame name in this
    // sheet.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The upgrade panel's pictures are missing.");
        return false;
    }
    // Missing texts leave the items blank; the panel still works.
    if (!loadTexts())
        zen::log("The upgrade panel's texts could not be read.");
    // loadTexts has to run earlier, since it sets m_nSlotUsed and the titles the mode builders
    // read. buildCommon goes first here because both modes attach their widgets to its background.
    if (!buildCommon() || !(type == INTENSIFY_UPGRADE ? initIntensify() : initBless())) {
        zen::log("The upgrade panel could not be built.");
        return false;
    }
    // Registration is the last step, so a notification finds a finished panel. The blessing mode
    // has no gold label and needs no observer.
    if (type == INTENSIFY_UPGRADE) {
        zen::NotificationCenter::getInstance()->addObserver(this, &CIntensify::onGoldChange, "gold_change");
        m_bObserving = true;
    }
    return true;
}

bool CIntensify::loadTexts()
{
    zen::PlistValue doc;
    // Leaving here keeps m_nSlotUsed at 0, so the upgrade mode then builds the attribute item
    // without any ability slots.
    if (!zen::readPlistFile(kTextFile, doc) || !doc.isDict())
        return false;
    const zen::PlistValue* itemDesc = doc.get("ItemDesc");
    const zen::PlistValue* attrs = doc.get("attribue");
    const zen::PlistValue* bless = doc.get("ItemBlessing");

    if (m_eType == INTENSIFY_BLESS) {
        // Plist keys count from 1 and the array from 0: record 0 comes from "Selectitem1", record
        // 5 from "Selectitem6".
        for (int i = 0; i < kItemCount; ++i)
            m_aItems[i] = readItem(bless, i + 1);
        m_strBlessingViewDesc = bless ? bless->getString("blessingViewDesc") : std::string();
        return true;
    }

    // Slots take the hero's upgradable abilities in type order; the bullet is the shop's.
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The rows copied below belong to the first actor at this moment. Later methods ask the
    // archive for the first actor again when reading levels, so levels and copied prices match as
    // long as that actor stays the same.
    const ActorType hero = archive->getFirstActor();
    m_nSlotUsed = 0;
    // Abilities without a row, or not advanceable, use up no slot, so filled slots are contiguous
    // from 0. The second condition keeps the index inside m_aSlots when more than four abilities
    // qualify.
    for (int t = ADVANCE_LIGHT; t < ADVANCE_COUNT && m_nSlotUsed < kSlotCount; ++t) {
        const AdvanceData* row = archive->findAdvanceData(hero, static_cast<AdvanceType>(t));
        if (!row || !row->advanceable)
            continue;
        SlotData& slot = m_aSlots[m_nSlotUsed];
        slot.type = static_cast<AdvanceType>(t);
        slot.base2 = row->base2;
        slot.advance2 = row->advance2;
        slot.initConsume = static_cast<float>(row->initConsume);
        slot.consumeInc = row->consumeInc;
        // The text is looked up by ability type but stored by slot. If type 3 lands in slot 1,
        // "Selectitem3" goes into m_aItems[1].
        m_aItems[m_nSlotUsed] = readItem(itemDesc, t);
        ++m_nSlotUsed;
    }
    // The attribute item has a fixed key and a fixed record, however many slots were filled. The
    // last record, index 5, stays blank in this mode.
    m_aItems[kAttributeSlot] = readItem(itemDesc, 8);
    for (int a = 0; a < BULLET_ATTR_COUNT; ++a) {
        char key[32];
        // Attribute 0 reads "attribute1", attribute 1 reads "attribute2" and so on; an absent
        // entry gives an empty description.
        std::snprintf(key, sizeof key, "attribute%d", a + 1);
        const zen::PlistValue* entry = attrs ? attrs->get(key) : nullptr;
        m_aAttrDesc[a] = entry ? entry->getString("desc") : std::string();
    }
    return true;
}

bool CIntensify::buildCommon()
{
    m_pBackground = zen::Sprite::create("comm/background1.png");
    m_pMenu = zen::Menu::create();
    m_pCloseButton = CMenuItemSimple::createWithImage("comm/btn_close.png", this,
                                                      zen::toSelCallFuncO(&CIntensify::menu_close));
    if (!m_pBackground || !m_pMenu || !m_pCloseButton)
        return false;
    m_pBackground->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pBackground);
    // Keeps menu coordinates equal to background coordinates, which pointInFrame and the button
    // positions depend on.
    m_pMenu->setPosition(0.f, 0.f);
    // Layer 2 draws the buttons over the item frames, which makeFrame adds at layer 1.
    m_pBackground->addChild(m_pMenu, 2);
    setModelMenu(m_pMenu);
    m_pCloseButton->setPosition(inside(m_pBackground, 0.94f, 0.955f));
    m_pMenu->addChild(m_pCloseButton);
    return true;
}

// Places a frame in a two-column grid filled row by row and attaches it to the background, so
// callers add their children to the result without attaching it again.
zen::Sprite* CIntensify::makeFrame(int cell, float top, float rowStep, float scale)
{
    zen::Sprite* frame = zen::Sprite::createWithSpriteFrameName("intensify_itemFrame.png");
    if (!frame)
        return nullptr;
    // Cell 3 is row 1, column 1. With top 0.69 and step 0.245 its centre is at 0.727 of the width
    // and 0.445 of the height; cell 4 starts the third row, at 0.267 and 0.2.
    const int row = cell / 2, col = cell % 2;
    const zen::Size& bg = m_pBackground->getContentSize();
    frame->setScale(scale);
    frame->setPosition((0.267f + static_cast<float>(col) * 0.46f) * bg.width,
                       (top - static_cast<float>(row) * rowStep) * bg.height);
    m_pBackground->addChild(frame, 1);
    return frame;
}

// [SECTION] Upgrade mode

bool CIntensify::initIntensify()
{
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("word_intensify.png");
    zen::Sprite* titleIcon = zen::Sprite::createWithSpriteFrameName("title_icon.png");
    zen::Sprite* money = zen::Sprite::createWithSpriteFrameName("moneyFrame.png");
    m_pAddGoldButton = CMenuItemSimple::createWithSpriteFrameName("intensify_add_btns.png", this,
                                                                  zen::toSelCallFuncO(&CIntensify::menu_addGold));
    m_pGoldLabel = zen::LabelTrueType::create("0", kFont, 24.f);
    // One test before anything is attached covers the whole header; a missing picture fails the
    // panel's init.
    if (!heading || !titleIcon || !money || !m_pAddGoldButton || !m_pGoldLabel)
        return false;
    heading->setScale(1.5f);
    heading->setPosition(inside(m_pBackground, 0.5f, 0.935f));
    m_pBackground->addChild(heading, 1);
    titleIcon->setPosition(inside(m_pBackground, 0.14f, 0.935f));
    m_pBackground->addChild(titleIcon, 1);
    money->setPosition(inside(m_pBackground, 0.6f, 0.852f));
    m_pBackground->addChild(money, 1);
    // Anchored at its right edge, so the amount grows to the left as digits are added.
    m_pGoldLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pGoldLabel->setPosition(inside(money, 0.9f, 0.5f));
    money->addChild(m_pGoldLabel);
    // Replaces the placeholder "0" with the archive's amount; later updates come through
    // updateLevel and the observer.
    refreshGold();
    m_pAddGoldButton->setPosition(inside(m_pBackground, 0.87f, 0.852f));
    m_pMenu->addChild(m_pAddGoldButton);

    // Slot and grid cell are the same number here, so abilities fill the first two rows from the
    // left.
    for (int slot = 0; slot < m_nSlotUsed; ++slot)
        if (!buildSlot(slot, slot))
            return false;
    // The attribute item keeps its place below the four slots whatever their number.
    return buildAttributeItem(kAttributeSlot);
}

bool CIntensify::buildSlot(int slot, int cell)
{
    zen::Sprite* frame = makeFrame(cell, 0.69f, 0.245f, 1.f);
    if (!frame)
        return false;
    // The view holds plain pointers. The nodes belong to their parents in the scene graph and are
    // valid as long as those stay attached.
    SlotView& view = m_aViews[slot];
    const ItemText& text = m_aItems[slot];

    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("itemofIntensify.png");
    if (!face)
        return false;
    // An icon missing from the sheet leaves the button plain rather than the slot unusable.
    if (!text.icon.empty() && zen::SpriteFrameCache::instance().hasFrame(text.icon)) {
        zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName(text.icon);
        icon->setScale(0.8f);
        icon->setPosition(inside(face, 0.5f, 0.5f));
        face->addChild(icon);
    }
    view.item = CMenuItemSimple::createWithSprite(face, this, zen::toSelCallFuncO(&CIntensify::menu_ATkFun));
    view.title = zen::LabelTrueType::create(text.desc, kFont, kTitleSize);
    view.coin = zen::Sprite::createWithSpriteFrameName("icon_small_coin.png");
    view.price = zen::LabelTrueType::create("", kFont, kPriceSize);
    if (!view.item || !view.title || !view.coin || !view.price)
        return false;
    // The tag is how menu_ATkFun learns which slot was tapped, since the slots share one callback.
    view.item->setTag(slot);
    view.item->setPosition(pointInFrame(frame, 0.2f, 0.5f));
    m_pMenu->addChild(view.item);
    view.title->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    view.title->setPosition(inside(frame, 0.4f, 0.75f));
    frame->addChild(view.title);
    view.coin->setPosition(inside(frame, 0.45f, kPriceY));
    frame->addChild(view.coin);
    view.price->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    // The price must be in the frame before showPrice runs, because that method takes the frame's
    // size from the label's parent. Its text and position are set there too.
    frame->addChild(view.price);

    const int level = CArchiveUtil::sharedArchive()->getAdvanceLevel(CArchiveUtil::sharedArchive()->getFirstActor(),
                                                                     m_aSlots[slot].type);
    // The stored level may lie outside the range of points drawn: level 3 lights points 0 to 2,
    // while level 10 lights the eight there are.
    const int shown = std::clamp(level, 0, kPointCount);
    for (int i = 0; i < kPointCount; ++i) {
        view.points[i] = zen::Sprite::createWithSpriteFrameName(i < shown ? "light_point.png" : "normal_point.png");
        if (!view.points[i])
            return false;
        view.points[i]->setPosition(inside(frame, 0.43f + static_cast<float>(i) * 0.07f, 0.2f));
        frame->addChild(view.points[i]);
    }
    showPrice(slot, level);
    return true;
}

bool CIntensify::buildAttributeItem(int cell)
{
    zen::Sprite* frame = makeFrame(cell, 0.69f, 0.245f, 1.f);
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("itemofIntensify.png");
    // Starts with the first icon so that a sprite exists; changeAttribute swaps in the real one at
    // the end.
    m_pAttrIcon = zen::Sprite::createWithSpriteFrameName(kAttrIcons[0]);
    if (!frame || !face || !m_pAttrIcon)
        return false;
    m_pAttrIcon->setScale(0.8f);
    m_pAttrIcon->setPosition(inside(face, 0.5f, 0.5f));
    face->addChild(m_pAttrIcon);
    m_pAttrItem = CMenuItemSimple::createWithSprite(face, this, zen::toSelCallFuncO(&CIntensify::menu_ATkFun));
    m_pAttrTitle = zen::LabelTrueType::create(m_aItems[kAttributeSlot].desc, kFont, kTitleSize);
    const float width = frame->getContentSize().width;
    m_pAttrDescLabel = zen::LabelTrueType::create("", kFont, 16.f, zen::Size{0.56f * width, 0.f}, zen::TextAlign::Left);
    if (!m_pAttrItem || !m_pAttrTitle || !m_pAttrDescLabel)
        return false;
    m_pAttrItem->setTag(kAttributeSlot);
    m_pAttrItem->setPosition(pointInFrame(frame, 0.2f, 0.5f));
    m_pMenu->addChild(m_pAttrItem);
    m_pAttrTitle->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    m_pAttrTitle->setPosition(inside(frame, 0.4f, 0.75f));
    frame->addChild(m_pAttrTitle);
    // Anchored at the top left, so a longer description extends downwards, away from the title.
    m_pAttrDescLabel->setAnchorPoint(zen::Vec2{0.f, 1.f});
    m_pAttrDescLabel->setPosition(inside(frame, 0.4f, 0.58f));
    frame->addChild(m_pAttrDescLabel);
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Has to come last: changeAttribute writes to the description label and tests just the icon
    // for null.
    changeAttribute(archive->getBulletAttr(archive->getFirstActor()));
    return true;
}

// Switches a slot between a price with a coin and the max text. It expects the slot's widgets to
// be built and attached; buildSlot calls it at the end, updateLevel after a paid level-up.
void CIntensify::showPrice(int slot, int level)
{
    SlotView& view = m_aViews[slot];
    const SlotData& data = m_aSlots[slot];
    const int shown = std::clamp(level, 0, kPointCount);
    const float frameW = view.price->getParent()->getContentSize().width;
    const float frameH = view.price->getParent()->getContentSize().height;
    if (shown == kPointCount) {
        view.price->setFontSize(kMaxPriceSize);
        view.price->setString(CStringSet::sharedInstance()->getLocalValue("max_intensify_lv"));
        view.price->setPosition(kPriceX * frameW - kMaxShiftLeft, kPriceY * frameH);
        view.coin->setVisible(false);
        // Nothing in this method enables the button again, which suits a panel where levels only
        // rise.
        view.item->setEnabled(false);
        return;
    }
    view.price->setFontSize(kPriceSize);
    // With a first price of 100 and 50 more per level, level 3 shows 100 + 50 * 3 = 250. The cast
    // drops a fractional part, as the one in updateLevel does.
    view.price->setString(numberText(static_cast<int>(data.initConsume + data.consumeInc * static_cast<float>(shown))));
    view.price->setPosition(kPriceX * frameW, kPriceY * frameH);
    view.coin->setVisible(true);
}

// [SECTION] Blessing mode

bool CIntensify::initBless()
{
    zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName("bless_icon.png");
    const float bgW = m_pBackground->getContentSize().width;
    zen::LabelTrueType* heading = zen::LabelTrueType::create(m_strBlessingViewDesc, kFont, 27.f,
                                                             zen::Size{0.65f * bgW, 0.f}, zen::TextAlign::Left);
    if (!icon || !heading)
        return false;
    icon->setScale(0.8f);
    icon->setPosition(inside(m_pBackground, 0.15f, 0.86f));
    m_pBackground->addChild(icon, 1);
    heading->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    heading->setPosition(inside(m_pBackground, 0.27f, 0.86f));
    m_pBackground->addChild(heading, 1);

    // The grid is fixed at six cells. A record without text still gets its frame, with an empty
    // title and no picture.
    for (int i = 0; i < kItemCount; ++i) {
        // Children shrink with the frame's 0.92 scale, so their positions below use its unscaled
        // size. No buttons are added, which leaves the close button as the one control of this
        // mode.
        zen::Sprite* frame = makeFrame(i, 0.64f, 0.225f, 0.92f);
        if (!frame)
            return false;
        const ItemText& text = m_aItems[i];
        if (!text.icon.empty() && zen::SpriteFrameCache::instance().hasFrame(text.icon)) {
            zen::Sprite* picture = zen::Sprite::createWithSpriteFrameName(text.icon);
            picture->setPosition(inside(frame, 0.21f, 0.5f));
            frame->addChild(picture);
        }
        const float width = frame->getContentSize().width;
        m_aBlessTitles[i] = zen::LabelTrueType::create(text.desc, kFont, kTitleSize, zen::Size{0.4f * width, 0.f},
                                                       zen::TextAlign::Left);
        if (!m_aBlessTitles[i])
            return false;
        m_aBlessTitles[i]->setAnchorPoint(zen::Vec2{0.f, 0.5f});
        m_aBlessTitles[i]->setPosition(inside(frame, 0.4f, 0.5f));
        frame->addChild(m_aBlessTitles[i]);
    }
    return true;
}

// [SECTION] Level-ups and the attribute item

bool CIntensify::getIntensifyData(int slot, float* out3) const
{
    if (!out3)
        return false;
    // The bound is the number of slots filled, not four. The outputs are zeroed first so that a
    // caller ignoring the result reads no stale numbers.
    if (slot < 0 || slot >= m_nSlotUsed) {
        out3[0] = out3[1] = out3[2] = 0.f;
        return false;
    }
    const SlotData& data = m_aSlots[slot];
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const float level = static_cast<float>(
        std::clamp(archive->getAdvanceLevel(archive->getFirstActor(), data.type), 0, kPointCount));
    // With base 10, step 2 and level 3 the results are 16 now and 18 after the level-up. The price
    // is computed for the same level.
    out3[0] = data.base2 + data.advance2 * level;
    out3[1] = out3[0] + data.advance2;
    out3[2] = data.initConsume + data.consumeInc * level;
    return true;
}

// Performs one purchase from start to finish: check the limit, charge, raise the level, redraw,
// save. An index that names no filled slot is ignored.
void CIntensify::updateLevel(int slot)
{
    if (slot < 0 || slot >= m_nSlotUsed)
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ActorType hero = archive->getFirstActor();
    const SlotData& data = m_aSlots[slot];
    const int level = archive->getAdvanceLevel(hero, data.type);
    // The archive decides whether a further level is possible. When it refuses, no gold is taken
    // and the open box is closed.
    if (!archive->advanceCanLevelup(hero, data.type)) {
        if (IntensifyMsgBox* box = m_pMsgBox) {
            // Cleared before the removal, so a box that calls forgetMsgBox while closing finds no
            // match and changes nothing. The local pointer keeps the box reachable for the next
            // line.
            m_pMsgBox = nullptr;
            box->removeFromParent();
        }
        return;
    }
    // The charge follows the stored level, even where the display stops at eight.
    const int price = static_cast<int>(data.initConsume + data.consumeInc * static_cast<float>(level));
    // The level rises only after the charge went through; if it fails, level, points and save stay
    // as they were.
    if (archive->spendGold(price)) {
        archive->advanceLevelup(hero, data.type);
        // Capped because the points array has eight entries: level 3 gives 4, level 9 gives 8.
        const int next = std::min(level + 1, kPointCount);
        SlotView& view = m_aViews[slot];
        // Relights the row from the start, which is harmless for points already lit and makes the
        // display agree with the level.
        for (int i = 0; i < next; ++i)
            view.points[i]->setDisplayFrame(zen::SpriteFrameCache::instance().getSpriteFrame("light_point.png"));
        // When the new level is eight, this call also hides the coin and disables the button.
        showPrice(slot, next);
        // Saved after both the charge and the level-up, so the two reach the archive together.
        archive->saveArchive();
    }
    refreshGold();
}

void CIntensify::changeAttribute(int attr)
{
    // The icon is null in the blessing mode, so the call does nothing there.
    if (attr < 0 || attr >= BULLET_ATTR_COUNT || !m_pAttrIcon)
        return;
    m_nShownAttr = attr;
    // When the frame is not in the cache the former icon stays, while the index and the
    // description still change.
    if (zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(kAttrIcons[attr]))
        m_pAttrIcon->setDisplayFrame(frame);
    m_pAttrDescLabel->setString(m_aAttrDesc[attr]);
}

void CIntensify::refreshGold()
{
    // The blessing mode has no gold label, hence the test.
    if (m_pGoldLabel)
        m_pGoldLabel->setString(numberText(CArchiveUtil::sharedArchive()->getGold()));
}

void CIntensify::onGoldChange(zen::Ref*)
{
    refreshGold();
}

void CIntensify::forgetMsgBox(IntensifyMsgBox* box)
{
    // The comparison protects a newer box: one that was replaced and reports its closing late must
    // not clear the pointer to its successor.
    if (m_pMsgBox == box)
        m_pMsgBox = nullptr;
}

// [SECTION] Buttons

void CIntensify::menu_ATkFun(zen::Ref* sender)
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
    auto* item = dynamic_cast<zen::Node*>(sender);
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!item || !scene)
        return;
    // Equals the slot index given by setTag when the item was built.
    const int slot = item->getTag();
    if (slot == kAttributeSlot) {
        if (CAttribute* panel = CAttribute::create()) {
            panel->setIntensifyPtr(this);
            scene->addChild(panel, CAttribute::kZOrder);
        }
        return;
    }
    float values[3];
    // Rejects a tag without a filled slot before it is used as an index below, and fills the three
    // numbers the box receives.
    if (!getIntensifyData(slot, values))
        return;
    const ItemText& text = m_aItems[slot];
    IntensifyMsgBox* box = IntensifyMsgBox::create(slot, text.desc, text.content, this, slot, values[0], values[1],
                                                   values[2], m_aSlots[slot].type);
    // The new box is created before the old one goes, so a failure here leaves the old one open
    // and still recorded.
    if (!box)
        return;
    if (m_pMsgBox)
        m_pMsgBox->removeFromParent();
    scene->addChild(box, kMsgBoxZOrder);
    // Assigned after the old box is removed. If that one calls forgetMsgBox on its way out, it
    // clears the old pointer and not this one.
    m_pMsgBox = box;
}

void CIntensify::menu_addGold(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
    CPurchaseLayer::show(SALE_GOLD, false);
}

void CIntensify::menu_close(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect(kTouchSound);
    // Stays the last statement, since leaving the parent may release the final reference and
    // destroy the panel.
    removeFromParent();
}

// [SECTION] Accessors

const CIntensify::SlotData& CIntensify::getSlotData(int slot) const
{
    // An index outside the range falls back to slot 0, so the reference is valid. The bound is the
    // array size, so an unfilled slot returns default numbers instead.
    return m_aSlots[slot >= 0 && slot < kSlotCount ? slot : 0];
}

const CIntensify::ItemText& CIntensify::getItemText(int index) const
{
    return m_aItems[index >= 0 && index < kItemCount ? index : 0];
}

const std::string& CIntensify::getAttrDesc(int attr) const
{
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return attr >= 0 && attr < BULLET_ATTR_COUNT ? m_aAttrDesc[attr] : none;
}

zen::MenuItem* CIntensify::getSlotItem(int slot) const
{
    if (slot == kAttributeSlot)
        return m_pAttrItem;
    // m_nSlotUsed stays 0 in the blessing mode, so this and the slot getters below return null
    // there.
    return slot >= 0 && slot < m_nSlotUsed ? m_aViews[slot].item : nullptr;
}

zen::LabelTrueType* CIntensify::getPriceLabel(int slot) const
{
    return slot >= 0 && slot < m_nSlotUsed ? m_aViews[slot].price : nullptr;
}

zen::Sprite* CIntensify::getCoinIcon(int slot) const
{
    return slot >= 0 && slot < m_nSlotUsed ? m_aViews[slot].coin : nullptr;
}

zen::Sprite* CIntensify::getLevelPoint(int slot, int i) const
{
    return slot >= 0 && slot < m_nSlotUsed && i >= 0 && i < kPointCount ? m_aViews[slot].points[i] : nullptr;
}

zen::LabelTrueType* CIntensify::getTitleLabel(int index) const
{
    // Blessing titles live in their own array with six entries; the slot views are unused in that
    // mode.
    if (m_eType == INTENSIFY_BLESS)
        return index >= 0 && index < kItemCount ? m_aBlessTitles[index] : nullptr;
    if (index == kAttributeSlot)
        return m_pAttrTitle;
    // In the upgrade mode index 5 names no item and gives null, as does a slot that was not
    // filled.
    return index >= 0 && index < m_nSlotUsed ? m_aViews[index].title : nullptr;
}
