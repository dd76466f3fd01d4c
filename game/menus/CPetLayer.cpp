/*
 * Shows the owned pets as a horizontally scrolling list of slots, two to a column, with the two
 * following pets beside the hero above it. Creation loads the sprite sheets, reads the texts and
 * copies the pets out of the archive, and only then builds the interface, because the list asks
 * for its counts and cells while it is being set up. The archive holds the lasting state:
 * purchases change and save it first, then refresh the affected part of the screen. Pet ids travel
 * in button tags, and an id stored as the archive's temporary selection tells the property scene
 * which pet to open.
 */
#include "game/menus/CPetLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetEggPurchase.h"
#include "game/menus/CPetHandBook.h"
#include "game/menus/CPetPictures.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/FrameAnimation.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kFont = "Arial";
// The visible part of the list is exactly five columns wide; further columns are reached by
// scrolling.
constexpr float kTableWidth = 5 * CPetLayer::kCellWidth;
// Icons on a list slot are scaled to this width.
constexpr float kSlotIconWidth = 46.f;
constexpr int kTipTag = 1;

void touchSound()
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
}

// Fixes the handler's type to a CPetLayer method, so the buttons made here need this layer as
// their target.
CMenuItemSimple* frameButton(const char* frame, zen::Ref* target, void (CPetLayer::*handler)(zen::Ref*))
{
    return CMenuItemSimple::createWithSpriteFrameName(frame, target, zen::toSelCallFuncO(handler));
}

// Converts fractions of the node's size into its own coordinates, for placing children. (0.5, 0.5)
// is the centre.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

// Scales both axes alike, so the proportions stay. A picture 92 wide fitted to 23 gets the scale
// 0.25; one without width is left as it is, which avoids dividing by zero.
void scaleToWidth(zen::Node* node, float width)
{
    const float w = node->getContentSize().width;
    if (w > 0.f)
        node->setScale(width / w);
}

} // namespace

// [SECTION] Building

CPetLayer* CPetLayer::create()
{
    return zen::createObject<CPetLayer>();
}

CPetLayer::~CPetLayer()
{
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // The list holds just the sheets this screen managed to load, so no others are removed here.
    for (const std::string& sheet : m_vSheets)
        cache.removeSpriteFramesFromFile(sheet);
}

void CPetLayer::loadSheets()
{
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    auto load = [&](const std::string& sheet) {
        // A sheet that fails to load is not recorded and does not stop the screen here. Pictures
        // that need it are missing later, and the code creating them decides whether that is
        // fatal.
        if (cache.addSpriteFramesWithFile(sheet))
            m_vSheets.push_back(sheet);
    };
    load(kSheetFile);
    char name[64];
    // File numbers start at 1 while the actor value is used from 0, so value 0 selects
    // actor1.plist. The hero's idle animation in initUi() depends on this sheet.
    std::snprintf(name, sizeof name, "game/actor/actor%d.plist",
                  static_cast<int>(CArchiveUtil::sharedArchive()->getFirstActor()) + 1);
    load(name);
    // Every pet sheet the game ships, so that any pet in a slot can fly.
    zen::FileUtils& files = zen::FileUtils::instance();
    // The loop has no upper bound of its own: it ends at the first number without a file. The pet
    // sheets must therefore be numbered without gaps, or those after a gap stay unloaded.
    for (int n = 1;; ++n) {
        std::snprintf(name, sizeof name, "game/pet/pet%d.plist", n);
        if (!files.isFileExist(name))
            break;
        load(name);
    }
}

void CPetLayer::ensureSheet()
{
    // A screen that leaves after this one was built may have unloaded a sheet both loaded;
    // pictures made later (list columns, the egg shop) need it back.
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // Leaves at once when the sheet is still there, which keeps the call cheap enough for each
    // list cell. It also leaves when reloading fails, so the record below is made only for a sheet
    // that is really loaded.
    if (cache.isSheetLoaded(kSheetFile) || !cache.addSpriteFramesWithFile(kSheetFile))
        return;
    // The sheet is normally recorded already from loadSheets(). The search keeps it from being
    // listed twice, which would make the destructor remove it twice.
    if (std::find(m_vSheets.begin(), m_vSheets.end(), kSheetFile) == m_vSheets.end())
        m_vSheets.push_back(kSheetFile);
}

