// The revive offer: its countdown and count of offers, reviving for diamonds or a rewarded
// video, the diamond purchase that freezes the countdown, and the end of the run that writes
// the results and records once and saves them.

#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/scene/CClosingLayer.h"
#include "game/scene/CHudLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/RunScreenFixture.h"

using namespace zrtest;

namespace {

// Plays a run to the hero's death, then drives the revive offer with taps and simulated seconds
// and checks what the screen, the archive and the saved file hold afterwards. Archive values such
// as diamonds, levels and old records are set up first; dieOnce then starts the run if needed and
// brings up the offer. The scene helpers find whatever box or purchase screen a tap has opened. A
// parameterised fixture built on this one repeats the end of a run with different figures and old
// records.
class ReviveLayerTest : public RunTest {
protected:
    CReviveLayer* revive() { return gameLayer()->getReviveLayer(); }
    /// Starts a run and takes the hero's last life with nothing to rescue it: the offer opens.
    CReviveLayer* dieOnce()
    {
        // A run already in progress is kept, so a test can start its own first, or call this again
        // after a revive to die once more in the same scene. Null comes back if the start fails or
        // no offer opens, so callers assert on it before use.
        if (!gameLayer() && !startGame())
            return nullptr;
        lastHit();
        return runUntilReviveOffer() ? revive() : nullptr;
    }
    /// The message box on the running scene, or null.
    static CMsgBox* shownBox()
    {
        // Looked up afresh on each call, because a tap may close the box or put another in its
        // place. The cast also gives null if the tag belongs to a node of another type.
        zen::Scene* scene = runningScene();
        return scene ? dynamic_cast<CMsgBox*>(scene->getChildByTag(CMsgBox::kShowTag)) : nullptr;
    }
    /// The purchase screen on the running scene, or null.
    static CPurchaseLayer* shownPurchase()
    {
        zen::Scene* scene = runningScene();
        if (!scene)
            return nullptr;
        // The purchase screen is recognised by its type, and only among the scene's direct
        // children.
        for (zen::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<CPurchaseLayer*>(child))
                return layer;
        return nullptr;
    }
};

TEST_F(ReviveLayerTest, IsBuiltHiddenAboveTheHudWithItsBoardAndLabels)
{
    // Set before the run starts, because the label is read below without the offer ever having
    // been opened.
    archive()->addDiamond(37);
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    CReviveLayer* offer = revive();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getParent(), game->getHudLayer()->getParent());
    EXPECT_GT(offer->getZOrder(), game->getHudLayer()->getZOrder());
    EXPECT_FALSE(offer->isVisible());
    EXPECT_EQ(offer->getOpacity(), 100);
    EXPECT_EQ(offer->getReviveCount(), CReviveLayer::kReviveCount);
    EXPECT_EQ(offer->getDiamondLabel()->getString(), "37");

