// Loaders and lookups of the run tables, fed with small parsed arrays.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GlobalGuard.h"

using zen::Json;

namespace {

// The archive is new for each test, but GlobalConfig is a static member of its class and survives
// it, so the fixture has to clean that up itself.
class RunTables : public zrtest::GuardedTest {
protected:
    // The root is gone when the helper returns, so the lookups in the tests work on rows the
    // loader has copied.
    void load(void (CArchiveUtil::*loader)(const zen::Json*), const char* text)
    {
        const Json root = Json::parse(text);
        (archive.get()->*loader)(&root);
    }
    // Without this reset the values of one test, such as magnetForce 600, would still be in force
    // for later tests in the same process. The base class is torn down last, in the reverse order
    // of its set-up.
    void TearDown() override
    {
        CArchiveUtil::GlobalConfig = GlobalConfigData{};
        GuardedTest::TearDown();
    }

    std::unique_ptr<CArchiveUtil> archive = std::make_unique<CArchiveUtil>();
};

} // namespace

TEST_F(RunTables, GlobalConfigReadsOnlyTheFirstRowAndDefaultsMissingKeys)
{
    // The row mixes good and bad values: 4.7 is cut to 4 for an integer field, and the text "80"
    // is not converted but replaced by the default 50.
    load(&CArchiveUtil::loadGlobalConfigFromJson,
         R"([{"magnetForce": 600, "invincible": 1, "explodeSize": 4.7, "playerOffset": "80"},
             {"magnetForce": 1, "bossAttackOffset": 1}])");
    const GlobalConfigData& c = CArchiveUtil::GlobalConfig;
    EXPECT_FLOAT_EQ(c.magnetForce, 600);
    EXPECT_TRUE(c.invincible);
    EXPECT_EQ(c.explodeSize, 4);
    EXPECT_EQ(c.playerOffset, 50);      // a string is not a number: default
    EXPECT_EQ(c.bossAttackOffset, 860); // the second row is never read
    EXPECT_FLOAT_EQ(c.pixelToDistant, 10);
    EXPECT_FLOAT_EQ(c.bossArticleForceUpMax, 2);
    EXPECT_EQ(c.playerBulletSpeed, 1000);

    // Only the number 1 switches invincible on; 2 counts as off. The force falls from 600 back to
    // its default 1, which shows that a load starts from defaults and not from the values already
    // there.
    load(&CArchiveUtil::loadGlobalConfigFromJson, R"([{"invincible": 2}])");
    EXPECT_FALSE(CArchiveUtil::GlobalConfig.invincible);
    EXPECT_FLOAT_EQ(CArchiveUtil::GlobalConfig.magnetForce, 1); // replaced whole
}

TEST_F(RunTables, AttributeRestrictionSkipsOutOfRangePairsAndKeepsTheLastOfAPair)
{
    // Both keys count from 1 in the file, up to 5 for bullets and 4 for bosses, and are stored one
    // lower: bulletAttr 2 is BULLET_ATTR_FIRE. The rows with 6, 0 and bossAttr 5 fall outside and
    // are skipped. For a repeated pair the later row wins, so 1.8 replaces 1.5; the monster table
    // does the opposite.
    load(&CArchiveUtil::loadAttributeRestrictionFromJson,
         R"([{"bulletAttr": 2, "bossAttr": 1, "damageBuff": 1.5},
             {"bulletAttr": 2, "bossAttr": 1, "damageBuff": 1.8},
             {"bulletAttr": 6, "bossAttr": 1, "damageBuff": 9},
             {"bulletAttr": 0, "bossAttr": 1, "damageBuff": 9},
             {"bulletAttr": 3, "bossAttr": 5, "damageBuff": 9},
             {"bulletAttr": 5, "bossAttr": 4},
             {"damageBuff": 1.25}])");
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_FIRE, MONSTER_ATTR_1), 1.8f);
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_DARK, MONSTER_ATTR_4), 1.0f);  // default buff
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_NONE, MONSTER_ATTR_1), 1.25f); // default keys 1, 1
    // A valid pair without a row gives factor 0, while an enum value outside the table gives the
    // neutral 1. A gap in the file is thus not the same as a bad argument.
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_WATER, MONSTER_ATTR_2), 0.0f); // not listed
    // Values outside the table never read it.
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_COUNT, MONSTER_ATTR_1), 1.0f);
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_WATER, MONSTER_ATTR_COUNT), 1.0f);
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(static_cast<BulletAttr>(-1), MONSTER_ATTR_1), 1.0f);
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_FIRE, static_cast<MonsterAttr>(99)), 1.0f);

    // A new load clears the old factors: the pair that gave 1.8 is back at 0.
    load(&CArchiveUtil::loadAttributeRestrictionFromJson, "[]");
    EXPECT_FLOAT_EQ(archive->getAttributeRestriction(BULLET_ATTR_FIRE, MONSTER_ATTR_1), 0.0f);
}

