// The actor selection as a player meets it: browsing, buying a locked hero, choosing the main
// hero or the spare hero, and what the archive on disk keeps of it.

#include "engine/core/Director.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CSelectActor.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

namespace {

// The screen tints the picture of a locked hero with kGrey and leaves an unlocked one at kWhite,
// so comparing the picture's colour with these two shows which state the player sees.
constexpr zen::Color3B kGrey{166, 166, 166};
constexpr zen::Color3B kWhite{255, 255, 255};

// Shared steps for the selection tests. A test first puts the archive in the state it needs, then
// calls open(), because the screen chooses its first hero from the archive as it opens. With
// nothing prepared, hero 0 is the main hero and hero 1 is still locked.
class SelectActorTest : public zrtest::ScreenFixture {
protected:
    /// Opens the selection from the ready screen, as the start panel does.
    CSelectActor* open()
    {
        // EXPECT is used here because an ASSERT cannot return from a function that yields a value.
        // A failed opening therefore comes back as null, and each caller has to assert on the
        // pointer before using it.
        EXPECT_TRUE(openScene(SCENE_SELECT_ACTOR, true));
        CSelectActor* screen = mainLayerAs<CSelectActor>();
        EXPECT_NE(screen, nullptr);
        step(30); // the first picture fades in
        return screen;
    }
    /// Taps an arrow and lets the pictures cross-fade.
    void browse(CSelectActor* screen, bool right)
    {
        // The arrows are disabled while the pictures change, so the wait must outlast the
        // cross-fade. With a shorter one, a following browse() would tap a disabled arrow and the
        // test would stay on the same hero.
        tapNode(right ? screen->getRightArrow() : screen->getLeftArrow());
        step(50);
    }
    static zen::Json hero(const zen::Json& disk, int index)
    {
        // Heroes are stored under "data" by index, so hero 1 is "actor_1". Both contains() checks
        // come before the read, so a missing archive or a hero without an entry gives a null value
        // instead of indexing an absent key.
        const std::string key = "actor_" + std::to_string(index);
        return disk.contains("data") && disk["data"].contains(key) ? disk["data"][key] : zen::Json();
    }
    /// The purchase screen on top of the running scene, or null.
    static CPurchaseLayer* purchaseScreen()
    {
        zen::Scene* scene = runningScene();
        if (!scene)
            return nullptr;
        // Searches the scene's direct children and returns the first match. A purchase screen
        // nested deeper in the tree would not be found.
        for (zen::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<CPurchaseLayer*>(child))
                return layer;
        return nullptr;
    }
};

// Prepares hero 2 as main hero with a bullet level and a diamond count of its own, so that a
// screen falling back to hero 0 or to default figures would fail the checks.
TEST_F(SelectActorTest, OpensOnTheMainHeroWithItsTextsBulletAndDiamonds)
{
    archive()->setActorLocked(ACTOR_WOMAN2, false);
    archive()->setFirstActor(ACTOR_WOMAN2);
    archive()->setAdvanceLevel(ACTOR_WOMAN2, ADVANCE_BULLET, 3);
    setDiamond(37);
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);