    const zen::Sprite* board = offer->getBoard();
    EXPECT_FLOAT_EQ(board->getPositionX(), CDisplay::cx);
    EXPECT_FLOAT_EQ(board->getPositionY(), CDisplay::cy);
    const float w = board->getContentSize().width, h = board->getContentSize().height;
    struct Case {
        const char* name;
        const zen::Node* node;
        float fx, fy;
        zen::Vec2 anchor;
    };
    // Positions are fractions of the board's size, so the revive button at 0.5, 0.32 is centred
    // across and about a third of the way up. The diamond figure is anchored at its right edge, so
    // a longer number grows to the left.
    const Case cases[] = {
        {"purchase", offer->getPurchaseButton(), 0.18f, 0.97f, {0.5f, 0.5f}},
        {"revive", offer->getReviveButton(), 0.5f, 0.32f, {0.5f, 0.5f}},
        {"cancel", offer->getCancelButton(), 0.5f, 0.18f, {0.5f, 0.5f}},
        {"countdown", offer->getCountdownLabel(), 0.7f, 0.48f, {0.5f, 0.5f}},
        {"revives left", offer->getReviveCountLabel(), 0.7f, 0.43f, {0.5f, 0.5f}},
        {"diamonds", offer->getDiamondLabel(), 0.87f, 0.965f, {1.f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through world space, so the check holds whichever node is the parent of the button
        // or label.
        const zen::Vec2 inBoard = board->convertToNodeSpace(
            c.node->getParent()->convertToWorldSpace(c.node->getPosition()));
        EXPECT_NEAR(inBoard.x, c.fx * w, 0.01f);
        EXPECT_NEAR(inBoard.y, c.fy * h, 0.01f);
        EXPECT_FLOAT_EQ(c.node->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(c.node->getAnchorPoint().y, c.anchor.y);
    }
    EXPECT_FLOAT_EQ(offer->getCountdownLabel()->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(offer->getReviveCountLabel()->getScale(), 0.7f);
}

// Each figure is checked before its second is run: "5" shows at once and "0" stays for a full
// second, so the run ends after six seconds, not five.
TEST_F(ReviveLayerTest, CountsFiveToZeroAndEndsTheRunOnTheSixthTick)
{
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(gameLayer()->getPauseAll());
    const char* expected[] = {"5", "4", "3", "2", "1", "0"};
    for (int second = 0; second < 6; ++second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(offer->getCountdownLabel()->getString(), expected[second]);
        EXPECT_FALSE(offer->isEnded());
        run(1.f);
    }
    EXPECT_TRUE(offer->isEnded());
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);
}

TEST_F(ReviveLayerTest, EachDeathOfTheSceneShowsOneOfferLessAndTheSixthGoesStraightToTheClosing)
{
    archive()->addDiamond(100);
    ASSERT_NE(startGame(), nullptr);
    // The label counts the offer being shown: the first death reads kReviveCount and the last one
    // that can be rescued reads 1.
    for (int death = 1; death <= CReviveLayer::kReviveCount; ++death) {
        SCOPED_TRACE(death);
        CReviveLayer* offer = dieOnce();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getReviveCountLabel()->getString(), std::to_string(CReviveLayer::kReviveCount - death + 1));
        EXPECT_EQ(offer->getCountdownLabel()->getString(), "5");
        tap(offer->getReviveButton());
        ASSERT_FALSE(offer->isVisible());
        run(2.f);
    }
    EXPECT_EQ(archive()->getDiamond(), 100 - CReviveLayer::kReviveCount * CReviveLayer::kReviveCost);
    // Holds a reference across the last hit, which ends the run and may replace the scene that
    // owns the layer. dieOnce is no use here, since it waits for an offer that must not open.
    const zen::RefPtr<CReviveLayer> offer = revive();
    lastHit();
    EXPECT_FALSE(offer->isVisible());
    EXPECT_TRUE(offer->isEnded());
    run(1.f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);
}

TEST_F(ReviveLayerTest, TwoDiamondsReviveTheHeroWhereItFellAndTheRunGoesOn)
{
    // Exactly the price of one revive, so the balance must land on 0 and an equal amount must
    // count as enough.
    archive()->addDiamond(2);
    ASSERT_NE(startGame(), nullptr);
    run(1.f);
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getDiamondLabel()->getString(), "2");
    // Taken while the run stands still; a larger value a second after the revive shows that the
    // distance carries on instead of starting again.
    const float distance = manager()->getDistance();
    tap(offer->getReviveButton());
    EXPECT_EQ(archive()->getDiamond(), 0);
    // The spent diamonds must already be on disk at this point, not just when the run ends.
    EXPECT_EQ(savedNumber("diamond"), 0);
    EXPECT_EQ(offer->getDiamondLabel()->getString(), "0");
    EXPECT_FALSE(offer->isVisible());
    EXPECT_FALSE(offer->isCountingDown());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_NORMAL);
    EXPECT_EQ(player()->getOpacity(), 255);
    EXPECT_FALSE(gameLayer()->getPauseAll());
    run(1.f);
    EXPECT_GT(manager()->getDistance(), distance);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_GAME);
    EXPECT_FALSE(offer->isEnded());
}

