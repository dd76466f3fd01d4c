// The boss: creation and its scaled attack schedule, the states from waiting to leaving, the
// phases with their minions and stage change, attack rounds and bullet patterns, damage with the
// attribute restriction, the broken fires, the score, the death sequence and the drops.

#include <cmath>
#include <numbers>

#include "tests/support/EnemyFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "game/run/CBullet.h"

namespace zrtest {
namespace {

// Exercises a boss fight by stepping it frame by frame on a headless fixture and reading back
// states, counters, bullets and drops. Tests about the fight take a boss from attackingBoss, which
// skips the entrance, while fight then advances the boss and the director in lockstep. Attack rows
// are read when the boss is created, so useAttackTable has to run before that. Scaling, kill
// score, minion ids and the bullet reserve are static functions of their arguments and are checked
// from tables, without a running fight. Durations are given in frames of 1/60 s, often with a
// frame or two to spare so that float rounding cannot miss a deadline.
constexpr float kDeg = 0.017453292f;

class BossTest : public EnemiesTest {
protected:
    // The y at which entering turns into attacking. It reads GlobalConfig on each call, so a
    // changed bossAttackOffset takes effect at once.
    float attackHeight() const
    {
        return CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.bossAttackOffset);
    }

    /// Replaces the boss attack table with `rows` (JSON array text).
    static void useAttackTable(const std::string& rows)
    {
        zen::Json json;
        // A fatal assertion in a helper returns from the helper, not from the test that called it.
        // With bad JSON the test would carry on with the table loaded before.
        ASSERT_TRUE(zen::parseJson(rows, json));
        CArchiveUtil::sharedArchive()->loadBossAttackDataFromJson(&json);
    }

    /// The run's boss, already at its attack height, that has just started attacking.
    CBoss* attackingBoss()
    {
        CBoss* boss = run()->createBoss();
        EXPECT_NE(boss, nullptr);
        if (!boss) {
            return nullptr;
        }
        // Body and parent are added if createBoss left them out, so the helper works either way
        // and does not attach them twice.
        if (!boss->getPhysicsBody()) {
            attachMonsterBody(boss, true);
        }
        if (!boss->getParent()) {
            layer->addChild(boss, 1);
        }
        // Placing the boss at its target height beforehand means the entrance has no distance left
        // to cover and finishes in a single step.
        boss->setOriginalPosition(CDisplay::cx, attackHeight());
        // The order matters: getReady(0) schedules the end of the wait, the director frame
        // delivers it and the state becomes ENTER, then one step finds the boss at its height and
        // switches to ATTACK. The phase is still 0 on return; the next step makes it 1.
        boss->getReady(0);
        runFrames(1);
        boss->step(kFrame);
        EXPECT_EQ(boss->getBossState(), BOSS_STATE_ATTACK);
        return boss;
    }

    /// Steps the boss and the director together for `frames` frames.
    static void fight(CBoss* boss, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // Both clocks are needed. The state, phases and schedule move with step, while delayed
            // calls such as the second shot of attackMode2 arrive through runFrames. With the boss
            // first, a call delivered in one frame is seen by its step in the next.
            boss->step(kFrame);
            runFrames(1);
        }
    }

    /// Gives the boss's bullets the bodies the run gives them.
    void attachBulletBodies(CBoss* boss)
    {
        for (const auto& bullet : boss->getBossBullets()) {
            // Bullets that already have a body keep it, so this can be called again after further
            // volleys.
            if (!bullet->getPhysicsBody()) {
                bullet->setPhysicsBody(world->createBossBulletBody(bullet.get()));
            }
        }
    }

    /// Boss bullets still in flight.
    static int visibleBullets(const CBoss* boss)
    {
        // The list also keeps spent bullets, which are hidden, so its size alone does not tell how
        // many are flying.
        int n = 0;
        for (const auto& bullet : boss->getBossBullets()) {
            n += bullet->isVisible() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BossTest, CreationCopiesTheStageRowAndQueuesTheAttackTable)
{
    CBoss* boss = CBoss::create();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss());
    EXPECT_EQ(boss->getBossData().stage, 1);
    EXPECT_EQ(boss->getBossData().attribute, boss->getMonsterAttr());
    EXPECT_EQ(boss->getId(), static_cast<int>(boss->getMonsterAttr()) + 1);
    EXPECT_EQ(boss->getLevel(), 5);
    EXPECT_EQ(boss->getMaxHp(), 100);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT);
    EXPECT_EQ(boss->getState(), 0);
    EXPECT_EQ(boss->getAttackIndex(), -1);
    // Fatal because back() and front() on an empty deque are undefined. The rows are queued latest
    // first: the one starting at 0 s sits at the back and the one starting at 4 s at the front.
    ASSERT_EQ(boss->getAttackSchedule().size(), 3u);
    EXPECT_FLOAT_EQ(boss->getAttackSchedule().back().startTime, 0.f);
    EXPECT_FLOAT_EQ(boss->getAttackSchedule().front().startTime, 4.f);
    // The countdown starts at the end time of the last row: three rows of 2 s give 6.
    EXPECT_FLOAT_EQ(boss->getCloseCountDown(), 6.f);
    EXPECT_FALSE(boss->getLifeBar()->isVisible());
}