TEST_F(RunTables, StageRowsGoToTheirSlotAndLookupsClamp)
{
    // The list gets as many slots as there are elements, here three, and stage N goes to slot N -
    // 1. Stage 5 has no slot among three and is dropped, which leaves the third slot unfilled.
    load(&CArchiveUtil::loadStageDataFromJson,
         R"([{"stage": 1, "actorSpeed": 260, "missileGroupAppearOffsetMin": 150.7},
             {"stage": 2, "actorSpeed": 280},
             {"stage": 5, "actorSpeed": 999}])");
    ASSERT_EQ(archive->getStageList().size(), 3u);
    const StageData* s1 = archive->getStageData(1);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->actorSpeed, 260);
    // The field is a float but its value is read as an integer, so 150.7 becomes 150.
    EXPECT_FLOAT_EQ(s1->missileGroupAppearOffsetMin, 150.0f); // read as an integer
    EXPECT_FLOAT_EQ(s1->missileGroupAppearOffsetMax, 300.0f);
    EXPECT_EQ(s1->missileGroupRangeMin, 3);
    EXPECT_FLOAT_EQ(s1->missileGroupDelayEachMax, 0.5f);
    EXPECT_EQ(s1->missileSpeed, 2000);
    EXPECT_EQ(archive->getStageData(2)->actorSpeed, 280);

    // An unfilled slot is still returned as a row. Callers recognise it by stage 0 and not by a
    // null pointer.
    const StageData* s3 = archive->getStageData(3);
    EXPECT_EQ(s3->stage, 0); // no row filled it
    EXPECT_EQ(s3->actorSpeed, 0);
    // Stages above the list take the last slot, even an unfilled one, and stages below 1 take the
    // first. INT_MIN checks that the limit comes before the step to a zero-based index, since
    // INT_MIN - 1 would overflow.
    EXPECT_EQ(archive->getStageData(7), s3);
    EXPECT_EQ(archive->getStageData(0), s1);
    EXPECT_EQ(archive->getStageData(INT_MIN), s1);

    // With no rows there is nothing to clamp to, and this is the one case here that gives null.
    load(&CArchiveUtil::loadStageDataFromJson, "[]");
    EXPECT_EQ(archive->getStageData(1), nullptr);
}

TEST_F(RunTables, MonsterDropStrings)
{
    // The expected result of one drop text: the pairs of article and weight, and the total that
    // includes the single number at the end.
    struct Case {
        const char* drop;
        std::vector<std::pair<int, int>> drops;
        int total;
    };
    // A part with two numbers is a drop; the single number at the end adds weight without an
    // article. "1,30;2,10;60" gives two drops and 30 + 10 + 60 = 100. An article of -1 is kept as
    // a drop, also with weight 0.
    const std::vector<Case> cases = {
        {"1,30;2,10;60", {{1, 30}, {2, 10}}, 100},
        {"4,1;0", {{4, 1}}, 1},
        {"0", {}, 0},
        {"", {}, 0},
        {"1,30;-1,0;2,5;65", {{1, 30}, {-1, 0}, {2, 5}}, 100},
        {"1,2147483647;1,2147483647;5", {{1, INT_MAX}, {1, INT_MAX}}, INT_MAX}, // the total saturates
    };
    // Each round loads the same id again. Since the first row of an id stays within a load, this
    // works only because a load throws away the table before it.
    for (const auto& c : cases) {
        Json root = Json::array({Json{{"id", 3}, {"drop", c.drop}}});
        archive->loadMonsterDataFromJson(&root);
        const MonsterData* m = archive->getMonsterData(3);
        ASSERT_NE(m, nullptr);
        std::vector<std::pair<int, int>> got;
        for (const DropData& d : m->drops)
            got.emplace_back(d.articleId, d.weight);
        EXPECT_EQ(got, c.drops) << c.drop;
        EXPECT_EQ(m->totalWeight, c.total) << c.drop;
    }
}