bool CPetLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    loadSheets();
    zen::PlistValue texts;
    // Missing texts are not fatal: the far gate bar then shows empty labels.
    if (zen::readPlistFile(kStaticDataFile, texts)) {
        m_strFarGateTitle = texts.getString("farGateTitle");
        m_strFarGateContent = texts.getString("farGateContent");
    } else {
        zen::log("The pet screen's texts could not be read.");
    }
    // Must run before initUi(), as building the table already asks for the column count and the
    // slots' contents.
    readPets();
    return initUi();
}

void CPetLayer::readPets()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    std::vector<PetArchiveInfo*> pets;
    archive->getPetList(pets);
    m_vPets.clear();
    // The pets are copied by value, so the list does not depend on the archive's pointers. In
    // return, later changes in the archive show up only after another readPets().
    for (const PetArchiveInfo* pet : pets)
        m_vPets.push_back(*pet);
    // Every owned pet gets a slot, even when the archive holds fewer slots than pets.
    m_nSlotCount = std::max(archive->getPetSlot(), static_cast<int>(m_vPets.size()));
    // The list has one item more than there are slots, the add-slot button, and two items share a
    // column, rounded up. 5 slots make 6 items and (5 + 2) / 2 = 3 columns; 6 slots make 7 items
    // and 4 columns.
    m_nColumnCount = (m_nSlotCount + 2) / 2;
}

// Adds the parts from back to front by z-order: background -1, title and follow frames 1, hero and
// flying pets 2, the content frame 3, and the shared menu 10, so the buttons in it lie above the
// rest. Returning false at any required part fails the whole creation.
bool CPetLayer::initUi()
{
    const float W = CDisplay::width, H = CDisplay::height;
    const float left = CDisplay::left, bottom = CDisplay::bottom;

    zen::Sprite* background = zen::Sprite::create("ui/ui_background.webp");
    zen::Menu* menu = zen::Menu::create();
    zen::Sprite* title = zen::Sprite::createWithSpriteFrameName("word_pet_title.png");
    if (!background || !menu || !title)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background, -1);
    menu->setPosition(0.f, 0.f);
    addChild(menu, 10);
    title->setPosition(left + 0.78f * W, CDisplay::top - 0.055f * H);
    addChild(title, 1);

    m_pBackButton = frameButton("pet_back_item.png", this, &CPetLayer::menu_back);
    if (!m_pBackButton)
        return false;
    m_pBackButton->setPosition(left + 0.1f * W, CDisplay::top - 0.055f * H);
    menu->addChild(m_pBackButton);

    // The hero idles at the top centre, its pets fly on either side below it.
    zen::Animation* idle = createFrameAnimation("actor_%d.png", 0.15f);
    // The hero is decoration: without its frames the screen opens without it.
    if (idle) {
        zen::Sprite* actor = zen::Sprite::createWithSpriteFrame(idle->getFrames().front().frame.get());
        if (actor) {
            actor->setPosition(left + 0.5f * W, bottom + 0.775f * H);
            actor->runAction(zen::RepeatForever::create(zen::Animate::create(idle)));
            addChild(actor, 2);
        }
    }

    if (!initFollowSlots(this, menu))
        return false;

    zen::Sprite* contentFrame = zen::Sprite::createWithSpriteFrameName("pet_content_frame.png");
    if (!contentFrame)
        return false;
    contentFrame->setPosition(left + 0.5f * W, bottom + 0.4f * H);
    addChild(contentFrame, 3);
    if (!initCellView(contentFrame))
        return false;

    m_pHandbookButton = frameButton("btn_pet_show.png", this, &CPetLayer::menu_petShow);
    if (!m_pHandbookButton)
        return false;
    m_pHandbookButton->setPosition(left + 0.5f * W, bottom + 0.605f * H);
    menu->addChild(m_pHandbookButton);

    return initFarGateBar(menu);
}

