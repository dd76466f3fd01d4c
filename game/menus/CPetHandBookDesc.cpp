/*
 * Builds a card for one owned pet, whose id it takes from the archive's temporary selection, so
 * that selection must be set before the card is created. All the work happens in init(): it finds
 * the pet, loads the sheet shared with the handbook, then places the picture, the texts and the
 * attribute icons into three frames on one background. Frames, labels and the close button are
 * required and their absence fails the creation, while the large picture and single attribute
 * icons may be missing. After that the card only waits to be closed.
 */
#include "game/menus/CPetHandBookDesc.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetHandBook.h"
#include "game/menus/CPetPictures.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr zen::Color4B kDimColor{0, 0, 0, 200};
constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 24.f;
constexpr float kTextSize = 22.f;
constexpr float kAttrIconWidth = 46.f;

// The point is relative to the node's own lower left corner, so it is meant for children of
// `node`.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

// Anchors the text at the middle of its left edge, so labels given the same x line up on the left
// whatever their length. Returns null when the label cannot be made, and callers check for it.
zen::LabelTrueType* leftLabel(const std::string& text, float size, const zen::Color3B& colour)
{
    zen::LabelTrueType* label = zen::LabelTrueType::create(text, kFont, size);
    if (label) {
        label->setAnchorPoint(zen::Vec2{0.f, 0.5f});
        label->setColor(colour);
    }
    return label;
}

} // namespace

CPetHandBookDesc* CPetHandBookDesc::create()
{
    return zen::createObject<CPetHandBookDesc>();
}

CPetHandBookDesc::~CPetHandBookDesc()
{
    // Guards the early exits of init(): a card without a pet gives up before the sheet is loaded
    // and has nothing to remove.
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(CPetHandBook::kSheetFile);
}

void CPetHandBookDesc::show()
{
    // A card that already has a parent stays where it is, so a repeated call does not add it
    // twice.
    if (getParent())
        return;
    if (zen::Scene* running = zen::Director::getInstance()->getRunningScene())
        running->addChild(this, 10);
}