TEST_F(RunTables, MonstersKeepTheFirstRowOfAnIdAndConvertTheAttribute)
{
    // Five elements leave three monsters: the second id 2 is ignored, the bare 7 is no row, and
    // the row without an id becomes monster 1. The attributes count from 1, so 3 is MONSTER_ATTR_3
    // and a missing one is MONSTER_ATTR_1.
    load(&CArchiveUtil::loadMonsterDataFromJson,
         R"([{"id": 2, "attribute": 3, "hp": 45, "score": 22, "exp": 1},
             {"id": 2, "hp": 999},
             7,
             {"attribute": 4},
             {"id": 101}])");
    EXPECT_EQ(archive->getMonsterMap().size(), 3u);
    const MonsterData* m = archive->getMonsterData(2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hp, 45);
    EXPECT_EQ(m->attribute, MONSTER_ATTR_3);
    const MonsterData* byDefault = archive->getMonsterData(1); // "id" defaults to 1
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->attribute, MONSTER_ATTR_4);
    EXPECT_EQ(byDefault->hp, 10);
    const MonsterData* minion = archive->getMonsterData(101);
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->attribute, MONSTER_ATTR_1);
    EXPECT_EQ(minion->skill, 0);
    EXPECT_TRUE(minion->drops.empty());
    EXPECT_EQ(archive->getMonsterData(3), nullptr);
}

TEST_F(RunTables, WaveRowsKeepFileOrderAndDefaults)
{
    // The rows are out of order and overlap on purpose. The loader neither sorts nor merges them,
    // so their order in the file is what a search through the list meets.
    load(&CArchiveUtil::loadMonsterWaveDataFromJson,
         R"([{"startWave": 5, "endWave": 9, "mainIds": "3,4"},
             {"startWave": 1, "mainIds": 1},
             {"startWave": 5, "endWave": 6}])");
    const auto& waves = archive->getMonsterWaveList();
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0].mainIds, (std::vector<int>{3, 4}));
    EXPECT_EQ(waves[1].startWave, 1);
    EXPECT_EQ(waves[1].endWave, 1);
    // The ids may be written as text with commas or as one plain number; the number 1 becomes a
    // list of one.
    EXPECT_EQ(waves[1].mainIds, std::vector<int>{1});
    EXPECT_EQ(waves[1].mainMin, 3);
    EXPECT_EQ(waves[1].mainMax, 5);
    EXPECT_EQ(waves[1].subWeight, 1000);
    EXPECT_EQ(waves[1].speed, 100);
    EXPECT_TRUE(waves[2].mainIds.empty());
}

namespace {

// Twelve boss rows: stages 1 to 3, attributes 1 to 4 each, hp = stage * 100 + attribute.
Json twelveBosses()
{
    // The rows are grouped by stage in rising order. The lookup for high stages takes the last row
    // of an attribute, so this order decides which boss it finds.
    Json rows = Json::array();
    for (int s = 1; s <= 3; ++s)
        for (int a = 1; a <= 4; ++a)
            rows.push_back(Json{{"stage", s}, {"attribute", a}, {"hp", s * 100 + a}});
    return rows;
}

} // namespace

TEST_F(RunTables, BossLookupGivesTheExactRowThenTheLastStageRowOfTheAttribute)
{
    // Twelve rows give n / 4 = 3. Stages 1 and 2 are below that and need an exact match; from
    // stage 3 on the last row of the attribute answers, so stages 3 and 9 both give 302 for
    // attribute 2.
    const Json rows = twelveBosses();
    archive->loadBossDataFromJson(&rows);
    struct Case {
        int stage;
        MonsterAttr attr;
        int hp;
    };
    for (const Case& c : {Case{1, MONSTER_ATTR_1, 101}, Case{2, MONSTER_ATTR_2, 202}, Case{2, MONSTER_ATTR_4, 204},
                          Case{3, MONSTER_ATTR_2, 302}, Case{9, MONSTER_ATTR_2, 302}, Case{9, MONSTER_ATTR_1, 301}}) {
        const BossData* b = archive->getBossData(c.stage, c.attr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->hp, c.hp) << "stage " << c.stage << " attribute " << c.attr;
    }
    // Below n / 4 without a match (stage 0, or an attribute no row has): the last row.
    EXPECT_EQ(archive->getBossData(0, MONSTER_ATTR_1)->hp, 304);
    // The last row of the list, stage 3 attribute 4 with 304 hit points, is the fallback on both
    // sides of the split. With rows loaded the lookup does not return null.
    EXPECT_EQ(archive->getBossData(1, MONSTER_ATTR_COUNT)->hp, 304);
    EXPECT_EQ(archive->getBossData(5, MONSTER_ATTR_COUNT)->hp, 304);

    // The split is at n / 4 rows, not at the stages written: with stages 1 and 3 only,
    // stage 2 (= 8 / 4) already takes the last row of its attribute.
    Json gap = Json::array();
    // Eight rows put the split at 2. Stage 1 is below it and finds its own 102, while stage 2 has
    // no row and goes to 302.
    for (int s : {1, 3})
        for (int a = 1; a <= 4; ++a)
            gap.push_back(Json{{"stage", s}, {"attribute", a}, {"hp", s * 100 + a}});
    archive->loadBossDataFromJson(&gap);
    EXPECT_EQ(archive->getBossData(2, MONSTER_ATTR_2)->hp, 302);
    EXPECT_EQ(archive->getBossData(1, MONSTER_ATTR_2)->hp, 102);

    load(&CArchiveUtil::loadBossDataFromJson, "[]");
    EXPECT_EQ(archive->getBossData(1, MONSTER_ATTR_1), nullptr);
}

