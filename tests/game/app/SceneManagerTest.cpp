// The scene manager: the back stack rules, fades and the intermediate scene, and the main layer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CSceneManager.h"
#include "game/app/CTransitionLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace zrtest;

namespace {

// One log for all probes, "make N" and "gone N" in the order they happen. It shows whether an old
// screen died before the new one was built, which the scene manager's own state does not tell.
std::vector<std::string> g_events;

// A screen that writes when it is built and destroyed.
class ProbeLayer : public CBaseLayer {
public:
    explicit ProbeLayer(int id = -1) : m_id(id) { g_events.push_back("make " + std::to_string(id)); }
    ~ProbeLayer() override { g_events.push_back("gone " + std::to_string(m_id)); }
    bool init() override { return CBaseLayer::init(); }
    int id() const { return m_id; }

private:
    int m_id;
};

// A factory takes no arguments, so the id is a template parameter: every N gives a function of its
// own that can go into the table.
template <int N>
CBaseLayer* makeProbe()
{
    auto* layer = new ProbeLayer(N);
    if (!layer->init()) {
        // Not yet in the pool, so a failed layer is deleted by hand; after autorelease() the pool
        // owns the reference and a delete would be one too many.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CBaseLayer* makeNothing()
{
    return nullptr;
}

// A screen that shows the picture "probe/N.png" and keeps the one-off "probe/once_N.png" only while
// it is built (a picture decoded for later, held by the texture cache alone).
template <int N>
CBaseLayer* makePictureProbe()
{
    CBaseLayer* layer = makeProbe<N>();
    zen::TextureCache::instance().addImage("probe/once_" + std::to_string(N) + ".png");
    // The sprite holds its texture as long as the layer lives, unlike the one-off picture above.
    // If the file is missing the layer simply stays without a sprite.
    if (zen::Sprite* sprite = zen::Sprite::create("probe/" + std::to_string(N) + ".png"))
        layer->addChild(sprite);
    return layer;
}

bool sceneManagerCaches(const std::string& name)
{
    // Only looks the name up and never loads it, so asking does not change the answer.
    return zen::TextureCache::instance().getTextureForKey(name) != nullptr;
}

class SceneManagerTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        g_events.clear();
        useProbes();
    }

    /// The scene manager as at start, with probes as screens.
    static void useProbes()
    {
        CSceneManager* m = manager();
        // Also empties the back stack and forgets the current screen, so a test can call this
        // halfway to start over. It has to come before the factories, which it would otherwise
        // replace.
        m->restoreDefaults();
        m->setFactory(SCENE_SPLASH, &makeProbe<0>);
        m->setFactory(SCENE_ENTRANCE, &makeProbe<1>);
        m->setFactory(SCENE_GAME, &makeProbe<2>);
        m->setFactory(SCENE_GAME_SHOP, &makeProbe<3>);
        m->setFactory(SCENE_CLOSING, &makeProbe<4>);
        m->setFactory(SCENE_SELECT_ACTOR, &makeProbe<7>);
        m->setFactory(SCENE_RANK_LIST, &makeProbe<8>);
        m->setFactory(SCENE_PERSON_INFO, &makeProbe<9>);
        m->setFactory(SCENE_PET, &makeProbe<10>);
        m->setFactory(SCENE_LOTTERY, &makeProbe<14>);
    }

    static CSceneManager* manager() { return CSceneManager::sharedManager(); }
    static std::vector<SceneTag> stack()
    {
        const auto& record = manager()->getSceneRecord();
        // Oldest first: the last element is the screen that going back opens next.
        return {record.begin(), record.end()};
    }
    /// Shows `tag` and lets any fade finish.
    static void show(SceneTag tag, bool record)
    {
        manager()->runSceneByTag(tag, record);
        settle();
    }
    // Half a second at 60 frames per second, enough for the 0.3 s fade to finish.
    static void settle() { frames(30); }
    /// The id of the probe that is the running screen's main layer (-1 when none).
    static int runningProbe()
    {
        // Gives -1 as well while a fade runs, because then the running scene is the transition and
        // there is no main layer.
        auto* probe = dynamic_cast<ProbeLayer*>(manager()->getMainLayer());
        return probe ? probe->id() : -1;
    }
};

TEST_F(SceneManagerTest, StartsWithNoScreenAndAnEmptyBackStack)
{
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_NONE);
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(manager()->getMainLayer(), nullptr);
}