// Builds both follow slots with one loop over parallel arrays, index 0 being the left and 1 the
// right. A slot's id has three cases: negative means locked, zero means free, and a positive id
// names the following pet. The button goes into the shared menu rather than onto its frame, so
// both get the same layer position.
bool CPetLayer::initFollowSlots(zen::Node* parent, zen::Menu* menu)
{
    const float W = CDisplay::width, H = CDisplay::height;
    const float left = CDisplay::left, bottom = CDisplay::bottom;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const char* frames[kFollowSlotCount] = {"pet_left_frame.png", "pet_right_frame.png"};
    const float slotX[kFollowSlotCount] = {0.15f, 0.85f};
    const float petX[kFollowSlotCount] = {0.35f, 0.65f};
    void (CPetLayer::*handlers[kFollowSlotCount])(zen::Ref*) = {&CPetLayer::menu_LeftItem, &CPetLayer::menu_RightItem};

    for (int i = 0; i < kFollowSlotCount; ++i) {
        const PetFollowType slot = static_cast<PetFollowType>(i);
        zen::Sprite* frame = zen::Sprite::createWithSpriteFrameName(frames[i]);
        CMenuItemSimple* button = frameButton("PetFrame_item.png", this, handlers[i]);
        if (!frame || !button)
            return false;
        const zen::Vec2 at{left + slotX[i] * W, bottom + 0.72f * H};
        frame->setPosition(at);
        parent->addChild(frame, 1);
        button->setPosition(at);
        const int id = archive->getFollowPetId(slot);
        button->setTag(id);
        menu->addChild(button);
        // Has to be stored before showFollowIcon(), which finds the button to draw on through this
        // array.
        m_apFollowButtons[i] = button;

        const PetArchiveInfo* pet = archive->getFollowPetInfo(slot);
        if (pet) {
            // A free slot, with id 0, matches neither branch and keeps its plain frame.
            showFollowIcon(slot, CPetPictures::iconFile(pet->style, pet->rare), true, pet);
        } else if (id < 0) {
            showFollowIcon(slot, "icon_lock.png", false, nullptr);
        }

        // The following pet flies beside the hero.
        if (pet && pet->style > 0) {
            char pattern[32];
            // The doubled percent sign survives the formatting as a placeholder for the frame
            // number: style 3 produces the pattern "pet3_%d.png".
            std::snprintf(pattern, sizeof pattern, "pet%d_%%d.png", pet->style);
            zen::Animation* fly = createFrameAnimation(pattern, 0.1f);
            zen::Sprite* sprite = fly ? zen::Sprite::createWithSpriteFrame(fly->getFrames().front().frame.get())
                                      : nullptr;
            if (sprite) {
                sprite->setPosition(left + petX[i] * W, bottom + 0.7f * H);
                sprite->runAction(zen::RepeatForever::create(zen::Animate::create(fly)));
                addChild(sprite, 2);
                m_apFollowAnimations[i] = sprite;
            }
        }
    }
    return true;
}

