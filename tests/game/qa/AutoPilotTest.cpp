// The QA bot: its choice of lane, its flags, its summary and how it plays and counts a run.

#include <array>
#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "game/app/CDisplay.h"
#include "game/run/CMissile.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "tests/support/AutoplayFixture.h"

namespace zrtest {
namespace {

using Lanes = std::array<float, CAutoPilot::kLanes>;

// Lanes missing from the list cost 0, because the array is value-initialised, and a lane named
// twice keeps the later cost. The index is not range-checked, so a lane must lie between 0 and
// kLanes - 1.
Lanes lanesWith(std::initializer_list<std::pair<int, float>> costs)
{
    Lanes lanes{};
    for (const auto& [lane, cost] : costs)
        lanes[static_cast<std::size_t>(lane)] = cost;
    return lanes;
}

TEST(AutoPilotLanes, PicksTheEmptiestLaneAndHoldsItsLaneOtherwise)
{
    struct Case {
        const char* what;
        Lanes threat;
        int current;
        int expected;
    };
    // The rows pin down when a move is worth it. A gain of 0.4 leaves the bot in lane 7, while a
    // pull of -1.5 draws it five lanes away from a lane that costs 0. With 6 and 7 blocked, lane 8
    // beats lane 5 because it is one step away instead of two. In the long row lane 15 is the
    // nearest lane left at 0, so the bot must cross seven lanes costing 9 to reach it instead of
    // settling for a neighbour that is only 1 cheaper than its own.
    const Case cases[] = {
        {"nothing anywhere: stay", lanesWith({}), 7, 7},
        {"a little emptier elsewhere: stay", lanesWith({{7, 0.4f}}), 7, 7},
        {"the lane held is hit soon: the nearest clear lane", lanesWith({{7, 1000.f}, {6, 1000.f}}), 7, 8},
        {"far clear lane beats a near busy one",
         lanesWith({{7, 10.f},
                    {8, 9.f},
                    {6, 9.f},
                    {5, 9.f},
                    {9, 9.f},
                    {10, 9.f},
                    {11, 9.f},
                    {12, 9.f},
                    {13, 9.f},
                    {14, 9.f},
                    {4, 9.f},
                    {3, 9.f},
                    {2, 9.f},
                    {1, 9.f},
                    {0, 9.f},
                    {16, 9.f},
                    {17, 9.f},
                    {18, 9.f},
                    {19, 9.f}}),
         7, 15},
        {"a negative pull (under the boss) attracts", lanesWith({{12, -1.5f}}), 7, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CAutoPilot::pickLane(c.threat, c.current), c.expected);
    }
}

TEST(AutoPilotLanes, LanesCoverTheVisibleWidth)
{
    zen::Director::getInstance()->reset();
    // The expectations below read the left, right and width of CDisplay, so these have to be set
    // up first, on a freshly reset director.
    CDisplay::init();
    // Positions beyond either edge clamp to the outermost lane, so the result can still be used as
    // an index into the lane costs.
    EXPECT_EQ(CAutoPilot::laneOf(CDisplay::left - 50.f), 0);
    EXPECT_EQ(CAutoPilot::laneOf(CDisplay::right + 50.f), CAutoPilot::kLanes - 1);
    // laneOf has to undo laneCentre for each lane; a rounding slip at a lane border would show
    // here as a neighbouring index.
    for (int lane = 0; lane < CAutoPilot::kLanes; ++lane)
        EXPECT_EQ(CAutoPilot::laneOf(CAutoPilot::laneCentre(lane)), lane);
    // One lane is width / kLanes wide, so the first centre lies half of that in from the left
    // edge.
    EXPECT_FLOAT_EQ(CAutoPilot::laneCentre(0) - CDisplay::left, CDisplay::width / (2.f * CAutoPilot::kLanes));
}

TEST_F(AutoplayTest, FlagsInstallABotThatOwnsTheClock)
{
    // True means that the flags were acceptable, not that a bot was installed, which is why
    // getInstalled() is checked separately.
    EXPECT_TRUE(CAutoPilot::installFromFlags({{"scene", "game"}}));
    EXPECT_EQ(CAutoPilot::getInstalled(), nullptr) << "no --autoplay, no bot";

    struct Bad {
        const char* flag;
        const char* value;
        const char* line;
    };
    // Each value fails for a different reason: no digits, nothing at all, a negative count, and a
    // number with trailing text. A refusal must return false, install nothing and log the line
    // given here.
    const Bad bad[] = {
        {"seed", "abc", "--seed takes a whole number."},
        {"seed", "", "--seed takes a whole number."},
        {"frames", "-5", "--frames takes a whole number of frames."},
        {"frames", "10x", "--frames takes a whole number of frames."},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::string(b.flag) + "=" + b.value);
        // The log is compared as a whole below, so lines from the previous row must be gone.
        logs.clear();
        EXPECT_FALSE(CAutoPilot::installFromFlags({{"autoplay", ""}, {b.flag, b.value}}));
        EXPECT_EQ(CAutoPilot::getInstalled(), nullptr);
        EXPECT_EQ(logs, std::vector<std::string>{b.line});
    }

