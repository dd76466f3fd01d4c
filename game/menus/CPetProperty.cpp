/*
 * Shows one owned pet in full and lets the player put it into a following slot, release it, sell
 * it or go on to fusion. The pet is not passed in: init reads its id from the archive's temporary
 * selection, which must therefore be set before the screen is created, and keeps it in m_nPetId
 * for the handlers. Building runs from init through initUi to initPanels and initActions, and a
 * false from one of them ends init with false. Handlers that change slots or pets write to the
 * archive, save it and then leave, so the buttons are not refreshed in place.
 */
#include "game/menus/CPetProperty.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetPictures.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr float kPanelWidth = 580.f;
constexpr float kPanelHeight = 96.f;
constexpr zen::Color3B kHeadingColor{255, 220, 90};

void touchSound()
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
}

// Turns fractions of a node's size into a point in that node's own coordinates, for placing its
// children: in a node of 200 by 100, (0.5, 0.2) gives (100, 20).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

/// A nine-slice panel of comm/pan.png centred at `at`.
zen::Scale9Sprite* panel(zen::Node* parent, const zen::Vec2& at, const zen::Size& size)
{
    zen::Scale9Sprite* pan = zen::Scale9Sprite::create("comm/pan.png", zen::Rect(32.f, 32.f, 32.f, 32.f));
    if (!pan)
        return nullptr;
    // fillPanel lays out its contents from the panel's content size, so the size must be set
    // before the panel is filled.
    pan->setPreferredSize(size);
    pan->setPosition(at);
    parent->addChild(pan, 1);
    return pan;
}

/// An icon, a heading and a wrapped description in a panel.
bool fillPanel(zen::Node* pan, zen::Sprite* icon, const std::string& heading, const std::string& text)
{
    const zen::Size& s = pan->getContentSize();
    // A missing icon is tolerated: its place stays empty and the texts keep their fixed left edge
    // at 92.
    if (icon) {
        const float w = icon->getContentSize().width;
        // Wide icons are only shrunk, never enlarged: 128 wide gets scale 0.5, 40 wide stays as it
        // is. The height is not looked at.
        if (w > 64.f)
            icon->setScale(64.f / w);
        icon->setPosition(48.f, s.height * 0.5f);
        pan->addChild(icon);
    }
    zen::LabelTrueType* title = zen::LabelTrueType::create(heading, kFont, 24.f);
    // In a 580 wide panel the text wraps at 470, so it runs from 92 to 562 and leaves 18 free on
    // the right.
    zen::LabelTrueType* body = zen::LabelTrueType::create(text, kFont, 18.f, zen::Size(s.width - 110.f, 0.f),
                                                          zen::TextAlign::Left);
    if (!title || !body)
        return false;
    title->setAnchorPoint(zen::Vec2{0.f, 0.5f});
    title->setPosition(92.f, s.height - 24.f);
    title->setColor(kHeadingColor);
    pan->addChild(title);
    // Anchored at its top left corner, the body grows downwards from a fixed line below the
    // heading, however many lines it wraps to.
    body->setAnchorPoint(zen::Vec2{0.f, 1.f});
    body->setPosition(92.f, s.height - 40.f);
    pan->addChild(body);
    return true;
}

} // namespace

// [SECTION] Building

CPetProperty* CPetProperty::create()
{
    return zen::createObject<CPetProperty>();
}