TEST_F(SceneManagerTest, TheFirstScreenRunsDirectlyAndIsNotRecorded)
{
    manager()->runSceneByTag(SCENE_SPLASH, true);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_SPLASH);
    frames(1);
    zen::Scene* running = zen::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isTransition()) << "the first screen needs no fade";
    EXPECT_EQ(runningProbe(), 0);
    // The record flag was set, but there was no screen to leave, so nothing is pushed.
    EXPECT_TRUE(stack().empty());
}

TEST_F(SceneManagerTest, LaterScreensFadeInThroughBlackForThreeTenthsOfASecond)
{
    show(SCENE_SPLASH, true);
    manager()->runSceneByTag(SCENE_ENTRANCE, true);
    frames(1);
    // During the fade the running scene is the transition itself, which wraps the incoming one.
    auto* fade = dynamic_cast<zen::TransitionFade*>(zen::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    auto* in = dynamic_cast<CBaseScene*>(fade->getInScene());
    ASSERT_NE(in, nullptr);
    // The new layer is already built at this point; it only does not count as the main layer until
    // the fade is over.
    EXPECT_EQ(dynamic_cast<ProbeLayer*>(in->getMainLayer())->id(), 1);
    // While the fade runs no screen is the running scene.
    EXPECT_EQ(manager()->getMainLayer(), nullptr);
    settle();
    EXPECT_EQ(runningProbe(), 1);
}

TEST_F(SceneManagerTest, RecordFlagDecidesWhetherTheScreenLeftIsPushed)
{
    show(SCENE_RANK_LIST, true);
    // The flag speaks of the screen being left: this call pushes the hub, not the person info
    // screen.
    show(SCENE_PERSON_INFO, true);
    EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST}));
    show(SCENE_PET, false);
    EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST})) << "an unrecorded switch pushes nothing";
    // Going back skips the screen that was not recorded.
    manager()->runPrevScene();
    // The person info screen was left without recording, so the only entry is the hub; going back
    // takes it off and leaves the stack empty.
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_TRUE(stack().empty());
}

TEST_F(SceneManagerTest, LeavingTheGameOrTheClosingScreenEmptiesTheStack)
{
    for (SceneTag left : {SCENE_GAME, SCENE_CLOSING}) {
        // Each pass starts without a current screen, so its first show pushes nothing and the
        // stack begins empty again.
        useProbes();
        show(SCENE_RANK_LIST, true);
        show(SCENE_PET, true);
        // Entering either screen still pushes the pet screen; the stack is emptied only when the
        // screen is left.
        show(left, true);
        EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST, SCENE_PET}));
        show(SCENE_LOTTERY, true);
        EXPECT_TRUE(stack().empty()) << "leaving " << left << " even with the record flag";
    }
}

TEST_F(SceneManagerTest, AfterARunTheBackKeyLeadsHome)
{
    show(SCENE_RANK_LIST, true);
    show(SCENE_GAME_SHOP, true);
    show(SCENE_GAME, true);
    EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST, SCENE_GAME_SHOP}));
    show(SCENE_CLOSING, true);
    EXPECT_TRUE(stack().empty());
    // The closing screen is not pushed although the flag is set, so the shop opens with nothing
    // behind it.
    show(SCENE_GAME_SHOP, true);
    EXPECT_TRUE(stack().empty());
    // With nothing on the stack, going back falls to the home screen, SCENE_RANK_LIST.
    manager()->runPrevScene();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    settle();
    EXPECT_EQ(runningProbe(), 8);
}

TEST_F(SceneManagerTest, GoingBackWithAnEmptyStackOpensHomeUnlessHomeIsShown)
{
    show(SCENE_RANK_LIST, true);
    const zen::Scene* home = zen::Director::getInstance()->getRunningScene();
    // Home is already shown and the stack is empty, so nothing is built. The comparison is by
    // address, since a newly built home would carry the same tag.
    manager()->runPrevScene();
    frames(2);
    EXPECT_EQ(zen::Director::getInstance()->getRunningScene(), home) << "home stays as it is";
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);

    // Left unrecorded, so the stack is still empty and home can only come from the fallback.
    show(SCENE_LOTTERY, false);
    manager()->runPrevScene();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_TRUE(stack().empty()) << "going back is never recorded";
}