TEST_F(BossTest, EveryAttributeGetsItsOwnRowAndPicture)
{
    bool seen[MONSTER_ATTR_COUNT] = {};
    // The attribute is drawn at random, so 63 fixed seeds are tried to meet all of them while
    // keeping the run repeatable.
    for (long seed = 1; seed < 64; ++seed) {
        seedRandom(seed);
        zen::RefPtr<CBoss> boss = CBoss::create();
        ASSERT_NE(boss.get(), nullptr);
        const int attr = static_cast<int>(boss->getMonsterAttr());
        // The range checks have to stop the test before attr is used as an index into seen.
        ASSERT_GE(attr, 0);
        ASSERT_LT(attr, MONSTER_ATTR_COUNT);
        seen[attr] = true;
        // Picture names count from 1 and attributes from 0, so attribute 0 shows boss1.png.
        EXPECT_EQ(boss->getDisplayFrame(),
                  zen::SpriteFrameCache::instance().getSpriteFrame("boss" + std::to_string(attr + 1) + ".png"));
    }
    for (bool s : seen) {
        EXPECT_TRUE(s);
    }
}

TEST_F(BossTest, WithoutABossRowThereIsNoBoss)
{
    zen::Json empty = zen::Json::array();
    CArchiveUtil::sharedArchive()->loadBossDataFromJson(&empty);
    // Creation reports the missing row by returning null instead of a half-filled boss, so callers
    // have to check the result, as attackingBoss does.
    EXPECT_EQ(CBoss::create(), nullptr);
}

// One attack row as loaded, the stage it is scaled for and the values expected afterwards.
struct ScaleCase {
    int stage;
    float attackInterval, loopInterval;
    int bulletSpeed;
    float expectedAttack, expectedLoop;
    int expectedSpeed;
};

class AttackScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AttackScaleTest, LaterStagesAttackFasterWithinTheLimits)
{
    const ScaleCase& c = GetParam();
    BossAttackData row;
    row.attackInterval = c.attackInterval;
    row.loopInterval = c.loopInterval;
    row.bulletSpeed = c.bulletSpeed;
    const BossAttackData scaled = CBoss::scaleAttack(row, c.stage);
    // Near instead of equal, because subtracting steps such as 0.05 in float does not land exactly
    // on the decimal value.
    EXPECT_NEAR(scaled.attackInterval, c.expectedAttack, 1e-5f) << "stage " << c.stage;
    EXPECT_NEAR(scaled.loopInterval, c.expectedLoop, 1e-5f) << "stage " << c.stage;
    EXPECT_EQ(scaled.bulletSpeed, c.expectedSpeed) << "stage " << c.stage;
}

// The values fit a change per stage after the first of -0.05 s attack interval, -0.1 s loop
// interval and +20 speed, limited to 0.3 s, 1.0 s and 600. Stage 3 is two steps: 0.8 - 0.1 = 0.7,
// 2.2 - 0.2 = 2.0, 300 + 40 = 340. Stage 6 would reach 0.25 s and 0.7 s and is held at both
// floors. Stage 0 counts as no step, not as a negative one.
INSTANTIATE_TEST_SUITE_P(Stages, AttackScaleTest,
                         ::testing::Values(ScaleCase{1, 0.8f, 2.2f, 300, 0.8f, 2.2f, 300},
                                           ScaleCase{0, 0.8f, 2.2f, 300, 0.8f, 2.2f, 300},
                                           ScaleCase{3, 0.8f, 2.2f, 300, 0.7f, 2.0f, 340},
                                           // 500 + 120 reaches the limit: 600, not 620.
                                           ScaleCase{7, 0.5f, 1.0f, 500, 0.3f, 1.0f, 600},
                                           ScaleCase{6, 0.5f, 1.2f, 500, 0.3f, 1.0f, 600},
                                           ScaleCase{5, 0.5f, 1.5f, 510, 0.3f, 1.1f, 590}));

TEST(BossRules, KillScoreByPhaseAndLevel)
{
    BossData row;
    row.score = 1000;
    row.bossLevelMin = 1;
    // With this row the points equal 1000 × level / 5 × 3 / (3 + phase). Phase 1 at level 1 gives
    // 200 × 3/4 = 150, and phase 3 at level 5 gives 1000 × 3/6 = 500, so a quicker kill is worth
    // more.
    struct {
        int phase, level, points;
    } cases[] = {{0, 5, 1000}, {1, 5, 750}, {2, 5, 600}, {3, 5, 500}, {0, 6, 1200}, {1, 1, 150}, {0, 1, 200}};
    for (const auto& c : cases) {
        EXPECT_EQ(CBoss::killScore(row, c.phase, c.level), c.points) << "phase " << c.phase << " level " << c.level;
    }
}

TEST(BossRules, MinionIdsByStage)
{
    // The ids fit 98 + stage held between 101 and 106: stage 4 gives 102, stage 8 reaches the
    // upper end, and stages 0 to 3 share the lower one.
    struct {
        int stage, id;
    } cases[] = {{0, 101}, {1, 101}, {2, 101}, {3, 101}, {4, 102}, {8, 106}, {9, 106}, {30, 106}};
    for (const auto& c : cases) {
        EXPECT_EQ(CBoss::minionId(c.stage), c.id) << "stage " << c.stage;
    }
}