    ASSERT_TRUE(CAutoPilot::installFromFlags({{"autoplay", ""}, {"seed", "12"}, {"frames", "300"}, {"summary", ""}}));
    CAutoPilot* installed = CAutoPilot::getInstalled();
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->isStarted());
    EXPECT_EQ(installed->getSeed(), 12);
    // The seed also sets the start of the clock: seed 12 starts it 12 seconds after the base, so
    // equal seeds begin at equal times.
    EXPECT_EQ(zen::wallTimeSeconds(), CAutoPilot::kClockBaseSeconds + 12);
    // The clock moves one frame interval per frame.
    for (int i = 0; i < 120; ++i)
        zen::Director::getInstance()->stepFrame(kFrame);
    // The 120 frames add 2 seconds to the 12 from the seed, hence 14. They stay below the budget
    // of 300, so the bot is still driving the clock here.
    EXPECT_EQ(zen::wallTimeSeconds(), CAutoPilot::kClockBaseSeconds + 14);
    CAutoPilot::uninstall();
    EXPECT_EQ(CAutoPilot::getInstalled(), nullptr);
    // A million seconds is more than eleven days, far beyond what the bot's clock could reach in
    // 120 frames, so only a return to real time passes.
    EXPECT_GT(zen::wallTimeSeconds(), CAutoPilot::kClockBaseSeconds + 1'000'000) << "the system clock is back";
}

TEST_F(AutoplayTest, SpentBudgetPrintsOneSummaryLineWhenAskedAndEndsTheDirector)
{
    for (bool summary : {true, false}) {
        SCOPED_TRACE(summary ? "with the summary" : "without it");
        // The second pass must start without the end request made in the first, or the check of
        // isEndRequested() would prove nothing.
        zen::Director::getInstance()->reset();
        bot = CAutoPilot::create(5, 3, summary);
        bot->start();
        testing::internal::CaptureStdout();
        // Five frames are stepped against a budget of three: the count must stop at 3, and the two
        // surplus frames must not print a second summary.
        for (int i = 0; i < 5; ++i)
            zen::Director::getInstance()->stepFrame(kFrame);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(bot->isFinished());
        EXPECT_EQ(bot->getFigures().frames, 3);
        EXPECT_TRUE(zen::Director::getInstance()->isEndRequested());
        // No scene is started here, so the figures keep their initial values: zeros, -1 for a boss
        // not yet met and "none" for the cause of death.
        EXPECT_FALSE(bot->hasSeenRun());
        if (summary) {
            // The whole line is compared, so the order of the keys, the number of decimals and the
            // single closing newline are all part of the format.
            EXPECT_EQ(out, "{\"frames\":3,\"distance\":0.00,\"score\":0,\"gold\":0,\"stage\":0,\"monsters_killed\":0,"
                           "\"bosses_killed\":0,\"hits_taken\":0,\"articles_collected\":0,\"first_boss_frame\":-1,"
                           "\"death_cause\":\"none\",\"stage_frames\":[],\"bosses\":[],\"step_time_mean_us\":0.0,"
                           "\"step_time_max_us\":0.0}\n");
        } else {
            EXPECT_EQ(out, "");
        }
        bot->stop();
        bot = nullptr;
    }
}

/// The run is moving and the bot plays it.
class BotInRunTest : public AutoplayTest {
protected:
    void start(long seed)
    {
        // Two frames are played after the launch, and the checks that follow make sure that a
        // manager exists and the run is not paused before a test touches the hero.
        launch(seed, 0);
        play(2);
        ASSERT_TRUE(CObjectManager::hasSharedManager());
        ASSERT_FALSE(gameLayer()->getPauseAll());
    }
    // These helpers look the objects up anew on each call, so a test that ends one session and
    // starts another does not keep a pointer into the old run. They need a run started by start().
    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    static CPlayer* hero() { return manager()->getPlayer(); }
    static CGameLayer* gameLayer() { return manager()->getGameLayer(); }
};

TEST_F(BotInRunTest, DragsTheHeroOutOfAMissilesWay)
{
    start(1);
    // The position is taken before the launch because the missile is aimed at it, and the distance
    // dodged is measured from it.
    const float x = hero()->getPositionX();
    CMissile* missile = manager()->launchMissile(x, false);
    ASSERT_NE(missile, nullptr);
    // The extra reference keeps the missile readable after it has left the run; it is given back
    // at the end of the test.
    missile->retain();
    // The missile falls past the hero in well under a second.
    play(60, [&](long) {});
    EXPECT_EQ(bot->getFigures().hitsTaken, 0);
    // The required shift grows with both sprites. With widths of 100 and 50, for example, the hero
    // would have to move more than 35 + 10 = 45 units.
    EXPECT_GT(std::fabs(hero()->getPositionX() - x),
              0.35f * missile->getContentSize().width + 0.2f * hero()->getContentSize().width);
    // Without this, a missile that had not yet reached the hero would also satisfy the check for
    // no hits.
    EXPECT_LT(missile->getPositionY(), hero()->getPositionY()) << "the missile went by";
    missile->release();
}

