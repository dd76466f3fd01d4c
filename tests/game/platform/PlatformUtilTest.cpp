// The host bridge against the recording audio engine and the recording host: audio switches,
// music rules, the channel file, charges and every host call and entry point.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/base/String.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/app/CStringSet.h"
#include "game/ui/CModalLayer.h"

using namespace zrtest;

namespace {

// Drives the bridge from both sides, through the calls the game makes and the entry points a host
// answers through, and reads the effects from the recording audio engine, the recording host, the
// archive and the saved files. ChargeTest extends this fixture with a running scene and a callback
// target. A charge opens with purchaseProps(), which shows the overlay and holds the target, and
// closes with purchaseFinished(), which on success grants, saves and calls back. Bridge and
// archive are shared objects, so a test that depends on a switch or a balance sets it or reads it
// first.
class BridgeTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        // One byte will do, as no test decodes the music. The files exist so that the names can be
        // resolved to paths under the asset folder.
        writeAsset("bgm/normal.ogg", "x");
        writeAsset("bgm/fight1.ogg", "x");
    }
    static CPlatformUtil* bridge() { return CPlatformUtil::sharedInstance(); }
    static CArchiveUtil* archive() { return CArchiveUtil::sharedArchive(); }
    // Music is recorded under its resolved path, while an effect keeps the name it was asked for
    // with, so only music checks need this.
    std::string full(const std::string& name) const { return (assets_ / name).string(); }
    // Read from disk and not from the archive object, so it shows what was really saved; a missing
    // file gives an empty string.
    std::string configText() const
    {
        std::ifstream in(data_ / "config.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// ---- effects and music ---------------------------------------------------------------------

TEST_F(BridgeTest, EffectsPlayOnlyWhileSwitchedOn)
{
    const unsigned id = bridge()->playEffect("sound/touch.ogg");
    EXPECT_NE(id, CPlatformUtil::kNoEffect);
    EXPECT_EQ(audio.effectPath(id), "sound/touch.ogg");

    archive()->setSoundOpen(false);
    audio.clearCalls();
    // The value for a refused effect is written out as a number, so a change of it shows up here.
    EXPECT_EQ(bridge()->playEffect("sound/touch.ogg", true), 0xFFFFFFFFu);
    EXPECT_EQ(audio.countCalls("playEffect"), 0u);
}

TEST_F(BridgeTest, TheSameMusicIsNotRestarted)
{
    bridge()->playBackground("bgm/normal.ogg", true);
    bridge()->playBackground("bgm/normal.ogg", true);
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 1u);
    EXPECT_EQ(audio.getMusicPath(), full("bgm/normal.ogg"));

    // Only the same path counts as the same music; another path starts at once, with its own loop
    // setting.
    bridge()->playBackground("bgm/fight1.ogg", false);
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 2u);
    EXPECT_EQ(audio.getMusicPath(), full("bgm/fight1.ogg"));
    EXPECT_FALSE(audio.isMusicLooping());
    // The old piece was stopped and released first.
    const auto& calls = audio.calls();
    // size() is unsigned, so with fewer than two calls the index below would wrap round to a huge
    // number. The last call is the start of the new piece, and the one before it must be the stop.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], (zen::RecordingAudioEngine::Call{"stopBackgroundMusic", "", true}));
}

TEST_F(BridgeTest, SwitchingMusicBackOnRestartsTheRememberedPieceLooping)
{
    bridge()->playBackground("bgm/fight1.ogg", false);
    // Switching off stops the sound but keeps the path, unlike stopBackground(), which drops both.
    bridge()->bgmControl(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    bridge()->bgmControl(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getMusicPath(), full("bgm/fight1.ogg"));
    EXPECT_TRUE(audio.isMusicLooping()) << "requested without looping, brought back looping";
}

TEST_F(BridgeTest, MusicAskedForWhileOffIsRememberedForLater)
{
    bridge()->bgmControl(false);
    audio.clearCalls();
    bridge()->playBackground("bgm/normal.ogg", true);
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 0u);
    // The path is remembered as it was asked for; it appears resolved only once the engine gets
    // it.
    EXPECT_EQ(bridge()->getBackgroundPath(), "bgm/normal.ogg");
    bridge()->bgmControl(true);
    EXPECT_EQ(audio.getMusicPath(), full("bgm/normal.ogg"));
    // Now on and remembered: the screen asking again does not restart it.
    bridge()->playBackground("bgm/normal.ogg", true);
    // The count was cleared while music was off, so this one start is the one made by
    // bgmControl(true).
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 1u);
}