TEST_F(BossTest, TheBossWaitsThenEntersInWholeUnitsAndStopsAtItsHeight)
{
    CBoss* boss = spawnBoss(CDisplay::cx, CDisplay::top + 100);
    ASSERT_NE(boss, nullptr);
    boss->getReady(0.5f);
    // 20 frames are 0.33 s, short of the 0.5 s wait; the 12 that follow bring it to 0.53 s, just
    // past it.
    fight(boss, 20);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT);
    EXPECT_FLOAT_EQ(boss->getPositionY(), CDisplay::top + 100);
    fight(boss, 12);
    ASSERT_EQ(boss->getBossState(), BOSS_STATE_ENTER);

    const float target = attackHeight();
    int frames = 0;
    // The frame cap lets a boss that stops short fail the state check below instead of hanging the
    // test.
    while (boss->getBossState() == BOSS_STATE_ENTER && frames < 600) {
        const float before = boss->getPositionY();
        fight(boss, 1);
        ++frames;
        // At 200 units per second a frame is worth 3.33 units, yet each move has to be a whole
        // number. The duration check at the end makes sure the fractions are not lost on the way,
        // since dropping them would slow the boss to 180.
        EXPECT_FLOAT_EQ(before - boss->getPositionY(), std::round(before - boss->getPositionY()));
        EXPECT_GE(boss->getPositionY(), target);
    }
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_ATTACK);
    EXPECT_FLOAT_EQ(boss->getPositionY(), target);
    // 200 design units per second.
    EXPECT_NEAR(static_cast<float>(frames) / 60.f, (CDisplay::top + 100 - target) / 200.f, 0.05f);
}

TEST_F(BossTest, PhasesCallTheMinionsAtTwoAdvanceTheStageAtThreeAndEndTheFight)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // The first attacking step moves the phase from 0 to 1, and no minions come with it.
    fight(boss, 1);
    EXPECT_EQ(boss->getState(), 1);
    EXPECT_TRUE(run()->getMonsters().empty());

    fight(boss, 120); // past the first row's end at 2 s
    EXPECT_EQ(boss->getState(), 2);
    // A finished row leaves the schedule, so its size falls from 3 to 2 as the second phase
    // begins.
    EXPECT_EQ(boss->getAttackSchedule().size(), 2u);
    ASSERT_EQ(run()->getMonsters().size(), 12u);
    // The lower edge is worked out from the anchor, so the expectation holds for any anchor
    // height.
    const float bossBottom = boss->getPositionY() - boss->getContentSize().height * boss->getAnchorPoint().y;
    for (std::size_t k = 0; k < 12; ++k) {
        const CMonster* minion = run()->getMonsters()[k].get();
        // Twelve minions form two rows of six: k = 8 is row 1, column 2, centred at 2.5 sixths of
        // the screen width and one minion height below row 0.
        const int i = static_cast<int>(k) / 6, j = static_cast<int>(k) % 6;
        EXPECT_EQ(minion->getId(), 101);
        EXPECT_FALSE(minion->getCountable());
        EXPECT_FLOAT_EQ(minion->getSpeed(), 100.f);
        EXPECT_FLOAT_EQ(minion->getPositionX(), (j + 0.5f) * CDisplay::width / 6);
        EXPECT_FLOAT_EQ(minion->getPositionY(), bossBottom - i * minion->getContentSize().height);
    }
    EXPECT_EQ(run()->getStage(), 1);

    fight(boss, 120); // past 4 s
    EXPECT_EQ(boss->getState(), 3);
    EXPECT_EQ(run()->getStage(), 2);

    fight(boss, 122); // past 6 s: the schedule is empty
    EXPECT_EQ(boss->getState(), 4);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_LEAVE);
    EXPECT_FALSE(boss->getLifeBar()->isVisible());
    EXPECT_NEAR(boss->getTickCount(), 6.05f, 0.05f);
    // The countdown is the end time less the elapsed time and runs on below zero: 363 frames are
    // 6.05 s, leaving about -0.05.
    EXPECT_NEAR(boss->getCloseCountDown(), 6.f - boss->getTickCount(), 1e-3f);
    EXPECT_EQ(run()->getStage(), 2) << "the stage advances once";
}

TEST_F(BossTest, ALeavingBossFliesDownWhileThereIsAHero)
{
    useAttackTable(
        R"([{"state": 1, "startTime": 0, "endTime": 0.1, "attackMode": "1", "attackInterval": 5, "loopInterval": 5, "bulletSpeed": 300}])");
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // 12 frames are 0.2 s, past the single row's end at 0.1 s. The schedule is then empty and the
    // boss leaves straight from its first phase.
    fight(boss, 12);
    ASSERT_EQ(boss->getBossState(), BOSS_STATE_LEAVE);
    const float y = boss->getPositionY();
    fight(boss, 60);
    EXPECT_FLOAT_EQ(boss->getPositionY(), y) << "no hero, no flight";

    // The hero is added late on purpose, so the same leaving boss is seen standing still first and
    // then flying 120 units in 60 frames.
    ASSERT_NE(makeHero(), nullptr);
    fight(boss, 60);
    EXPECT_NEAR(y - boss->getPositionY(), 120.f, 3.f);
}