    EXPECT_EQ(screen->getViewedIndex(), 2);
    EXPECT_FALSE(screen->getAbilityText(2).empty());
    EXPECT_FALSE(screen->getIntroduceText(2).empty());
    // Comparing with hero 0 guards against one text being shown for every hero, which the label
    // checks below would not notice.
    EXPECT_NE(screen->getAbilityText(2), screen->getAbilityText(0));
    EXPECT_EQ(screen->getAbilityLabel()->getString(), screen->getAbilityText(2));
    EXPECT_EQ(screen->getIntroduceLabel()->getString(), screen->getIntroduceText(2));
    // Both numbers in the picture's name count from one while the archive counts from zero: hero 2
    // at stored level 3 gives "bullet3_4", and the level label reads "4".
    EXPECT_EQ(screen->getBulletPictureFile(), "game/bullet/bullet3_4.webp");
    EXPECT_EQ(screen->getBulletLevelLabel()->getString(), "4");
    EXPECT_EQ(screen->getJewelLabel()->getString(), "37");
    EXPECT_EQ(screen->getSelectDot()->getPosition(), screen->getDot(2)->getPosition());
    EXPECT_EQ(CPlatformUtil::sharedInstance()->getBackgroundPath(), "bgm/normal.ogg");
    EXPECT_TRUE(CPlatformUtil::sharedInstance()->isBackgroundLoop());
    // The message after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(SelectActorTest, TheArrowsAtBothEndsOnlyComeBackOn)
{
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    // The sprite's address is kept because an unchanged index alone would not show that the
    // picture was left in place. The checks follow the tap without a step, so they also prove that
    // no cross-fade began and that the arrows were not disabled.
    zen::Sprite* first = screen->getHeroPicture();
    tapNode(screen->getLeftArrow());
    EXPECT_EQ(screen->getViewedIndex(), 0);
    EXPECT_EQ(screen->getHeroPicture(), first);
    EXPECT_TRUE(screen->getLeftArrow()->isEnabled());
    EXPECT_TRUE(screen->getRightArrow()->isEnabled());

    // Two moves lead from hero 0 to hero 2, the last one, where the right arrow must behave as the
    // left one did at the start.
    browse(screen, true);
    browse(screen, true);
    ASSERT_EQ(screen->getViewedIndex(), 2);
    zen::Sprite* last = screen->getHeroPicture();
    tapNode(screen->getRightArrow());
    EXPECT_EQ(screen->getViewedIndex(), 2);
    EXPECT_EQ(screen->getHeroPicture(), last);
    EXPECT_TRUE(screen->getLeftArrow()->isEnabled());
    EXPECT_TRUE(screen->getRightArrow()->isEnabled());
}

TEST_F(SelectActorTest, TheArrowsWaitForThePictureToCrossFade)
{
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(screen->getRightArrow());
    // The index changes with the tap itself, while the picture and the arrows follow later. Code
    // that reads the viewed hero during the fade already gets the new one.
    EXPECT_EQ(screen->getViewedIndex(), 1);
    EXPECT_FALSE(screen->getRightArrow()->isEnabled());
    // A second tap while the pictures change is ignored.
    tapNode(screen->getRightArrow());
    // If the second tap had been queued or accepted, the index would be 2 after this wait. It
    // stays 1, and the arrow is usable again once the new picture is fully opaque.
    step(50);
    EXPECT_EQ(screen->getViewedIndex(), 1);
    EXPECT_TRUE(screen->getRightArrow()->isEnabled());
    EXPECT_EQ(screen->getHeroPicture()->getOpacity(), 255);
}

TEST_F(SelectActorTest, ALockedHeroIsGreyAndOffersTheBuyButton)
{
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getHeroPicture()->getColor(), kWhite);
    EXPECT_TRUE(screen->getSelectButton()->isVisible());
    EXPECT_FALSE(screen->getBuyButton()->isVisible());

    // Hero 1 has not been unlocked here, so the buy button takes the place of the select button.
    // The formation button stays visible even on a locked hero.
    browse(screen, true);
    EXPECT_EQ(screen->getHeroPicture()->getColor(), kGrey);
    EXPECT_TRUE(screen->getBuyButton()->isVisible());
    EXPECT_FALSE(screen->getSelectButton()->isVisible());
    EXPECT_TRUE(screen->getFormationButton()->isVisible());
}

struct BuyCase {
    const char* name;
    // Stock before the purchase. The last field is the stock expected after it, which equals this
    // one when the purchase is refused.
    int diamonds;
    bool unlocked;
    int left;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const BuyCase& c, std::ostream* os)
{
    *os << c.name;
}

class BuyHero : public SelectActorTest, public ::testing::WithParamInterface<BuyCase> {};

