// The scene table: every screen tag has a factory or is listed as not built yet, and a tag
// without a factory opens the home screen instead of an empty scene.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/core/KeypadDispatcher.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CEntranceLayer.h"
#include "game/app/CSceneManager.h"

using namespace zrtest;

namespace {

// Every screen tag of the game's enumeration; 5, 6 and SCENE_NONE name no screen.
constexpr SceneTag kScreenTags[] = {
    SCENE_SPLASH,       SCENE_ENTRANCE,  SCENE_GAME,        SCENE_GAME_SHOP, SCENE_CLOSING,
    SCENE_SELECT_ACTOR, SCENE_RANK_LIST, SCENE_PERSON_INFO, SCENE_PET,       SCENE_PET_FUSION,
    SCENE_PET_PROPERTY, SCENE_STORY,     SCENE_LOTTERY,
};

// A plain screen that stands in for the hub.
class StandInHub : public CBaseLayer {};

// Its address goes to setFactory as the hub's factory. It returns the base pointer, so
// showsStandInHub has to recover the concrete class with a dynamic cast.
CBaseLayer* makeStandInHub()
{
    return zen::createObject<StandInHub>();
}

// A linear search by value. A tag that is not in the list, SCENE_NONE included, simply gives
// false.
bool notBuiltYet(SceneTag tag)
{
    const auto list = CSceneManager::scenesNotBuiltYet();
    return std::find(list.begin(), list.end(), tag) != list.end();
}

class SceneTableTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        writeOpeningPictures();
    }
    static CSceneManager* manager() { return CSceneManager::sharedManager(); }
    // Called after a scene request and before the tag, main layer or record is read, so that the
    // checks see the state once the change has gone through and not in the middle of it.
    static void settle() { frames(30); }
    /// The class of the running screen's main layer, read through dynamic casts.
    static bool showsEntrance() { return dynamic_cast<CEntranceLayer*>(manager()->getMainLayer()) != nullptr; }
    // A null main layer also gives false, because a dynamic cast of null is null.
    static bool showsStandInHub() { return dynamic_cast<StandInHub*>(manager()->getMainLayer()) != nullptr; }
    // rfind with start position 0 can only match at the beginning of the line, so this is a prefix
    // test. Both wordings of the message share the prefix, so the one that ends in "nor for the
    // home screen" would be counted too.
    std::size_t missingLines() const
    {
        return std::count_if(logs.begin(), logs.end(),
                             [](const std::string& l) { return l.rfind("No screen is registered", 0) == 0; });
    }
};

TEST_F(SceneTableTest, EveryScreenTagHasAFactoryOrIsNotBuiltYetNeverBoth)
{
    // Comparing two bools with NE is an exclusive or: it fails when a tag has both a factory and a
    // list entry, and also when it has neither.
    for (SceneTag tag : kScreenTags)
        EXPECT_NE(manager()->hasFactory(tag), notBuiltYet(tag)) << "tag " << tag;
    // Values that name no screen must stay out of both places, otherwise a request for them could
    // look like a known screen.
    for (SceneTag tag : {SceneTag(5), SceneTag(6), SCENE_NONE}) {
        EXPECT_FALSE(manager()->hasFactory(tag)) << "tag " << tag;
        EXPECT_FALSE(notBuiltYet(tag)) << "tag " << tag;
    }
    // Begin and end come from two separate calls, so scenesNotBuiltYet has to hand out the same
    // lasting list each time. Sorting the copy then puts equal tags side by side, which is what
    // adjacent_find needs to notice a repeat.
    std::vector<SceneTag> listed(CSceneManager::scenesNotBuiltYet().begin(), CSceneManager::scenesNotBuiltYet().end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << "a tag is listed twice";
}

TEST_F(SceneTableTest, EveryDevelopmentNameOpensATagOfTheTable)
{
    // Fifteen names face thirteen screen tags, so some tags answer to more than one name.
    for (const char* name : {"splash", "entrance", "game", "ready", "game_shop", "closing", "select_actor", "rank_list",
                             "hub", "person_info", "pet", "pet_fusion", "pet_property", "story", "lottery"}) {
        SceneTag tag = SCENE_NONE;
        // An assertion rather than an expectation: after an unknown name the tag would hold
        // nothing worth looking up in the table.
        ASSERT_TRUE(CSceneManager::tagForName(name, tag)) << name;
        EXPECT_TRUE(manager()->hasFactory(tag) || notBuiltYet(tag)) << name;
    }
}

TEST_F(SceneTableTest, EveryShippedScreenWithoutAClassOpensTheHomeScreen)
{
    for (SceneTag tag : CSceneManager::scenesNotBuiltYet()) {
        zen::Director::getInstance()->reset();
        manager()->restoreDefaults();
        // The hub's own art is not in this test's asset folder.
        manager()->setFactory(SCENE_RANK_LIST, &makeStandInHub);
        logs.clear();
        manager()->runSceneByTag(tag, true);
        settle();
        const std::string expected = "No screen is registered for scene tag " + std::to_string(tag) + " (" +
                                     CSceneManager::nameForTag(tag) + "); opening the home screen.";
        // The whole log is compared, so a second report of the same missing factory, or any other
        // line during the change, fails as well.
        EXPECT_EQ(logs, std::vector<std::string>{expected}) << "tag " << tag;
        // The manager must record the screen it really shows, not the tag that was asked for.
        EXPECT_EQ(manager()->getCurrentSceneTag(), manager()->getHomeSceneTag()) << "tag " << tag;
        EXPECT_NE(manager()->getMainLayer(), nullptr) << "tag " << tag << " shows an empty scene";
    }
}

TEST_F(SceneTableTest, AMissingFactoryLogsOneLineAndShowsTheEntranceUntilTheHubExists)
{
    struct Case {
        const char* name;
        bool throughIntermediateScene;
    };
    // Both ways of changing scene must end in the same state: one log line, the entrance on screen
    // and one record entry.
    for (const Case& c : {Case{"directly", false}, Case{"through the intermediate scene", true}}) {
        zen::Director::getInstance()->reset();
        manager()->restoreDefaults();
        // Without a hub factory the home screen becomes the entrance. The second override makes
        // the requested screen a missing one.
        manager()->setFactory(SCENE_RANK_LIST, nullptr);
        manager()->setFactory(SCENE_PET_FUSION, nullptr);
        logs.clear();
        // The story has to be on screen first, so that the failed request has a screen to leave
        // and the record gets an entry.
        manager()->runSceneByTag(SCENE_STORY, true);
        settle();
        if (c.throughIntermediateScene)
            manager()->runSceneWithTransitionByTag(SCENE_PET_FUSION, true);
        else
            manager()->runSceneByTag(SCENE_PET_FUSION, true);
        settle();
        EXPECT_EQ(logs, std::vector<std::string>{"No screen is registered for scene tag 11 (pet_fusion); opening the "
                                                 "home screen."})
            << c.name;
        EXPECT_EQ(manager()->getHomeSceneTag(), SCENE_ENTRANCE) << c.name;
        EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_ENTRANCE) << c.name;
        EXPECT_TRUE(showsEntrance()) << c.name;
        // What is recorded is the screen the player left.
        EXPECT_EQ(manager()->getSceneRecord(), std::deque<SceneTag>{SCENE_STORY}) << c.name;
    }
}