TEST_F(BossTest, ARoundFiresItsModesInOrderThenRestsForTheLoopInterval)
{
    useAttackTable(
        R"([{"state": 1, "startTime": 0, "endTime": 100, "attackMode": "1,2", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 300}])");
    ASSERT_NE(makeHero(ACTOR_MAN, 100, 110), nullptr);
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    fight(boss, 2); // phase 1, then the round starts
    // The index counts the modes already fired in the round: 0 when it starts, 1 after mode 1, and
    // 2, the length of the list, once both have fired.
    EXPECT_EQ(boss->getAttackIndex(), 0);
    EXPECT_TRUE(boss->getBossBullets().empty());

    // 31 frames instead of 30, since thirty sums of 1/60 in float may fall just short of 0.5 s.
    fight(boss, 31); // mode 1 at 0.5 s: three bullets
    ASSERT_EQ(boss->getBossBullets().size(), 3u);
    EXPECT_EQ(effectsPlayed("sound/fire_explo.ogg"), 3u);
    EXPECT_EQ(boss->getAttackIndex(), 1);

    fight(boss, 30); // mode 2 at 1 s: the left shot
    EXPECT_EQ(boss->getBossBullets().size(), 4u);
    fight(boss, 31); // its right shot 0.5 s later; the list is exhausted
    EXPECT_EQ(boss->getBossBullets().size(), 5u);
    EXPECT_EQ(boss->getAttackIndex(), 2);

    // After the last mode one more 0.5 s interval passes before the list is found exhausted, and
    // the 1 s rest starts there. A full round therefore takes 3 × 0.5 + 1 = 2.5 s. These 45 frames
    // end at about 2.3 s, inside the rest, and the next 20 at about 2.65 s, beyond it.
    fight(boss, 45); // resting for 1 s after the exhausted call
    EXPECT_EQ(boss->getAttackIndex(), 2);
    EXPECT_EQ(boss->getBossBullets().size(), 5u);
    fight(boss, 20); // the rest is over and the next step starts a new round
    EXPECT_EQ(boss->getAttackIndex(), 0);
    fight(boss, 31);
    // 5 + 3: the new round begins again with mode 1.
    EXPECT_EQ(boss->getBossBullets().size(), 8u);
}

struct BulletReserveCase {
    const char* name;
    std::vector<BossAttackData> rows;
    std::size_t bullets;
};

// Builds a row from the fields the reserve depends on. State and bullet speed keep their defaults,
// as they do not change how many bullets are fired.
BossAttackData attackRow(float start, float end, std::vector<int> modes, float interval, float loop)
{
    BossAttackData row;
    row.startTime = start;
    row.endTime = end;
    row.attackMode = std::move(modes);
    row.attackInterval = interval;
    row.loopInterval = loop;
    return row;
}

class BulletReserveTest : public ::testing::TestWithParam<BulletReserveCase> {};

TEST_P(BulletReserveTest, TheReserveCoversEveryRoundARowCanStart)
{
    const BulletReserveCase& c = GetParam();
    // The rows are copied into a deque because that is the type a boss keeps its schedule in.
    EXPECT_EQ(CBoss::bulletsForSchedule(std::deque<BossAttackData>(c.rows.begin(), c.rows.end())), c.bullets);
}

