// The application object: the start-up order, the first launch, and going to the background
// and back with and without a running screen.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/render/NullRenderer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CGameApp.h"
#include "game/app/CStringSet.h"
#include "game/app/SplashLayer.h"

using namespace zrtest;

namespace {

// What each start-up step leaves behind; a snapshot is taken after every step.
struct Snapshot {
    // The flags stand in start-up order, and the snapshot is filled by position. A new step needs
    // its flag at the same index here, in the observer, in the flags array and in the expected
    // names.
    bool viewAttached, channelRead, designSet, intervalSet, metricsSet, stringsLoaded, archiveLoaded, soundsPreloaded,
        powerStarted, splashRequested;
};

class GameAppTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        writeOpeningPictures();
    }
    void TearDown() override
    {
        // The application goes while the shared objects of the fixture are still up, because its
        // destruction also takes down the power schedule. Left to the member's own destructor, it
        // would go only after the base had been torn down.
        app.reset();
        AppTestBase::TearDown();
    }

    std::unique_ptr<CGameApp> app = std::make_unique<CGameApp>();
    // Handed to the application by address. Members are destroyed in reverse order, so this one
    // would go before the application if TearDown did not reset the application first.
    zen::NullRenderer renderer;
};

// Each effect is first put into a state its step cannot leave behind, then all ten are checked
// after every step. This catches a step that runs too early as well as one that does nothing.
TEST_F(GameAppTest, StartUpRunsItsStepsInOrder)
{
    static int run = 0;
    // A new key for each run in the same process, so that a string left in the shared set by an
    // earlier run cannot pass for one loaded now.
    const std::string probeKey = "startup_probe_" + std::to_string(++run);
    writeAsset("channel.conf", R"({"channel":"TestChannel"})");
    writeAsset("translate.json", R"([{"key":")" + probeKey + R"(","string":"here"}])");
    // An archive of this device with a recognisable amount of gold, then defaults in memory.
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The defaults hold 2000 gold, so the saved file holds 2777. The second restore puts memory
    // back to 2000, and only reading the file can bring 2777 back.
    archive->restoreArchive();
    archive->addGold(777);
    ASSERT_TRUE(archive->saveArchive());
    archive->restoreArchive();
    // With no configuration file and the music switched off in memory, the switch can only be on
    // again if the archive step fell back to the defaults.
    std::filesystem::remove(data_ / "config.json");
    archive->setBgmOpen(false);

    zen::Director* director = zen::Director::getInstance();
    director->setFrameSize(zen::Size{720.f, 1280.f});
    // Wrong on purpose: start-up has to replace 320 x 480 with 640 x 960 and 1/30 s with 1/60 s,
    // and the metrics computed here are 320 wide until the display step runs again.
    director->setDesignResolutionSize(320.f, 480.f, zen::ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(1.0 / 30.0);
    CDisplay::init();

    std::vector<std::string> order;
    std::vector<Snapshot> snapshots;
    app->setRenderer(&renderer);
    app->setStepObserver([&](const char* step) {
        order.push_back(step);
        CPowerSchedule* power = nullptr;
        // Peeking at the schedule must not create it early.
        const bool started = std::find(order.begin(), order.end(), "power") != order.end();
        // Until the power step has been reported the pointer stays null, which makes the
        // powerStarted flag false without touching the schedule.
        if (started)
            power = CPowerSchedule::sharedSchedule();
        // Filled by position, in the order of the Snapshot fields. The height limit of 1137 fits
        // 640 * 1280 / 720 = 1137.78, and the sound flag wants exactly 12 preloads, so a missing
        // or doubled one shows.
        snapshots.push_back(Snapshot{
            director->getRenderer() == &renderer,
            CPlatformUtil::sharedInstance()->getChannelName() == "TestChannel",
            director->getDesignResolutionSize().width == 640.f && director->getDesignResolutionSize().height == 960.f,
            director->getAnimationInterval() == 1.0 / 60.0,
            CDisplay::width == 640.f && CDisplay::height > 1137.f,
            CStringSet::sharedInstance()->hasKey(probeKey),
            archive->getGold() == 2777 && archive->getBgmOpen(),
            audio.isEffectPreloaded("sound/ui_player_level_up.ogg") && audio.countCalls("preloadEffect") == 12,
            power && director->getScheduler()->isScheduled(power, zen::toSelSchedule(&CPowerSchedule::stepPower)),
            CSceneManager::sharedManager()->getCurrentSceneTag() == SCENE_SPLASH,
        });
    });
    ASSERT_TRUE(app->applicationDidFinishLaunching());

    const std::vector<std::string> expected = {"view",    "channel",    "design_resolution", "frame_interval",
                                               "display", "strings",    "archive",           "sounds",
                                               "power",   "first_scene"};
    // Has to stop the test on failure: the loop below indexes the step names by position and
    // relies on there being ten of each.
    ASSERT_EQ(order, expected);
    // After step i exactly the first i + 1 effects are present.
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const Snapshot& s = snapshots[i];
        // Same order as the expected names, so the flags form a staircase: after "channel", i = 1,
        // flags 0 and 1 are true and the other eight false.
        const bool flags[] = {s.viewAttached,  s.channelRead,   s.designSet,       s.intervalSet,  s.metricsSet,
                              s.stringsLoaded, s.archiveLoaded, s.soundsPreloaded, s.powerStarted, s.splashRequested};
        for (std::size_t k = 0; k < std::size(flags); ++k)
            EXPECT_EQ(flags[k], k <= i) << "after step " << order[i] << ", effect of " << expected[k];
    }
    EXPECT_TRUE(app->isLaunched());
}