TEST_F(SceneTableTest, TheBackKeyWorksOnTheEntranceShownInstead)
{
    // Here the missing screen is the hub itself, so the request and its replacement home screen
    // both meet the same gap.
    manager()->setFactory(SCENE_RANK_LIST, nullptr);
    manager()->runSceneByTag(SCENE_RANK_LIST, true);
    settle();
    ASSERT_TRUE(showsEntrance());
    EXPECT_EQ(missingLines(), 1u);
    // Nothing is recorded below the entrance, so the back key asks the host for the exit warning
    // instead of changing screens. The count is cumulative, hence 1 here and 2 after the second
    // press.
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    EXPECT_EQ(host.countCalls("showExitWarning"), 1u);

    // The entrance's tap asks for the missing hub again: the entrance is rebuilt, and the stack
    // does not record the entrance on top of itself.
    manager()->runSceneByTag(SCENE_RANK_LIST, true);
    settle();
    EXPECT_TRUE(showsEntrance());
    EXPECT_EQ(missingLines(), 2u);
    EXPECT_TRUE(manager()->getSceneRecord().empty());
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    EXPECT_EQ(host.countCalls("showExitWarning"), 2u);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_ENTRANCE);
}

TEST_F(SceneTableTest, OnceTheHubExistsItIsTheHomeScreenAndBackLeadsToTheScreenLeft)
{
    manager()->setFactory(SCENE_RANK_LIST, &makeStandInHub);
    manager()->setFactory(SCENE_LOTTERY, nullptr);
    manager()->runSceneByTag(SCENE_STORY, true);
    settle();
    // The lottery is never shown. The hub opens in its place, and the record keeps the story,
    // which was the screen really left.
    manager()->runSceneByTag(SCENE_LOTTERY, true);
    settle();
    EXPECT_EQ(missingLines(), 1u);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_TRUE(showsStandInHub());
    EXPECT_EQ(manager()->getSceneRecord(), std::deque<SceneTag>{SCENE_STORY});

    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    settle();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_STORY);
    // Going back uses up the record entry and does not add the hub, so a later back press cannot
    // bounce between the two screens.
    EXPECT_TRUE(manager()->getSceneRecord().empty());
}

TEST_F(SceneTableTest, WithoutAnyHomeScreenNothingChanges)
{
    manager()->runSceneByTag(SCENE_STORY, true);
    settle();
    // The pointer is kept to prove that the very same scene object goes on running; a rebuilt
    // story screen would have the right tag but another address.
    zen::Scene* shown = zen::Director::getInstance()->getRunningScene();
    // The factories are removed only after the story is up. With both the hub and the entrance
    // gone, the request for the pet screen has nowhere to go.
    manager()->setFactory(SCENE_RANK_LIST, nullptr);
    manager()->setFactory(SCENE_ENTRANCE, nullptr);
    manager()->setFactory(SCENE_PET, nullptr);
    manager()->runSceneByTag(SCENE_PET, true);
    settle();
    EXPECT_EQ(logs,
              std::vector<std::string>{"No screen is registered for scene tag 10 (pet), nor for the home screen."});
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_STORY);
    EXPECT_EQ(zen::Director::getInstance()->getRunningScene(), shown);
    EXPECT_TRUE(manager()->getSceneRecord().empty());
}

} // namespace