// A round costs 3 bullets for mode 1 and 2 for mode 2. The second row of rows_add_up has rounds of
// 2 × 0.5 + 1 = 2 s, so one fits in its 2 s and one more may start: 2 × 3 on top of 25. Zero
// intervals make a round of no length, which would otherwise fit without end; a single round is
// reserved for it, as for a row with a negative duration.
INSTANTIATE_TEST_SUITE_P(
    Schedules, BulletReserveTest,
    ::testing::Values(
        BulletReserveCase{"empty_schedule_reserves_nothing", {}, 0},
        // Rounds of 3 × 0.5 + 1 = 2.5 s: four fit in 10 s, one more may start near the end.
        BulletReserveCase{"mode_one_three_mode_two_two", {attackRow(0, 10, {1, 2}, 0.5f, 1.f)}, 5 * 5},
        BulletReserveCase{
            "rows_add_up", {attackRow(0, 10, {1, 2}, 0.5f, 1.f), attackRow(10, 12, {1}, 0.5f, 1.f)}, 25 + 2 * 3},
        BulletReserveCase{"unknown_modes_fire_nothing", {attackRow(0, 10, {3, 0}, 0.5f, 1.f)}, 0},
        BulletReserveCase{"a_row_ending_before_it_starts_still_gets_one_round", {attackRow(5, 1, {1}, 0.5f, 1.f)}, 3},
        BulletReserveCase{"zero_intervals_stay_bounded", {attackRow(0, 10, {1}, 0.f, 0.f)}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTest, AFightFiresTheBulletsItReservedWhenItBegan)
{
    useAttackTable(
        R"([{"state": 1, "startTime": 0, "endTime": 6, "attackMode": "1,2", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 300}])");
    ASSERT_NE(makeHero(ACTOR_MAN, 100, 110), nullptr);
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // Read before the first shot, because firing moves bullets out of the reserve into the boss's
    // list and only the sum of the two stays constant.
    const std::size_t reserved = boss->getReservedBulletCount();
    EXPECT_EQ(reserved, CBoss::bulletsForSchedule(boss->getAttackSchedule()));
    ASSERT_GT(reserved, 0u);
    EXPECT_TRUE(boss->getBossBullets().empty());

    // 7 s, one more than the row lasts, so all rounds of the schedule have had their chance to
    // fire.
    fight(boss, 7 * 60); // the whole schedule
    ASSERT_FALSE(boss->getBossBullets().empty());
    // Every bullet fired came from the reserve: none had to be made during the fight.
    EXPECT_EQ(boss->getBossBullets().size() + boss->getReservedBulletCount(), reserved);
    for (const auto& bullet : boss->getBossBullets())
        EXPECT_NE(bullet->getParent(), nullptr);
}

TEST_F(BossTest, AttackModeOneSpreadsThreeBulletsFromTheLowerEdge)
{
    useAttackTable(
        R"([{"state": 1, "startTime": 50, "endTime": 100, "attackMode": "1", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 420}])");
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // Called directly, since the row does not begin until 50 s. The bullets still take their speed
    // from that row.
    boss->attackMode1();
    const auto& bullets = boss->getBossBullets();
    ASSERT_EQ(bullets.size(), 3u);
    // Each entry holds the fractions of the boss's width and height, counted from its lower left
    // corner, and the angle in degrees. The 0.2 point lies 0.3 widths left of the centre and its
    // +15 degrees point left, so the volley fans outwards.
    const float points[3][3] = {{0.2f, 0.2f, 15.f}, {0.5f, 0.1f, 0.f}, {0.8f, 0.2f, -15.f}};
    const zen::Size& size = boss->getContentSize();
    for (int i = 0; i < 3; ++i) {
        const CBossBullet* bullet = bullets[static_cast<std::size_t>(i)].get();
        EXPECT_TRUE(bullet->isVisible());
        EXPECT_FLOAT_EQ(bullet->getSpeed(), 420.f);
        EXPECT_NEAR(bullet->getShootAngle(), points[i][2] * kDeg, 1e-6f);
        EXPECT_NEAR(bullet->getPositionX(), boss->getPositionX() + (points[i][0] - 0.5f) * size.width, 1e-3f);
        EXPECT_NEAR(bullet->getPositionY(), boss->getPositionY() + (points[i][1] - 0.5f) * size.height, 1e-3f);
    }
}

TEST_F(BossTest, AttackModeTwoAimsAtTheHeroFromBothSides)
{
    CPlayer* hero = makeHero(ACTOR_MAN, 100, 110);
    ASSERT_NE(hero, nullptr);
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackMode2();
    ASSERT_EQ(boss->getBossBullets().size(), 1u);
    // The second shot follows 0.5 s after the first. Running the director without stepping the
    // boss delivers it while the schedule stands still, so no other bullets mix in.
    runFrames(31);
    ASSERT_EQ(boss->getBossBullets().size(), 2u);
    for (const auto& bullet : boss->getBossBullets()) {
        const zen::Vec2 from = bullet->getPosition();
        // Converts the usual angle, counted anticlockwise from the right, into the bullet's,
        // counted clockwise from straight down. A hero right below gives atan2 = -π/2 and so 0.
        // The formula holds at whatever point of its line the bullet has reached.
        const float expected = -std::atan2(hero->getPositionY() - from.y, hero->getPositionX() - from.x) - 1.5707964f;
        EXPECT_NEAR(bullet->getShootAngle(), expected, 1e-5f);
        // Flying on its angle brings the bullet straight at the hero.
        CBossBullet* b = bullet.get();
        const float d0 = std::hypot(hero->getPositionX() - from.x, hero->getPositionY() - from.y);
        b->tick(0.1f);
        const float d1 = std::hypot(hero->getPositionX() - b->getPositionX(), hero->getPositionY() - b->getPositionY());
        // The distance shrinks by the full path flown only if the bullet heads for the hero; an
        // aim to one side would shorten it by less.
        EXPECT_NEAR(d0 - d1, 0.1f * b->getSpeed(), 0.5f);
    }
    // The first shot leaves from the left side and the delayed one from the right.
    EXPECT_LT(boss->getBossBullets()[0]->getPositionX(), boss->getBossBullets()[1]->getPositionX());
}

TEST_F(BossTest, NoBulletsWhileTheHeroSprintsButTheScheduleRunsOn)
{
    useAttackTable(
        R"([{"state": 1, "startTime": 0, "endTime": 100, "attackMode": "1,1,1", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 300}])");
    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    hero->setSprintDuration(5);
    // A sprint distance far beyond what two seconds can cover keeps the hero sprinting for the
    // whole test.
    hero->setOpeningSprint(1.0e9f);
    ASSERT_TRUE(hero->isSprint());
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    fight(boss, 120);
    EXPECT_TRUE(boss->getBossBullets().empty());
    // Without the sprint three modes 0.5 s apart would have brought the index to 3 by now. A
    // suppressed shot does not use up its mode, while the tick count keeps running.
    EXPECT_EQ(boss->getAttackIndex(), 0);
    EXPECT_NEAR(boss->getTickCount(), 2.f, 0.05f);
}

TEST_F(BossTest, WithoutAnAttackTableNoBulletIsHandedOut)
{
    useAttackTable("[]");
    CBoss* boss = spawnBoss(320, 800);
    ASSERT_NE(boss, nullptr);
    // Bullets take their values from a schedule row, so with an empty schedule getBullet returns
    // null and callers must expect that. The close countdown then reads -1 instead of an end time.
    EXPECT_EQ(boss->getBullet(), nullptr);
    EXPECT_FLOAT_EQ(boss->getCloseCountDown(), -1.f);
}

struct BulletFlight {
    float angle;
    float dx, dy; // expected movement in 0.1 s at 600 units per second
};

// Uses WithParamInterface because the fixture already derives from the test base class. No boss is
// needed to fly a bullet.
class BossBulletFlightTest : public EnemiesTest, public ::testing::WithParamInterface<BulletFlight> {};

TEST_P(BossBulletFlightTest, ZeroIsStraightDownAndPositiveAnglesGoLeft)
{
    const BulletFlight& c = GetParam();
    zen::RefPtr<CBossBullet> bullet = CBossBullet::create();
    ASSERT_NE(bullet.get(), nullptr);
    bullet->setPhysicsBody(world->createBossBulletBody(bullet.get()));
    bullet->setSpeed(600);
    bullet->setShootAngle(c.angle);
    bullet->setLocation(320, 480);
    bullet->tick(0.1f);
    EXPECT_NEAR(bullet->getPositionX() - 320.f, c.dx, 1e-3f);
    EXPECT_NEAR(bullet->getPositionY() - 480.f, c.dy, 1e-3f);
    // The physics body has to travel with the sprite, otherwise hits would be registered away from
    // the picture.
    EXPECT_NEAR(bodyPosition(bullet.get()).x, bullet->getPositionX(), 1e-2f);
}

// At 600 units per second 0.1 s covers 60 units, split into -60 × sin(angle) across and -60 ×
// cos(angle) down. For 15 degrees that is about -15.5 and -58.
INSTANTIATE_TEST_SUITE_P(
    Angles, BossBulletFlightTest,
    ::testing::Values(BulletFlight{0, 0, -60}, BulletFlight{1.5707964f, -60, 0}, BulletFlight{-1.5707964f, 60, 0},
                      BulletFlight{15 * kDeg, -60 * std::sin(15 * kDeg), -60 * std::cos(15 * kDeg)}));

TEST_F(BossTest, ABulletLeavingTheScreenIsSpentForTheRestOfTheFight)
{
    // No round starts before 50 s: only the volleys fired here fly.
    useAttackTable(
        R"([{"state": 1, "startTime": 50, "endTime": 100, "attackMode": "1", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 600}])");
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackMode1();
    ASSERT_EQ(boss->getBossBullets().size(), 3u);
    fight(boss, 120); // 1200 units: every bullet is off the screen
    for (const auto& bullet : boss->getBossBullets()) {
        EXPECT_FALSE(bullet->isVisible());
        // Spent bullets are parked at 2^31 on both axes, right and down. A float holds that power
        // of two exactly, so the comparison loses nothing.
        EXPECT_FLOAT_EQ(bullet->getPositionX(), 2147483648.f);
        EXPECT_FLOAT_EQ(bullet->getPositionY(), -2147483648.f);
        EXPECT_NE(bullet->getParent(), nullptr) << "spent bullets stay on the display until the boss dies";
    }
    // Takes the address of the bullet itself, not of its slot, because the list grows with the
    // next volley.
    const CBossBullet* spent = boss->getBossBullets()[0].get();
    boss->attackMode1();
    // Since a spent bullet does not return to service, the reserve has to count the whole schedule
    // and not just the bullets in flight at one time.
    ASSERT_EQ(boss->getBossBullets().size(), 6u) << "spent bullets are not reused";
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_NE(boss->getBossBullets()[i].get(), spent);
        EXPECT_TRUE(boss->getBossBullets()[i]->isVisible());
    }
    EXPECT_EQ(visibleBullets(boss), 3);
}

TEST_F(BossTest, DamageCountsOnlyWhileAttacking)
{
    CBoss* boss = spawnBoss(320, CDisplay::top + 50);
    ASSERT_NE(boss, nullptr);
    boss->beinjure(10);
    EXPECT_EQ(boss->getHp(), 100);
    boss->getReady(0);
    // The director frame alone ends the wait, and without a step the boss stays in ENTER for the
    // next check.
    runFrames(1);
    ASSERT_EQ(boss->getBossState(), BOSS_STATE_ENTER);
    boss->beinjure(10);
    EXPECT_EQ(boss->getHp(), 100);
    EXPECT_FALSE(boss->getLifeBar()->isVisible());

    while (boss->getBossState() == BOSS_STATE_ENTER) {
        fight(boss, 1);
    }
    boss->beinjure(10);
    EXPECT_EQ(boss->getHp(), 90);
    // The life bar appears with the first hit that counts, not with the start of the attack.
    EXPECT_TRUE(boss->getLifeBar()->isVisible());
    EXPECT_FLOAT_EQ(boss->getLifeBar()->getPercentage(), 90.f);
    EXPECT_FLOAT_EQ(boss->getHitTintTime(), CMonster::DefaultBeinjureCount);
    // The tint shows after one frame and is gone after four, so it lasts for less than 4/60 s.
    fight(boss, 1);
    EXPECT_EQ(boss->getColor(), zen::Color3B(150, 150, 150));
    fight(boss, 3);
    EXPECT_EQ(boss->getColor(), zen::Color3B(255, 255, 255));
}

// One hit of 10 on a boss with 100 hp: the bullet's attribute, whether it is deadly, and the hp
// expected afterwards.
struct RestrictionCase {
    BulletAttr attr;
    bool deadly;
    int hpLeft; // of 100 after a hit of 10
};

class BossRestrictionTest : public BossTest, public ::testing::WithParamInterface<RestrictionCase> {};

TEST_P(BossRestrictionTest, RestrictionsOnlyEverRaiseTheDamage)
{
    const RestrictionCase& c = GetParam();
    // The boss must already be attacking, because hits in earlier states cost no hp and each case
    // would then read 100.
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // Creation draws the attribute at random, so it is fixed here to make the restriction rows
    // apply predictably.
    boss->setMonsterAttr(MONSTER_ATTR_1);
    CBullet* bullet = CBullet::create(1, 1, 1000);
    ASSERT_NE(bullet, nullptr);
    bullet->setDamage(10);
    bullet->setBulletAttr(c.attr);
    bullet->setDeady(c.deadly);
    bullet->collideMonster(boss);
    EXPECT_EQ(boss->getHp(), c.hpLeft);
}

// A factor of 1.5 turns 10 into 15 and leaves 85. A factor of 0.5 would give 5, but the plain 10
// stands, leaving 90.
INSTANTIATE_TEST_SUITE_P(Pairs, BossRestrictionTest,
                         ::testing::Values(RestrictionCase{BULLET_ATTR_FIRE, false, 85},  // 1.5
                                           RestrictionCase{BULLET_ATTR_WATER, false, 90}, // 0.5 leaves it
                                           RestrictionCase{BULLET_ATTR_DARK, false, 90},  // unlisted
                                           RestrictionCase{BULLET_ATTR_COUNT, false, 90}, // outside the table
                                           RestrictionCase{BULLET_ATTR_FIRE, true, 85})); // deadly does nothing more

TEST_F(BossTest, BelowHalfHpTheBrokenFiresLightOnceInsideTheBoss)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->areBrokenFiresLit());
    boss->beinjure(50);
    EXPECT_FALSE(boss->areBrokenFiresLit()) << "exactly half is not below half";
    boss->beinjure(1);
    ASSERT_TRUE(boss->areBrokenFiresLit());
    const zen::Size& size = boss->getContentSize();
    // Fires may lie up to 0.35 widths and 0.15 heights from the middle, so the far corner of that
    // box bounds their distance. Positions are in the boss's own space, where the middle is half
    // its size.
    const float reach = std::hypot(0.35f * size.width, 0.15f * size.height) + 1e-3f;
    zen::Vec2 first[CBoss::kBrokenFireCount];
    for (int i = 0; i < CBoss::kBrokenFireCount; ++i) {
        zen::ParticleSystem* fire = boss->getBrokenFire(i);
        ASSERT_NE(fire, nullptr);
        EXPECT_TRUE(fire->isActive());
        first[i] = fire->getPosition();
        EXPECT_LE(std::hypot(first[i].x - size.width / 2, first[i].y - size.height / 2), reach);
    }
    // A further hit below half hp must not light the fires again at new random places.
    boss->beinjure(5);
    for (int i = 0; i < CBoss::kBrokenFireCount; ++i) {
        EXPECT_EQ(boss->getBrokenFire(i)->getPosition(), first[i]) << "lit once";
    }
}