TEST_F(SceneManagerTest, GoingBackToTheShownScreenPopsItAndStays)
{
    show(SCENE_RANK_LIST, true);
    show(SCENE_PET, true);
    show(SCENE_RANK_LIST, false);
    show(SCENE_PET, false);
    ASSERT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST}));
    // Brings about the odd state: the hub is shown while the hub is also the top entry. Only the
    // second switch was recorded, so the stack has stayed at one entry throughout.
    show(SCENE_RANK_LIST, false);
    const zen::Scene* shown = zen::Director::getInstance()->getRunningScene();
    // Takes the entry off, finds that it names the screen already shown and switches nothing, so
    // the scene object stays the same.
    manager()->runPrevScene();
    frames(2);
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(zen::Director::getInstance()->getRunningScene(), shown);
}

TEST_F(SceneManagerTest, AScreenWithoutALayerIsStillShown)
{
    show(SCENE_RANK_LIST, true);
    // A factory may give null. The switch then goes on with an empty scene, and tag and back stack
    // change as usual.
    manager()->setFactory(SCENE_PET, &makeNothing);
    show(SCENE_PET, true);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_PET);
    auto* scene = dynamic_cast<CBaseScene*>(zen::Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr) << "the switch still happens";
    EXPECT_EQ(scene->getMainLayer(), nullptr);
    EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST}));
}

TEST_F(SceneManagerTest, TheIntermediateSceneTearsTheOldScreenDownBeforeBuildingTheNewOne)
{
    show(SCENE_RANK_LIST, true);
    // Drops the hub's own "make 8", so the log holds only what the switch does.
    g_events.clear();
    manager()->runSceneWithTransitionByTag(SCENE_PET, true);
    EXPECT_TRUE(g_events.empty()) << "nothing is built or destroyed before the next frame";
    // The tag names the old screen until the new one is built, two frames after the request.
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);

    frames(1);
    // Despite its name this object is the running scene itself, not a layer inside one.
    auto* transition = dynamic_cast<CTransitionLayer*>(zen::Director::getInstance()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getSceneTag(), SCENE_PET);
    EXPECT_EQ(manager()->getMainLayer(), nullptr) << "the intermediate scene has no main layer";
    // The old screen is gone while the new one does not exist yet, so the two are never in memory
    // together. In a plain fade both live until it ends.
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone 8"}));

    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone 8", "make 10"}));
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_PET);
    // The record flag survives the detour: the hub is pushed when the new screen is opened, not
    // when the switch is asked for.
    EXPECT_EQ(stack(), (std::vector<SceneTag>{SCENE_RANK_LIST}));
    settle();
    EXPECT_EQ(runningProbe(), 10);
}

TEST_F(SceneManagerTest, GoingBackThroughTheIntermediateSceneIsNotRecorded)
{
    show(SCENE_RANK_LIST, true);
    show(SCENE_PET, true);
    manager()->runPrevSceneWithTransition();
    settle();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_EQ(runningProbe(), 8);
    // The hub's entry was taken off, and the pet screen, being left by going back, is not pushed
    // in its place.
    EXPECT_TRUE(stack().empty());
}