TEST_F(BotInRunTest, FiresTheSkillWhenAVolleyIsCloseOnlyWithPropsInStock)
{
    for (int stock : {3, 0}) {
        SCOPED_TRACE(stock);
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_LIGHT, stock);
        start(2);
        // The stock is set on both sides of start(), so the intended count is in place during the
        // launch and again when the bot begins to react to the missile.
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_LIGHT, stock);
        // A countable missile three columns away: no danger, but a volley coming close.
        manager()->launchMissile(CDisplay::left + 0.1f * CDisplay::width, true);
        play(40);
        // The missile is followed for 40 frames, yet one shot is expected, so the bot must not
        // fire again on each frame of the same threat.
        EXPECT_EQ(bot->getSkillsFired(), stock > 0 ? 1 : 0);
        EXPECT_EQ(hero()->isSkill(), stock > 0);
        // A shot uses up one prop: 3 becomes 2, while an empty stock stays at 0 and does not go
        // negative.
        EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT), stock > 0 ? stock - 1 : 0);
        endSession();
    }
}

TEST_F(BotInRunTest, CountsEveryArticlePickedUpOnce)
{
    start(4);
    // Coins dropped just above the hero, one spawned a frame for a second: each falls onto the
    // hero, is collected and recycled at once, and its pooled object is reused for the drop
    // spawned in that same frame.
    const zen::Vec2 aboveHero = hero()->getPosition() + zen::Vec2{0.f, 120.f};
    for (int i = 0; i < 60; ++i)
        manager()->addPendingDrop({ARTICLE_COIN, aboveHero, 0.f, 0.f});
    // The collect sounds serve as an independent tally of pickups below, so sound has to be on.
    ASSERT_TRUE(CArchiveUtil::sharedArchive()->getSoundOpen());
    play(40 * 60);
    // The lower bound leaves room for articles that the run itself drops. The exact check is the
    // comparison with the sounds, which fails both when a reused coin is missed and when one is
    // counted twice.
    EXPECT_GE(bot->getFigures().articlesCollected, 60);
    EXPECT_EQ(static_cast<std::size_t>(bot->getFigures().articlesCollected), collectSounds());
}

TEST_F(BotInRunTest, StopsWhenTheRunEndsAndCountsTheHit)
{
    start(6);
    play(60); // past the protection of the run's start
    hero()->hit();
    // play() returns the number of frames it ran, so a result below 600 shows that it ended early.
    const long frames = play(10 * 60);
    EXPECT_TRUE(bot->isFinished());
    EXPECT_LT(frames, 10 * 60) << "the bot stopped with the run, not with its budget";
    EXPECT_EQ(bot->getFigures().hitsTaken, 1);
    // It stopped when the run froze for good, with the run still there to read.
    ASSERT_TRUE(CObjectManager::hasSharedManager());
    EXPECT_NE(hero()->getState(), ACTOR_STATE_NORMAL);
    EXPECT_TRUE(gameLayer()->getPauseAll());
    EXPECT_TRUE(zen::Director::getInstance()->isEndRequested());
}

TEST_F(BotInRunTest, NamesWhatGaveTheFatalHit)
{
    struct Case {
        const char* name;
        std::function<void(CPlayer*)> collide;
        const char* cause;
    };
    // The hero's collision handlers are called directly, so the cause depends on which handler ran
    // and no real monster, missile or bullet has to reach him.
    const Case cases[] = {
        {"monster", [](CPlayer* p) { p->collideMonster(nullptr); }, "monster"},
        {"missile", [](CPlayer* p) { p->collideMissile(nullptr); }, "missile"},
        {"boss bullet", [](CPlayer* p) { p->collideBullet(); }, "boss_bullet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own run, since the hit ends the one it is given in.
        start(6);
        play(60); // past the protection of the run's start
        c.collide(hero());
        play(10 * 60);
        ASSERT_TRUE(bot->isFinished());
        // The cause is checked as a name and again inside the summary, so the two cannot drift
        // apart; a boss bullet must read boss_bullet in both.
        EXPECT_EQ(std::string(CAutoPilot::hitCauseName(bot->getFigures().deathCause)), c.cause);
        EXPECT_NE(bot->summaryLine().find(std::string("\"death_cause\":\"") + c.cause + "\""), std::string::npos)
            << bot->summaryLine();
        endSession();
    }
}

} // namespace
} // namespace zrtest