// Replaces whatever the slot shows. `name` is a file path when `isFile` is set and a sheet frame
// name otherwise; `pet` may be null, which leaves out the attribute icon. The pictures are
// attached to the button's normal image, so a slot without a button is left unchanged.
void CPetLayer::showFollowIcon(PetFollowType slot, const std::string& name, bool isFile, const PetArchiveInfo* pet)
{
    auto* button = dynamic_cast<CMenuItemSimple*>(m_apFollowButtons[slot]);
    zen::Sprite* picture = button ? button->getNormalImage() : nullptr;
    if (!picture)
        return;
    // Iterates over the addresses of the two members, so that each pointer is cleared along with
    // its sprite and none is left pointing at a removed one.
    for (zen::Sprite** old : {&m_apFollowIcons[slot], &m_apFollowAttrIcons[slot]}) {
        if (*old)
            (*old)->removeFromParent();
        *old = nullptr;
    }
    // The name is cleared first and set again only once the new icon exists. If the picture cannot
    // be made, the slot is bare and its name is empty.
    m_astrFollowIconNames[slot].clear();
    zen::Sprite* icon = isFile ? zen::Sprite::create(name) : zen::Sprite::createWithSpriteFrameName(name);
    if (!icon)
        return;
    icon->setPosition(inside(picture, 0.5f, 0.5f));
    picture->addChild(icon, 1);
    m_apFollowIcons[slot] = icon;
    m_astrFollowIconNames[slot] = name;
    if (pet) {
        char attr[32];
        std::snprintf(attr, sizeof attr, "pet_attr_%d.png", static_cast<int>(pet->attr));
        zen::Sprite* attrIcon = zen::Sprite::createWithSpriteFrameName(attr);
        if (attrIcon) {
            attrIcon->setPosition(inside(picture, 0.82f, 0.18f));
            picture->addChild(attrIcon, 2);
            m_apFollowAttrIcons[slot] = attrIcon;
        }
    }
}

// Builds the list and what surrounds it in the content frame's coordinates. The table comes first,
// because the slider and the highlight take their positions from it and the slider follows its
// scrolling.
bool CPetLayer::initCellView(zen::Node* contentFrame)
{
    const zen::Size& frame = contentFrame->getContentSize();
    m_pTable = zen::TableView::create(this, zen::Size(kTableWidth, kCellHeight));
    if (!m_pTable)
        return false;
    m_pTable->setDirection(zen::ScrollView::Direction::Horizontal);
    m_pTable->setTableListener(this);
    // Centred across the frame, with the top edge 14 below the frame's top.
    m_pTable->setPosition((frame.width - kTableWidth) * 0.5f, frame.height - kCellHeight - 14.f);
    contentFrame->addChild(m_pTable, 1);
    m_pTable->reloadData();

    m_pSlider = zen::Slider::create("pet_scrollprogress.png", "pet_slider_thumder.png");
    if (!m_pSlider)
        return false;
    m_pSlider->setPosition(frame.width * 0.5f, m_pTable->getPositionY() - 22.f);
    m_pSlider->setFollowLimits(3.f, 97.f);
    contentFrame->addChild(m_pSlider, 2);
    m_pSlider->followScrollView(m_pTable);

    m_pHighlight = zen::Scale9Sprite::create("ui/pet/pet_frame_effect.png", zen::Rect(24.f, 24.f, 16.f, 16.f));
    if (!m_pHighlight)
        return false;
    // Larger than the table and centred on it, so the glow reaches 12 beyond the left and right
    // edges and 10 above and below.
    m_pHighlight->setPreferredSize(zen::Size(kTableWidth + 24.f, kCellHeight + 20.f));
    m_pHighlight->setPosition(m_pTable->getPositionX() + kTableWidth * 0.5f,
                              m_pTable->getPositionY() + kCellHeight * 0.5f);
    // Highlight and tip are built once and kept hidden; selectPetTip() shows them when a free
    // follow slot is pressed.
    m_pHighlight->setVisible(false);
    contentFrame->addChild(m_pHighlight, 3);

    // The tip's plate is the actor selection screen's; without it the text alone is the tip.
    m_pTip = zen::Sprite::create("ui/selectActor/select_hero_tip.png");
    if (!m_pTip)
        m_pTip = zen::Sprite::create();
    if (!m_pTip)
        return false;
    m_pTip->setPosition(frame.width * 0.5f, frame.height + 28.f);
    m_pTip->setVisible(false);
    contentFrame->addChild(m_pTip, 4);
    zen::LabelTrueType* tip = zen::LabelTrueType::create(CTextFormat::local("sele_pet_tip"), kFont, 15.f);
    if (!tip)
        return false;
    tip->setPosition(inside(m_pTip, 0.5f, 0.5f));
    tip->setTag(kTipTag);
    m_pTip->addChild(tip);
    return true;
}

