// The object manager's rules that need no scene: wave composition, missile columns, score
// bands, drop boosts, blessings, results, counters and the scheduling of waves and warnings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/Clock.h"
#include "game/data/GameRandom.h"
#include "game/run/CObjectManager.h"
#include "tests/support/RunTables.h"

using namespace zrtest;

namespace {

// GoogleTest builds a new fixture object for each test, so env_ is constructed before the body
// runs and destroyed after it. The manager is a singleton outside the fixture, which is why the
// tests start from reset() or purgeObjectManager() when they depend on its state.
class ObjectManagerRules : public testing::Test {
protected:
    // Asks for the singleton on each call instead of keeping a pointer, because some tests purge
    // the manager midway and a stored pointer would then refer to the old one.
    CObjectManager* manager() { return CObjectManager::sharedManager(); }

    zrtest::RunCoreArchive env_;
};

// Builds a row from just the fields that decide the make-up of a wave. The speed is fixed because
// the tests using this helper look only at the ids that composeWave returns.
MonsterWaveData waveRow(std::vector<int> mainIds, int mainMin, int mainMax, int subWeight)
{
    MonsterWaveData row;
    row.mainIds = std::move(mainIds);
    row.mainMin = mainMin;
    row.mainMax = mainMax;
    row.subWeight = subWeight;
    row.speed = 60;
    return row;
}

int countOf(const std::vector<int>& ids, int id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

} // namespace

// ---- wave composition -------------------------------------------------------------------------

TEST(WaveComposition, AFullRowOfMainMonstersHasNoSubOrBlastMonster)
{
    // The vector is shared by all seeds on purpose: the exact comparison below would fail from the
    // second seed on if composeWave appended to the old contents instead of replacing them.
    std::vector<int> ids;
    for (long seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        // With minimum and maximum both 5 the main monsters fill every column, so even a weight of
        // 10000 finds no place for a blast monster.
        ASSERT_TRUE(CObjectManager::composeWave(waveRow({4}, 5, 5, 10000), ids));
        EXPECT_EQ(ids, (std::vector<int>{4, 4, 4, 4, 4}));
    }
}

TEST(WaveComposition, WeightTenThousandAlwaysAddsOneBlastMonsterSomewhere)
{
    std::vector<int> ids;
    std::set<std::size_t> blastPlaces;
    for (long seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        // Two to four main monsters leave at least one column free. With 2 mains the wave is 2 + 1
        // blast + 2 subs; with 4 mains it is 4 + 1 blast and no sub.
        ASSERT_TRUE(CObjectManager::composeWave(waveRow({3}, 2, 4, 10000), ids));
        ASSERT_EQ(ids.size(), 5u);
        EXPECT_EQ(countOf(ids, 0), 1);
        const int mains = countOf(ids, 3);
        EXPECT_GE(mains, 2);
        EXPECT_LE(mains, 4);
        for (int id : ids) {
            // Id 0 is the blast monster, 3 the main one, and 1 and 2 are the sub monsters allowed
            // below main id 3.
            EXPECT_TRUE(id == 0 || id == 3 || id == 1 || id == 2) << id;
        }
        // Records the column index of the blast monster. Over 300 seeds the set has to reach all
        // five indices, which shows that the monster is not tied to the end where it was added.
        blastPlaces.insert(static_cast<std::size_t>(std::find(ids.begin(), ids.end(), 0) - ids.begin()));
    }
    EXPECT_EQ(blastPlaces.size(), 5u) << "the blast monster may stand in any column";
}

TEST(WaveComposition, WeightZeroAddsABlastMonsterOnlyOnADrawOfZero)
{
    // About one wave in ten thousand: find one, then show that the same draws with a weight
    // below zero bring no blast monster (the weight is compared with <=).
    std::vector<int> ids;
    long found = 0;
    // Stops at the first hit. At about one in ten thousand, 400000 seeds hold some forty hits on
    // average, so finding none points to a changed rule rather than bad luck.
    for (long seed = 1; seed <= 400000 && !found; ++seed) {
        seedRandom(seed);
        CObjectManager::composeWave(waveRow({5}, 1, 1, 0), ids);
        if (countOf(ids, 0) > 0) {
            found = seed;
        }
    }
    ASSERT_NE(found, 0) << "no draw of zero in the seeds tried";
    // Seeding again with the found value repeats the same draws, so the weight of -1 is the only
    // thing that differs from the wave that had a blast monster.
    seedRandom(found);
    CObjectManager::composeWave(waveRow({5}, 1, 1, -1), ids);
    EXPECT_EQ(countOf(ids, 0), 0);
    int blasts = 0;
    for (long seed = 1; seed <= 2000; ++seed) {
        seedRandom(seed);
        CObjectManager::composeWave(waveRow({5}, 1, 1, 0), ids);
        blasts += countOf(ids, 0);
    }
    // 2000 waves at one in ten thousand give 0.2 blast monsters on average. The limit of 3 leaves
    // room for chance but still catches a weight of zero that is treated as a real chance.
    EXPECT_LE(blasts, 3);
}

TEST(WaveComposition, SubMonstersComeFromBelowTheMainId)
{
    struct Case {
        int mainId;
        std::set<int> subs;
    };
    // Main id 3 may bring 1 or 2, never 3 itself. Main id 1 has nothing below it, so its sub
    // monsters are 1 as well.
    const Case cases[] = {{1, {1}}, {2, {1}}, {3, {1, 2}}, {6, {1, 2, 3, 4, 5}}};
    std::vector<int> ids;
    for (const Case& c : cases) {
        std::set<int> seen;
        for (long seed = 1; seed <= 300; ++seed) {
            seedRandom(seed);
            // One main monster and a weight of -1, which rules out the blast monster, leave four
            // columns that can hold only sub monsters.
            ASSERT_TRUE(CObjectManager::composeWave(waveRow({c.mainId}, 1, 1, -1), ids));
            ASSERT_EQ(ids.size(), 5u);
            // One main monster (at the front before the subs are inserted around it).
            std::vector<int> rest = ids;
            // Removes a single occurrence, not every match. For main id 1 the wave is five times
            // 1, and the four that remain must still count as sub monsters.
            rest.erase(std::find(rest.begin(), rest.end(), c.mainId));
            seen.insert(rest.begin(), rest.end());
        }
        // Equality works both ways: no id outside the set may turn up, and each id in it must be
        // drawn at least once in the 300 x 4 sub monsters.
        EXPECT_EQ(seen, c.subs) << "main id " << c.mainId;
    }
}

TEST(WaveComposition, MainIdIsDrawnFromTheListAndTheWaveIsCutToFive)
{
    std::vector<int> ids;
    std::set<int> mains;
    for (long seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        // Seven to nine main monsters are more than the five columns, and the weight asks for a
        // blast monster too. The cut to five must leave main monsters only.
        ASSERT_TRUE(CObjectManager::composeWave(waveRow({7, 8}, 7, 9, 10000), ids));
        ASSERT_EQ(ids.size(), 5u);
        // One main id is drawn per wave, not per column, so 7 and 8 never mix within a wave; the
        // set below shows that both are used across waves.
        EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [&](int id) { return id == ids[0]; }));
        mains.insert(ids[0]);
    }
    EXPECT_EQ(mains, (std::set<int>{7, 8}));
}

