/*
 * Runs a pop-up that sells two kinds of egg and then plays a reveal of the pet that came out. init
 * builds the counters and both egg panels and starts listening for currency changes, which refresh
 * the counters. menu_petItem checks money, then slots, then spends, and on success starts the
 * reveal with showNewPetEffect. From there a timer calls detectionComplete until the animation is
 * far enough along for callfun_lastStepEffect, whose picture ends its own action by calling
 * finishReveal. The reveal's layer hangs on the running scene and not on the shop, so the
 * destructor has to clear it separately.
 */
#include "game/menus/CPetEggPurchase.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/SkeletonPlayer.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetLayer.h"
#include "game/menus/CPetPictures.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CTextFormat.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr zen::Color4B kBackdrop{0, 0, 0, 200};
constexpr zen::Color4B kRevealDim{0, 0, 0, 100};

zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

CMenuItemSimple* frameButton(const char* frame, zen::Ref* target, void (CPetEggPurchase::*handler)(zen::Ref*))
{
    return CMenuItemSimple::createWithSpriteFrameName(frame, target, zen::toSelCallFuncO(handler));
}

void touchSound()
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
}

} // namespace

// [SECTION] Building

CPetEggPurchase* CPetEggPurchase::create()
{
    return zen::createObject<CPetEggPurchase>();
}

CPetEggPurchase::~CPetEggPurchase()
{
    // The flag is set after both observers are added, so a shop whose init stopped early has
    // nothing to take back here.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    // A reveal lives on the scene, not in the shop: it must not outlast the shop it reports to.
    clearReveal();
    // Comes after clearReveal, so the shop has already let go of the animation node made from this
    // file.
    if (m_bRevealRegistered)
        zen::SkeletonCache::instance().removeFileInfo(kRevealFile);
}