// Follows a purchase from the buy button through its question to both outcomes. Hero 1 is the one
// bought, reached by a single browse from hero 0.
TEST_P(BuyHero, ALockedHeroCostsFiftyDiamonds)
{
    const BuyCase& c = GetParam();
    setDiamond(c.diamonds);
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    browse(screen, true);
    tapNode(screen->getBuyButton());
    step();
    EXPECT_EQ(boxText(), local("purchase_hero"));
    ASSERT_NE(shownBox(), nullptr);
    // The right button confirms. The step after it lets the answer take effect and, when the
    // diamonds do not suffice, lets the warning box appear.
    tapNode(shownBox()->getRightButton());
    step();

    EXPECT_EQ(archive()->getDiamond(), c.left);
    EXPECT_EQ(archive()->isActorLocked(ACTOR_WOMAN), !c.unlocked);
    EXPECT_EQ(screen->getJewelLabel()->getString(), std::to_string(c.left));
    const zen::Json disk = readArchiveOnDisk();
    // A successful purchase is written to disk without leaving the screen, and the picture and
    // buttons change in place. The early return keeps the refusal checks below away from this
    // case.
    if (c.unlocked) {
        EXPECT_TRUE(hero(disk, 1).is_object());
        EXPECT_EQ(disk["data"]["diamond"], c.left);
        EXPECT_TRUE(screen->getSelectButton()->isVisible());
        EXPECT_TRUE(screen->getSelectButton()->isEnabled());
        EXPECT_FALSE(screen->getBuyButton()->isVisible());
        EXPECT_EQ(screen->getHeroPicture()->getColor(), kWhite);
        return;
    }
    // A refusal may leave no archive at all or one without an entry for hero 1, and both count as
    // nothing bought.
    EXPECT_TRUE(disk.is_null() || hero(disk, 1).is_null());
    EXPECT_EQ(boxText(), local("diamond_err"));
    ASSERT_NE(shownBox(), nullptr);
    // Confirming the warning leads on to the diamond purchase. The selection stays underneath,
    // still showing hero 1 as locked, so the player can try again after buying diamonds.
    tapNode(shownBox()->getRightButton());
    step();
    ASSERT_NE(purchaseScreen(), nullptr);
    EXPECT_EQ(purchaseScreen()->getSaleType(), SALE_DIAMOND);
    EXPECT_TRUE(screen->getBuyButton()->isVisible());
    EXPECT_EQ(screen->getHeroPicture()->getColor(), kGrey);
}

// The price is 50: a stock of 49 is one short and stays 49, while 60 leaves 10. The lambda turns
// each case name into a test name, so the names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Diamonds, BuyHero,
                         ::testing::Values(BuyCase{"too_few_open_the_diamond_screen_after_its_warning", 49, false, 49},
                                           BuyCase{"enough_unlock_at_once_and_save", 60, true, 10}),
                         [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

TEST_F(SelectActorTest, TheMainHeroCanBeNeitherChosenAgainNorMadeTheSpare)
{
    // Hero 1 is unlocked for the second half, where the spare is requested on it.
    archive()->setActorLocked(ACTOR_WOMAN, false);
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->getSelectButton()->isEnabled());
    EXPECT_FALSE(screen->getFormationButton()->isVisible());
    tapNode(screen->getSelectButton());
    // The same wait is enough for a real choice to reach the ready screen, so still being on the
    // selection afterwards shows that the tap did nothing.
    step(40);
    EXPECT_EQ(runningTag(), SCENE_SELECT_ACTOR);
    EXPECT_TRUE(readArchiveOnDisk().is_null());

    // Asking for the spare on another hero and coming back to the main one drops the frame.
    browse(screen, true);
    tapNode(screen->getFormationButton());
    EXPECT_TRUE(screen->getFormationFrame()->isVisible());
    browse(screen, false);
    EXPECT_FALSE(screen->getFormationFrame()->isVisible());
    EXPECT_FALSE(screen->getFormationTip()->isVisible());
    EXPECT_FALSE(screen->getSelectButton()->isEnabled());
}