TEST(WaveComposition, NoWaveWithoutMainIdsAndSameSeedSameWave)
{
    // Starts with a leftover id, so the check below proves that a refused wave empties the vector
    // as well as returning false.
    std::vector<int> ids = {9};
    EXPECT_FALSE(CObjectManager::composeWave(waveRow({}, 2, 3, 10000), ids));
    EXPECT_TRUE(ids.empty());

    std::vector<int> again;
    seedRandom(77);
    CObjectManager::composeWave(waveRow({4, 5}, 1, 3, 5000), ids);
    seedRandom(77);
    CObjectManager::composeWave(waveRow({4, 5}, 1, 3, 5000), again);
    EXPECT_EQ(ids, again);
}

// ---- missile group columns --------------------------------------------------------------------

TEST(MissileGroupColumns, FiveDifferentColumnsInVaryingOrder)
{
    std::set<std::array<int, 5>> orders;
    for (long seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        std::array<int, 5> order = CObjectManager::drawMissileGroupColumns();
        orders.insert(order);
        std::array<int, 5> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting removes the order and leaves 0 to 4 exactly when the draw is a permutation, with
        // no column missing or repeated.
        EXPECT_EQ(sorted, (std::array<int, 5>{0, 1, 2, 3, 4}));
    }
    // Five columns have 120 possible orders. Asking for more than 20 of them in 300 draws catches
    // a shuffle that is fixed or merely rotates, without depending on exact random values.
    EXPECT_GT(orders.size(), 20u);
}