TEST_F(BridgeTest, StoppingForgetsThePieceSoItCanStartAgain)
{
    bridge()->playBackground("bgm/normal.ogg", true);
    bridge()->stopBackground();
    EXPECT_EQ(audio.getMusicPath(), "") << "stopped and released";
    EXPECT_EQ(bridge()->getBackgroundPath(), "");
    bridge()->playBackground("bgm/normal.ogg", true);
    // Had the path been kept, the rule against restarting the same music would have swallowed this
    // request and left the count at 1.
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 2u);
    // Switching on with nothing remembered plays nothing.
    bridge()->stopBackground();
    audio.clearCalls();
    bridge()->bgmControl(true);
    EXPECT_EQ(audio.countCalls("playBackgroundMusic"), 0u);
}

TEST_F(BridgeTest, SwitchesAreStoredAndSaved)
{
    bridge()->bgmControl(false);
    EXPECT_FALSE(archive()->getBgmOpen());
    // The whole text is compared, so the order of the keys and the 0 and 1 for the switches are
    // fixed too. runFirstTime is written along although no switch changed it.
    EXPECT_EQ(configText(), R"({"bgmOpen":0,"soundOpen":1,"runFirstTime":1})");
    // Looping, so the effect has no end of its own and is still active when the switch goes off.
    const unsigned id = bridge()->playEffect("sound/touch.ogg", true);
    bridge()->soundControl(false);
    EXPECT_FALSE(archive()->getSoundOpen());
    EXPECT_EQ(audio.activeEffectCount(), 0u) << "switching effects off stops them";
    // An id that no longer plays has an empty path.
    EXPECT_EQ(audio.effectPath(id), "");
    EXPECT_EQ(configText(), R"({"bgmOpen":0,"soundOpen":0,"runFirstTime":1})");
}

TEST_F(BridgeTest, PauseAndResumeFollowTheMusicSwitch)
{
    bridge()->playBackground("bgm/normal.ogg", true);
    const unsigned id = bridge()->playEffect("sound/touch.ogg", true);
    bridge()->pauseSound();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(audio.isEffectPaused(id));
    bridge()->resumeSound();
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_FALSE(audio.isEffectPaused(id));

    // Set on the archive and not through bgmControl(), which would stop the piece. Music and
    // effect are both still there, and only the flag differs from the steps above.
    archive()->setBgmOpen(false);
    audio.clearCalls();
    bridge()->pauseSound();
    // The music switch governs effects here as well: the looping effect is active, yet neither
    // pause nor resume reaches it.
    bridge()->resumeSound();
    bridge()->setBgmSoundVolume(0);
    EXPECT_TRUE(audio.calls().empty()) << "with music off none of these touch the engine";

    archive()->setBgmOpen(true);
    bridge()->setBgmSoundVolume(0);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.f);
    bridge()->setBgmSoundVolume(1);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.f);
}

TEST_F(BridgeTest, PreloadsTheCommonEffects)
{
    bridge()->loadSound();
    const char* effects[] = {
        "sound/alert_big.ogg", "sound/explosion.ogg", "sound/fire_explo.ogg",      "sound/freeze.ogg",
        "sound/get_coin.ogg",  "sound/get_gem.ogg",   "sound/get_invincible.ogg",  "sound/get_item.ogg",
        "sound/thunder.ogg",   "sound/ui_button.ogg", "sound/ui_pet_level_up.ogg", "sound/ui_player_level_up.ogg",
    };
    // Twelve calls for twelve different names, each found loaded below, means each effect is
    // loaded exactly once.
    EXPECT_EQ(audio.countCalls("preloadEffect"), std::size(effects));
    for (const char* e : effects)
        EXPECT_TRUE(audio.isEffectPreloaded(e)) << e;
}

// ---- channel ---------------------------------------------------------------------------------

