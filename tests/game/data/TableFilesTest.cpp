// The file loaders: reading through the asset root, sorting, and missing or broken files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/FileUtils.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GlobalGuard.h"

namespace {

// Each test points the asset root at a fixture folder, runs loaders on its own CArchiveUtil and
// checks the tables they fill. The root lives in the process-wide FileUtils instance, so SetUp
// keeps the old value and TearDown puts it back; a test may therefore switch folders halfway, as
// long as useRoot runs before the loader that depends on it.
class TableFiles : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        saved = zen::FileUtils::instance().getAssetRoot();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the root first, then the base class.
        zen::FileUtils::instance().setAssetRoot(saved);
        GuardedTest::TearDown();
    }
    static void useRoot(const char* folder)
    {
        zen::FileUtils::instance().setAssetRoot(std::string(ZR_TEST_FIXTURES) + "/data_tables/" + folder);
    }

    std::string saved;
    std::unique_ptr<CArchiveUtil> archive = std::make_unique<CArchiveUtil>();
};

} // namespace

TEST_F(TableFiles, WaveRowsAreSortedStablyByStartWave)
{
    useRoot("sorting");
    archive->loadMonsterWaveData();
    const auto& waves = archive->getMonsterWaveList();
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0].startWave, 1);
    EXPECT_EQ(waves[1].speed, 51); // the two rows starting at 5 keep their file order
    EXPECT_EQ(waves[2].speed, 52);
}

TEST_F(TableFiles, BossAttackRowsAreSortedStablyByStartTime)
{
    useRoot("sorting");
    archive->loadBossAttackData();
    const auto& rows = archive->getBossAttackList();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<int> states;
    for (const auto& r : rows)
        states.push_back(r.state);
    // The 9 ahead of the 3 shows that the order does not come from the state values.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 9, 3}));
}

TEST_F(TableFiles, MissingOrBrokenFilesLeaveTheTableAsItWas)
{
    useRoot("sorting");
    archive->loadStageData();
    // Two rows must be present first, or the unchanged size after the failed load would prove
    // nothing.
    ASSERT_EQ(archive->getStageList().size(), 2u);

    // The same archive is kept while only the root changes, so the rows loaded above are what a
    // failed load could damage.
    useRoot("broken");
    archive->loadStageData();   // truncated JSON
    archive->loadMonsterData(); // not text at all
    EXPECT_EQ(archive->getStageList().size(), 2u);
    EXPECT_EQ(archive->getStageData(1)->actorSpeed, 260);
    EXPECT_TRUE(archive->getMonsterMap().empty());

    archive->loadMonsterWaveData(); // no such file here
    archive->loadPetExpData();
    EXPECT_TRUE(archive->getMonsterWaveList().empty());
    // With no pet table loaded, level 0 gives -2.
    EXPECT_EQ(archive->petExpOfLevel(0), -2);
}