bool CPetEggPurchase::init()
{
    if (!CModalLayer::initWithColor(kBackdrop))
        return false;
    // A failed load does not stop the shop: the reveal then runs without its animation, and
    // detectionComplete shows the pet at its first look.
    m_bRevealRegistered = zen::SkeletonCache::instance().addFileInfo(kRevealFile);
    if (!m_bRevealRegistered)
        zen::log("The egg-opening animation could not be loaded.");

    const float W = CDisplay::width, H = CDisplay::height;
    zen::Sprite* background = zen::Sprite::create("ui/pet/petEggPurchase.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !menu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1);
    setModelMenu(menu);

    m_pCloseButton = frameButton("pet_eggPurchase_closeItem.png", this, &CPetEggPurchase::menu_close);
    if (!m_pCloseButton)
        return false;
    m_pCloseButton->setPosition(CDisplay::left + 0.5f * W, CDisplay::bottom + 0.19f * H);
    menu->addChild(m_pCloseButton);

    // The two counters along the top of the shop, each with its add button.
    struct Counter {
        const char* pan;
        float fx;
        zen::LabelTrueType** label;
        zen::MenuItem** add;
        void (CPetEggPurchase::*handler)(zen::Ref*);
    };
    // Each row carries the addresses of the members to fill, so one loop can build both counters
    // and still store each label and button in its own field.
    const Counter counters[] = {
        {"pet_eggPurchase_diamondPan.png", 0.28f, &m_pDiamondLabel, &m_pAddDiamondButton,
         &CPetEggPurchase::menu_addDiamond},
        {"pet_eggPurchase_coinPan.png", 0.72f, &m_pGoldLabel, &m_pAddGoldButton, &CPetEggPurchase::menu_addGold},
    };
    // The buttons are children of the menu, which sits at (0, 0), while the pans count from the
    // background's corner; origin converts between the two. A 600 by 800 background centred at
    // (320, 480) has its origin at (20, 80), so a pan at (168, 688) lies at (188, 768) for the
    // menu. This holds as long as the background is centred on its position and not scaled.
    const zen::Vec2 origin = background->getPosition() - zen::Vec2{background->getContentSize().width * 0.5f,
                                                                   background->getContentSize().height * 0.5f};
    for (const Counter& c : counters) {
        zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName(c.pan);
        CMenuItemSimple* add = frameButton("pet_eggPurchase_addItem.png", this, c.handler);
        zen::LabelTrueType* label = zen::LabelTrueType::create("0", kFont, 28.f);
        if (!pan || !add || !label)
            return false;
        pan->setPosition(inside(background, c.fx, 0.86f));
        background->addChild(pan);
        label->setAnchorPoint(zen::Vec2{1.f, 0.5f});
        label->setPosition(inside(pan, 0.74f, 0.5f));
        pan->addChild(label);
        *c.label = label;
        const zen::Size& ps = pan->getContentSize();
        add->setPosition(origin + pan->getPosition() + zen::Vec2{ps.width * 0.5f - 4.f, 0.f});
        menu->addChild(add);
        *c.add = add;
    }

    for (int tag = 0; tag < 2; ++tag)
        if (!buildPanel(tag, background, menu))
            return false;
    refreshLabels();

    zen::NotificationCenter* centre = zen::NotificationCenter::getInstance();
    centre->addObserver(this, &CPetEggPurchase::onCurrencyChange, "diamond_change");
    centre->addObserver(this, &CPetEggPurchase::onCurrencyChange, "gold_change");
    m_bObserving = true;
    return true;
}

bool CPetEggPurchase::buildPanel(int tag, zen::Node* background, zen::Menu* menu)
{
    const bool advanced = tag == 1;
    zen::Sprite* panel = zen::Sprite::createWithSpriteFrameName(advanced ? "pet_eggPurchase_byDiamond.png"
                                                                         : "pet_eggPurchase_byCoin.png");
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("pet_eggPurchase_item.png");
    zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName(advanced ? "icon_advanced.png" : "icon_normal.png");
    // The price texts are written out here and must be kept equal to kAdvancedEggPrice and
    // kNormalEggPrice, which are what menu_petItem charges.
    zen::LabelTrueType* price = zen::LabelTrueType::create(advanced ? "25" : "5000", kFont, 28.f);
    zen::LabelTrueType* caption = zen::LabelTrueType::create(
        CTextFormat::local(advanced ? "advanced_gate" : "normal_gate"), kFont, 24.f);
    if (!panel || !face || !icon || !price || !caption)
        return false;
    panel->setPosition(inside(background, advanced ? 0.74f : 0.26f, 0.415f));
    background->addChild(panel);
    price->setPosition(inside(panel, 0.56f, 0.12f));
    panel->addChild(price);

    // The icon and caption hang on the face, and the face becomes the button's picture, so the
    // whole egg moves as one with the button.
    icon->setPosition(inside(face, 0.5f, 0.58f));
    face->addChild(icon);
    caption->setPosition(inside(face, 0.5f, 0.14f));
    face->addChild(caption);
    CMenuItemSimple* button = CMenuItemSimple::createWithSprite(face, this,
                                                                zen::toSelCallFuncO(&CPetEggPurchase::menu_petItem));
    if (!button)
        return false;
    button->setTag(tag);
    const zen::Size& bs = background->getContentSize();
    const zen::Vec2 origin = background->getPosition() - zen::Vec2{bs.width * 0.5f, bs.height * 0.5f};
    // Same change of coordinates as for the add buttons, then raised by 8% of the panel's height:
    // 24 for a panel 300 high.
    button->setPosition(origin + panel->getPosition() + zen::Vec2{0.f, panel->getContentSize().height * 0.08f});
    menu->addChild(button);
    // The tag doubles as the array index, so it has to be 0 or 1; menu_petItem later reads it back
    // from the button to tell the eggs apart.
    m_apEggButtons[tag] = button;
    return true;
}

void CPetEggPurchase::refreshLabels()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (m_pDiamondLabel)
        m_pDiamondLabel->setString(std::to_string(archive->getDiamond()));
    if (m_pGoldLabel)
        m_pGoldLabel->setString(std::to_string(archive->getGold()));
}

void CPetEggPurchase::onCurrencyChange(zen::Ref*)
{
    refreshLabels();
}

// [SECTION] Buying