TEST_F(BridgeTest, ChannelFileRules)
{
    // Valid JSON without a text under "channel" gives "None", while broken JSON or no file gives
    // an empty name. The Huawei rows in between set a name that the row after them has to clear.
    struct Case {
        const char* content; // null: no file
        const char* name;
    } cases[] = {
        {R"({"channel":"Huawei"})", "Huawei"},
        {R"({"other":"x"})", "None"},
        {R"({"channel":7})", "None"},
        {R"({"channel":"Huawei"})", "Huawei"},
        {"not json", ""},
        {R"({"channel":"Huawei"})", "Huawei"},
        {nullptr, ""},
    };
    // Each load starts afresh: a name read before does not survive a file without one.
    for (const Case& c : cases) {
        // Without this the last row, which writes nothing, would still find the file of the row
        // before it.
        std::filesystem::remove(assets_ / "channel.conf");
        if (c.content)
            writeAsset("channel.conf", c.content);
        bridge()->loadChannel();
        EXPECT_EQ(bridge()->getChannelName(), c.name) << (c.content ? c.content : "(no file)");
        // The number stays 0 whatever name was read.
        EXPECT_EQ(bridge()->getChannel(), 0);
    }
}

TEST_F(BridgeTest, TheShippedChannelFileNamesAChannel)
{
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/assets/channel.conf");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. If the shipped file cannot be opened the text is empty, and so is the name,
    // which fails the check below.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeAsset("channel.conf", text);
    bridge()->loadChannel();
    // Empty and "None" are the two results for an unusable file, so ruling out both shows that a
    // name was read.
    EXPECT_FALSE(bridge()->getChannelName().empty());
    EXPECT_NE(bridge()->getChannelName(), "None");
}

// ---- charges ---------------------------------------------------------------------------------

// Records the charge callback.
class ChargeTarget : public zen::Ref {
public:
    void done() { ++calls; }
    int calls = 0;
};

// Adds what a charge works with: a running scene that carries the overlay and a target on the heap
// that can be retained and released.
class ChargeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        scene = zen::Scene::create();
        zen::Director::getInstance()->runWithScene(scene);
        frames(1);
        // The test owns this one reference and gives it up in TearDown(); the bridge takes its own
        // while a charge is pending.
        target = new ChargeTarget();
    }
    void TearDown() override
    {
        // A test may leave a charge pending; finish it so the bridge lets the target go.
        bridge()->purchaseFinished(-1, false);
        target->release();
        BridgeTest::TearDown();
    }
    zen::Scene* scene = nullptr;
    ChargeTarget* target = nullptr;
};

TEST_F(ChargeTest, SuccessfulPacksGrantTheirDiamondsSaveAndCallBackOnce)
{
    // The position in the list is the pack's index, so pack 3 grants 27.
    const int grants[] = {4, 10, 20, 27, 45, 110};
    for (int index = 0; index < 6; ++index) {
        // With the old save gone, the saved balance read below can only come from this pack.
        std::filesystem::remove(data_ / "archive.dat");
        // The grants add up over the loop, to 4, 14, 34 and so on, so each pack is measured from
        // the balance just before it.
        const int before = archive()->getDiamond();
        bridge()->purchaseProps(index, target, &ChargeTarget::done);
        ASSERT_TRUE(bridge()->isPurchasing());
        ASSERT_EQ(host.lastCall("purchase")->number, index);
        bridge()->purchaseFinished(index, true);
        EXPECT_EQ(archive()->getDiamond(), before + grants[index]) << "pack " << index;
        // -1 stands for a missing key and can never equal the expected balance.
        EXPECT_EQ(savedArchiveData().value("diamond", -1), before + grants[index]) << "saved, pack " << index;
        EXPECT_EQ(target->calls, index + 1);
        EXPECT_FALSE(bridge()->isPurchasing());
    }
    // The callback is used up: a late second answer calls nothing.
    bridge()->purchaseFinished(3, true);
    EXPECT_EQ(target->calls, 6);
}

