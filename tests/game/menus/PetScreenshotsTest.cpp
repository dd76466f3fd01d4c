// The pet screens drawn off-screen at 640 × 960 as a player sees them: every picture found,
// every text translated. The pictures are kept in the build tree (screenshots/) for a look.

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/SkeletonNode.h"
#include "engine/scene/SkeletonPlayer.h"
#include "tests/support/PetScreenFixture.h"
#include "tests/support/ScreenshotFixture.h"

using namespace zrtest;

namespace {

// Puts the pet screens into typical states, draws them and saves a picture of each, while a check
// on every shot looks for what a player would notice. The archive is filled before a screen is
// opened, and the screen is opened again after a change so that the picture shows it. For the egg
// reveal the tests step frames until the animation reaches the wanted point.
class PetScreenshotsTest : public ScreenshotFixture<PetScreenBase> {
protected:
    /// Saves the last frame as screenshots/`name`.png and checks what the player would notice.
    void shoot(const char* name)
    {
        // The class name in front is needed: this method hides the inherited one, and a plain call
        // would call itself without end.
        ScreenshotFixture::shoot(name);
        expectCleanScreen(name);
    }
    void ownSomePets()
    {
        const int styles[] = {3, 6, 1, 8, 9, 5, 2};
        // The values vary with i to get a mixed list: levels run from 0 to 12 in steps of 2, attr
        // starts again at 0 for the sixth pet, and pets 2 and 5 are rare.
        for (int i = 0; i < 7; ++i) {
            zen::Json pet;
            // A failed ASSERT leaves just this helper, not the test that called it, and it
            // compiles here because the helper returns void.
            ASSERT_TRUE(
                zen::parseJson("{\"id\": " + std::to_string(i + 1) + ", \"style\": " + std::to_string(styles[i]) +
                                   ", \"bullet_type\": " + std::to_string(i) + ", \"attr\": " + std::to_string(i % 5) +
                                   ", \"rare\": " + std::to_string(i % 3 == 1 ? 1 : 0) +
                                   ", \"level\": " + std::to_string(i * 2) + ", \"exp\": 20}",
                               pet));
            archive()->addNewPet(&pet);
        }
        // Ten slots for seven pets leave three empty ones in the picture.
        archive()->setPetSlot(10);
    }
    CPetEggPurchase* openShop()
    {
        open(SCENE_PET);
        auto* layer = dynamic_cast<CPetLayer*>(mainLayer());
        if (!layer)
            return nullptr;
        tap(layer->getFarGateButton());
        for (zen::Node* child : layer->getChildren())
            if (auto* shop = dynamic_cast<CPetEggPurchase*>(child))
                return shop;
        return nullptr;
    }
};

TEST_F(PetScreenshotsTest, ThePetScreenEmptyWithPetsAndWithTheRightSlotLocked)
{
    // The empty screen has to come first, before any pets are added.
    open(SCENE_PET);
    shoot("pet_empty");

    ownSomePets();
    archive()->setFollowPetId(PET_FOLLOW_LEFT, 2);
    open(SCENE_PET);
    runFor(0.3f);
    shoot("pet_right_locked");

    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 4);
    open(SCENE_PET);
    runFor(0.3f);
    shoot("pet_with_pets");
}

TEST_F(PetScreenshotsTest, ThePropertyScreen)
{
    ownSomePets();
    // With the right slot open, a free pet is offered both sides on the property screen.
    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 0);
    open(SCENE_PET);
    archive()->setTempSelectPet(2);
    open(SCENE_PET_PROPERTY);
    shoot("pet_property");
}

TEST_F(PetScreenshotsTest, TheEggShopAndTheRevealHalfway)
{
    archive()->addGold(8000);
    archive()->addDiamond(40);
    CPetEggPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // A shot saves the last frame drawn, so one must be drawn with the shop on it.
    frame();
    shoot("pet_egg_shop");

    tap(shop->getEggButton(1));
    ASSERT_NE(shop->getRevealAnimation(), nullptr);
    // Progress is asked for after each frame instead of waiting a fixed time, so the picture is
    // taken at the first frame at or past the half.
    while (shop->getRevealAnimation()->getAnimation()->getProgress() < 0.5f)
        frame();
    shoot("pet_reveal_halfway");

    while (!shop->getRevealPicture())
        frame();
    runFor(0.5f);
    shoot("pet_reveal_pet");
}

} // namespace