TEST(MissileGroupColumns, ColumnCentresSplitTheScreenInFive)
{
    // Column centres depend on the screen size, so the design screen has to be set first. Its
    // columns are 128 wide, and the centre of column i is 64 + 128 x i: column 2 gives 320.
    zrtest::useDesignScreen();
    EXPECT_FLOAT_EQ(CObjectManager::columnCentre(0), 64.f);
    EXPECT_FLOAT_EQ(CObjectManager::columnCentre(2), 320.f);
    EXPECT_FLOAT_EQ(CObjectManager::columnCentre(4), 576.f);
}

// ---- score bands ------------------------------------------------------------------------------

TEST_F(ObjectManagerRules, DistanceMultiplierGrowsTowardsTheHero)
{
    // Band height: visible height 960 - playerOffset 50 = 910; each fifth is 182 units.
    struct Case {
        float dy;
        bool noBonus;
        int multiplier;
    };
    // The multiplier is 5 minus the whole bands in dy: 181 is still in the first band and gives 5,
    // 182 is one full band and gives 4, 728 is four and gives 1. A dy of zero or less, a dy beyond
    // the last band and the no-bonus flag all give 1.
    const Case cases[] = {
        {-40.f, false, 1}, {0.f, false, 1},    {1.f, false, 5},   {181.f, false, 5},
        {182.f, false, 4}, {364.f, false, 3},  {546.f, false, 2}, {728.f, false, 1},
        {909.f, false, 1}, {5000.f, false, 1}, {1.f, true, 1},    {400.f, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CObjectManager::getDistanceMultiplier(c.dy, c.noBonus), c.multiplier)
            << "dy " << c.dy << (c.noBonus ? " without bonus" : "");
    }
}

// ---- drop boosts and blessings ----------------------------------------------------------------