TEST_F(RunTables, BossRowsReadEveryFieldAndTheDropTriples)
{
    // A boss drop has three numbers: article, least count and greatest count, so "1,8,12" is
    // article 1, 8 to 12 times. There is no closing weight as in the monster drops.
    load(&CArchiveUtil::loadBossDataFromJson,
         R"([{"stage": 2, "attribute": 2, "hp": 2000, "bossMissile": 1, "drop": "1,8,12;2,1,2;6,0"},
             {}])");
    const auto& bosses = archive->getBossList();
    ASSERT_EQ(bosses.size(), 2u);
    EXPECT_EQ(bosses[0].attribute, MONSTER_ATTR_2);
    EXPECT_TRUE(bosses[0].bossMissile);
    ASSERT_EQ(bosses[0].drops.size(), 3u);
    EXPECT_EQ(bosses[0].drops[0].articleId, 1);
    EXPECT_EQ(bosses[0].drops[0].minCount, 8);
    EXPECT_EQ(bosses[0].drops[0].maxCount, 12);
    EXPECT_EQ(bosses[0].drops[2].articleId, 6);
    EXPECT_EQ(bosses[0].drops[2].maxCount, 0); // a missing number counts 0

    // The empty object is a full row made of defaults and is not skipped.
    const BossData& d = bosses[1];
    EXPECT_EQ(d.stage, 1);
    EXPECT_EQ(d.attribute, MONSTER_ATTR_1);
    EXPECT_EQ(d.hp, 10);
    EXPECT_EQ(d.bossAppearDistant, 1000);
    EXPECT_EQ(d.bossAppearOffset, 100);
    EXPECT_FALSE(d.bossMissile);
    EXPECT_EQ(d.bossLevelMin, 1);
    EXPECT_EQ(d.bossLevelMax, 100);
    EXPECT_EQ(d.speed, 100);
    EXPECT_EQ(d.monsterSpeed, 100);
    EXPECT_TRUE(d.drops.empty());
}

TEST_F(RunTables, BossAttackRowsAndDefaults)
{
    // The attack modes are a sequence: order and repeats are kept, so "1,2,1" stays three entries.
    // As with the wave ids, a plain number gives a list of one.
    load(&CArchiveUtil::loadBossAttackDataFromJson,
         R"([{"state": 2, "startTime": 12, "endTime": 26, "attackMode": "1,2,1", "bulletSpeed": 340},
             {"attackMode": 2}])");
    const auto& rows = archive->getBossAttackList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].attackMode, (std::vector<int>{1, 2, 1}));
    EXPECT_FLOAT_EQ(rows[0].endTime, 26);
    EXPECT_EQ(rows[1].state, 1);
    EXPECT_FLOAT_EQ(rows[1].startTime, 0);
    EXPECT_FLOAT_EQ(rows[1].attackInterval, 0.5f);
    EXPECT_FLOAT_EQ(rows[1].loopInterval, 0.5f);
    EXPECT_EQ(rows[1].bulletSpeed, 300);
    EXPECT_EQ(rows[1].attackMode, std::vector<int>{2});
}