TEST_F(BossTest, AKillInPhaseOneAdvancesTheStage)
{
    ASSERT_NE(makeHero(), nullptr);
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    fight(boss, 2);
    ASSERT_EQ(boss->getState(), 1);
    // Far more than the 100 hp left. The surplus changes nothing, as the score depends on the row,
    // the phase and the level.
    boss->beinjure(1000);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_DEAD);
    EXPECT_EQ(run()->getStage(), 2);
    EXPECT_EQ(run()->getScore(), CBoss::killScore(boss->getBossData(), 1, boss->getLevel()));
}

TEST_F(BossTest, AKillInPhaseThreeDoesNotAdvanceTheStageAgain)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // 250 frames are 4.2 s, past the second row, so entering phase 3 has already advanced the
    // stage. The kill below must not do it twice.
    fight(boss, 250);
    ASSERT_EQ(boss->getState(), 3);
    ASSERT_EQ(run()->getStage(), 2);
    boss->beinjure(1000);
    EXPECT_EQ(run()->getStage(), 2);
}

TEST_F(BossTest, TheDeathSequence)
{
    ASSERT_NE(makeHero(), nullptr);
    CArchiveUtil::GlobalConfig.bossArticleForceUpMin = 4;
    CArchiveUtil::GlobalConfig.bossArticleForceUpMax = 8;
    CArchiveUtil::GlobalConfig.bossArticleForceHorizontal = 3;
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    CMonster* bystander = spawnMonster(4, 100, 500);
    ASSERT_NE(bystander, nullptr);
    fight(boss, 2);
    // A volley fired by hand gives the death something to clear away. The scheduled attacks have
    // had too little time to fire, so there are exactly three bullets.
    boss->attackMode1();
    attachBulletBodies(boss);
    const std::size_t bullets = boss->getBossBullets().size();
    ASSERT_EQ(bullets, 3u);
    // This reference keeps the bullet alive after the boss empties its list, so its parent and
    // body can still be examined.
    zen::RefPtr<CBossBullet> oneBullet = boss->getBossBullets()[0];
    // Taken before the kill, because the check below compares the growth of the queue: it has to
    // be the three bullet bodies and nothing else.
    const std::size_t bodiesBefore = run()->getQueuedBodyCount();

    boss->beinjure(100);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_DEAD);
    EXPECT_FALSE(boss->getLifeBar()->isVisible());
    EXPECT_FALSE(bystander->isAlive()) << "monsters on screen die with the boss";
    EXPECT_TRUE(boss->getBossBullets().empty());
    EXPECT_EQ(oneBullet->getParent(), nullptr);
    EXPECT_EQ(oneBullet->getPhysicsBody(), nullptr);
    EXPECT_EQ(run()->getQueuedBodyCount(), bodiesBefore + bullets);
    EXPECT_EQ(effectsPlayed("sound/boss_explosion.ogg"), 1u);
    // The bystander's points grow with its height above the hero, here 500 - 110 = 390 units.
    const int bystanderPoints = 28 * CObjectManager::getDistanceMultiplier(std::ceil(500.f - 110.f), false);
    EXPECT_EQ(run()->getScore(), CBoss::killScore(boss->getBossData(), 1, boss->getLevel()) + bystanderPoints);
    EXPECT_EQ(run()->getExperience(), 40 + 3);
    EXPECT_EQ(run()->getBossesKilled(), 1);
    EXPECT_EQ(run()->getPendingDropCount(), 0u) << "articles drop when the boss disappears";

    // The death shake ends where it started, and nothing more is fired.
    const float x = boss->getPositionX();
    fight(boss, 6);
    EXPECT_NEAR(boss->getPositionX(), x, 1e-3f);
    // Together with the six frames before, this is 116 frames or 1.93 s, just short of the
    // disappear time; ten more make 2.1 s.
    fight(boss, 110);
    EXPECT_TRUE(boss->getBossBullets().empty());
    EXPECT_EQ(run()->getPendingDropCount(), 0u);
    fight(boss, 10); // past bossDisappearTime (2 s)
    ASSERT_EQ(run()->getPendingDropCount(), 4u);
    int coins = 0, magnets = 0;
    for (std::size_t i = 0; i < run()->getPendingDropCount(); ++i) {
        const ArticleStruct& drop = run()->getPendingDrop(i);
        coins += drop.type == ARTICLE_COIN;
        magnets += drop.type == ARTICLE_MAGNET;
        EXPECT_EQ(drop.position, boss->getPosition());
        EXPECT_GE(drop.forceUp, 4.f);
        // The upper force is exclusive: values are drawn from 4 up to but not including 8.
        EXPECT_LT(drop.forceUp, 8.f);
        EXPECT_FLOAT_EQ(drop.forceHorizontal, 3.f);
    }
    EXPECT_EQ(coins, 3);
    EXPECT_EQ(magnets, 1);
}