TEST(DropBoost, DoublesTheBoostedPositionsAndTakesThemOffTheFirstEntry)
{
    const std::vector<int> weights = {34, 0, 3, 1, 0, 2, 1, 2, 2};
    // Makes a table with one monster, id 1, whose drop ids follow the list positions from 1 up, so
    // a case needs to state nothing but weights.
    auto table = [&](std::vector<int> w) {
        std::map<int, MonsterData> t;
        MonsterData row;
        row.id = 1;
        for (std::size_t i = 0; i < w.size(); ++i) {
            row.drops.push_back(DropData{static_cast<int>(i) + 1, w[i]});
        }
        // Set to 100 although the sample weights add up to 45, so the later check can tell that
        // the boost leaves the total alone and does not recompute it.
        row.totalWeight = 100;
        t[1] = row;
        return t;
    };
    auto weightsOf = [](const std::map<int, MonsterData>& t) {
        std::vector<int> w;
        for (const DropData& d : t.at(1).drops) {
            w.push_back(d.weight);
        }
        return w;
    };
    struct Case {
        const char* name;
        std::vector<int> before;
        bool gem, prop;
        std::vector<int> after;
    };
    // The gem boost doubles indices 2 and 3, the prop boost indices 5 to 8. The first entry loses
    // the doubled values, not just the increase: for gems 3 and 1 become 6 and 2, and 34 - 8 = 26;
    // for props 4 + 2 + 4 + 4 = 14, and 34 - 14 = 20. A short list boosts the positions it has:
    // {10, 1, 2} gives 10 - 4 = 6.
    const Case cases[] = {
        {"gem", weights, true, false, {26, 0, 6, 2, 0, 2, 1, 2, 2}},
        {"prop", weights, false, true, {20, 0, 3, 1, 0, 4, 2, 4, 4}},
        {"gem wins over prop", weights, true, true, {26, 0, 6, 2, 0, 2, 1, 2, 2}},
        {"none", weights, false, false, weights},
        {"short list", {10, 1, 2}, true, false, {6, 1, 4}},
        {"too short for props", {10, 1, 2, 3, 4}, false, true, {10, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::map<int, MonsterData> t = table(c.before);
        CObjectManager::boostDropWeights(t, c.gem, c.prop);
        EXPECT_EQ(weightsOf(t), c.after) << c.name;
        EXPECT_EQ(t.at(1).totalWeight, 100) << c.name;
    }
}

TEST_F(ObjectManagerRules, BlessingsOfResetSetTheRunEffectsAndAreConsumed)
{
    struct Case {
        BlessType bless;
        bool doubleGold, gem, prop;
    };
    const Case cases[] = {
        {BLESS_DIE_SPRINT, false, false, false}, {BLESS_DOUBLE_GOLD, true, false, false},
        {BLESS_GEM_DROP, false, true, false},    {BLESS_PROP_DROP, false, false, true},
        {BLESS_SIX, false, false, false},        {BLESS_NONE, false, false, false},
    };
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blessing " << c.bless);
        // A new manager for each case keeps the effects of the previous blessing from carrying
        // over into this one.
        CObjectManager::purgeObjectManager();
        // Deleted after the purge and before the blessing is set, so a file found at the end of
        // the case was written by this case's own steps.
        std::filesystem::remove(env_.folder() / "archive.dat");
        archive->setBlessProp(c.bless);
        manager()->reset();
        EXPECT_EQ(manager()->getDoubleGold(), c.doubleGold);
        EXPECT_EQ(manager()->getGemDropBoost(), c.gem);
        EXPECT_EQ(manager()->getPropDropBoost(), c.prop);
        EXPECT_EQ(archive->getBlessProp(), BLESS_NONE);
        EXPECT_TRUE(std::filesystem::exists(env_.folder() / "archive.dat")) << "the archive is saved";
    }
}

TEST_F(ObjectManagerRules, OpeningSprintBlessingsLeaveTheEffectsOfThePreviousReset)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Turns the gem effect on first, so that there is something for the sprint blessings below to
    // leave in place.
    archive->setBlessProp(BLESS_GEM_DROP);
    manager()->reset();
    ASSERT_TRUE(manager()->getGemDropBoost());
    for (BlessType bless : {BLESS_SPRINT_1500, BLESS_SPRINT_3000}) {
        archive->setBlessProp(bless);
        manager()->reset();
        EXPECT_TRUE(manager()->getGemDropBoost());
        EXPECT_FALSE(manager()->getDoubleGold());
        EXPECT_EQ(archive->getBlessProp(), bless) << "kept for the opening sprint";
        // The boost is applied to a fresh copy of the table, not on top of the last one.
        EXPECT_EQ(manager()->getMonsterData(1)->drops[0].weight, 26);
    }
    // The effects live in the manager, not in the archive. Purging it is what clears the gem boost
    // here, since reset() with a sprint blessing does not.
    CObjectManager::purgeObjectManager();
    archive->setBlessProp(BLESS_SPRINT_1500);
    manager()->reset();
    EXPECT_FALSE(manager()->getGemDropBoost()) << "a fresh manager starts with every effect off";
}

TEST_F(ObjectManagerRules, GemBoostChangesOnlyTheRunsCopyOfTheMonsterTable)
{
    CArchiveUtil::sharedArchive()->setBlessProp(BLESS_GEM_DROP);
    manager()->reset();
    const MonsterData* run = manager()->getMonsterData(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->drops[0].weight, 26);
    EXPECT_EQ(run->drops[2].weight, 6);
    // The archive's own row keeps 34 while the run's row has 26. A boost written into the shared
    // table would carry over into later runs.
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getMonsterData(1)->drops[0].weight, 34);
    EXPECT_EQ(manager()->getMonsterData(42), nullptr);
}

TEST_F(ObjectManagerRules, AppendGoldIgnoresNothingAmountsAndDoublesWithTheBlessing)
{
    manager()->reset();
    manager()->appendGold(0);
    manager()->appendGold(-5);
    EXPECT_EQ(manager()->getGold(), 0);
    manager()->appendGold(7);
    EXPECT_EQ(manager()->getGold(), 7);

    CArchiveUtil::sharedArchive()->setBlessProp(BLESS_DOUBLE_GOLD);
    manager()->reset();
    // The blessing doubles 7 to 14, and the negative amount after it is dropped rather than
    // doubled and subtracted.
    manager()->appendGold(7);
    manager()->appendGold(-7);
    EXPECT_EQ(manager()->getGold(), 14);
    // Doubling this amount and adding the 14 already held would overflow an int, so the sum has to
    // be limited instead of wrapping to a negative value.
    manager()->appendGold(2147483647);
    EXPECT_EQ(manager()->getGold(), 2147483647) << "gold stops at the largest int";
}