TEST_F(RunTables, KillRankIsTheFirstRowHoldingTheTimeElseCountMinusOne)
{
    // Count minus one is 0 - 1 here, so an empty table needs no case of its own.
    EXPECT_EQ(archive->getKillBossRank(10), -1); // no rows
    load(&CArchiveUtil::loadBossRankDataFromJson,
         R"([{"level": 1, "startTime": 0, "endTime": 30}, {"level": 2, "startTime": 30, "endTime": 60}])");
    struct Case {
        float seconds;
        int rank;
    };
    // 30 belongs to the first row because the upper bound is included. 0, 100 and -3 lie in no row
    // and get 2 - 1 = 1, which merely looks like level 1.
    for (const Case& c : {Case{30, 1}, Case{30.5f, 2}, Case{0, 1}, Case{100, 1}, Case{60, 2}, Case{-3, 1}})
        EXPECT_EQ(archive->getKillBossRank(c.seconds), c.rank) << c.seconds;

    // Levels that differ from the row count show which rule answered: lower bounds are
    // exclusive, upper bounds inclusive, the first matching row wins, else count - 1.
    load(&CArchiveUtil::loadBossRankDataFromJson,
         R"([{"level": 7, "startTime": 0, "endTime": 10}, {"level": 8, "startTime": 5, "endTime": 20},
             {"level": 9, "startTime": 20, "endTime": 30}])");
    // 6 lies in 0 to 10 and in 5 to 20, and the earlier row gives 7. 0 is left out by the
    // exclusive lower bound and 31 is past the end, so both give 3 - 1 = 2.
    for (const Case& c : {Case{0, 2}, Case{0.01f, 7}, Case{6, 7}, Case{10, 7}, Case{10.5f, 8}, Case{20, 8},
                          Case{20.5f, 9}, Case{30, 9}, Case{31, 2}})
        EXPECT_EQ(archive->getKillBossRank(c.seconds), c.rank) << c.seconds;
}

TEST_F(RunTables, ArticleRowsGoToIdMinusOneAndMissingIdsFindNothing)
{
    // The text at the end is no row but still counts for the size, so there are five slots and ids
    // up to 5 would fit. The row with id 0 would need slot -1 and is dropped.
    load(&CArchiveUtil::loadArticleDataFromJson,
         R"([{"id": 1, "parameter1": 5},
             {"id": 3, "parameter1": 50, "unique": 1},
             {"id": 4, "parameter1": 99},
             {"id": 0},
             "not a row"])");
    const auto& list = archive->getArticleList();
    ASSERT_EQ(list.size(), 5u); // one slot per element
    const ArticleData* coin = archive->getArticleData(1);
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->parameter1, 5);
    EXPECT_FLOAT_EQ(coin->parameter2, 0.5f);
    EXPECT_FALSE(coin->unique);
    EXPECT_TRUE(archive->getArticleData(3)->unique);
    // The lookup returns a pointer into the list and not a copy, so it must not be kept across
    // another load of the table.
    EXPECT_EQ(&list[3], archive->getArticleData(4));
    EXPECT_EQ(archive->getArticleData(2), nullptr); // slot 2 was never filled
    EXPECT_EQ(archive->getArticleData(0), nullptr); // unfilled slots are not rows
    EXPECT_EQ(archive->getArticleData(9), nullptr);
    EXPECT_EQ(list[1].id, 0);
}

TEST_F(RunTables, ObjectRootsLoadTheirMemberObjectsAsRows)
{
    // An object as root is read like an array of its member values. The names "a" and "c" are
    // ignored, and the number under "b" is skipped.
    const Json root = Json::parse(R"({"a": {"id": 7, "hp": 30}, "b": 5, "c": {"id": 8}})");
    archive->loadMonsterDataFromJson(&root);
    ASSERT_EQ(archive->getMonsterMap().size(), 2u);
    EXPECT_EQ(archive->getMonsterMap().at(7).hp, 30);
    EXPECT_EQ(archive->getMonsterMap().at(8).hp, 10);
}

TEST_F(RunTables, ScalarRootsAndNullGiveEmptyTables)
{
    // Three loaders of different kinds get a root that is neither array nor object. Each must end
    // with an empty table, not with a row of defaults.
    for (const char* text : {"3", "null", R"("x")"}) {
        const Json root = Json::parse(text);
        archive->loadStageDataFromJson(&root);
        archive->loadMonsterDataFromJson(&root);
        archive->loadBossRankDataFromJson(&root);
        EXPECT_TRUE(archive->getStageList().empty()) << text;
        EXPECT_TRUE(archive->getMonsterMap().empty()) << text;
        EXPECT_EQ(archive->getKillBossRank(1), -1) << text;
    }
    // A null pointer stands for a file that could not be read. Tables stay empty, while the global
    // settings become their defaults, because they are read without a lookup that could report a
    // missing row.
    archive->loadArticleDataFromJson(nullptr);
    EXPECT_EQ(archive->getArticleData(1), nullptr);
    archive->loadGlobalConfigFromJson(nullptr);
    EXPECT_FLOAT_EQ(CArchiveUtil::GlobalConfig.bossArticleForceUpMax, 2);
}