void CPetEggPurchase::menu_petItem(zen::Ref* sender)
{
    touchSound();
    const int tag = static_cast<zen::Node*>(sender)->getTag();
    if (tag != 0 && tag != 1)
        return;
    const bool advanced = tag == 1;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();

    // Money is checked before slots, so a player short of both gets the purchase offer first.
    // Exactly 5000 gold is enough, as the test is for less than the price.
    if (!advanced && archive->getGold() < kNormalEggPrice) {
        CPurchaseLayer::show(SALE_GOLD, true);
        refreshLabels();
        return;
    }
    if (advanced && archive->getDiamond() < kAdvancedEggPrice) {
        CPurchaseLayer::show(SALE_DIAMOND, true);
        refreshLabels();
        return;
    }

    // With 6 slots and 6 pets the difference is 0 and no egg is sold. This test comes before the
    // spend in the next branch, so a full list costs the player nothing.
    if (archive->getPetSlot() - archive->getOwnPetCount() <= 0) {
        CMsgBox* box = CMsgBox::createWithSystemFont(CTextFormat::local("no_more_slot"), MSG_BTN_CANCEL, MSG_BTN_OK,
                                                     this, nullptr, zen::toSelCallFuncO(&CPetEggPurchase::onNoSlotOk));
        if (box)
            box->show();
    } else if (advanced ? archive->spendDiamond(kAdvancedEggPrice) : archive->spendGold(kNormalEggPrice)) {
        PetArchiveInfo* pet = archive->getPet(tag);
        if (pet) {
            // The reveal reads level, bullet type and attribute from this copy some time later, so
            // it does not depend on the archive's pointer staying valid until then.
            m_obNewPet = *pet;
            archive->saveArchive();
            showNewPetEffect(pet->style, pet->rare, pet->id);
            CPlatformUtil::sharedInstance()->playEffect("sound/purchase_pet.ogg");
        } else {
            // The egg gave nothing (no data for it): the player keeps the money.
            if (advanced)
                archive->addDiamond(kAdvancedEggPrice);
            else
                archive->addGold(kNormalEggPrice);
            // Saves again after the refund, so the stored balance matches what the player sees.
            archive->saveArchive();
            zen::log("The egg could not make a pet; the price was given back.");
        }
    }
    // Reached after a sale, a refund or the no-slot message, but not after the two early returns
    // for lack of money.
    if (m_pPetLayer)
        m_pPetLayer->updateListViewShow();
    refreshLabels();
}

void CPetEggPurchase::onNoSlotOk(zen::Ref*)
{
    if (m_pPetLayer)
        m_pPetLayer->menu_OpenMoreSlot(this);
}

void CPetEggPurchase::menu_addDiamond(zen::Ref*)
{
    touchSound();
    CPurchaseLayer::show(SALE_DIAMOND, false);
}

void CPetEggPurchase::menu_addGold(zen::Ref*)
{
    touchSound();
    CPurchaseLayer::show(SALE_GOLD, false);
}

void CPetEggPurchase::menu_close(zen::Ref*)
{
    touchSound();
    // Drops the parent's reference. If the pet's picture is already moving, its final callback
    // holds another one, and the shop lives on until that has run.
    removeFromParent();
}

// [SECTION] The reveal

void CPetEggPurchase::showNewPetEffect(int style, bool rare, int petId)
{
    m_nRevealStyle = style;
    m_bRevealRare = rare;
    m_nRevealPetId = petId;

    // A layer that is still up is used again, so a restart does not stack a second dimmed layer on
    // the scene.
    if (!m_pRevealLayer) {
        zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
        CModalLayer* layer = CModalLayer::createWithColor(kRevealDim);
        if (!scene || !layer) {
            zen::log("No scene to show the new pet in.");
            return;
        }
        // It swallows every touch without a menu of its own: nothing can be pressed meanwhile.
        layer->setModelMenu(zen::Menu::create());
        scene->addChild(layer, kRevealZOrder);
        m_pRevealLayer = layer;
    }
    if (!m_pRevealAnimation && m_bRevealRegistered) {
        zen::SkeletonNode* node = zen::SkeletonNode::create(kRevealArmature);
        if (node) {
            node->setPosition(CDisplay::cx, CDisplay::cy);
            node->setScale(1.5f);
            m_pRevealLayer->addChild(node, 10);
            m_pRevealAnimation = node;
        }
    }
    // Cancelling first restarts the wait, so a repeated call leaves one timer running with a full
    // interval ahead of it.
    unschedule(&CPetEggPurchase::detectionComplete);
    if (m_pRevealAnimation)
        m_pRevealAnimation->getAnimation()->playWithIndex(0);
    schedule(&CPetEggPurchase::detectionComplete, kPollSeconds);
}

void CPetEggPurchase::detectionComplete(float)
{
    zen::SkeletonPlayer* player = m_pRevealAnimation ? m_pRevealAnimation->getAnimation() : nullptr;
    // Without an animation, or when it finished between two looks, the pet is shown all the same.
    const bool complete = !player || player->isComplete();
    // When player is null, complete is already true and getProgress is not called. For an
    // animation of 2 seconds the threshold lies at 1.7, so the first look after that shows the
    // pet. The picture test keeps later looks from showing it twice.
    if ((complete || player->getProgress() > kShowPetProgress) && !m_pRevealPicture)
        callfun_lastStepEffect();
    if (complete)
        unschedule(&CPetEggPurchase::detectionComplete);
}