bool CPetLayer::initFarGateBar(zen::Menu* menu)
{
    const float W = CDisplay::width, H = CDisplay::height;
    zen::Sprite* bar = zen::Sprite::createWithSpriteFrameName("pet_content_descri_bar.png");
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("petFrame_prop_item.png");
    zen::Sprite* gate = zen::Sprite::createWithSpriteFrameName("icon_farGate.png");
    if (!bar || !face || !gate)
        return false;
    bar->setPosition(CDisplay::left + 0.5f * W, CDisplay::bottom + 0.125f * H);
    addChild(bar, 3);
    gate->setPosition(inside(face, 0.5f, 0.5f));
    face->addChild(gate);
    m_pFarGateButton = CMenuItemSimple::createWithSprite(face, this, zen::toSelCallFuncO(&CPetLayer::menu_farGate));
    if (!m_pFarGateButton)
        return false;
    const zen::Size& b = bar->getContentSize();
    // The button belongs to the menu and not to the bar, so its place is worked out in layer
    // coordinates: the bar's left edge plus 16 % of its width. A bar 600 wide centred at 320
    // begins at 20, which puts the button at 116.
    m_pFarGateButton->setPosition(bar->getPositionX() - b.width * 0.5f + b.width * 0.16f, bar->getPositionY());
    menu->addChild(m_pFarGateButton);

    zen::LabelTrueType* title = zen::LabelTrueType::create(m_strFarGateTitle, kFont, 26.f);
    zen::LabelTrueType* body = zen::LabelTrueType::create(m_strFarGateContent, kFont, 21.f,
                                                          zen::Size(b.width * 0.6f, 0.f), zen::TextAlign::Left);
    if (!title || !body)
        return false;
    title->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    title->setPosition(inside(bar, 0.32f, 0.74f));
    title->setColor(zen::Color3B{255, 220, 90});
    bar->addChild(title);
    // Anchored at the top left, so wrapped lines run downwards from below the title. Starting at
    // 0.32 with a width of 0.6, the text ends at 0.92 of the bar.
    body->setAnchorPoint(zen::Vec2{0.f, 1.f});
    body->setPosition(inside(bar, 0.32f, 0.6f));
    bar->addChild(body);
    return true;
}

// [SECTION] Slot list

std::size_t CPetLayer::cellCount(zen::TableView*)
{
    return static_cast<std::size_t>(m_nColumnCount);
}

zen::Size CPetLayer::cellSize(zen::TableView*, std::size_t)
{
    return zen::Size(kCellWidth, kCellHeight);
}

// Called by the table for a column, possibly with a used cell to refill. The menu must stay the
// cell's first child and the buttons must be added upper row first, because slotButton() finds
// them by that order.
zen::TableViewCell* CPetLayer::cellAt(zen::TableView* table, std::size_t index)
{
    ensureSheet();
    zen::TableViewCell* cell = table->dequeueCell();
    // A reused cell still carries the buttons of another column, so it is emptied before being
    // filled.
    if (cell)
        cell->removeAllChildren();
    else
        cell = zen::TableViewCell::create();
    zen::Menu* menu = cell ? zen::Menu::create() : nullptr;
    if (!menu)
        return cell;
    menu->setPosition(0.f, 0.f);
    cell->addChild(menu);
    // Two slots a column: the upper one's top edge at 0.85 of the cell, the lower one 0.35 below.
    for (int row = 0; row < 2; ++row) {
        const int slot = static_cast<int>(index) * 2 + row;
        // The slot number equal to m_nSlotCount is the add-slot item, so only numbers beyond it
        // are left out. With 6 slots, column 3 gets item 6, the add button, and stops at 7.
        if (slot > m_nSlotCount)
            break;
        zen::MenuItem* button = makeSlotButton(slot);
        if (!button)
            continue;
        button->setAnchorPoint(zen::Vec2{0.f, 1.f});
        button->setPosition(0.07f * kCellWidth, (0.85f - 0.35f * static_cast<float>(row)) * kCellHeight);
        menu->addChild(button);
    }
    return cell;
}