TEST_F(GameAppTest, FirstLaunchShowsTheSplashWithTheDefaultArchive)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Values that differ from the defaults, so 2000 gold and 6 power afterwards show that start-up
    // replaced what was in memory.
    archive->addGold(5);
    archive->setPower(1, false);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // A requested scene becomes the running one on the next frame; before that there is no main
    // layer to look at.
    frames(1);
    EXPECT_NE(dynamic_cast<SplashLayer*>(CSceneManager::sharedManager()->getMainLayer()), nullptr);
    EXPECT_EQ(archive->getGold(), 2000);
    EXPECT_EQ(archive->getPower(), 6);
    // The missing configuration was written with every switch on.
    EXPECT_TRUE(std::filesystem::exists(data_ / "config.json"));
    EXPECT_TRUE(archive->getBgmOpen());
    EXPECT_TRUE(archive->getSoundOpen());
}

TEST_F(GameAppTest, AnotherFirstScreenCanBeAskedFor)
{
    // Must be set before launching, since the last start-up step opens the scene.
    app->setFirstScene(SCENE_ENTRANCE);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_ENTRANCE);
}

TEST_F(GameAppTest, BackgroundAndBackWhileAScreenShowsPausesEverythingAndCatchesUpPower)
{
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    frames(2);
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setPower(3, false);
    // Ties the power count to the test clock, so that the time away is measured from a known
    // moment.
    archive->setLastUpdatePowerTime(kAppTestNow);
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    const unsigned effect = CPlatformUtil::sharedInstance()->playEffect("sound/get_coin.ogg");

    app->applicationDidEnterBackground();
    EXPECT_FALSE(zen::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(audio.isEffectPaused(effect));

    // Frames do not run while stopped: nothing is counted for the time away.
    clock.advanceSeconds(1000);
    // With the director stopped these frames do not reach the scheduler, so power stays at 3
    // although two points are already due.
    frames(120);
    EXPECT_EQ(archive->getPower(), 3);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isEffectPaused(effect));
    // Coming back only puts the 1000 s away into the timer; the points themselves are granted by
    // the scheduled step.
    EXPECT_EQ(CPowerSchedule::sharedSchedule()->getInterval(), 1000);

    // The next tick grants the two points due; the third comes 480 s after this grant.
    runFor(1.1f);
    EXPECT_EQ(archive->getPower(), 5);
    // 1000 s is two points of 480 s with 40 s over, so power goes from 3 to 5 and the 40 s stay in
    // the timer.
    EXPECT_EQ(CPowerSchedule::sharedSchedule()->getInterval(), 40);
    EXPECT_EQ(archive->getLastUpdatePowerTime(), kAppTestNow + 1000);
}

TEST_F(GameAppTest, BackgroundBeforeAnyScreenOnlyPausesTheMusic)
{
    audio.playBackgroundMusic("music.ogg", true);
    // A marker value: if coming back counted the 600 s away, 123 would be overwritten.
    CPowerSchedule::sharedSchedule()->setInterval(123);

    app->applicationDidEnterBackground();
    // Without a main layer the director keeps running and the effects are not touched; only the
    // music is paused.
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.countCalls("pauseAllEffects"), 0u);

    clock.advanceSeconds(600);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.countCalls("resumeAllEffects"), 0u);
    EXPECT_EQ(CPowerSchedule::sharedSchedule()->getInterval(), 123) << "no screen: the power timer is left alone";
}

TEST_F(GameAppTest, DuringTheIntermediateFramePauseReachesNoScreen)
{
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    frames(1);
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_ENTRANCE, true);
    frames(1);
    // The switch shows a scene of its own for one frame, and that scene has no main layer. The
    // application then takes the same path as before the first screen.
    ASSERT_EQ(CSceneManager::sharedManager()->getMainLayer(), nullptr);
    app->applicationDidEnterBackground();
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
    // Nothing is checked after this call; it has to get through while there is no main layer.
    app->applicationWillEnterForeground();
}

TEST_F(GameAppTest, DestroyingTheApplicationDestroysThePowerSchedule)
{
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    CPowerSchedule* power = CPowerSchedule::sharedSchedule();
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    ASSERT_TRUE(scheduler->isScheduled(power, zen::toSelSchedule(&CPowerSchedule::stepPower)));
    // From here on the power pointer serves only as a key for the lookup; nothing may be called
    // through it.
    app.reset();
    EXPECT_FALSE(scheduler->isScheduled(power, zen::toSelSchedule(&CPowerSchedule::stepPower)));
}

} // namespace