TEST_F(ChargeTest, AFailedChargeOnlyRemovesTheOverlay)
{
    const int before = archive()->getDiamond();
    bridge()->purchaseProps(3, target, &ChargeTarget::done);
    bridge()->purchaseFinished(3, false);
    EXPECT_EQ(archive()->getDiamond(), before);
    EXPECT_EQ(target->calls, 0);
    EXPECT_FALSE(bridge()->isPurchasing());
    // A failed charge does not save, so no archive file appears.
    EXPECT_FALSE(std::filesystem::exists(data_ / "archive.dat"));
    // The callback was dropped with it.
    bridge()->purchaseFinished(3, true);
    EXPECT_EQ(target->calls, 0);
}

TEST_F(ChargeTest, TheFirstChargePackOnlyMovesANeverChargedArchive)
{
    // Pack 6 turns 0 into 1 and leaves 1 and 2 as they are, so an archive that is further on is
    // not set back.
    const struct {
        int before, after;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        archive()->setChargeState(c.before);
        const int diamonds = archive()->getDiamond();
        bridge()->purchaseProps(6, target, &ChargeTarget::done);
        bridge()->purchaseFinished(6, true);
        EXPECT_EQ(archive()->getChargeState(), c.after) << "from " << c.before;
        EXPECT_EQ(savedArchiveData().value("chargeState", -1), c.after);
        EXPECT_EQ(archive()->getDiamond(), diamonds) << "the pack itself grants no diamonds";
    }
    EXPECT_EQ(target->calls, 3);
}

TEST_F(ChargeTest, OtherIndicesChangeNothingButStillSaveAndCallBack)
{
    archive()->setChargeState(0);
    const int diamonds = archive()->getDiamond();
    // 7 lies just above the packs 0 to 6, and -1 below just under them, so both ends of the range
    // are tried.
    bridge()->purchaseProps(7, target, &ChargeTarget::done);
    bridge()->purchaseFinished(7, true);
    bridge()->purchaseProps(-1, target, &ChargeTarget::done);
    bridge()->purchaseFinished(-1, true);
    EXPECT_EQ(archive()->getDiamond(), diamonds);
    // Had either index been taken for pack 6, the state would now be 1.
    EXPECT_EQ(archive()->getChargeState(), 0);
    EXPECT_TRUE(std::filesystem::exists(data_ / "archive.dat"));
    EXPECT_EQ(target->calls, 2);
}