// Chooses the button by slot number: pets come first, then empty slots, then the add-slot item.
// With 3 pets and 5 slots, 0 to 2 are pets, 3 and 4 are empty and 5 adds slots. The tag is the
// pet's id, 0 for an empty slot or kAddSlotTag. Null means the button could not be made, and
// cellAt() skips it.
zen::MenuItem* CPetLayer::makeSlotButton(int slot)
{
    if (slot == m_nSlotCount) {
        // The add-slot item: no frame of its own, only the plus picture.
        CMenuItemSimple* add = frameButton("icon_addPetFrame.png", this, &CPetLayer::menu_OpenMoreSlot);
        if (add)
            add->setTag(kAddSlotTag);
        return add;
    }
    if (slot >= static_cast<int>(m_vPets.size())) {
        CMenuItemSimple* empty = frameButton("smallPetFrame_item.png", this, &CPetLayer::menu_emptySlot);
        if (empty)
            empty->setTag(0);
        return empty;
    }

    const PetArchiveInfo& pet = m_vPets[static_cast<std::size_t>(slot)];
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("smallPetFrame_item.png");
    zen::Sprite* icon = zen::Sprite::create(CPetPictures::iconFile(pet.style, pet.rare));
    zen::Sprite* attr = zen::Sprite::create(CPetPictures::attributeIconFile(pet.attr));
    zen::Sprite* type = zen::Sprite::create(CPetPictures::bulletTypeIconFile(pet.bulletType));
    // Only the face is required; the three pictures on it are each checked and left out when their
    // file is missing.
    if (!face)
        return nullptr;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Evaluated when the button is made, so a change of the following pets is visible only after
    // the list has been reloaded.
    const bool following = archive->getFollowPetId(PET_FOLLOW_LEFT) == pet.id ||
                           archive->getFollowPetId(PET_FOLLOW_RIGHT) == pet.id;
    if (icon) {
        icon->setScale(0.8f);
        icon->setAnchorPoint(zen::Vec2{0.5f, 0.f});
        icon->setPosition(inside(face, 0.5f, 0.08f));
        face->addChild(icon, 1);
    }
    if (attr) {
        scaleToWidth(attr, kSlotIconWidth * 0.5f);
        attr->setPosition(inside(face, 0.18f, 0.84f));
        face->addChild(attr, 2);
    }
    if (type) {
        scaleToWidth(type, kSlotIconWidth * 0.5f);
        type->setPosition(inside(face, 0.82f, 0.84f));
        face->addChild(type, 2);
    }
    if (following)
        for (zen::Sprite* s : {face, icon, attr, type})
            if (s)
                s->setColor(kFollowingColor);
    CMenuItemSimple* button = CMenuItemSimple::createWithSprite(face, this,
                                                                zen::toSelCallFuncO(&CPetLayer::menu_petItem));
    if (button)
        button->setTag(pet.id);
    return button;
}

// Finds a slot's button by undoing the layout of cellAt(): slot 5 is column 5 / 2 = 2 and row 5 %
// 2 = 1. Returns null for a negative slot, for a column the table has no cell for, and for a row
// without a button.
zen::MenuItem* CPetLayer::slotButton(int slot) const
{
    if (!m_pTable || slot < 0)
        return nullptr;
    zen::TableViewCell* cell = m_pTable->cellAtIndex(static_cast<std::size_t>(slot / 2));
    if (!cell || cell->getChildren().empty())
        return nullptr;
    zen::Node* menu = cell->getChildren().front();
    const std::size_t row = static_cast<std::size_t>(slot % 2);
    const auto& items = menu->getChildren();
    return row < items.size() ? dynamic_cast<zen::MenuItem*>(items[row]) : nullptr;
}