CPetProperty::~CPetProperty()
{
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

// Returns a value from 0 to 100 for the progress bar. The test of `need` comes first, so the
// division never sees zero. 30 of 120 gives 25, and 150 of 120 is cut to 100.
float CPetProperty::expPercent(int exp, int need)
{
    // A gate (-1) or the top level (-2) needs nothing more: the bar is full.
    if (need <= 0)
        return 100.f;
    if (exp <= 0)
        return 0.f;
    // Both numbers become float before the arithmetic, which avoids integer division and an int
    // overflow in exp * 100.
    const float percent = static_cast<float>(exp) * 100.f / static_cast<float>(need);
    return percent > 100.f ? 100.f : percent;
}

bool CPetProperty::init()
{
    if (!CBaseLayer::init())
        return false;
    // Must run before the first picture is made from a frame name. The result is kept because the
    // destructor removes the sheet only if loading succeeded.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);

    zen::Sprite* background = zen::Sprite::create("ui/ui_background.webp");
    zen::LayerColor* dim = zen::LayerColor::create(zen::Color4B{0, 0, 20, 110});
    m_pMenu = zen::Menu::create();
    if (!background || !dim || !m_pMenu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background, -2);
    addChild(dim, -1);
    // With the menu at the origin, button positions are also layer positions; initActions relies
    // on this when it lays a label over a button.
    m_pMenu->setPosition(0.f, 0.f);
    addChild(m_pMenu, 10);

    // Made before the pet is looked up, so that the screen can still be closed when there is no
    // pet to show.
    m_pCloseButton = CMenuItemSimple::createWithSpriteFrameName("pet_property_close_item.png", this,
                                                                zen::toSelCallFuncO(&CPetProperty::menu_close));
    if (!m_pCloseButton)
        return false;
    m_pCloseButton->setPosition(CDisplay::right - 56.f, CDisplay::top - 56.f);
    m_pMenu->addChild(m_pCloseButton);

    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const PetArchiveInfo* pet = archive->getOwnPetArchive(archive->getTempSelectPet());
    if (!pet) {
        // A stale id or a screen opened on its own: nothing to show but the way out.
        zen::log("The pet to show is not owned.");
        return true;
    }
    // The handlers work with this id and ask the archive again, instead of holding on to the pet's
    // record.
    m_nPetId = pet->id;
    return initUi(*pet);
}

// Builds the upper part, then the panels and the buttons. The big picture and the pet's name may
// be missing without harm; the number, the frame, the experience bar and the level label are
// required.
bool CPetProperty::initUi(const PetArchiveInfo& pet)
{
    const float cx = CDisplay::cx, top = CDisplay::top;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();

    char text[64];
    // The number shown is the picture number, not the archive id, so two pets of the same style
    // show the same number.
    std::snprintf(text, sizeof text, "No.%d", pet.style);
    m_pNumberLabel = zen::LabelTrueType::create(text, kFont, 30.f);
    if (!m_pNumberLabel)
        return false;
    m_pNumberLabel->setPosition(cx, top - 56.f);
    addChild(m_pNumberLabel, 2);

    zen::Sprite* bar = zen::Sprite::createWithSpriteFrameName("pet_icon_Bar.png");
    if (!bar)
        return false;
    bar->setPosition(cx, top - 215.f);
    addChild(bar, 1);
    if (zen::Sprite* picture = zen::Sprite::create(CPetPictures::bigPictureFile(pet.style, pet.rare))) {
        picture->setPosition(inside(bar, 0.5f, 0.5f));
        bar->addChild(picture);
    }
    if (const PetIntroduce* intro = archive->getPetIntroduce(pet.style, pet.rare)) {
        zen::LabelTrueType* name = zen::LabelTrueType::create(intro->name, kFont, 24.f);
        if (name) {
            name->setPosition(inside(bar, 0.5f, 0.11f));
            bar->addChild(name, 1);
        }
    }

    zen::Sprite* expBack = zen::Sprite::createWithSpriteFrameName("expBackGround.png");
    zen::Sprite* expFill = zen::Sprite::createWithSpriteFrameName("expProgress.png");
    m_pExpBar = expFill ? zen::ProgressTimer::create(expFill) : nullptr;
    if (!expBack || !m_pExpBar)
        return false;
    expBack->setPosition(cx + 40.f, top - 375.f);
    addChild(expBack, 1);
    m_pExpBar->setType(zen::ProgressTimerType::Bar);
    // The midpoint at the left edge and a change rate in x alone make the bar fill from left to
    // right.
    m_pExpBar->setMidpoint(zen::Vec2{0.f, 0.5f});
    m_pExpBar->setBarChangeRate(zen::Vec2{1.f, 0.f});
    m_pExpBar->setPosition(inside(expBack, 0.5f, 0.5f));
    m_pExpBar->setPercentage(expPercent(pet.exp, archive->petExpOfLevel(pet.level)));
    expBack->addChild(m_pExpBar);
    // Levels are stored from 0 and shown from 1: level 0 reads "LV.1". The experience lookup above
    // takes the stored value.
    std::snprintf(text, sizeof text, "LV.%d", pet.level + 1);
    m_pLevelLabel = zen::LabelTrueType::create(text, kFont, 26.f);
    if (!m_pLevelLabel)
        return false;
    // Anchored on its right edge, the label ends 12 units before the bar whatever its number of
    // digits.
    m_pLevelLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pLevelLabel->setPosition(expBack->getPositionX() - expBack->getContentSize().width * 0.5f - 12.f,
                               expBack->getPositionY());
    addChild(m_pLevelLabel, 1);

    return initPanels(pet, this) && initActions(pet);
}

bool CPetProperty::initPanels(const PetArchiveInfo& pet, zen::Node* parent)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const float cx = CDisplay::cx, top = CDisplay::top;
    const zen::Size size(kPanelWidth, kPanelHeight);

    // The centres are 100 apart and each panel is 96 high, which leaves a gap of 4 between
    // neighbours.
    zen::Scale9Sprite* typePan = panel(parent, {cx, top - 450.f}, size);
    zen::Scale9Sprite* rarePan = panel(parent, {cx, top - 550.f}, size);
    zen::Scale9Sprite* attrPan = panel(parent, {cx, top - 650.f}, size);
    if (!typePan || !rarePan || !attrPan)
        return false;

    // The record may be null. The type and rarity panels are then still built, with empty
    // descriptions, rather than failing the screen.
    const PetTypeIntroduce* type = archive->getPetTypeIntroduce(pet.bulletType);
    if (!fillPanel(typePan, zen::Sprite::create(CPetPictures::bulletTypeIconFile(pet.bulletType)),
                   type ? type->name : std::string(), type ? type->introduce : std::string()))
        return false;
    // The rarity text depends on the bullet type too: each type record has one text for rare pets
    // and one for ordinary ones.
    const std::string rareText = type ? (pet.rare ? type->rare : type->ordinary) : std::string();
    if (!fillPanel(rarePan, zen::Sprite::createWithSpriteFrameName(pet.rare ? "rarity_icon.png" : "rarity_normal.png"),
                   CTextFormat::local(pet.rare ? "petRate_words_rarity" : "petRate_words_normal"), rareText))
        return false;
    const AttrIntroduce* attr = archive->getAttrIntroduce(pet.attr);
    return fillPanel(attrPan, zen::Sprite::create(CPetPictures::attributeIconFile(pet.attr)),
                     attr ? attr->attrName : std::string(), attr ? attr->introduce : std::string());
}