// ---- results ----------------------------------------------------------------------------------

TEST_F(ObjectManagerRules, ClearingResultsUseTheMainActorsLevel)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setActorLocked(ACTOR_WOMAN, false);
    // The first actor is the main one whose level counts; the selected actor is changed separately
    // further down.
    archive->setFirstActor(ACTOR_MAN);
    struct Case {
        int score;
        float distance;
        int gold;
        int level;
        int clearingScore, clearingGold;
    };
    // The expected values fit a bonus of 0.5% for level 0 and 0.5% more per level, with fractions
    // cut off. Score and distance make 1500: level 0 gives 1507.5, so 1507, and level 4 gives
    // 1537.5, so 1537. Gold 1000 at level 4 becomes 1025. Gold is not part of the score; the 7 in
    // 1507 is a coincidence. A negative sum gives 0.
    const Case cases[] = {
        {1000, 500.f, 7, 0, 1507, 7},
        {1000, 500.f, 1000, 4, 1537, 1025},
        {0, 0.f, 0, 2, 0, 0},
        {-5000, 10.f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        manager()->reset();
        manager()->setScore(c.score);
        manager()->setDistance(c.distance);
        manager()->appendGold(c.gold);
        archive->setLevel(ACTOR_MAN, c.level);
        // The other hero has a fixed level of 2, so taking the wrong level would give 1522 instead
        // of 1507 or 1537.
        archive->setLevel(ACTOR_WOMAN, 2);
        archive->setSelectActor(ACTOR_WOMAN); // a relay hero in play does not count
        EXPECT_EQ(manager()->getClearingScore(), c.clearingScore) << c.score << " + " << c.distance;
        EXPECT_EQ(manager()->getClearingGold(), c.clearingGold) << c.gold;
        archive->setSelectActor(ACTOR_MAN);
    }
}

// ---- reset and counters -----------------------------------------------------------------------

TEST_F(ObjectManagerRules, ResetStartsAFreshRun)
{
    CObjectManager* m = manager();
    // Every value set from here to enterNewStage() differs from what a new run starts with, so a
    // field that reset() forgets shows up below.
    m->setScore(50);
    m->setDistance(900);
    m->setExperience(3);
    m->setTimeScale(0.5f);
    m->setUniqueAticleGened(true);
    m->setWaveDelayAfterDestroyBoss(2.f);
    m->setWaveCountDown(4);
    m->setSkillUses(1);
    m->setSlowUses(0);
    m->addPendingDrop(ArticleStruct{ARTICLE_COIN, {1, 2}, 3, 4});
    m->enterNewStage();

    // reset() draws the missile counters at random; the fixed seed makes a failure repeatable,
    // while the checks still accept the whole range.
    seedRandom(5);
    m->reset();
    EXPECT_EQ(m->getScore(), 0);
    EXPECT_EQ(m->getGold(), 0);
    EXPECT_EQ(m->getExperience(), 0);
    EXPECT_FLOAT_EQ(m->getDistance(), 0.f);
    EXPECT_EQ(m->getDistancePromptIndex(), 1);
    EXPECT_EQ(m->getStage(), 1);
    EXPECT_EQ(m->getCurStageData().stage, 1);
    EXPECT_EQ(m->getWaveIndex(), 0);
    EXPECT_EQ(m->getWaveCountDown(), 0);
    EXPECT_FLOAT_EQ(m->getWaveDelayAfterDestroyBoss(), 0.f);
    EXPECT_FALSE(m->getUniqueAticleGened());
    EXPECT_FLOAT_EQ(m->getTimeScale(), 1.f);
    EXPECT_EQ(m->getSkillUses(), 9);
    EXPECT_EQ(m->getSlowUses(), 9);
    EXPECT_EQ(m->getPendingDropCount(), 0u);
    EXPECT_EQ(m->getBoss(), nullptr);

    // Stage 1 draws: group range 2..3 (+1), random missile range 4..6 and gap 150..450; the boss
    // row looked up is that of the second attribute (distance 1000, no offset).
    EXPECT_GE(m->getWavesToMissileGroup(), 3);
    EXPECT_LE(m->getWavesToMissileGroup(), 4);
    EXPECT_GE(m->getWavesToRandMissile(), 4);
    EXPECT_LE(m->getWavesToRandMissile(), 6);
    EXPECT_GE(m->getRandMissileGap(), 150);
    EXPECT_LE(m->getRandMissileGap(), 450);
    EXPECT_FLOAT_EQ(m->getBossCountDown(), 1000.f);

    // The first row of the wave table is current (at the back).
    ASSERT_EQ(m->getWaveQueue().size(), 3u);
    EXPECT_EQ(m->getWaveQueue().back().endWave, 2);
    EXPECT_EQ(m->getWaveQueue().front().endWave, 9);
}

