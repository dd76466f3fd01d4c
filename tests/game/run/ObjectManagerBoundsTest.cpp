// Whatever the run tables say, a run keeps a bounded number of objects: empty, truncated or
// zero-filled tables give a dull run, never one that piles up warnings, missiles or monsters.

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/io/Json.h"
#include "engine/scene/Node.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CMissile.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

/// Every node under `node`, itself included.
std::size_t nodesUnder(const zen::Node* node)
{
    std::size_t n = 1;
    for (const zen::Node* child : node->getChildren())
        n += nodesUnder(child);
    return n;
}

constexpr const char* kZeroStage = R"([{"stage": 1, "missileGroupRangeMin": 0, "missileGroupRangeMax": 0,
  "missileGroupPositionOffset": 0, "missileGroupDelayEachMin": 0, "missileGroupDelayEachMax": 0,
  "missileGroupAppearOffsetMin": 0, "missileGroupAppearOffsetMax": 0, "missileRandRangeMin": 0,
  "missileRandRangeMax": 0, "missileRandAppearOffsetMin": 0, "missileRandAppearOffsetMax": 0,
  "missileRandFollowSpeed": 0, "actorSpeed": 0, "missileSpeed": 0}])";
constexpr const char* kNegativeStage = R"([{"stage": 1, "missileGroupRangeMin": -5, "missileGroupRangeMax": -5,
  "missileGroupAppearOffsetMin": -100, "missileGroupAppearOffsetMax": -100, "missileRandRangeMin": -3,
  "missileRandRangeMax": -3, "missileRandAppearOffsetMin": -50, "missileRandAppearOffsetMax": -50}])";

struct TableCase {
    const char* name;
    const char* stages;   ///< the stage table, or null to keep the shipped one
    const char* waves;    ///< the monster wave table, or null
    const char* monsters; ///< the monster table, or null
    const char* bosses;   ///< the boss table, or null
};

class ObjectManagerBoundsTest : public SceneTest, public ::testing::WithParamInterface<TableCase> {
protected:
    static void replace(void (CArchiveUtil::*loader)(const zen::Json*), const char* text)
    {
        if (!text)
            return;
        const zen::Json root = zen::Json::parse(text);
        (CArchiveUtil::sharedArchive()->*loader)(&root);
    }

    /// What the run holds now: the nodes on screen and the pooled objects of the manager.
    static std::size_t objects()
    {
        std::size_t n = nodesUnder(zen::Director::getInstance()->getRunningScene());
        n += manager()->getMissiles().size() + manager()->getMonsters().size() + manager()->getArticles().size();
        n += manager()->getPendingDropCount() + manager()->getQueuedBodyCount();
        return n;
    }
};

TEST_P(ObjectManagerBoundsTest, ObjectCountsStayBoundedForThousandsOfFrames)
{
    const TableCase& c = GetParam();
    replace(&CArchiveUtil::loadStageDataFromJson, c.stages);
    replace(&CArchiveUtil::loadMonsterWaveDataFromJson, c.waves);
    replace(&CArchiveUtil::loadMonsterDataFromJson, c.monsters);
    replace(&CArchiveUtil::loadBossDataFromJson, c.bosses);
    // A hero that cannot be hit keeps the run moving for the whole test.
    CArchiveUtil::GlobalConfig.invincible = true;
    ASSERT_NE(startGame(), nullptr);

    frames(600);
    ASSERT_FALSE(manager()->getGameLayer()->getPauseAll()) << "the run is moving";
    std::size_t most = 0;
    for (int i = 0; i < 2400; ++i) {
        frames(1);
        most = std::max(most, objects());
    }
    // A run of the shipped tables holds a few hundred; one that piles up adds an object or more
    // every frame, tens of thousands by now.
    EXPECT_LE(most, 1000u);
    EXPECT_LE(manager()->getMissiles().size(), CObjectManager::kMaxMissiles);
}

class MissileLimitTest : public SceneTest {};

TEST_F(MissileLimitTest, MissilesBeyondTheLimitAreNotLaunchedUntilOneIsFree)
{
    ASSERT_NE(startGame(), nullptr);
    const std::size_t limit = CObjectManager::kMaxMissiles;
    for (std::size_t i = 0; i < limit; ++i)
        ASSERT_NE(manager()->launchMissile(100.f, true), nullptr) << i;
    EXPECT_EQ(manager()->launchMissile(100.f, true), nullptr);
    EXPECT_EQ(manager()->getMissiles().size(), limit);
    EXPECT_TRUE(logged("Too many missiles at once; the extra ones are not launched."));

    manager()->getMissiles()[3]->recycle();
    CMissile* again = manager()->launchMissile(200.f, false);
    EXPECT_EQ(again, manager()->getMissiles()[3].get()) << "a free missile is reused";
    EXPECT_EQ(manager()->getMissiles().size(), limit);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ObjectManagerBoundsTest,
    ::testing::Values(TableCase{"EmptyStageTable", "[]", nullptr, nullptr, nullptr},
                      TableCase{"StageRowWithNothingButItsNumber", R"([{"stage": 1}])", nullptr, nullptr, nullptr},
                      TableCase{"StageRowOfZeros", kZeroStage, nullptr, nullptr, nullptr},
                      TableCase{"NegativeMissileCounters", kNegativeStage, nullptr, nullptr, nullptr},
                      TableCase{"EmptyWaveTable", nullptr, "[]", nullptr, nullptr},
                      TableCase{"EmptyMonsterTable", nullptr, nullptr, "[]", nullptr},
                      TableCase{"NoRunTablesAtAll", "[]", "[]", "[]", "[]"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