// The countdown reaches 4 and must stay there through the warning, the purchase screen and the
// pending charge, ten simulated seconds in all, then drop to 3 one second after the screen is
// closed.
TEST_F(ReviveLayerTest, TooFewDiamondsOpenTheDiamondScreenAndTheCountdownWaitsForIt)
{
    archive()->addDiamond(1);
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    run(1.f);
    ASSERT_EQ(offer->getCountdown(), 4);
    tap(offer->getReviveButton());
    EXPECT_EQ(archive()->getDiamond(), 1);
    EXPECT_TRUE(offer->isVisible());
    // First the warning, whose buttons take the touches even though the offer is above the run.
    CMsgBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    run(3.f);
    EXPECT_EQ(offer->getCountdown(), 4);
    tap(box->getRightButton());
    CPurchaseLayer* screen = shownPurchase();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSaleType(), SALE_DIAMOND);
    run(5.f);
    EXPECT_EQ(offer->getCountdown(), 4);
    EXPECT_FALSE(offer->isEnded());
    // A real-money charge in progress keeps it standing too, even with the screen closed.
    tap(screen->getItemButton(0));
    // Confirms up to two message boxes between choosing the item and the charge, and passes
    // straight through if none appears.
    for (int step = 0; step < 2 && shownBox(); ++step)
        tap(shownBox()->getRightButton());
    ASSERT_TRUE(CPlatformUtil::sharedInstance()->isPurchasing());
    run(2.f);
    EXPECT_EQ(offer->getCountdown(), 4);
    // The charge goes through: the new diamonds show, and once the screen is closed the
    // countdown goes on and the revive can be bought.
    CPlatformUtil::sharedInstance()->purchaseFinished(0, true);
    EXPECT_EQ(archive()->getDiamond(), 1 + CPlatformUtil::kPackDiamonds[0]);
    EXPECT_EQ(offer->getDiamondLabel()->getString(), std::to_string(archive()->getDiamond()));
    ASSERT_EQ(shownPurchase(), screen);
    // A box with a single button may have no right one, so the left is the fallback. Any box has
    // to go before the screen's close button is tapped.
    if (CMsgBox* tip = shownBox())
        tap(tip->getRightButton() ? tip->getRightButton() : tip->getLeftButton());
    ASSERT_EQ(shownBox(), nullptr);
    tap(screen->getCloseButton());
    ASSERT_EQ(shownPurchase(), nullptr);
    // Slightly more than a second, so that exactly one tick falls inside despite the rounding of
    // frame times: 4 becomes 3.
    run(1.05f);
    EXPECT_EQ(offer->getCountdown(), 3);
    tap(offer->getReviveButton());
    EXPECT_FALSE(offer->isVisible());
    EXPECT_FALSE(gameLayer()->getPauseAll());
}

TEST_F(ReviveLayerTest, CancellingTheWarningLetsTheCountdownGoOn)
{
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    tap(offer->getReviveButton());
    CMsgBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The left button declines: the box goes, no purchase screen follows, and with nothing left to
    // hold it the countdown runs from 5 to 3 in the next two seconds.
    tap(box->getLeftButton());
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(shownPurchase(), nullptr);
    run(2.05f);
    EXPECT_EQ(offer->getCountdown(), 3);
}

TEST_F(ReviveLayerTest, TheDiamondButtonOpensTheDiamondScreen)
{
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    // Unlike the revive button with too few diamonds, this one leads to the purchase screen with
    // no warning in between.
    tap(offer->getPurchaseButton());
    CPurchaseLayer* screen = shownPurchase();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSaleType(), SALE_DIAMOND);
    // While it is up the offer's own buttons are out of reach.
    tap(offer->getCancelButton());
    EXPECT_FALSE(offer->isEnded());
}

TEST_F(ReviveLayerTest, ARewardedVideoRevivesOnlyWhileTheOfferIsOpen)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(1.f);
    // In the middle of a run a video changes nothing of the run.
    const zen::Vec2 where = player()->getPosition();
    const float distance = manager()->getDistance();
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_FALSE(game->getPauseAll());
    EXPECT_FLOAT_EQ(player()->getPositionX(), where.x);
    // No frame has run since the distance was read, so any difference could come only from the
    // video callback.
    EXPECT_FLOAT_EQ(manager()->getDistance(), distance);

    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    const int diamonds = archive()->getDiamond();
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_FALSE(offer->isVisible());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_NORMAL);
    EXPECT_FALSE(game->getPauseAll());
    EXPECT_EQ(archive()->getDiamond(), diamonds);
    // A video uses up one of the scene's offers just as a paid revive does, but leaves the
    // diamonds alone.
    EXPECT_EQ(offer->getReviveCount(), CReviveLayer::kReviveCount - 1);
}