// Puts a button together from three frames, with picture and caption as children of the face, and
// adds it to m_pMenu, which must already exist. Returns null if a frame is missing. Placing the
// button is left to the caller.
zen::MenuItem* CPetProperty::actionButton(const char* icon, const char* word, void (CPetProperty::*handler)(zen::Ref*))
{
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("pet_property_item.png");
    zen::Sprite* picture = zen::Sprite::createWithSpriteFrameName(icon);
    zen::Sprite* caption = zen::Sprite::createWithSpriteFrameName(word);
    if (!face || !picture || !caption)
        return nullptr;
    picture->setPosition(inside(face, 0.5f, 0.62f));
    face->addChild(picture);
    caption->setPosition(inside(face, 0.5f, 0.2f));
    face->addChild(caption);
    CMenuItemSimple* button = CMenuItemSimple::createWithSprite(face, this, zen::toSelCallFuncO(handler));
    if (button)
        m_pMenu->addChild(button);
    return button;
}

bool CPetProperty::initActions(const PetArchiveInfo& pet)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const float W = CDisplay::width, bottom = CDisplay::bottom, left = CDisplay::left;
    // The rows follow the screen's height: at 1000 units they lie 198 and 69 above the bottom
    // edge.
    const float upper = bottom + 0.198f * CDisplay::height, lower = bottom + 0.069f * CDisplay::height;

    m_pSkillFusionButton = actionButton("fusion_skill.png", "word_skillFusion.png", &CPetProperty::menu_skillFusion);
    m_pPetFusionButton = actionButton("fusion_pet.png", "pet_fusion_word.png", &CPetProperty::menu_petFusion);
    if (!m_pSkillFusionButton || !m_pPetFusionButton)
        return false;
    m_pSkillFusionButton->setPosition(left + 0.3f * W, upper);
    // The button stays visible but can't be pressed; the slanted text goes over it at order 11,
    // above the menu's 10.
    m_pSkillFusionButton->setEnabled(false);
    m_pPetFusionButton->setPosition(left + 0.7f * W, upper);
    zen::LabelTrueType* soon = zen::LabelTrueType::create(CTextFormat::local("coming_soon"), kFont, 34.f);
    if (!soon)
        return false;
    soon->setPosition(m_pSkillFusionButton->getPosition());
    soon->setRotation(-8.f);
    soon->setColor(kHeadingColor);
    addChild(soon, 11);

    // A slot holds the id of its pet, 0 when empty and a negative number when locked, so comparing
    // ids is enough.
    const bool isLeft = archive->getFollowPetId(PET_FOLLOW_LEFT) == pet.id;
    const bool isRight = archive->getFollowPetId(PET_FOLLOW_RIGHT) == pet.id;
    // A pet that follows already gets a release button instead of the slot choices, so changing
    // sides means releasing it first. Buttons not built here stay null.
    if (!isLeft && !isRight) {
        m_pLeftButton = actionButton("pet_sele_icon.png", "leftside_pet_word.png", &CPetProperty::menu_leftSele);
        if (!m_pLeftButton)
            return false;
        m_pLeftButton->setPosition(left + 0.18f * W, lower);
        if (archive->isRightPetSoltUnlock()) {
            m_pRightButton = actionButton("pet_sele_icon.png", "rightside_pet_word.png", &CPetProperty::menu_rightSele);
            if (!m_pRightButton)
                return false;
            m_pRightButton->setPosition(left + 0.46f * W, lower);
        }
    } else {
        // Tells menu_releasePet later which slot to empty.
        m_bLeftPet = isLeft;
        m_pReleaseButton = actionButton("releasePet_icon.png", "word_releasePet.png", &CPetProperty::menu_releasePet);
        if (!m_pReleaseButton)
            return false;
        m_pReleaseButton->setPosition(left + 0.18f * W, lower);
    }

    // Offered for a following pet as well; confirmSalePet takes it out of its slot first.
    m_pSaleButton = CMenuItemSimple::createWithSpriteFrameName("pet_property_sale.png", this,
                                                               zen::toSelCallFuncO(&CPetProperty::menu_sale));
    if (!m_pSaleButton)
        return false;
    m_pSaleButton->setPosition(left + 0.8f * W, lower);
    m_pMenu->addChild(m_pSaleButton);
    return true;
}

