// The pet screen: the slot list's columns and add-slot item, opening a pet, the right slot's
// unlock, buying more slots without the list jumping, the selection tip, and drags on the list.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/PetScreenFixture.h"

using namespace zrtest;

namespace {

// Drives the pet screen the way a finger would and checks the outcome in the layer's getters, the
// live archive and the saved archive data. A test first puts pets, slots, gold or diamonds into
// the archive and opens the screen afterwards, because the list and the follow slots are expected
// to show what was set before opening. openPetScreen hands back the current layer, ownPets fills
// the list with free pets, and drag plays a gesture with movement in it. A change of scene takes
// time, so tests run the clock before they read the scene tag.
class PetLayerTest : public PetScreenBase {
protected:
    CPetLayer* openPetScreen()
    {
        // EXPECT does not stop the test, so a main layer of another type comes back as null.
        // Callers assert on the pointer before using it.
        open(SCENE_PET);
        auto* layer = dynamic_cast<CPetLayer*>(mainLayer());
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    /// Gives the player `count` pets with ids from 1 (pictures 1, 2, …), following nowhere.
    static void ownPets(int count)
    {
        for (int id = 1; id <= count; ++id) {
            // Pictures wrap after nine: id 9 gets picture 9 and id 10 gets picture 1 again. The
            // pet is handed over with the left slot as its place, so the next line empties that
            // slot to leave it free.
            ownPet(id, (id - 1) % 9 + 1, 0, 0, PET_FOLLOW_LEFT);
            archive()->setFollowPetId(PET_FOLLOW_LEFT, 0);
        }
    }
    /// A finger that lands on `node`, moves `dx` units sideways in small steps and lifts.
    static void drag(const zen::Node* node, float dx)
    {
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        zen::Vec2 p = centreOf(node);
        touches->touchBegan(1, p);
        // The way is cut into ten moves with a frame after each, so the list sees a gradual drag,
        // not one jump. A dx of -120 gives steps of -12; a dx of 8 gives steps of 0.8.
        for (int i = 0; i < 10; ++i) {
            p.x += dx / 10.f;
            touches->touchMoved(1, p);
            frame();
        }
        touches->touchEnded(1, p);
        frame();
    }
};

TEST_F(PetLayerTest, TheListHasAColumnForEveryTwoSlotsAndEndsWithTheAddItem)
{
    struct Case {
        int slots, pets;
        int shownSlots, columns;
    };
    // Every owned pet gets a slot even when the archive holds fewer slots than pets.
    const Case cases[] = {{5, 0, 5, 3}, {5, 5, 5, 3}, {6, 2, 6, 4}, {5, 7, 7, 4}, {0, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slots " + std::to_string(c.slots) + ", pets " + std::to_string(c.pets));
        // The cases share one archive, so pets and slots of the case before must be gone before
        // this one sets its own.
        archive()->restoreArchive();
        archive()->setPetSlot(c.slots);
        ownPets(c.pets);
        CPetLayer* layer = openPetScreen();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getSlotCount(), c.shownSlots);
        EXPECT_EQ(layer->getColumnCount(), c.columns);
        EXPECT_EQ(layer->getTableView()->getCellCount(), static_cast<std::size_t>(c.columns));
        for (int slot = 0; slot < c.shownSlots; ++slot) {
            zen::MenuItem* button = layer->slotButton(slot);
            ASSERT_NE(button, nullptr) << "slot " << slot;
            // A filled slot's tag is the id of its pet. Ids start at 1 and fill the list in order,
            // so slot 0 carries tag 1, and tag 0 is left to mean an empty slot.
            EXPECT_EQ(button->getTag(), slot < c.pets ? slot + 1 : 0) << "slot " << slot;
        }
        // The add item comes right after the last slot, at index shownSlots. One index further
        // there must be no button at all.
        ASSERT_NE(layer->slotButton(c.shownSlots), nullptr);
        EXPECT_EQ(layer->slotButton(c.shownSlots)->getTag(), CPetLayer::kAddSlotTag);
        EXPECT_EQ(layer->slotButton(c.shownSlots + 1), nullptr);
    }
}

TEST_F(PetLayerTest, AFilledSlotOpensThePropertyScreenAndAnEmptyOneDoesNothing)
{
    ownPets(2);
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    // Two pets fill slots 0 and 1, so slot 3 is an empty one. The wait gives a wrongly started
    // scene change time to show up in the tag.
    tap(layer->slotButton(3));
    runFor(0.6f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_PET);

    tap(layer->slotButton(1));
    // The chosen id travels to the property screen through the archive: slot 1 holds pet 2, the
    // tap stores 2, and the new screen reports the same id.
    EXPECT_EQ(archive()->getTempSelectPet(), 2);
    runFor(0.6f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_PET_PROPERTY);
    auto* property = dynamic_cast<CPetProperty*>(mainLayer());
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getPetId(), 2);
}

TEST_F(PetLayerTest, ADragOnTheListScrollsItAndOpensNothing)
{
    // Twelve pets and the add item need at least 13 places, which is 7 columns, so that the list
    // has something to scroll.
    ownPets(12);
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    const float before = layer->getTableView()->getContentOffset().x;
    drag(layer->slotButton(0), -120.f);
    runFor(0.6f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_PET);
    // The finger went down on pet 1, yet no pet may be selected: once the touch has become a
    // scroll, lifting the finger must not press the button.
    EXPECT_EQ(archive()->getTempSelectPet(), 0);
    // Moving left lowers the offset. The check asks for more than half of the 120 units, leaving
    // room for the part of the drag that does not reach the list.
    EXPECT_LT(layer->getTableView()->getContentOffset().x, before - 60.f);
    // The slider follows the list away from its start.
    EXPECT_GT(layer->getSlider()->getValue(), 3.f);

    // A small wobble on a pet still in view (column 4) stays a tap.
    ASSERT_NE(layer->slotButton(8), nullptr);
    // Slot 8 is in column 8 / 2 = 4 and holds pet 9. The finger moves 8 units in total, and the
    // press must still count.
    drag(layer->slotButton(8), 8.f);
    EXPECT_EQ(archive()->getTempSelectPet(), 9);
}

TEST_F(PetLayerTest, UnlockingTheRightSlotCostsExactly20000Gold)
{
    struct Case {
        int gold;
        bool unlocks;
    };
    // The two amounts sit on both sides of the limit: 20000 is just enough, 19999 is one short.
    for (const Case& c : {Case{20000, true}, Case{19999, false}}) {
        SCOPED_TRACE(c.gold);
        archive()->restoreArchive();
        // Adding the difference brings the gold to the exact amount whatever the archive started
        // with; from 2000, the first case adds 18000.
        archive()->addGold(c.gold - archive()->getGold());
        CPetLayer* layer = openPetScreen();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_RIGHT), "icon_lock.png");
        tap(layer->getFollowButton(PET_FOLLOW_RIGHT));
        EXPECT_EQ(boxText(), local("unlock_slot"));
        ASSERT_TRUE(tapBox(true));
        // A follow slot holds -1 while locked, 0 when open and empty, and otherwise a pet id.
        // Unlocking therefore turns -1 into 0, and both the slot and the spent gold must already
        // be in the saved data.
        if (c.unlocks) {
            EXPECT_EQ(archive()->getFollowPetId(PET_FOLLOW_RIGHT), 0);
            EXPECT_EQ(archive()->getGold(), 0);
            EXPECT_EQ(savedArchiveData()["right_pet"], 0);
            EXPECT_EQ(savedArchiveData()["gold"], 0);
            EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_RIGHT), "ui/pet/PetIconItem/icon_empty.png");
            EXPECT_EQ(shownBox(), nullptr);
        } else {
            // A refused unlock leaves slot and gold alone, and the question is replaced by the
            // warning about gold.
            EXPECT_EQ(archive()->getFollowPetId(PET_FOLLOW_RIGHT), -1);
            EXPECT_EQ(archive()->getGold(), 19999);
            EXPECT_EQ(boxText(), local("coin_err"));
        }
    }
}