// Takes the pets and slots from the archive again and rebuilds the list without losing the scroll
// position. The slider is synchronised after the reload, since the number of columns may have
// changed.
void CPetLayer::updateListViewShow()
{
    readPets();
    if (m_pTable)
        m_pTable->reloadDataKeepingOffset();
    if (m_pSlider)
        m_pSlider->syncWithScrollView();
}

// Widens the list by `count` slots using the screen's own numbers, without reading the archive;
// the caller has to store the new slots there. Counts of zero or less are ignored.
void CPetLayer::addFreePetSlot(int count)
{
    if (count <= 0)
        return;
    m_nSlotCount += count;
    // Must stay the same formula as in readPets(), or the add-slot item could lose its column.
    m_nColumnCount = (m_nSlotCount + 2) / 2;
    if (m_pTable)
        m_pTable->reloadDataKeepingOffset();
    if (m_pSlider)
        m_pSlider->syncWithScrollView();
}

// [SECTION] Buttons

void CPetLayer::menu_OpenMoreSlot(zen::Ref*)
{
    touchSound();
    // Only asks. The cancel button has no handler, and the charge is made in resetPetListView()
    // when the player confirms.
    CMsgBox* box = CMsgBox::createWithSystemFont(CTextFormat::local("add_pet_slot"), MSG_BTN_CANCEL, MSG_BTN_OK, this,
                                                 nullptr, zen::toSelCallFuncO(&CPetLayer::resetPetListView));
    if (box)
        box->show();
}

void CPetLayer::resetPetListView(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // A refused payment leads to the diamond purchase screen and leaves slots and archive as they
    // were.
    if (!archive->spendDiamond(kMoreSlotPrice)) {
        CPurchaseLayer::show(SALE_DIAMOND, true);
        return;
    }
    archive->setPetSlot(archive->getPetSlot() + kMoreSlotCount);
    // Saved after both the payment and the new slot count, so that one save covers the two
    // together.
    archive->saveArchive();
    addFreePetSlot(kMoreSlotCount);
}

void CPetLayer::openProperty(int petId)
{
    // The property scene gets no argument, so the id has to be in the archive before the scene
    // change starts.
    CArchiveUtil::sharedArchive()->setTempSelectPet(petId);
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_PET_PROPERTY, true);
}

void CPetLayer::menu_LeftItem(zen::Ref* sender)
{
    touchSound();
    const int id = CArchiveUtil::sharedArchive()->getFollowPetId(PET_FOLLOW_LEFT);
    // The archive's current id decides the case, while the id passed on comes from the button's
    // tag. A free slot points the player to the list, and a negative id does nothing beyond the
    // sound.
    if (id == 0)
        selectPetTip();
    else if (id > 0)
        openProperty(static_cast<zen::Node*>(sender)->getTag());
}

void CPetLayer::menu_RightItem(zen::Ref* sender)
{
    touchSound();
    const int id = CArchiveUtil::sharedArchive()->getFollowPetId(PET_FOLLOW_RIGHT);
    // Unlike the left slot, this one can be unlocked: a negative id leads to the question whether
    // to buy it, and menu_lockTipOk() does the rest.
    if (id < 0) {
        CMsgBox* box = CMsgBox::createWithSystemFont(CTextFormat::local("unlock_slot"), MSG_BTN_CANCEL, MSG_BTN_OK,
                                                     this, nullptr, zen::toSelCallFuncO(&CPetLayer::menu_lockTipOk));
        if (box)
            box->show();
    } else if (id > 0) {
        openProperty(static_cast<zen::Node*>(sender)->getTag());
    } else {
        showFollowIcon(PET_FOLLOW_RIGHT, CPetPictures::kEmptyIconFile, true, nullptr);
        selectPetTip();
    }
}

