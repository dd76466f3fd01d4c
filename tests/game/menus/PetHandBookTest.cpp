// The pet handbook and its description card: the grid of every pet kind, which ones count as
// collected, the counter, the card of a collected pet, and the way in from the pet screen.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetHandBook.h"
#include "game/menus/CPetHandBookDesc.h"
#include "game/menus/CPetLayer.h"
#include "tests/support/ScreenFixture.h"

using namespace zrtest;

namespace {

/// Picture numbers with icons in the shipped art, each in a normal and a rare form.
constexpr int kShippedKinds = 9;

class HandBookTest : public ScreenFixture {
protected:
    /// A handbook shown over a plain screen.
    CPetHandBook* showBook()
    {
        runScreen();
        CPetHandBook* book = CPetHandBook::create();
        if (book)
            book->show();
        step();
        return book;
    }

    /// Entry index of a pet kind.
    static int entryOf(int style, bool rare) { return (style - 1) * 2 + (rare ? 1 : 0); }
};

TEST_F(HandBookTest, EveryKindHasANormalAndARareEntryInRowsOfFour)
{
    CPetHandBook* book = showBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->getEntryCount(), 2 * kShippedKinds);
    for (int n = 0; n < book->getEntryCount(); ++n) {
        EXPECT_EQ(CPetHandBook::entryStyle(n), n / 2 + 1);
        EXPECT_EQ(CPetHandBook::entryRare(n), n % 2 == 1);
        EXPECT_EQ(book->getEntry(n)->getTag(), -1) << "nothing collected yet";
    }
    // Four to a row, left to right, rows going down.
    EXPECT_FLOAT_EQ(centreOf(book->getEntry(0)).y, centreOf(book->getEntry(3)).y);
    EXPECT_LT(centreOf(book->getEntry(0)).x, centreOf(book->getEntry(1)).x);
    EXPECT_LT(centreOf(book->getEntry(4)).y, centreOf(book->getEntry(0)).y);
    EXPECT_FLOAT_EQ(centreOf(book->getEntry(4)).x, centreOf(book->getEntry(0)).x);
    EXPECT_EQ(book->getCounterLabel()->getString(), "0/18");
}

TEST_F(HandBookTest, TheGridEndsAtTheFirstKindWithoutAnIcon)
{
    // An asset tree with icons for picture 1 in both forms and picture 2 only in its normal one.
    const std::filesystem::path root = writableFolder() / "assets";
    const std::filesystem::path icons = root / "ui/pet/PetIconItem";
    std::filesystem::create_directories(icons);
    for (const char* name : {"pet_1_0.png", "pet_1_1.png", "pet_2_0.png", "pet_3_0.png", "pet_3_1.png"})
        std::filesystem::copy_file(std::filesystem::path(ZR_ASSET_DIR) / "ui/pet/PetIconItem" / name, icons / name);
    zen::FileUtils::instance().setAssetRoot(root.string());
    EXPECT_EQ(CPetHandBook::countEntries(), 3);
    zen::FileUtils::instance().setAssetRoot(ZR_ASSET_DIR);
    EXPECT_EQ(CPetHandBook::countEntries(), 2 * kShippedKinds);
}

TEST_F(HandBookTest, CollectedKindsAreInColourAndCountedEvenAfterAPetWithoutAnEntry)
{
    // Pet 1 has no picture number the handbook knows; it sorts first and must not stop the count.
    ownPet(1, 0, false, 0);
    ownPet(2, 2, true, 3);
    ownPet(3, 5, false, 0);
    ownPet(4, 5, false, 7); // the same kind again: the lower id stands for it
    ownPet(5, 8, true, 1);
    ownPet(6, 42, false, 0); // beyond the grid
    CPetHandBook* book = showBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getCollectedCount(), 3);
    EXPECT_EQ(book->getCounterLabel()->getString(), "3/18");
    const struct {
        int style;
        bool rare;
        int tag;
    } entries[] = {{2, true, 2},  {5, false, 3},  {8, true, 5}, {2, false, -1},
                   {5, true, -1}, {1, false, -1}, {9, true, -1}};
    for (const auto& e : entries)
        EXPECT_EQ(book->getEntry(entryOf(e.style, e.rare))->getTag(), e.tag) << e.style << (e.rare ? " rare" : "");
}