TEST_F(PetLayerTest, FiveMoreSlotsCostFiveDiamondsAndTheListStaysWhereItWas)
{
    archive()->addDiamond(5);
    // 13 slots and the add item make 14 places, so 7 columns. Five more slots make 19 places, so
    // 10 columns.
    archive()->setPetSlot(13);
    ownPets(13);
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    zen::TableView* table = layer->getTableView();
    ASSERT_EQ(layer->getColumnCount(), 7);

    // The add-slot item sits in column 6 (slot 13): scroll it into view and press it.
    table->setContentOffset(table->minContainerOffset());
    // The offset is noted before the purchase because the list grows by three columns, and the
    // view must not move when that happens.
    const zen::Vec2 kept = table->getContentOffset();
    tap(layer->slotButton(13));
    EXPECT_EQ(boxText(), local("add_pet_slot"));
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(archive()->getDiamond(), 0);
    EXPECT_EQ(archive()->getPetSlot(), 18);
    EXPECT_EQ(savedArchiveData()["pet_slot"], 18);
    EXPECT_EQ(layer->getSlotCount(), 18);
    EXPECT_EQ(layer->getColumnCount(), 10);
    EXPECT_EQ(table->getContentOffset(), kept);
    // Index 13 was the add item before; after the purchase it is the first of the new empty slots,
    // and the add item has moved on to 18.
    EXPECT_EQ(layer->slotButton(13)->getTag(), 0);

    // Without the diamonds: the diamond shop's warning, nothing changes.
    table->setContentOffset(table->minContainerOffset());
    ASSERT_NE(layer->slotButton(18), nullptr);
    EXPECT_EQ(layer->slotButton(18)->getTag(), CPetLayer::kAddSlotTag);
    tap(layer->slotButton(18));
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), local("diamond_err"));
    EXPECT_EQ(archive()->getPetSlot(), 18);
}

