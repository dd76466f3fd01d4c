// The pet property screen: the buttons it offers for a free and a following pet, putting a pet
// into a slot and taking it out, selling (only a pet that leaves pays), the experience bar, and
// a missing pet.

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/ProgressTimer.h"
#include "tests/support/PetScreenFixture.h"

using namespace zrtest;

namespace {

// Opens the property screen for a chosen pet and checks which buttons it builds and what pressing
// them does to the follow slots, the gold and the saved data. openProperty passes the pet's id
// through the archive, so the pet and both follow slots have to be set up before it is called. A
// follow slot holds -1 when locked, 0 when empty and otherwise a pet id, and the expected buttons
// follow from those two values. Actions that finish lead back to the pet screen, which is why the
// tests let time pass before reading the scene.
class PetPropertyTest : public PetScreenBase {
protected:
    /// The pet screen, then the property screen of `petId` over it (so going back has a target).
    CPetProperty* openProperty(int petId)
    {
        open(SCENE_PET);
        // The id has to be stored before the second open, because the property screen takes its
        // pet from there.
        archive()->setTempSelectPet(petId);
        open(SCENE_PET_PROPERTY);
        auto* layer = dynamic_cast<CPetProperty*>(mainLayer());
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    static void ownFreePet(int id, int style)
    {
        // Owning the pet puts it into the left slot, and the next line empties that slot again.
        // Whatever was in the left slot is lost, so tests set the slots after their last call of
        // this helper.
        ownPet(id, style, 0, 0, PET_FOLLOW_LEFT);
        archive()->setFollowPetId(PET_FOLLOW_LEFT, 0);
    }
    static SceneTag current() { return CSceneManager::sharedManager()->getCurrentSceneTag(); }
};

TEST_F(PetPropertyTest, AFreePetCanGoLeftOrRightAndAFollowingOneCanBeReleased)
{
    struct Case {
        const char* name;
        int left, right; // slots before (the pet is id 3)
        bool leftButton, rightButton, releaseButton;
    };
    // A free pet can go left whatever is there, and right once that slot is no longer -1. A pet
    // found in either slot gets the release button instead of both others.
    const Case cases[] = {
        {"free, right slot locked", 0, -1, true, false, false},
        {"free, right slot open", 0, 0, true, true, false},
        {"following on the left", 3, -1, false, false, true},
        {"following on the right", 0, 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive()->restoreArchive();
        ownFreePet(3, 5);
        // The slots are set after ownFreePet, which would otherwise reset the left one to 0.
        archive()->setFollowPetId(PET_FOLLOW_LEFT, c.left);
        archive()->setFollowPetId(PET_FOLLOW_RIGHT, c.right);
        CPetProperty* layer = openProperty(3);
        ASSERT_NE(layer, nullptr);
        // A button that does not apply is not built, so its getter returns null; there is no
        // hidden or disabled button to look for.
        EXPECT_EQ(layer->getLeftButton() != nullptr, c.leftButton);
        EXPECT_EQ(layer->getRightButton() != nullptr, c.rightButton);
        EXPECT_EQ(layer->getReleaseButton() != nullptr, c.releaseButton);
        EXPECT_NE(layer->getSaleButton(), nullptr);
        EXPECT_FALSE(layer->getSkillFusionButton()->isEnabled());
        // The number shown is the pet's style, 5, and not its id, 3.
        EXPECT_EQ(layer->getNumberLabel()->getString(), "No.5");
        EXPECT_EQ(layer->isLeftPet(), c.left == 3);
    }
}

TEST_F(PetPropertyTest, SettingAndReleasingSaveAndReturnToThePetScreen)
{
    struct Case {
        const char* name;
        int left, right;
        // Each case names the getter of the button it presses, so one loop body can serve all
        // three buttons.
        zen::MenuItem* (CPetProperty::*button)() const;
        int leftAfter, rightAfter;
    };
    // Setting writes 3 into the chosen slot and leaves the other one as it was. Releasing clears
    // just the slot that holds pet 3: from 3 and 1 it goes to 0 and 1.
    const Case cases[] = {
        {"set left", 0, 0, &CPetProperty::getLeftButton, 3, 0},
        {"set left replaces the left pet", 1, 0, &CPetProperty::getLeftButton, 3, 0},
        {"set right", 1, 0, &CPetProperty::getRightButton, 1, 3},
        {"release left", 3, 1, &CPetProperty::getReleaseButton, 0, 1},
        {"release right", 1, 3, &CPetProperty::getReleaseButton, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive()->restoreArchive();
        ownFreePet(1, 1);
        ownFreePet(3, 2);
        archive()->setFollowPetId(PET_FOLLOW_LEFT, c.left);
        archive()->setFollowPetId(PET_FOLLOW_RIGHT, c.right);
        CPetProperty* layer = openProperty(3);
        ASSERT_NE(layer, nullptr);
        zen::MenuItem* button = (layer->*c.button)();
        ASSERT_NE(button, nullptr);
        tap(button);
        EXPECT_EQ(archive()->getFollowPetId(PET_FOLLOW_LEFT), c.leftAfter);
        EXPECT_EQ(archive()->getFollowPetId(PET_FOLLOW_RIGHT), c.rightAfter);
        // The saved data is read before time moves on, so the change must be written by the tap
        // itself and not by the later change of scene.
        const zen::Json saved = savedArchiveData();
        EXPECT_EQ(saved["left_pet"], c.leftAfter);
        EXPECT_EQ(saved["right_pet"], c.rightAfter);
        runFor(0.6f);
        EXPECT_EQ(current(), SCENE_PET);
    }
}

TEST_F(PetPropertyTest, SellingPaysOnceForAFreePetAndForAFollowingPetThatLeavesItsSlot)
{
    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT}) {
        // Four runs: free and following, for the left and the right slot. The price is the same in
        // each, and a following pet must also leave its slot.
        for (bool following : {false, true}) {
            SCOPED_TRACE(std::string(following ? "following" : "free") +
                         (slot == PET_FOLLOW_LEFT ? " left" : " right"));
            archive()->restoreArchive();
            // The right slot is opened first. If it stayed locked at -1, the check for 0 after the
            // sale would fail in the runs where the pet is free.
            archive()->setFollowPetId(PET_FOLLOW_RIGHT, 0);
            ownFreePet(3, 4);
            if (following)
                archive()->setFollowPetId(slot, 3);
            const int gold = archive()->getGold();
            CPetProperty* layer = openProperty(3);
            ASSERT_NE(layer, nullptr);
            // The scene changes below while the old layer is still used for the second
            // confirmSalePet call, so a reference keeps it alive.
            zen::RefPtr<CPetProperty> keep(layer);
            tap(layer->getSaleButton());
            EXPECT_EQ(boxText(), local("sale_pet_confirm"));
            ASSERT_TRUE(tapBox(true));
            EXPECT_EQ(archive()->getOwnPetArchive(3), nullptr);
            EXPECT_EQ(archive()->getGold(), gold + CPetProperty::kSalePrice);
            EXPECT_EQ(archive()->getFollowPetId(slot), 0);
            const zen::Json saved = savedArchiveData();
            EXPECT_EQ(saved["gold"], gold + CPetProperty::kSalePrice);
            // Pet 3 was the one pet owned, and with none left the saved data has no "pet" entry.
            EXPECT_FALSE(saved.contains("pet"));
            runFor(0.6f);
            EXPECT_EQ(current(), SCENE_PET);
            // Pressing again on a screen built for a pet that is gone pays nothing.
            layer->confirmSalePet(nullptr);
            // The pet is looked up again when the sale is confirmed, so a second confirmation
            // finds nothing to sell and the gold stays at one payment.
            EXPECT_EQ(archive()->getGold(), gold + CPetProperty::kSalePrice);
        }
    }
}

TEST_F(PetPropertyTest, CancellingTheSaleKeepsThePet)
{
    ownFreePet(3, 4);
    CPetProperty* layer = openProperty(3);
    ASSERT_NE(layer, nullptr);
    tap(layer->getSaleButton());
    ASSERT_TRUE(tapBox(false));
    EXPECT_NE(archive()->getOwnPetArchive(3), nullptr);
    EXPECT_EQ(archive()->getGold(), 2000);
    // The wait proves that cancelling starts no delayed return to the pet screen.
    runFor(0.6f);
    EXPECT_EQ(current(), SCENE_PET_PROPERTY);
}

TEST_F(PetPropertyTest, WithoutThePetOnlyTheCloseButtonIsShown)
{
    // Neither id belongs to an owned pet: 0 stands for no selection and 42 was not given out. In
    // both cases the screen reports pet 0 and has no labels to fill, but it can still be closed.
    for (int id : {0, 42}) {
        SCOPED_TRACE(id);
        CPetProperty* layer = openProperty(id);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getPetId(), 0);
        EXPECT_EQ(layer->getMenu()->getChildren().size(), 1u);
        EXPECT_EQ(layer->getNumberLabel(), nullptr);
        tap(layer->getCloseButton());
        runFor(0.6f);
        EXPECT_EQ(current(), SCENE_PET);
    }
}

TEST_F(PetPropertyTest, TheExperienceBarIsFullWhereTheLevelNeedsNothing)
{
    struct Case {
        int exp, need;
        float percent;
    };
    // 30 of 60 gives 50, and 90 of 60 would be 150 but is held at 100. A need of zero or less
    // gives 100 whatever the experience is, which also avoids a division by zero.
    const Case cases[] = {{30, 60, 50.f},  {0, 60, 0.f},   {90, 60, 100.f},
                          {-1, -1, 100.f}, {5, -2, 100.f}, {7, 0, 100.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CPetProperty::expPercent(c.exp, c.need), c.percent) << c.exp << " of " << c.need;

    // The screen's bar: 30 of the 60 that level 0 needs; the fusion gate at level 2 is full.
    ownPet(3, 2, 0, 30, PET_FOLLOW_LEFT);
    // The pets take one slot each, so adding the second does not push out the first. This one is
    // at stored level 2 with experience -1, the case where the level asks for nothing.
    ownPet(4, 2, 2, -1, PET_FOLLOW_RIGHT);
    CPetProperty* layer = openProperty(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), 50.f);
    // Levels are stored from 0 and shown from 1, so level 0 reads LV.1 and level 2 reads LV.3.
    EXPECT_EQ(layer->getLevelLabel()->getString(), "LV.1");
    layer = openProperty(4);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getExpBar()->getPercentage(), 100.f);
    EXPECT_EQ(layer->getLevelLabel()->getString(), "LV.3");
}

TEST_F(PetPropertyTest, TheSkillFusionButtonNeverRespondsAndPetFusionOpensTheFusionScreen)
{
    ownFreePet(3, 4);
    CPetProperty* layer = openProperty(3);
    ASSERT_NE(layer, nullptr);
    const std::size_t sounds = effects("sound/touch.ogg");
    tap(layer->getSkillFusionButton());
    // A disabled button gets no press, so the touch sound count stays the same; the fusion button
    // next adds exactly one.
    EXPECT_EQ(effects("sound/touch.ogg"), sounds);
    tap(layer->getPetFusionButton());
    EXPECT_EQ(effects("sound/touch.ogg"), sounds + 1);
    runFor(0.6f);
    EXPECT_EQ(current(), SCENE_PET_FUSION);
}

} // namespace