TEST_F(ObjectManagerRules, CountersFollowTheCurrentStage)
{
    CObjectManager* m = manager();
    m->reset();
    m->enterNewStage();
    ASSERT_EQ(m->getStage(), 2);
    // The generators read the current stage row, so they are called again after the change of
    // stage; the counters drawn by reset() belong to stage 1.
    m->generateNextMissileGroupWaveInfo();
    m->generateNextMissileRandWaveInfo();
    m->generateNextBossWaveInfo();
    EXPECT_EQ(m->getWavesToMissileGroup(), 6);
    EXPECT_EQ(m->getWavesToRandMissile(), 3);
    EXPECT_EQ(m->getRandMissileGap(), 90);
    EXPECT_GE(m->getBossCountDown(), 2600.f);
    EXPECT_LE(m->getBossCountDown(), 2700.f);

    // Empties the boss table in the archive after the run has started. The next draw then finds no
    // row and falls back to a fixed distance of 2000.
    zrtest::RunCoreArchive::load(&CArchiveUtil::loadBossDataFromJson, "[]");
    m->generateNextBossWaveInfo();
    EXPECT_FLOAT_EQ(m->getBossCountDown(), 2000.f) << "no boss row";
}

TEST_F(ObjectManagerRules, PastTheLastStageRowTheStageGrowsOnTheLastRow)
{
    CObjectManager* m = manager();
    m->reset();
    for (int stage = 2; stage <= 6; ++stage) {
        m->enterNewStage();
        EXPECT_EQ(m->getStage(), stage);
        // The table has three rows. Stages 4 to 6 keep row 3 while the stage number itself goes on
        // counting, so the two values must not be taken for the same thing.
        EXPECT_EQ(m->getCurStageData().stage, std::min(stage, 3));
    }
    EXPECT_EQ(m->getCurStageData().actorSpeed, 300);
}