TEST_F(PetLayerTest, AnEmptySlotShowsTheTipAndAFilledOneOpensItsPet)
{
    // Pet 4 has picture 3 and goes straight into the right slot, so the icon is named after the
    // picture, pet_3_0.png, while a tap on the slot selects the id, 4.
    ownPet(4, 3, 0, 0, PET_FOLLOW_RIGHT);
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getFollowAnimation(PET_FOLLOW_RIGHT), nullptr);
    EXPECT_EQ(layer->getFollowAnimation(PET_FOLLOW_LEFT), nullptr);
    EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_RIGHT), "ui/pet/PetIconItem/pet_3_0.png");
    EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_LEFT), "");
    // The pet that follows is drawn grey in the list.
    auto* item = dynamic_cast<CMenuItemSimple*>(layer->slotButton(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNormalImage()->getColor(), CPetLayer::kFollowingColor);

    tap(layer->getFollowButton(PET_FOLLOW_LEFT));
    EXPECT_TRUE(layer->getTip()->isVisible());
    EXPECT_TRUE(layer->getHighlight()->isVisible());
    // The tip and the highlight go away together: still there after 2.5 seconds, gone after 3.2.
    runFor(2.5f);
    EXPECT_TRUE(layer->getTip()->isVisible());
    runFor(0.7f);
    EXPECT_FALSE(layer->getTip()->isVisible());
    EXPECT_FALSE(layer->getHighlight()->isVisible());

    tap(layer->getFollowButton(PET_FOLLOW_RIGHT));
    EXPECT_EQ(archive()->getTempSelectPet(), 4);
    runFor(0.6f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_PET_PROPERTY);
}

TEST_F(PetLayerTest, AnEmptyRightSlotShowsTheEmptyIconAndTheTip)
{
    // A 0 opens the right slot without a pet in it. Left locked, the slot would answer the tap
    // with the unlock question, and the check for no box would fail.
    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 0);
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_RIGHT), "");
    tap(layer->getFollowButton(PET_FOLLOW_RIGHT));
    EXPECT_EQ(layer->getFollowIconName(PET_FOLLOW_RIGHT), "ui/pet/PetIconItem/icon_empty.png");
    EXPECT_TRUE(layer->getTip()->isVisible());
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(PetLayerTest, TheHandbookButtonSoundsAndKeepsThePetScreenUnderTheHandbook)
{
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    // Sounds played so far are counted first, so that the check sees just the one this tap adds.
    const std::size_t before = effects("sound/touch.ogg");
    tap(layer->getHandbookButton());
    runFor(0.5f);
    EXPECT_EQ(effects("sound/touch.ogg"), before + 1);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_PET);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(PetLayerTest, TheEggShopOpensOverTheScreenAndTheBarShowsItsTexts)
{
    CPetLayer* layer = openPetScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getFarGateTitle(), "Pet Eggs");
    EXPECT_FALSE(layer->getFarGateContent().empty());
    tap(layer->getFarGateButton());
    CPetEggPurchase* shop = nullptr;
    // The shop is added as a child of the pet layer, not as a scene of its own, so it is looked
    // for among the children.
    for (zen::Node* child : layer->getChildren())
        if (auto* s = dynamic_cast<CPetEggPurchase*>(child))
            shop = s;
    ASSERT_NE(shop, nullptr);
    // Closing takes the shop out of its parent, which may drop the last reference. Holding one
    // here keeps getParent callable afterwards.
    zen::RefPtr<CPetEggPurchase> keep(shop);
    EXPECT_EQ(shop->getPetLayer(), layer);
    EXPECT_EQ(shop->getZOrder(), CModalLayer::kTopZOrder);
    tap(shop->getCloseButton());
    EXPECT_EQ(shop->getParent(), nullptr);
}

} // namespace