TEST_F(SceneManagerTest, PicturesNothingHoldsAreLetGoBeforeTheNextScreenIsBuilt)
{
    for (int n : {1, 8, 10}) {
        writePicture("probe/" + std::to_string(n) + ".png", 4, 4);
        writePicture("probe/once_" + std::to_string(n) + ".png", 2, 2);
    }
    manager()->setFactory(SCENE_ENTRANCE, &makePictureProbe<1>);
    manager()->setFactory(SCENE_RANK_LIST, &makePictureProbe<8>);
    manager()->setFactory(SCENE_PET, &makePictureProbe<10>);
    show(SCENE_ENTRANCE, true);
    show(SCENE_RANK_LIST, true);
    // The entrance is destroyed by now, but its picture stays cached: unused pictures are dropped
    // when a screen is about to be built, not when one goes away.
    EXPECT_TRUE(sceneManagerCaches("probe/1.png")) << "kept until another screen is built";
    EXPECT_TRUE(sceneManagerCaches("probe/once_8.png")) << "the screen on show may still use it";

    // Checked right after the call, with no frame in between: the hub is still running and its
    // sprite still holds probe/8.png, while once_8.png is held by the cache alone and goes.
    manager()->runSceneByTag(SCENE_PET, true);
    EXPECT_FALSE(sceneManagerCaches("probe/1.png")) << "its screen is gone";
    EXPECT_FALSE(sceneManagerCaches("probe/once_1.png"));
    EXPECT_FALSE(sceneManagerCaches("probe/once_8.png"));
    EXPECT_TRUE(sceneManagerCaches("probe/8.png")) << "shown by the screen fading out";
    EXPECT_TRUE(sceneManagerCaches("probe/10.png"));
    // Also held by the cache alone, but loaded after the clean-up. A clean-up after building would
    // throw it away before the screen could use it.
    EXPECT_TRUE(sceneManagerCaches("probe/once_10.png")) << "loaded for the screen just built";
    settle();
    EXPECT_EQ(runningProbe(), 10);

    // Coming back, the screen decodes its picture again.
    show(SCENE_RANK_LIST, true);
    EXPECT_TRUE(sceneManagerCaches("probe/8.png"));
    EXPECT_EQ(runningProbe(), 8);
}

TEST_F(SceneManagerTest, TheBuiltInTableKnowsTheOpeningScreens)
{
    // Removes the probes that SetUp put into the table.
    manager()->restoreDefaults();
    for (SceneTag tag : {SCENE_SPLASH, SCENE_ENTRANCE, SCENE_STORY})
        EXPECT_TRUE(manager()->hasFactory(tag)) << tag;
    for (SceneTag tag : {SceneTag(5), SceneTag(6), SCENE_NONE})
        EXPECT_FALSE(manager()->hasFactory(tag)) << tag;
}

// No fixture needed: both lookups are static and work without a running application.
TEST(SceneNames, MapDevelopmentNamesToTags)
{
    const std::pair<const char*, SceneTag> cases[] = {
        {"splash", SCENE_SPLASH},
        {"entrance", SCENE_ENTRANCE},
        {"game", SCENE_GAME},
        {"ready", SCENE_GAME_SHOP},
        {"game_shop", SCENE_GAME_SHOP},
        {"closing", SCENE_CLOSING},
        {"select_actor", SCENE_SELECT_ACTOR},
        {"rank_list", SCENE_RANK_LIST},
        {"hub", SCENE_RANK_LIST},
        {"person_info", SCENE_PERSON_INFO},
        {"pet", SCENE_PET},
        {"pet_fusion", SCENE_PET_FUSION},
        {"pet_property", SCENE_PET_PROPERTY},
        {"story", SCENE_STORY},
        {"lottery", SCENE_LOTTERY},
    };
    // Two tags have two names each: "ready" and "game_shop" give the shop, "rank_list" and "hub"
    // the hub.
    for (const auto& [name, tag] : cases) {
        SceneTag found = SCENE_NONE;
        EXPECT_TRUE(CSceneManager::tagForName(name, found)) << name;
        EXPECT_EQ(found, tag) << name;
    }
    // A failed lookup returns false and leaves the output as it was, so a caller can keep a
    // default in it. "Splash" fails because upper and lower case matter.
    SceneTag untouched = SCENE_LOTTERY;
    EXPECT_FALSE(CSceneManager::tagForName("Splash", untouched));
    EXPECT_FALSE(CSceneManager::tagForName("", untouched));
    EXPECT_EQ(untouched, SCENE_LOTTERY);
    // Back from tag to name there is one answer, "rank_list" and not "hub"; a tag without a name
    // gives an empty string.
    EXPECT_EQ(CSceneManager::nameForTag(SCENE_RANK_LIST), "rank_list");
    EXPECT_EQ(CSceneManager::nameForTag(SCENE_NONE), "");
}

} // namespace