// ---- the end of the run -----------------------------------------------------------------------

struct EndCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    int highScore, highDistance, topMonster, topGold; ///< records before the run
    int score, gold, experience;                      ///< the run's figures
    float distance;                                   ///< the run's distance
    int level;                                        ///< main hero's level
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adding the parameter interface to the existing fixture gives the TEST_P below both GetParam and
// the revive helpers.
class EndOfRunTest : public ReviveLayerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfRunTest, WritesTheResultsRaisesOnlyTheBeatenRecordsAddsTheClearingGoldAndSaves)
{
    const EndCase& c = GetParam();
    archive()->setLevel(ACTOR_MAN, c.level);
    archive()->setHeighScore(c.highScore);
    archive()->setHeightDistance(c.highDistance);
    archive()->setTopMonsterScore(c.topMonster);
    archive()->setTopGold(c.topGold);
    // A low starting power leaves room to see the reward: a distance record must raise it from 2
    // to 6, and any other result must leave it at 2.
    archive()->setPower(2, false);
    const int goldBefore = archive()->getGold();
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    // The figures are set after the death, while the run is paused, so that play adds nothing to
    // them before the end is written.
    manager()->setScore(c.score);
    manager()->setDistance(c.distance);
    manager()->setExperience(c.experience);
    // Gold can only be added here, so the difference from what the run already holds is appended.
    manager()->appendGold(c.gold - manager()->getGold());
    ASSERT_EQ(manager()->getGold(), c.gold);
    // Level 0 gives 1.005 and level 20 gives 1.105. Score and distance are summed before the bonus
    // and cut to a whole number last: 1000 and 500 at level 0 make 1507.5, stored as 1507.
    const float bonus = 1.005f + 0.005f * static_cast<float>(c.level);
    const int clearingScore = static_cast<int>((static_cast<float>(c.score) + c.distance) * bonus);
    const int clearingGold = static_cast<int>(static_cast<float>(c.gold) * bonus);
    ASSERT_EQ(manager()->getClearingScore(), clearingScore);
    ASSERT_EQ(manager()->getClearingGold(), clearingGold);
    // The distance loses its fraction before the comparison, which is strict: 500.9 against a
    // record of 500 is no record, while 401.9 against 400 is one.
    const bool distanceRecord = static_cast<int>(c.distance) > c.highDistance;

    tap(offer->getCancelButton());
    // A second press during the fade, and the tick that would have ended it, add nothing.
    tap(offer->getCancelButton());
    offer->endGame();
    EXPECT_TRUE(offer->isEnded());
    EXPECT_FALSE(offer->isCountingDown());

    EXPECT_EQ(archive()->getTempDistance(), static_cast<int>(c.distance));
    EXPECT_EQ(archive()->getTempFightScore(), c.score);
    EXPECT_EQ(archive()->getTempTotalScore(), clearingScore);
    EXPECT_EQ(archive()->getTempGold(), clearingGold);
    // Only the part of the bonus above 1 is stored, so level 3 gives 0.02.
    EXPECT_FLOAT_EQ(archive()->getTempLevelAddn(), 0.005f * static_cast<float>(c.level) + 0.005f);
    EXPECT_FLOAT_EQ(archive()->getTempExp(), static_cast<float>(c.experience));
    EXPECT_EQ(archive()->getGold(), goldBefore + clearingGold);
    EXPECT_EQ(archive()->getHeighScore(), std::max(c.highScore, clearingScore));
    EXPECT_EQ(archive()->getHeightDistance(), std::max(c.highDistance, static_cast<int>(c.distance)));
    // This record is measured against the plain fight score, without distance or bonus, whereas
    // the high score and the gold record use the clearing figures.
    EXPECT_EQ(archive()->getTopMonsterScore(), std::max(c.topMonster, c.score));
    EXPECT_EQ(archive()->getTopGold(), std::max(c.topGold, clearingGold));
    EXPECT_EQ(archive()->getPower(), distanceRecord ? 6 : 2);