void CPetEggPurchase::callfun_lastStepEffect()
{
    if (!m_pRevealLayer || m_pRevealPicture)
        return;
    zen::Sprite* picture = zen::Sprite::create(CPetPictures::bigPictureFile(m_nRevealStyle, m_bRevealRare));
    // An empty sprite stands in for a missing picture because the action that ends the reveal runs
    // on it; without one the layer would stay and go on swallowing touches.
    if (!picture)
        picture = zen::Sprite::create();
    picture->setPosition(CDisplay::cx, CDisplay::cy);
    m_pRevealLayer->addChild(picture, 5);
    m_pRevealPicture = picture;

    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (const PetIntroduce* intro = archive->getPetIntroduce(m_nRevealStyle, m_bRevealRare)) {
        char text[32];
        // The buffer holds just the level part, at most 16 characters with the final zero; the
        // name is joined on as a std::string and may be of any length. Level 0 reads "LV.1 ".
        std::snprintf(text, sizeof text, "LV.%d ", m_obNewPet.level + 1);
        m_pRevealLabel = zen::LabelTrueType::create(text + intro->name, kFont, 25.f);
        if (m_pRevealLabel) {
            m_pRevealLabel->setPosition(CDisplay::cx, CDisplay::cy + 200.f);
            m_pRevealLayer->addChild(m_pRevealLabel, 6);
        }
        zen::Sprite* icons[] = {
            zen::Sprite::create(CPetPictures::bulletTypeIconFile(m_obNewPet.bulletType)),
            zen::Sprite::create(CPetPictures::attributeIconFile(m_obNewPet.attr)),
            zen::Sprite::createWithSpriteFrameName(m_bRevealRare ? "pet_handBookDesc_rarityIcon.png"
                                                                 : "rarity_normasl.png"),
        };
        // The icons stand at 80 left of the centre, on it and 80 right of it. One that could not
        // be made leaves its place empty, and the others do not shift.
        for (int i = 0; i < 3; ++i) {
            if (!icons[i])
                continue;
            icons[i]->setPosition(CDisplay::cx - 80.f + 80.f * static_cast<float>(i), CDisplay::cy - 150.f);
            m_pRevealLayer->addChild(icons[i], 6);
        }
    }

    // The callback captures this reference, so the shop cannot be destroyed before finishReveal
    // has run on it.
    zen::RefPtr<CPetEggPurchase> self(this);
    // Three rounds of 0.5 seconds up and 0.5 down bring the picture back to the centre, then it
    // fades for 0.1: about 3.1 seconds in total. The label and icons do not fade; they vanish when
    // finishReveal hides the layer.
    picture->runAction(zen::Sequence::create(
        zen::Repeat::create(zen::Sequence::create(zen::MoveBy::create(0.5f, zen::Vec2{0.f, 40.f}),
                                                  zen::MoveBy::create(0.5f, zen::Vec2{0.f, -40.f})),
                            3),
        zen::FadeOut::create(0.1f), zen::CallFunc::create([self]() { self->finishReveal(); })));
}

void CPetEggPurchase::clearReveal()
{
    unschedule(&CPetEggPurchase::detectionComplete);
    // The members are cleared before the layer is removed, so code that runs during the removal
    // finds no reveal, while this local reference keeps the layer alive until the end. With no
    // reveal up, nothing is removed.
    zen::RefPtr<CModalLayer> layer = m_pRevealLayer;
    m_pRevealLayer = nullptr;
    m_pRevealAnimation = nullptr;
    m_pRevealPicture = nullptr;
    m_pRevealLabel = nullptr;
    if (layer)
        layer->removeFromParent();
}

void CPetEggPurchase::finishReveal()
{
    unschedule(&CPetEggPurchase::detectionComplete);
    // Forgetting the layer now, before it has left the scene, makes the next purchase build a
    // fresh one instead of adding to the one that is going away.
    zen::RefPtr<CModalLayer> layer = m_pRevealLayer;
    m_pRevealLayer = nullptr;
    m_pRevealAnimation = nullptr;
    m_pRevealPicture = nullptr;
    m_pRevealLabel = nullptr;
    // Called from the picture's own action: the layer that holds the picture leaves by an action
    // of its own rather than being torn down under the running one. Hidden at once, it takes no
    // touch meanwhile.
    if (layer) {
        layer->setVisible(false);
        layer->runAction(zen::RemoveSelf::create());
    }
}