void CPetLayer::menu_lockTipOk(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Without enough gold the slot stays locked and the gold purchase screen opens instead.
    if (!archive->spendGold(kRightSlotPrice)) {
        CPurchaseLayer::show(SALE_GOLD, true);
        return;
    }
    // Id 0 turns the slot from locked to free. The button's tag and icon are brought into line
    // below, so the lock disappears without rebuilding the screen.
    archive->setFollowPetId(PET_FOLLOW_RIGHT, 0);
    archive->saveArchive();
    if (m_apFollowButtons[PET_FOLLOW_RIGHT])
        m_apFollowButtons[PET_FOLLOW_RIGHT]->setTag(0);
    showFollowIcon(PET_FOLLOW_RIGHT, CPetPictures::kEmptyIconFile, true, nullptr);
}

void CPetLayer::menu_petItem(zen::Ref* sender)
{
    touchSound();
    openProperty(static_cast<zen::Node*>(sender)->getTag());
}

void CPetLayer::menu_emptySlot(zen::Ref*)
{
}

void CPetLayer::menu_farGate(zen::Ref*)
{
    touchSound();
    // The shop draws from this screen's sheet, so the sheet must be back in the cache before the
    // shop is created.
    ensureSheet();
    CPetEggPurchase* shop = CPetEggPurchase::create();
    if (!shop)
        return;
    shop->setPetLayer(this);
    // The largest z-order places the shop above everything else on this layer, the menu at 10
    // included.
    addChild(shop, INT_MAX);
}

void CPetLayer::menu_petShow(zen::Ref*)
{
    touchSound();
    // The handbook adds itself to the running scene rather than to this layer. If it cannot be
    // created, the press has no further effect.
    if (CPetHandBook* book = CPetHandBook::create())
        book->show();
}

void CPetLayer::menu_back(zen::Ref*)
{
    touchSound();
    CSceneManager::sharedManager()->runPrevScene();
}

// Points to the list after a free follow slot was pressed: the highlight blinks three times, one
// second each, and the tip stays for the same three seconds. Both then hide themselves.
void CPetLayer::selectPetTip()
{
    if (m_pHighlight) {
        // A second press may come while the effect is running. The old actions are stopped so that
        // their final hide does not cut the new run short, and the opacity is reset because a fade
        // may have been interrupted halfway.
        m_pHighlight->stopAllActions();
        m_pHighlight->setVisible(true);
        m_pHighlight->setOpacity(255);
        m_pHighlight->runAction(zen::Sequence::create(
            zen::Repeat::create(zen::Sequence::create(zen::FadeOut::create(0.5f), zen::FadeIn::create(0.5f)), 3),
            zen::Hide::create()));
    }
    if (m_pTip) {
        m_pTip->stopAllActions();
        m_pTip->setVisible(true);
        m_pTip->runAction(zen::Sequence::create(zen::DelayTime::create(3.f), zen::Hide::create()));
    }
}

// [SECTION] Views for tests and the screen's own use

zen::MenuItem* CPetLayer::getFollowButton(PetFollowType slot) const
{
    // The slot is checked against the array bounds, since an enum parameter can hold a value
    // outside 0 and 1.
    return slot >= 0 && slot < kFollowSlotCount ? m_apFollowButtons[slot] : nullptr;
}

zen::Sprite* CPetLayer::getFollowIcon(PetFollowType slot) const
{
    return slot >= 0 && slot < kFollowSlotCount ? m_apFollowIcons[slot] : nullptr;
}

const std::string& CPetLayer::getFollowIconName(PetFollowType slot) const
{
    // The method returns a reference, so an invalid slot needs a string that outlives the call.
    static const std::string none;
    return slot >= 0 && slot < kFollowSlotCount ? m_astrFollowIconNames[slot] : none;
}

zen::Sprite* CPetLayer::getFollowAnimation(PetFollowType slot) const
{
    return slot >= 0 && slot < kFollowSlotCount ? m_apFollowAnimations[slot] : nullptr;
}