struct ChoiceCase {
    const char* name;
    // Index of the spare hero before the choice, with -1 for none. The expected spare in the last
    // field uses the same numbering.
    int spareBefore;
    bool formation;
    int first;
    int spare;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooseHero : public SelectActorTest, public ::testing::WithParamInterface<ChoiceCase> {};

// In each case hero 1 is viewed when the select button is tapped. What differs is whether
// formation mode was turned on first, which decides if he becomes main hero or spare.
TEST_P(ChooseHero, SetsTheMainOrTheSpareHeroSavesAndGoesToTheReadyScreen)
{
    const ChoiceCase& c = GetParam();
    archive()->setActorLocked(ACTOR_WOMAN, false);
    // Hero 2 is unlocked too because one case starts with him as the spare.
    archive()->setActorLocked(ACTOR_WOMAN2, false);
    archive()->setSpareActor(c.spareBefore);
    // Opening the ready screen first gives the selection the same screen below it that a player
    // would have, and it is the one expected after the choice.
    ASSERT_TRUE(openScene(SCENE_GAME_SHOP));
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    browse(screen, true);
    if (c.formation) {
        tapNode(screen->getFormationButton());
        EXPECT_TRUE(screen->getFormationFrame()->isVisible());
        EXPECT_TRUE(screen->getFormationTip()->isVisible());
    }
    tapNode(screen->getSelectButton());
    step(40);

    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
    const zen::Json disk = readArchiveOnDisk();
    ASSERT_TRUE(disk.contains("data"));
    EXPECT_EQ(disk["data"]["first_actor"], c.first);
    EXPECT_EQ(disk["data"]["spare_actor"], c.spare);
    // The hero chosen flies the next run.
    EXPECT_EQ(archive()->getSelectActor(), static_cast<ActorType>(c.first));
    ASSERT_FALSE(CSceneManager::sharedManager()->getSceneRecord().empty());
    EXPECT_EQ(CSceneManager::sharedManager()->getSceneRecord().back(), SCENE_SELECT_ACTOR);
}

// The second case protects a rule: main and spare are never the same hero. With hero 1 as spare
// and then chosen as main, the spare falls back to -1. In the last case hero 1 replaces hero 2 as
// spare, and hero 0 stays main.
INSTANTIATE_TEST_SUITE_P(Choices, ChooseHero,
                         ::testing::Values(ChoiceCase{"another_hero_becomes_the_main_hero", -1, false, 1, -1},
                                           ChoiceCase{"the_spare_chosen_as_main_is_no_longer_the_spare", 1, false, 1,
                                                      -1},
                                           ChoiceCase{"the_formation_mode_makes_it_the_spare", -1, true, 0, 1},
                                           ChoiceCase{"the_formation_mode_replaces_another_spare", 2, true, 0, 1}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(SelectActorTest, TheFormationButtonOnTheSpareHeroShowsNoFrame)
{
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setSpareActor(1);
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    browse(screen, true);
    tapNode(screen->getFormationButton());
    // The request is remembered although the frame and tip stay hidden, since hero 1 already is
    // the spare. Whether the frame shows thus depends on both the request and the hero viewed.
    EXPECT_TRUE(screen->isFormationRequested());
    EXPECT_FALSE(screen->getFormationFrame()->isVisible());
    EXPECT_FALSE(screen->getFormationTip()->isVisible());
    // Hero 2 is not the spare: the request carries over to it.
    archive()->setActorLocked(ACTOR_WOMAN2, false);
    browse(screen, true);
    EXPECT_TRUE(screen->getFormationFrame()->isVisible());
}

TEST_F(SelectActorTest, TheBulletStopsOneLevelBelowItsTopAndShowsThatLevel)
{
    // The shipped bullet rows go to level 8: the archive keeps the bullet at 7, shown as the
    // eighth picture, while the other abilities reach 8.
    const AdvanceData* row = archive()->findAdvanceData(ACTOR_MAN, ADVANCE_BULLET);
    ASSERT_NE(row, nullptr);
    // One below the row's top, which is 7 for a top of 8. The bullet already counts as finished
    // there, while the light ability at the same level can still rise once more.
    archive()->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, row->maxLv - 1);
    EXPECT_FALSE(archive()->advanceCanLevelup(ACTOR_MAN, ADVANCE_BULLET));
    archive()->setAdvanceLevel(ACTOR_MAN, ADVANCE_LIGHT, row->maxLv - 1);
    EXPECT_TRUE(archive()->advanceCanLevelup(ACTOR_MAN, ADVANCE_LIGHT));

    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    // Stored levels are shown one higher, so the capped bullet at 7 asks for picture 8. That is
    // the last level of the row, and the empty log below shows that nothing was reported while
    // loading it.
    EXPECT_EQ(screen->getBulletPictureFile(), "game/bullet/bullet1_" + std::to_string(row->maxLv) + ".webp");
    EXPECT_EQ(screen->getBulletLevelLabel()->getString(), std::to_string(row->maxLv));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(SelectActorTest, BackAndAddDiamondsButtons)
{
    ASSERT_TRUE(openScene(SCENE_GAME_SHOP));
    CSelectActor* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(screen->getAddJewelButton());
    step();
    ASSERT_NE(purchaseScreen(), nullptr);
    EXPECT_EQ(purchaseScreen()->getSaleType(), SALE_DIAMOND);
    // The add button goes straight to the diamond purchase with no question in between, unlike
    // buying a hero with too few diamonds.
    EXPECT_EQ(shownBox(), nullptr);
    // The purchase screen is removed before the back button is tapped, so that the tap is meant
    // for the selection alone.
    purchaseScreen()->removeFromParent();
    step();

    tapNode(screen->getBackButton());
    step(40);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
    // Neither looking at the shop nor going back may write the archive, since the player changed
    // nothing.
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

} // namespace