TEST_F(ObjectManagerRules, SingletonLivesUntilPurgedAndStoresTheLastPlayTime)
{
    // The clock counts microseconds while the archive stores whole seconds, so
    // 1'700'000'123'000'000 is expected back as 1'700'000'123.
    zen::ManualClock clock(1'700'000'123'000'000);
    zen::ScopedClock scoped(&clock);
    CObjectManager* first = manager();
    EXPECT_EQ(manager(), first);
    first->setScore(10);
    // Purging does two things: it stores the last play time and it drops the manager. The next
    // manager() call builds a new one, which is why the score of 10 is gone.
    CObjectManager::purgeObjectManager();
    EXPECT_FALSE(CObjectManager::hasSharedManager());
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getLastPlayTime(), 1'700'000'123LL);
    EXPECT_EQ(manager()->getScore(), 0);
}

// ---- frame step phases ------------------------------------------------------------------------

TEST_F(ObjectManagerRules, AtMostOneMilestonePerFrame)
{
    CObjectManager* m = manager();
    m->reset();
    // One unit of distance is 12.8 units of offset: 6400 / 12.8 = 500. A milestone has to be
    // passed, not just reached, so the index stays at 1 until the next small step.
    m->stepDistance(6400); // exactly 500: not past it
    EXPECT_FLOAT_EQ(m->getDistance(), 500.f);
    EXPECT_EQ(m->getDistancePromptIndex(), 1);
    m->stepDistance(1);
    EXPECT_EQ(m->getDistancePromptIndex(), 2);
    m->stepDistance(128 * 300); // 3000 more in one frame: one milestone only
    EXPECT_EQ(m->getDistancePromptIndex(), 3);
    // A step of zero still checks the milestones, so those skipped by a large jump are caught up
    // one per frame even when the hero does not move.
    m->stepDistance(0);
    EXPECT_EQ(m->getDistancePromptIndex(), 4) << "the next one comes on the next frame";
}

TEST_F(ObjectManagerRules, AWaveStartsOnlyWhenTheCountdownIsBelowOne)
{
    CObjectManager* m = manager();
    m->reset();
    // Both missile counters are kept well above zero, so the slots below hold ordinary waves and
    // the counters show one step down per wave started.
    m->setWavesToMissileGroup(10);
    m->setWavesToRandMissile(10);
    m->setWaveCountDown(1);
    m->stepWave();
    EXPECT_EQ(m->getWaveIndex(), 0);
    EXPECT_EQ(m->getWavesToRandMissile(), 10);

    m->setWaveCountDown(0);
    m->setUniqueAticleGened(true);
    m->stepWave();
    EXPECT_EQ(m->getWaveIndex(), 1);
    // The countdown is refilled with 5, one for each monster of the wave, and the next wave waits
    // until it has dropped below one.
    EXPECT_EQ(m->getWaveCountDown(), 5);
    EXPECT_FALSE(m->getUniqueAticleGened());
    EXPECT_EQ(m->getWavesToMissileGroup(), 9);
    EXPECT_EQ(m->getWavesToRandMissile(), 9);

    m->setWaveCountDown(-3); // over-counted by missiles: still a new wave
    m->stepWave();
    EXPECT_EQ(m->getWaveIndex(), 2);
    EXPECT_EQ(m->getWaveCountDown(), 5);
}

TEST_F(ObjectManagerRules, WaveRowsAdvanceByEndWaveAndTheLastRowStays)
{
    CObjectManager* m = manager();
    m->reset();
    // Kept far from zero for all twelve waves, because a missile group that falls due would take
    // the place of a monster wave.
    m->setWavesToMissileGroup(100);
    // endWave is inclusive: the first row serves waves 1 and 2, the second 3 and 4, the third 5 to
    // 9. Waves 10 to 12 are past the table and stay on the third row, which is never popped.
    const int expectedEnd[] = {2, 2, 4, 4, 9, 9, 9, 9, 9, 9, 9, 9};
    for (int wave = 1; wave <= 12; ++wave) {
        m->setWaveCountDown(0);
        m->stepWave();
        ASSERT_EQ(m->getWaveIndex(), wave);
        EXPECT_EQ(m->getWaveQueue().back().endWave, expectedEnd[wave - 1]) << "wave " << wave;
    }
    EXPECT_EQ(m->getWaveQueue().size(), 1u);
}

TEST_F(ObjectManagerRules, TheMissileGroupTakesAWaveSlot)
{
    CObjectManager* m = manager();
    m->reset();
    // A counter of 1 drops to 0 with the next wave, which makes this very slot the one for the
    // missile group: a gap of 200 to 400 is drawn and no monster is made.
    m->setWavesToMissileGroup(1);
    m->setMissileGroupGap(0);
    m->stepWave();
    EXPECT_EQ(m->getWavesToMissileGroup(), 0);
    EXPECT_GE(m->getMissileGroupGap(), 200.f);
    EXPECT_LE(m->getMissileGroupGap(), 400.f);
    EXPECT_TRUE(m->getMonsters().empty());

    // The next slot before the group was announced is left empty as well.
    m->setWaveCountDown(0);
    m->stepWave();
    // The counter keeps falling below zero while the group is pending, so code that reads it
    // should test for zero or less, not for exactly zero.
    EXPECT_EQ(m->getWavesToMissileGroup(), -1);
    EXPECT_GE(m->getMissileGroupGap(), 200.f);
}

TEST_F(ObjectManagerRules, RandomMissileGapCountsDownByWholeOffsetsThenRenews)
{
    CObjectManager* m = manager();
    m->reset();
    // Keeps the missile group out of the way, so the steps below act on the random missile alone.
    m->setWavesToMissileGroup(5);
    m->setWavesToRandMissile(1);
    m->setRandMissileGap(100);
    m->stepMissileSchedule(1.f / 60.f);
    EXPECT_EQ(m->getRandMissileGap(), 100) << "waves are still to come";

    m->setWavesToRandMissile(0);
    m->stepMissileSchedule(1.f / 60.f); // speed 60 x 1/60 = 1
    EXPECT_EQ(m->getRandMissileGap(), 99);
    // The offset is rounded before it is subtracted: 60 x 0.51 = 30.6 becomes 31, and 99 - 31 =
    // 68. The gap is a whole number, unlike the one of the missile group.
    m->stepMissileSchedule(0.51f); // 30.6 rounds up to 31
    EXPECT_EQ(m->getRandMissileGap(), 68);
    // One more step of 1 uses up the gap. The missile is then announced and both counters are
    // drawn anew from the ranges of stage 1.
    m->setRandMissileGap(1);
    m->stepMissileSchedule(1.f / 60.f);
    EXPECT_GE(m->getWavesToRandMissile(), 4) << "announced: new counters";
    EXPECT_GE(m->getRandMissileGap(), 150);
}

TEST_F(ObjectManagerRules, MissileGroupGapCountsDownThenTheGroupIsAnnounced)
{
    CObjectManager* m = manager();
    m->reset();
    m->setWavesToRandMissile(5);
    m->setWavesToMissileGroup(0);
    // This gap keeps its fraction. Steps of 1 take it from 2.5 to 1.5, then 0.5, then below zero,
    // and by then the group has been announced and its wave counter drawn again.
    m->setMissileGroupGap(2.5f);
    m->stepMissileSchedule(1.f / 60.f);
    EXPECT_FLOAT_EQ(m->getMissileGroupGap(), 1.5f);
    EXPECT_EQ(m->getWavesToMissileGroup(), 0);
    m->stepMissileSchedule(1.f / 60.f);
    m->stepMissileSchedule(1.f / 60.f);
    EXPECT_GE(m->getWavesToMissileGroup(), 3);
    EXPECT_LE(m->getWavesToMissileGroup(), 4);
}

TEST_F(ObjectManagerRules, OffsetsWithoutAHeroAreSpeedTimesTime)
{
    CObjectManager* m = manager();
    m->reset();
    // The monster speed is 60, so half a second gives 30; the missile speed is 1300 and gives 650.
    EXPECT_FLOAT_EQ(m->getMonsterOffset(0.5f), 30.f);
    EXPECT_FLOAT_EQ(m->getMissileOffset(0.5f), 650.f);
}

TEST_F(ObjectManagerRules, PendingDropsLeaveInOrderOnePerFrame)
{
    CObjectManager* m = manager();
    m->reset();
    for (int i = 0; i < 200; ++i) {
        // The x position serves as a serial number, so the order in which the drops leave can be
        // checked later.
        m->addPendingDrop(ArticleStruct{ARTICLE_COIN, {static_cast<float>(i), 0}, 1, 0});
    }
    for (int i = 0; i < 150; ++i) {
        m->stepPendingDrop();
    }
    ASSERT_EQ(m->getPendingDropCount(), 50u);
    EXPECT_FLOAT_EQ(m->getPendingDrop(0).position.x, 150.f);
    // Adding more after 150 drops have left checks that removal and appending work together: the
    // 50 old ones must stay ahead of the 200 new ones, with x running from 150 to 399 without a
    // gap.
    for (int i = 200; i < 400; ++i) {
        m->addPendingDrop(ArticleStruct{ARTICLE_RUBY, {static_cast<float>(i), 0}, 1, 0});
    }
    ASSERT_EQ(m->getPendingDropCount(), 250u);
    for (std::size_t i = 0; i < m->getPendingDropCount(); ++i) {
        ASSERT_FLOAT_EQ(m->getPendingDrop(i).position.x, 150.f + static_cast<float>(i));
    }
    // The flag decides whether waiting drops are cleared too: false leaves all 250 in the queue,
    // true empties it.
    m->cleanArticleOnDisplay(false);
    EXPECT_EQ(m->getPendingDropCount(), 250u);
    m->cleanArticleOnDisplay(true);
    EXPECT_EQ(m->getPendingDropCount(), 0u);
}