TEST_F(HandBookTest, AFollowingPetCountsAsCollected)
{
    ownPet(7, 4, false, 0);
    archive()->setFollowPetId(PET_FOLLOW_LEFT, 7);
    ownPet(8, 6, true, 0);
    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 8);
    CPetHandBook* book = showBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getEntry(entryOf(4, false))->getTag(), 7);
    EXPECT_EQ(book->getEntry(entryOf(6, true))->getTag(), 8);
    EXPECT_EQ(book->getCounterLabel()->getString(), "2/18");
}

TEST_F(HandBookTest, ACollectedEntryOpensItsCardAndAnUncollectedOneDoesNothing)
{
    ownPet(3, 7, true, 4, 0, PET_BULLET_COOL, BULLET_ATTR_FIRE);
    CPetHandBook* book = showBook();
    ASSERT_NE(book, nullptr);

    tapNode(book->getEntry(entryOf(7, false)));
    step();
    EXPECT_EQ(shownOnTop<CPetHandBookDesc>(), nullptr);
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);

    tapNode(book->getEntry(entryOf(7, true)));
    step();
    EXPECT_EQ(archive()->getTempSelectPet(), 3);
    CPetHandBookDesc* card = shownOnTop<CPetHandBookDesc>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPetId(), 3);
    const PetIntroduce* intro = archive()->getPetIntroduce(7, true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(card->getNameLabel()->getString(), intro->name);
    EXPECT_EQ(card->getTypeLabel()->getString(), intro->type);
    EXPECT_EQ(card->getDescLabel()->getString(), intro->introduce);
    EXPECT_NE(card->getRarityIcon(), nullptr);
    std::vector<BulletAttr> attrs;
    archive()->getPetAttr(PET_BULLET_COOL, true, attrs);
    ASSERT_FALSE(attrs.empty());
    EXPECT_EQ(card->getAttrIcons().size(), attrs.size());

    // The card closes first, then the handbook.
    tapNode(card->getCloseButton());
    step();
    EXPECT_EQ(shownOnTop<CPetHandBookDesc>(), nullptr);
    EXPECT_NE(shownOnTop<CPetHandBook>(), nullptr);
    tapNode(book->getCloseButton());
    step();
    EXPECT_EQ(shownOnTop<CPetHandBook>(), nullptr);
}

TEST_F(HandBookTest, TheCardOfANormalPetOrOfAKindWithoutIntroduction)
{
    const struct {
        const char* rule;
        int style;
        bool rare;
        bool named;
    } cases[] = {{"a normal pet has no rarity mark", 1, false, true},
                 {"an unknown kind shows empty texts", 42, false, false}};
    for (const auto& c : cases) {
        ScreenFixture::TearDown();
        ScreenFixture::SetUp();
        ownPet(1, c.style, c.rare, 0);
        archive()->setTempSelectPet(1);
        runScreen();
        CPetHandBookDesc* card = CPetHandBookDesc::create();
        ASSERT_NE(card, nullptr) << c.rule;
        card->show();
        step();
        EXPECT_EQ(card->getRarityIcon(), nullptr) << c.rule;
        EXPECT_EQ(card->getNameLabel()->getString().empty(), !c.named) << c.rule;
        EXPECT_EQ(card->getDescLabel()->getString().empty(), !c.named) << c.rule;
    }
    // No pet chosen: no card.
    archive()->setTempSelectPet(99);
    EXPECT_EQ(CPetHandBookDesc::create(), nullptr);
}

TEST_F(HandBookTest, ThePetScreensHandbookButtonOpensIt)
{
    ownPet(1, 3, false, 0);
    ASSERT_TRUE(openScene(SCENE_PET));
    auto* pets = mainLayerAs<CPetLayer>();
    ASSERT_NE(pets, nullptr);
    tapNode(pets->getHandbookButton());
    step();
    CPetHandBook* book = shownOnTop<CPetHandBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getCounterLabel()->getString(), "1/18");
    tapNode(book->getCloseButton());
    step();
    EXPECT_EQ(shownOnTop<CPetHandBook>(), nullptr);
    EXPECT_EQ(runningTag(), SCENE_PET);
}

} // namespace