// [SECTION] Actions

void CPetProperty::leave()
{
    // Handlers that change the archive save it before they come here.
    CSceneManager::sharedManager()->runPrevScene();
}

// Checks slot and ownership again at the press; a refusal leaves the archive unchanged and the
// screen open. A pet already in the slot is replaced without a question: a slot holding 4 holds 9
// after pet 9 is chosen.
void CPetProperty::putIntoSlot(PetFollowType slot)
{
    touchSound();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // A locked slot takes no pet.
    if (archive->getFollowPetId(slot) < 0 || !archive->getOwnPetArchive(m_nPetId))
        return;
    archive->setFollowPetId(slot, m_nPetId);
    archive->saveArchive();
    leave();
}

void CPetProperty::menu_leftSele(zen::Ref*)
{
    putIntoSlot(PET_FOLLOW_LEFT);
}

void CPetProperty::menu_rightSele(zen::Ref*)
{
    putIntoSlot(PET_FOLLOW_RIGHT);
}

void CPetProperty::menu_releasePet(zen::Ref*)
{
    touchSound();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const PetFollowType slot = m_bLeftPet ? PET_FOLLOW_LEFT : PET_FOLLOW_RIGHT;
    // The slot is emptied only while it still holds this pet, so another pet is never released by
    // mistake.
    if (archive->getFollowPetId(slot) == m_nPetId)
        archive->setFollowPetId(slot, 0);
    archive->saveArchive();
    leave();
}

void CPetProperty::menu_sale(zen::Ref*)
{
    touchSound();
    // Nothing is sold yet: cancel has no callback, and only ok leads to confirmSalePet.
    CMsgBox* box = CMsgBox::createWithSystemFont(CTextFormat::local("sale_pet_confirm"), MSG_BTN_CANCEL, MSG_BTN_OK,
                                                 this, nullptr, zen::toSelCallFuncO(&CPetProperty::confirmSalePet));
    if (box)
        box->show();
}

void CPetProperty::confirmSalePet(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The archive keeps a following pet, so a following pet leaves its slot first; the gold is
    // paid only for a pet that really left.
    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT})
        if (archive->getFollowPetId(slot) == m_nPetId)
            archive->setFollowPetId(slot, 0);
    if (archive->removePet(m_nPetId))
        archive->addGold(kSalePrice);
    // Saved even when the pet was not removed, since a slot may have been emptied above.
    archive->saveArchive();
    leave();
}

void CPetProperty::menu_petFusion(zen::Ref*)
{
    touchSound();
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_PET_FUSION, true);
}

// Does nothing; initActions disables the button that names this handler.
void CPetProperty::menu_skillFusion(zen::Ref*)
{
}

void CPetProperty::menu_close(zen::Ref*)
{
    touchSound();
    leave();
}