// With equal limits the half-open range from 5 to 5 holds no value to draw, so the minimum has to
// be used as it is.
TEST_F(BossTest, EqualBossForcesThrowEveryArticleWithTheMinimum)
{
    CArchiveUtil::GlobalConfig.bossArticleForceUpMin = 5;
    CArchiveUtil::GlobalConfig.bossArticleForceUpMax = 5;
    CBoss* boss = spawnBoss(320, 800);
    ASSERT_NE(boss, nullptr);
    boss->dropDownArticle();
    ASSERT_EQ(run()->getPendingDropCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(run()->getPendingDrop(i).forceUp, 5.f);
    }
}

TEST_F(BossTest, ALeavingBossEndsItsPhaseWithoutDrops)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // A countdown other than 0 shows that destory resets it and does not merely find it at 0.
    run()->setWaveCountDown(3);
    boss->destory();
    EXPECT_EQ(run()->getPendingDropCount(), 0u);
    EXPECT_EQ(run()->getWaveCountDown(), 0);
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_FLOAT_EQ(run()->getWaveDelayAfterDestroyBoss(), 3.f);
}

TEST_F(BossTest, ALeavingBossTakesItsBulletsAndTheirBodiesAlong)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackMode1();
    ASSERT_EQ(boss->getBossBullets().size(), 3u);
    // Holds its own references, since destory clears the boss's list and the bullets could
    // otherwise be gone before they are checked.
    std::vector<zen::RefPtr<CBossBullet>> bullets(boss->getBossBullets().begin(), boss->getBossBullets().end());
    for (const auto& bullet : bullets) {
        if (!bullet->getPhysicsBody()) {
            bullet->setPhysicsBody(world->createBossBulletBody(bullet.get()));
        }
        ASSERT_NE(bullet->getPhysicsBody(), nullptr);
    }
    boss->destory();
    EXPECT_TRUE(boss->getBossBullets().empty());
    for (const auto& bullet : bullets) {
        EXPECT_EQ(bullet->getParent(), nullptr);
        EXPECT_EQ(bullet->getPhysicsBody(), nullptr);
    }
}

TEST_F(BossTest, ASprintingHeroDoesNotKillTheBoss)
{
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    // A kill with false leaves the boss alive, attacking and without drops; its death comes from
    // losing its hp.
    boss->kill(false);
    EXPECT_TRUE(boss->isAlive());
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_ATTACK);
    EXPECT_EQ(run()->getPendingDropCount(), 0u);
}

TEST_F(BossTest, TheBossMissileIsAnnouncedOncePerFight)
{
    // The stage has to change before the boss is made, because the boss copies its row, with the
    // missile flag, at creation.
    run()->enterNewStage(); // stage 2 bosses fire a missile
    ASSERT_EQ(run()->getStage(), 2);
    CBoss* boss = attackingBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->getBossData().bossMissile);
    EXPECT_FALSE(boss->getMissileFired());
    // The step that enters ATTACK does not fire the missile; the first step taken while attacking
    // does.
    fight(boss, 1);
    EXPECT_TRUE(boss->getMissileFired());
}

} // namespace
} // namespace zrtest