bool CPetHandBookDesc::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    m_nPetId = archive->getTempSelectPet();
    // The pet is looked up before anything is loaded. The pointer is used only within init();
    // afterwards the card keeps just the id.
    const PetArchiveInfo* pet = archive->getOwnPetArchive(m_nPetId);
    if (!pet) {
        zen::log("The handbook card has no pet to show.");
        return false;
    }
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(CPetHandBook::kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The handbook's pictures are missing.");
        return false;
    }

    zen::Sprite* background = zen::Sprite::create("ui/pet/petHandBookDescBG.png");
    zen::Sprite* showFrame = zen::Sprite::createWithSpriteFrameName("petShowFrame.png");
    zen::Sprite* infoFrame = zen::Sprite::createWithSpriteFrameName("petHandBookDescFrame.png");
    zen::Sprite* descFrame = zen::Sprite::createWithSpriteFrameName("pet_desc_describeFrame.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !showFrame || !infoFrame || !descFrame || !menu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    showFrame->setPosition(inside(background, 0.5f, 0.71f));
    background->addChild(showFrame);
    infoFrame->setPosition(inside(background, 0.5f, 0.395f));
    background->addChild(infoFrame);
    descFrame->setPosition(inside(background, 0.5f, 0.14f));
    background->addChild(descFrame);

    // The large picture is optional: without its file the frame stays empty and the card still
    // opens.
    if (zen::Sprite* picture = zen::Sprite::create(CPetPictures::bigPictureFile(pet->style, pet->rare))) {
        picture->setPosition(inside(showFrame, 0.5f, 0.5f));
        showFrame->addChild(picture, 1);
    }
    if (pet->rare) {
        m_pRarity = zen::Sprite::createWithSpriteFrameName("pet_handBookDesc_rarityIcon.png");
        if (!m_pRarity)
            return false;
        m_pRarity->setPosition(inside(showFrame, 0.84f, 0.84f));
        showFrame->addChild(m_pRarity, 2);
    }

    // A pet kind without an introduction shows empty texts.
    const PetIntroduce* intro = archive->getPetIntroduce(pet->style, pet->rare);
    CStringSet* strings = CStringSet::sharedInstance();
    const zen::Color3B titleColour{255, 214, 96}, textColour{255, 255, 255};
    constexpr float kTitleX = 0.06f, kValueX = 0.4f;
    // Heights of the name, type and attribute rows as fractions of the frame. The values and the
    // attribute icons use the same numbers, so titles and contents stay level.
    const float rows[3] = {0.84f, 0.62f, 0.36f};
    const char* titles[3] = {"pet_name_title", "pet_type_title", "pet_Attribute_title"};
    for (int row = 0; row < 3; ++row) {
        zen::LabelTrueType* title = leftLabel(strings->getLocalValue(titles[row]), kTitleSize, titleColour);
        if (!title)
            return false;
        title->setPosition(inside(infoFrame, kTitleX, rows[row]));
        infoFrame->addChild(title);
    }
    // Without an introduction the label is still created with empty text, so the card's label
    // getters do not return null for such a pet.
    m_pName = leftLabel(intro ? intro->name : std::string(), kTextSize, textColour);
    m_pType = leftLabel(intro ? intro->type : std::string(), kTextSize, textColour);
    if (!m_pName || !m_pType)
        return false;
    m_pName->setPosition(inside(infoFrame, kValueX, rows[0]));
    infoFrame->addChild(m_pName);
    m_pType->setPosition(inside(infoFrame, kValueX, rows[1]));
    infoFrame->addChild(m_pType);

    std::vector<BulletAttr> attrs;
    archive->getPetAttr(pet->bulletType, pet->rare, attrs);
    const zen::Size& info = infoFrame->getContentSize();
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        zen::Sprite* icon = zen::Sprite::create(CPetPictures::attributeIconFile(attrs[i]));
        // A missing icon is skipped but its place stays empty, because the position comes from the
        // attribute's index. m_vAttrIcons can therefore be shorter than the attribute list.
        if (!icon)
            continue;
        // Guards the division against a picture without width. An icon 92 wide is scaled by 0.5 to
        // reach 46.
        if (icon->getContentSize().width > 0.f)
            icon->setScale(kAttrIconWidth / icon->getContentSize().width);
        const int column = static_cast<int>(i) % kAttrColumns, row = static_cast<int>(i) / kAttrColumns;
        // The half icon width puts the left edge of column 0 at kValueX, and columns are 57.5
        // apart, leaving 11.5 between icons. Index 4 is column 1, row 1: its centre lies 80.5
        // right of kValueX, at 0.10 of the frame's height.
        icon->setPosition(kValueX * info.width + kAttrIconWidth * (0.5f + 1.25f * static_cast<float>(column)),
                          (rows[2] - 0.26f * static_cast<float>(row)) * info.height);
        infoFrame->addChild(icon);
        m_vAttrIcons.push_back(icon);
    }

    const zen::Size& desc = descFrame->getContentSize();
    // The wrap width is 40 less than the frame's, which leaves 20 on either side because the label
    // is centred.
    m_pDesc = zen::LabelTrueType::create(intro ? intro->introduce : std::string(), kFont, 20.f,
                                         zen::Size{desc.width - 40.f, 0.f}, zen::TextAlign::Left);
    if (!m_pDesc)
        return false;
    // Anchoring at the top keeps the first line in place, so longer texts extend downwards.
    m_pDesc->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    m_pDesc->setPosition(inside(descFrame, 0.5f, 0.86f));
    descFrame->addChild(m_pDesc);

    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 3);
    setModelMenu(menu);
    m_pCloseItem = CMenuItemSimple::createWithSpriteFrameName("pet_handbook_close_item.png", this,
                                                              zen::toSelCallFuncO(&CPetHandBookDesc::menu_close));
    if (!m_pCloseItem)
        return false;
    m_pCloseItem->setPosition(inside(background, 0.93f, 0.96f));
    menu->addChild(m_pCloseItem);
    return true;
}

void CPetHandBookDesc::menu_close(zen::Ref* sender)
{
    (void)sender;
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    // Nothing may use the card after this call, as its parent's reference can be the last one.
    removeFromParent();
}