// A layer below the overlay that counts the touches it is offered.
class TouchCounter : public zen::Layer {
public:
    bool init() override
    {
        if (!zen::Layer::init())
            return false;
        // Without this the layer would get no touches, and its count would stay 0 with or without
        // an overlay.
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(zen::Touch*) override
    {
        // Only the beginning of a touch is counted, so a full tap adds one.
        ++touches;
        return true;
    }
    int touches = 0;
};

TEST_F(ChargeTest, TheOverlayCoversTheRunningSceneOnTopAndSwallowsTouches)
{
    auto* below = zen::createObject<TouchCounter>();
    scene->addChild(below);
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    // A first tap without the overlay proves that the layer does receive touches; otherwise an
    // unchanged count later would show nothing.
    touches->touchBegan(1, zen::Vec2{320.f, 480.f});
    touches->touchEnded(1, zen::Vec2{320.f, 480.f});
    ASSERT_EQ(below->touches, 1);

    bridge()->purchaseProps(0, nullptr, nullptr);
    auto* overlay = dynamic_cast<CModalLayer*>(bridge()->getWaitingLayer());
    ASSERT_NE(overlay, nullptr) << "the overlay is a modal layer";
    EXPECT_EQ(overlay->getParent(), scene);
    // No sibling can have a higher order than the largest int, so nothing added to the scene later
    // can rank above the overlay.
    EXPECT_EQ(overlay->getZOrder(), INT_MAX);
    // Black at 200 of 255 is about 78 percent opaque, so the screen below is dimmed but can still
    // be seen.
    EXPECT_EQ(overlay->getColor4B(), (zen::Color4B{0, 0, 0, 200}));
    logs.clear();
    touches->touchBegan(2, zen::Vec2{10.f, 10.f});
    touches->touchEnded(2, zen::Vec2{10.f, 10.f});
    EXPECT_EQ(below->touches, 1) << "nothing below reacts while the host charges";
    EXPECT_TRUE(logs.empty()) << "a tap on the overlay is expected, not a fault";

    // A second charge while waiting keeps one overlay and replaces the callback.
    bridge()->purchaseProps(1, target, &ChargeTarget::done);
    // The touch counter and the overlay; a second overlay would make it three.
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(bridge()->getWaitingLayer(), overlay) << "made once, kept by the bridge";
    bridge()->purchaseFinished(1, true);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(overlay->getParent(), nullptr);
    touches->touchBegan(3, zen::Vec2{10.f, 10.f});
    EXPECT_EQ(below->touches, 2) << "touches reach the screen again";
    touches->touchEnded(3, zen::Vec2{10.f, 10.f});
}

TEST_F(ChargeTest, TheTargetIsKeptAliveWhileTheHostCharges)
{
    // The flag and the counter belong to the test, so they can still be read after the object has
    // deleted itself.
    struct Tracked : zen::Ref {
        explicit Tracked(bool* alive, int* calls) : alive_(alive), calls_(calls) { *alive_ = true; }
        ~Tracked() override { *alive_ = false; }
        void done()
        {
            // This runs inside purchaseFinished(), so the bridge may drop its reference only after
            // the call; dropping it earlier would run the callback on a deleted object.
            EXPECT_TRUE(*alive_);
            ++*calls_;
        }
        bool* alive_;
        int* calls_;
    };
    bool alive = false;
    int calls = 0;
    auto* owner = new Tracked(&alive, &calls);
    bridge()->purchaseProps(2, owner, &Tracked::done);
    owner->release(); // the screen that asked is gone
    EXPECT_TRUE(alive) << "the bridge holds the target until the host answers";
    bridge()->purchaseFinished(2, true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(alive) << "and lets it go afterwards";
}

TEST_F(ChargeTest, AHostThatCannotChargeEndsTheChargeAtOnce)
{
    host.setMissing("purchase", true);
    const int before = archive()->getDiamond();
    // A host without this method will never answer, so purchaseProps() has to close the charge
    // before it returns. It ends like a failed one, with no grant and no callback.
    bridge()->purchaseProps(4, target, &ChargeTarget::done);
    EXPECT_FALSE(bridge()->isPurchasing()) << "the overlay must not freeze the screen for good";
    EXPECT_EQ(archive()->getDiamond(), before);
    EXPECT_EQ(target->calls, 0);
}

TEST_F(ChargeTest, ACallbackMayStartTheNextCharge)
{
    struct Chained : zen::Ref {
        void done()
        {
            ++calls;
            // Only the first call starts another charge; without the check each answer would open
            // the next one without end.
            if (calls == 1)
                CPlatformUtil::sharedInstance()->purchaseProps(1, this, &Chained::done);
        }
        int calls = 0;
    };
    auto* chained = new Chained();
    bridge()->purchaseProps(0, chained, &Chained::done);
    // The bridge has to clear its pending charge before it calls back. Clearing it afterwards
    // would wipe out the charge that done() has just begun, and the check below would fail.
    bridge()->purchaseFinished(0, true);
    EXPECT_TRUE(bridge()->isPurchasing()) << "the second charge is pending";
    bridge()->purchaseFinished(1, true);
    EXPECT_EQ(chained->calls, 2);
    // The bridge has let go after the second answer, so this gives up the last reference.
    chained->release();
}

// ---- other host calls --------------------------------------------------------------------------

TEST_F(BridgeTest, HostCallsReachTheHost)
{
    bridge()->vibrat();
    bridge()->showExitWarning();
    bridge()->playVideo("video/story.mp4");
    // A null name stops at the bridge, which is why the expected list holds a single playVideo.
    bridge()->playVideo(nullptr);
    host.setPriceDesc(6, "2.00");
    EXPECT_EQ(bridge()->getHuaweiPrice(6), "2.00");
    // A pack without a price gives an empty text, but the host is still asked, as the list below
    // shows.
    EXPECT_EQ(bridge()->getHuaweiPrice(5), "");
    EXPECT_EQ(bridge()->getDeviceId(), "app-test-device");
    const std::vector<CRecordingHostServices::Call> expected = {
        {"vibrat", "", 0},       {"showExitWarning", "", 0}, {"playVideo", "video/story.mp4", 0},
        {"getPriceDesc", "", 6}, {"getPriceDesc", "", 5},    {"getDeviceId", "", 0},
    };
    EXPECT_EQ(host.calls(), expected);
}

TEST_F(BridgeTest, MissingHostMethodsGiveTheirDefaults)
{
    host.setMissing("getPriceDesc", true);
    host.setMissing("getDeviceId", true);
    // A price is set all the same, so the empty answer must come from the missing method and not
    // from a missing price.
    host.setPriceDesc(6, "2.00");
    EXPECT_EQ(bridge()->getHuaweiPrice(6), "");
    EXPECT_EQ(bridge()->getDeviceId(), "");
}

TEST_F(BridgeTest, WithoutAHostEveryCallLogsAndGivesItsDefault)
{
    bridge()->setHostServices(nullptr);
    logs.clear();
    bridge()->vibrat();
    bridge()->showExitWarning();
    bridge()->playVideo("video/story.mp4");
    EXPECT_EQ(bridge()->getHuaweiPrice(6), "");
    EXPECT_EQ(bridge()->getDeviceId(), "");
    // Five calls without a host make five lines, one for each.
    EXPECT_EQ(logs.size(), 5u);
    for (const std::string& line : logs)
        EXPECT_EQ(line.rfind("No host services installed", 0), 0u) << line;
}

// ---- entry points the host calls ------------------------------------------------------------------

class Observer : public zen::Ref {
public:
    void seen(zen::Ref* object)
    {
        auto* s = dynamic_cast<zen::String*>(object);
        // The marker keeps a post without a string apart from one that carries an empty string.
        names.push_back(s ? s->str() : "<none>");
    }
    std::vector<std::string> names;
};

TEST_F(BridgeTest, TheHostSoundSwitchDrivesMusicAndEffectsTogether)
{
    bridge()->playBackground("bgm/normal.ogg", true);
    const unsigned id = bridge()->playEffect("sound/touch.ogg", true);
    bridge()->hostSoundControl(false);
    EXPECT_FALSE(archive()->getBgmOpen());
    EXPECT_FALSE(archive()->getSoundOpen());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.effectPath(id), "");
    EXPECT_EQ(configText(), R"({"bgmOpen":0,"soundOpen":0,"runFirstTime":1})");
    bridge()->hostSoundControl(true);
    EXPECT_TRUE(archive()->getBgmOpen());
    EXPECT_TRUE(archive()->getSoundOpen());
    // The piece returns from the path remembered by the bridge, with no new playBackground().
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(BridgeTest, LocalisedStringsForTheHost)
{
    CStringSet::sharedInstance()->loadTranslateText(R"([{"key":"bridge_probe","string":"Probe text"}])");
    EXPECT_EQ(bridge()->getLocalString("bridge_probe"), "Probe text");
    // An unknown key comes back as itself, while a null key gives an empty text.
    EXPECT_EQ(bridge()->getLocalString("no_such_key_here"), "no_such_key_here");
    EXPECT_EQ(bridge()->getLocalString(nullptr), "");
}

TEST_F(BridgeTest, VideoAndRewardReportsArePostedAsNotifications)
{
    Observer observer;
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
    center->addObserver(&observer, &Observer::seen, "video_done");
    bridge()->videoDone("video/story.mp4");
    bridge()->videoDone(nullptr);
    center->removeObserver(&observer, "video_done");
    center->addObserver(&observer, &Observer::seen, "reward_video_done");
    bridge()->completeRewardVideo();
    center->removeObserver(&observer, "reward_video_done");
    // The middle entry is the null video name. The last is the reward report, which carries no
    // string either.
    EXPECT_EQ(observer.names, (std::vector<std::string>{"video/story.mp4", "<none>", "<none>"}));
}

TEST_F(BridgeTest, ExitEndsTheMainLoop)
{
    EXPECT_FALSE(zen::Director::getInstance()->isEndRequested());
    // This only raises the request; the call returns and the test goes on to read the flag.
    bridge()->exitGame();
    EXPECT_TRUE(zen::Director::getInstance()->isEndRequested());
}

} // namespace