    // All of it is on disk, before the closing screen adds the experience.
    EXPECT_EQ(savedNumber("gold"), goldBefore + clearingGold);
    EXPECT_EQ(savedNumber("high_score"), archive()->getHeighScore());
    EXPECT_EQ(savedNumber("high_distance"), archive()->getHeightDistance());
    EXPECT_EQ(savedNumber("top_monster_score"), archive()->getTopMonsterScore());
    EXPECT_EQ(savedNumber("top_gold"), archive()->getTopGold());
    EXPECT_EQ(savedNumber("power"), archive()->getPower());

    // The closing scene takes over and shows what was written.
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);
    // Lets the change of scene complete. The run's object manager is gone afterwards, so its
    // figures have to be read before this point.
    run(1.f);
    auto* closing = dynamic_cast<CClosingLayer*>(CSceneManager::sharedManager()->getMainLayer());
    ASSERT_NE(closing, nullptr);
    EXPECT_FALSE(CObjectManager::hasSharedManager());
    // The closing screen must not pay the clearing gold a second time.
    EXPECT_EQ(archive()->getGold(), goldBefore + clearingGold);
}

// Records of 99999 and more are out of reach and isolate the one under test. In the last case 40
// gold only equals the old record, but at level 20 the bonus makes it 44, which beats it.
const EndCase kEndCases[] = {
    {"FirstRunSetsEveryRecord", 0, 0, 0, 0, 1000, 40, 55, 500.f, 0},
    {"NoRecordBeaten", 999999, 99999, 99999, 99999, 1000, 40, 10, 500.7f, 0},
    {"OnlyTheDistanceIsARecord", 999999, 400, 99999, 99999, 10, 0, 0, 401.9f, 3},
    {"ADistanceEqualToTheRecordIsNoRecord", 0, 500, 0, 0, 10, 3, 0, 500.9f, 0},
    {"TheGoldRecordCountsTheClearingGold", 999999, 99999, 99999, 40, 10, 40, 0, 10.f, 20},
};

INSTANTIATE_TEST_SUITE_P(Records, EndOfRunTest, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The heroes have different levels so that the result tells them apart: level 4 gives 0.025, while
// the relay hero's level 9 would give 0.05.
TEST_F(ReviveLayerTest, TheLevelBonusIsTheMainHerosAlsoAfterARelay)
{
    archive()->setLevel(ACTOR_MAN, 4);
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setLevel(ACTOR_WOMAN, 9);
    archive()->setSpareActor(ACTOR_WOMAN);
    archive()->setConsumePropCount(CONSUME_RELAY, 1);
    ASSERT_NE(startGame(), nullptr);
    // With a relay in stock the last hit brings up a prop button instead of the revive offer.
    // Tapping it spends the only relay, so the next death, inside dieOnce, does reach the offer.
    lastHit();
    ASSERT_EQ(gameLayer()->getPropsLayer()->getButtonCount(), 1u);
    tap(gameLayer()->getPropsLayer()->getButton(0));
    ASSERT_EQ(player()->getActorType(), ACTOR_WOMAN);
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    tap(offer->getCancelButton());
    EXPECT_FLOAT_EQ(archive()->getTempLevelAddn(), 0.005f * 4.f + 0.005f);
}

TEST_F(ReviveLayerTest, AfterTheRunHasEndedItsButtonsDoNothing)
{
    // More than enough for a revive, so an unchanged balance shows that the button is dead and not
    // merely that the price could not be met.
    archive()->addDiamond(10);
    CReviveLayer* offer = dieOnce();
    ASSERT_NE(offer, nullptr);
    offer->endGame();
    ASSERT_TRUE(offer->isEnded());
    tap(offer->getReviveButton());
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_EQ(archive()->getDiamond(), 10);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);
}

} // namespace
