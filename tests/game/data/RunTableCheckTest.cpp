// The start-up check of the run tables: every table that loaded no row is named in one log line.

#include "game/data/CRunTableCheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShippedTables.h"

using namespace zrtest;

namespace {

// One case of the parameterised test. The name becomes the test's suffix, the loader is used to
// empty the table, and the file is the text the check must report.
struct EmptiedTable {
    const char* name;
    void (CArchiveUtil::*loader)(const zen::Json*);
    const char* file;
};

// The fixture serves both TEST_F and TEST_P. GetParam has a value in the TEST_P case only, so the
// shared SetUp must not call it.
class RunTableCheckTest : public GuardedTest, public ::testing::WithParamInterface<EmptiedTable> {
protected:
    // The tables are loaded again before each test, because the tests empty some of them in the
    // shared archive. The asset root has to be set first, since the loading reads the files below
    // it.
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::FileUtils::instance().setAssetRoot(ZR_ASSET_DIR);
        loadShippedRunTables();
    }
    static CArchiveUtil& archive() { return *CArchiveUtil::sharedArchive(); }
};

TEST_F(RunTableCheckTest, TheShippedTablesAreCompleteAndNothingIsSaid)
{
    LogCapture logs;
    EXPECT_TRUE(CRunTableCheck::emptyRunTables(archive()).empty());
    EXPECT_TRUE(CRunTableCheck::report(archive()));
    EXPECT_TRUE(logs.lines.empty());
}

TEST_P(RunTableCheckTest, AnEmptiedTableIsNamedInOneLine)
{
    // Loading an empty array replaces the shipped rows by none, which makes exactly one table
    // empty.
    const zen::Json empty = zen::Json::parse("[]");
    (archive().*GetParam().loader)(&empty);
    EXPECT_EQ(CRunTableCheck::emptyRunTables(archive()), std::vector<std::string>{GetParam().file});
    // Capturing starts after the loader has run, so the count of one line covers just what report
    // writes.
    LogCapture logs;
    EXPECT_FALSE(CRunTableCheck::report(archive()));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0],
              std::string("Missing or empty run tables: ") + GetParam().file + "; runs will lack what they hold.");
}

// The suffix is built from the short name because gtest does not accept the slashes and dots of a
// file path in a test name.
INSTANTIATE_TEST_SUITE_P(
    Tables, RunTableCheckTest,
    ::testing::Values(EmptiedTable{"Stages", &CArchiveUtil::loadStageDataFromJson, "game/data/stage.json"},
                      EmptiedTable{"Waves", &CArchiveUtil::loadMonsterWaveDataFromJson, "game/data/monster_wave.json"},
                      EmptiedTable{"Monsters", &CArchiveUtil::loadMonsterDataFromJson, "game/data/monster.json"},
                      EmptiedTable{"Bosses", &CArchiveUtil::loadBossDataFromJson, "game/data/boss.json"},
                      EmptiedTable{"BossAttacks", &CArchiveUtil::loadBossAttackDataFromJson,
                                   "game/data/boss_attack.json"},
                      EmptiedTable{"Articles", &CArchiveUtil::loadArticleDataFromJson, "game/data/article.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTableCheckTest, EveryEmptyTableIsInTheSameLine)
{
    // Two tables that are not neighbours are emptied. The files must appear in the order of the
    // check, joined by a comma, and not in one line each.
    const zen::Json empty = zen::Json::parse("[]");
    archive().loadStageDataFromJson(&empty);
    archive().loadArticleDataFromJson(&empty);
    LogCapture logs;
    EXPECT_FALSE(CRunTableCheck::report(archive()));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0], "Missing or empty run tables: game/data/stage.json, game/data/article.json; runs will "
                             "lack what they hold.");
}

} // namespace
