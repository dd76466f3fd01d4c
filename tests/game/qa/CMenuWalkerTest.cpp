// The menu walker: the flags that install it, the whole walk from the splash back to the hub with
// one line per screen and the archive it leaves on disk, and a walk that stops when a screen never comes.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/qa/CAutoPilot.h"
#include "game/qa/CMenuWalker.h"
#include "game/run/CObjectManager.h"
#include "tests/support/ScreenFixture.h"

namespace {

class MenuWalkerTest : public zrtest::ScreenFixture {
protected:
    MenuWalkerTest() { tables = Tables::None; } // the start-up loads the shipped tables itself

    void TearDown() override
    {
        if (walker)
            walker->stop();
        walker = nullptr;
        CMenuWalker::uninstall();
        CAutoPilot::uninstall();
        zen::Director::getInstance()->reset();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        app.reset();
        ScreenFixture::TearDown();
    }
    /// Starts the game on `first` with a walker that prints its lines.
    void launch(SceneTag first)
    {
        walker = CMenuWalker::create(true);
        ASSERT_TRUE(walker);
        walker->start();
        app = std::make_unique<CGameApp>();
        app->setFirstScene(first);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    /// Runs frames until the walker is done (at most `limit`); the output printed meanwhile.
    std::string walk(int limit)
    {
        testing::internal::CaptureStdout();
        for (int i = 0; i < limit && !walker->isFinished(); ++i)
            step(1);
        return testing::internal::GetCapturedStdout();
    }

    zen::RefPtr<CMenuWalker> walker;
    std::unique_ptr<CGameApp> app;
};

TEST_F(MenuWalkerTest, TheFlagsThatAskForTheWalk)
{
    const struct {
        std::map<std::string, std::string> flags;
        bool walker;
        bool bot;
    } cases[] = {
        {{{"autoplay-menus", ""}}, true, false}, {{{"autoplay", ""}, {"menus", ""}}, true, false},
        {{{"autoplay", ""}}, false, true},       {{{"menus", ""}}, false, false},
        {{{"scene", "hub"}}, false, false},
    };
    for (const auto& c : cases) {
        const std::string named = c.flags.begin()->first + (c.flags.size() > 1 ? " ..." : "");
        EXPECT_EQ(CMenuWalker::wanted(c.flags), c.walker) << named;
        ASSERT_TRUE(CAutoPilot::installFromFlags(c.flags)) << named;
        EXPECT_EQ(CMenuWalker::getInstalled() != nullptr, c.walker) << named;
        EXPECT_EQ(CAutoPilot::getInstalled() != nullptr, c.bot) << named;
        if (CMenuWalker* installed = CMenuWalker::getInstalled()) {
            EXPECT_EQ(installed->getStepIndex(), 0u);
            EXPECT_FALSE(installed->isFinished());
        }
        CMenuWalker::uninstall();
        CAutoPilot::uninstall();
    }
}

TEST_F(MenuWalkerTest, WalksEveryScreenFromTheSplashBackToTheHubPrintingEach)
{
    launch(SCENE_SPLASH);
    const std::string out = walk(40 * 60 * 60);
    ASSERT_TRUE(walker->isFinished()) << "stopped at step " << walker->getStepIndex() << " of "
                                      << walker->getStepCount();
    ASSERT_FALSE(walker->hasFailed()) << walker->getFailure();
    EXPECT_EQ(walker->getStepIndex(), walker->getStepCount());
    EXPECT_TRUE(zen::Director::getInstance()->isEndRequested());

    const std::vector<SceneTag> path = {SCENE_SPLASH,     SCENE_ENTRANCE,     SCENE_RANK_LIST,    SCENE_PERSON_INFO,
                                        SCENE_RANK_LIST,  SCENE_GAME_SHOP,    SCENE_SELECT_ACTOR, SCENE_GAME_SHOP,
                                        SCENE_GAME,       SCENE_CLOSING,      SCENE_GAME_SHOP,    SCENE_RANK_LIST,
                                        SCENE_PET,        SCENE_PET_PROPERTY, SCENE_PET,          SCENE_PET_PROPERTY,
                                        SCENE_PET_FUSION, SCENE_PET_PROPERTY, SCENE_PET,          SCENE_RANK_LIST,
                                        SCENE_LOTTERY,    SCENE_RANK_LIST};
    EXPECT_EQ(walker->getScenesReached(), path);
    std::string expected;
    for (SceneTag tag : path)
        expected += "scene " + CSceneManager::nameForTag(tag) + "\n";
    expected += "menus walked: " + std::to_string(path.size()) + " scenes\n";
    EXPECT_EQ(out, expected);

    // What the walk did is on disk: the prop, the run, the egg on the left, the fusion, the draw.
    const zen::Json data = readArchiveOnDisk()["data"];
    ASSERT_TRUE(data.is_object());
    EXPECT_EQ(data["consume"]["light"], 1);
    EXPECT_EQ(data["game_time"], 1);
    ASSERT_GT(walker->getEggPet(), 0);
    EXPECT_EQ(data["left_pet"], walker->getEggPet());
    EXPECT_EQ(savedPet(walker->getKeptPet())["level"], 10);
    EXPECT_TRUE(savedPet(walker->getConsumedPet()).is_null());
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
}

TEST_F(MenuWalkerTest, AScreenThatNeverComesStopsTheWalkWithItsReason)
{
    // Started on the hub, the walk waits in vain for the entrance.
    launch(SCENE_RANK_LIST);
    const std::string out = walk(static_cast<int>(CMenuWalker::kStepFrames) + 120);
    ASSERT_TRUE(walker->isFinished());
    EXPECT_TRUE(walker->hasFailed());
    EXPECT_EQ(walker->getStepIndex(), 0u);
    EXPECT_EQ(walker->getFailure(), "the entrance screen did not come");
    EXPECT_TRUE(logged("The menu walk stopped: the entrance screen did not come."));
    EXPECT_EQ(out, "scene " + CSceneManager::nameForTag(SCENE_RANK_LIST) +
                       "\nmenu walk failed: the entrance screen did not come\n");
    EXPECT_TRUE(zen::Director::getInstance()->isEndRequested());
}

} // namespace
