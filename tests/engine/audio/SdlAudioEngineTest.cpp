/*
 * Tests the SDL_mixer audio engine against real sound files, looking both at the engine's answers
 * and at the mixer's own state through Mix_ calls. The fixture picks SDL's audio driver through
 * the environment before an engine exists, because the device opens only with the first sound.
 * With the dummy driver, sounds run and end in real time on an audio thread, so tests either loop
 * them or poll for the end. The remaining tests take away the device or the mixer library and
 * check that the engine still tracks music and effects as if they were heard.
 */
#include "engine/audio/SdlAudioEngine.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/GlobalGuard.h"

using zen::SdlAudioEngine;

namespace {

// Waits (bounded) for a condition that the audio thread makes true in real time.
bool eventually(const std::function<bool()>& condition)
{
    // Polls every 10 ms for at most 5 s. The steady clock keeps that limit true even if the system
    // time is changed meanwhile.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, in case the time ran out while the thread was asleep.
    return condition();
}

// Collects log lines for as long as it lives and removes the log sink when it ends. The sink is
// global and holds this object's address, so keep a single one alive at a time and do not copy it.
class LogLines {
public:
    LogLines()
    {
        zen::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { zen::setLogSink(nullptr); }
    size_t containing(const char* word) const
    {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.find(word) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

// Every test chooses its audio driver, so results do not depend on how the test was started.
class SdlAudio : public zrtest::GuardedTest {
protected:
    explicit SdlAudio(const char* driver = "dummy")
    {
        // The old value is copied into a string before setenv runs, since that call may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            oldDriver_ = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        files.setAssetRoot(ZR_TEST_FIXTURES "/audio");
    }
    ~SdlAudio() override
    {
        // A variable that was not set before is removed again, because an empty value would not be
        // the same as none.
        if (oldDriver_)
            ::setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    zen::FileUtils files;

private:
    // Empty when the variable was not set before the test.
    std::optional<std::string> oldDriver_;
};

// Names a driver that SDL does not have, so opening the device fails on every machine, with or
// without sound hardware.
class SilentSdlAudio : public SdlAudio {
protected:
    SilentSdlAudio() : SdlAudio("no_such_driver") {}
};

// Sound files that must fail to load, each with one log line. The last two once made SDL_mixer lose
// memory (five bytes it failed on without closing their stream; a damaged FLAC file that kept its
// whole decoding stream): the sanitizer build reports any such loss when the test ends.
const char* const kBadSounds[] = {"missing.ogg", "not_audio.ogg", "", ZR_TEST_FIXTURES "/fuzz/sound/five_bytes.ogg",
                                  ZR_TEST_FIXTURES "/fuzz/sound/flac_loses_its_stream.flac"};

} // namespace

TEST_F(SdlAudio, DeviceOpensOnFirstSoundNotBefore)
{
    SdlAudioEngine engine(files);
    engine.setEffectsVolume(0.5f);
    engine.setBackgroundMusicVolume(0.25f);
    // Neither setting volumes nor stopping effects needs a device, so none of these calls may open
    // one.
    engine.stopAllEffects();
    EXPECT_FALSE(engine.isDeviceOpen());
    // Silent means that opening was tried and failed, not that it has yet to happen.
    EXPECT_FALSE(engine.isSilent());

    ASSERT_TRUE(engine.preloadEffect("beep.ogg"));
    ASSERT_TRUE(engine.isDeviceOpen());
    // Volumes chosen before the device existed reach the mixer once it opens.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    // A volume of -1 only asks for the current value. MIX_MAX_VOLUME is 128, so 0.5 gives 64 for
    // effects and 0.25 gives 32 for music.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    // Values above 1 are clamped, and with the device open the change reaches the mixer at once.
    engine.setEffectsVolume(7.0f);
    EXPECT_EQ(engine.getEffectsVolume(), 1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudio, MusicPlaysPausesResumesAndStops)
{
    SdlAudioEngine engine(files);
    ASSERT_TRUE(engine.playBackgroundMusic("tune.ogg", true));
    ASSERT_TRUE(engine.isDeviceOpen());
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.getMusicPath(), "tune.ogg");

    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    // Asking the mixer itself shows that the pause reached the sound and not just the engine's own
    // state.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // A piece started over a paused one is heard at once.
    engine.pauseBackgroundMusic();
    ASSERT_TRUE(engine.playBackgroundMusic("beep.ogg", true));
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);

    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // A plain stop keeps the path; only the stop with true, below, releases the piece and clears
    // it.
    EXPECT_EQ(engine.getMusicPath(), "beep.ogg");
    engine.resumeBackgroundMusic(); // nothing to resume after a stop
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic(true);
    EXPECT_EQ(engine.getMusicPath(), "");
}

TEST_F(SdlAudio, MusicThatCannotPlayLeavesTheCurrentPiece)
{
    SdlAudioEngine engine(files);
    // The piece loops, so it cannot end by itself while the bad files are tried.
    ASSERT_TRUE(engine.playBackgroundMusic("tune.ogg", true));
    for (const char* bad : kBadSounds) {
        // A new capture for each file, so that each failure has to log exactly one line of its
        // own.
        LogLines log;
        EXPECT_FALSE(engine.playBackgroundMusic(bad, true)) << bad;
        EXPECT_EQ(log.lines.size(), 1u) << bad;
        EXPECT_TRUE(engine.isBackgroundMusicPlaying()) << bad;
        EXPECT_EQ(engine.getMusicPath(), "tune.ogg") << bad;
    }
}

TEST_F(SdlAudio, MusicWithoutLoopEndsByItself)
{
    SdlAudioEngine engine(files);
    ASSERT_TRUE(engine.playBackgroundMusic("beep.ogg", false));
    // The piece ends on the audio thread, at a moment the test cannot set, so it is polled for.
    EXPECT_TRUE(eventually([&] { return !engine.isBackgroundMusicPlaying(); }));
}

TEST_F(SdlAudio, OneShotEffectsEndLoopsLast)
{
    SdlAudioEngine engine(files);
    unsigned shot = engine.playEffect("beep.ogg");
    unsigned loop = engine.playEffect("beep.ogg", true);
    ASSERT_NE(shot, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(shot, loop);
    EXPECT_TRUE(engine.isEffectPlaying(loop));
    // Both effects play the same file, so once the one-shot has ended, the loop must have started
    // over to be still playing.
    EXPECT_TRUE(eventually([&] { return !engine.isEffectPlaying(shot); }));
    EXPECT_TRUE(engine.isEffectPlaying(loop));
    EXPECT_EQ(engine.loadedEffectCount(), 1u); // both share one loaded sound

    engine.stopEffect(loop);
    EXPECT_FALSE(engine.isEffectPlaying(loop));
}

TEST_F(SdlAudio, PauseResumeAndStopAllEffects)
{
    SdlAudioEngine engine(files);
    // Both effects loop, so neither can end by itself and make a pause or stop check pass by
    // accident.
    unsigned a = engine.playEffect("beep.ogg", true);
    unsigned b = engine.playEffect("tune.ogg", true);
    engine.pauseAllEffects();
    EXPECT_FALSE(engine.isEffectPlaying(a));
    EXPECT_FALSE(engine.isEffectPlaying(b));
    engine.resumeAllEffects();
    EXPECT_TRUE(engine.isEffectPlaying(a));
    EXPECT_TRUE(engine.isEffectPlaying(b));
    engine.stopAllEffects();
    EXPECT_FALSE(engine.isEffectPlaying(a));
    EXPECT_FALSE(engine.isEffectPlaying(b));
    // With -1 the mixer counts all playing channels, which would also reveal one that the engine
    // had lost track of.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, AStoppedIdStaysStoppedWhenItsChannelIsReused)
{
    SdlAudioEngine engine(files);
    unsigned first = engine.playEffect("tune.ogg", true);
    engine.stopEffect(first);
    unsigned second = engine.playEffect("tune.ogg", true); // lands on the freed channel
    // An id stands for one playing of a sound, not for its channel. Otherwise the old id would now
    // report the newer effect as its own.
    EXPECT_FALSE(engine.isEffectPlaying(first));
    EXPECT_TRUE(engine.isEffectPlaying(second));
    engine.stopEffect(first); // must not cut the newer effect
    EXPECT_TRUE(engine.isEffectPlaying(second));
}

TEST_F(SdlAudio, BusyChannelsGiveWayToNewOneShots)
{
    SdlAudioEngine engine(files);
    unsigned loop = engine.playEffect("tune.ogg", true);
    std::vector<unsigned> shots;
    // Eighty one-shots are more than the engine plays at once, so the later ones have to take
    // channels from the earlier ones.
    for (int i = 0; i < 80; ++i)
        shots.push_back(engine.playEffect("tune.ogg"));
    std::set<unsigned> distinct(shots.begin(), shots.end());
    // No id of 0 means that no request was refused, and the equal sizes below mean that no id was
    // handed out twice.
    EXPECT_EQ(distinct.count(0u), 0u);
    EXPECT_EQ(distinct.size(), shots.size());
    EXPECT_TRUE(engine.isEffectPlaying(shots.back()));
    EXPECT_FALSE(engine.isEffectPlaying(shots.front())); // the oldest was cut
    EXPECT_TRUE(engine.isEffectPlaying(loop));           // loops are never cut
}

TEST_F(SdlAudio, EffectsThatCannotLoadFailWithZero)
{
    SdlAudioEngine engine(files);
    for (const char* bad : kBadSounds) {
        LogLines log;
        EXPECT_EQ(engine.playEffect(bad), 0u) << bad;
        EXPECT_FALSE(engine.preloadEffect(bad)) << bad;
        // One line from each of the two calls: a failed load is not remembered, so the second call
        // tries and reports again.
        EXPECT_EQ(log.lines.size(), 2u) << bad;
    }
    EXPECT_EQ(engine.loadedEffectCount(), 0u);
    EXPECT_FALSE(engine.isEffectPlaying(0));
}

TEST_F(SdlAudio, UnloadStopsTheEffectAndFreesIt)
{
    SdlAudioEngine engine(files);
    ASSERT_TRUE(engine.preloadEffect("beep.ogg"));
    // Preloading a second time succeeds without loading another copy.
    ASSERT_TRUE(engine.preloadEffect("beep.ogg"));
    EXPECT_EQ(engine.loadedEffectCount(), 1u);
    unsigned beep = engine.playEffect("beep.ogg", true);
    unsigned tune = engine.playEffect("tune.ogg", true);
    engine.unloadEffect("beep.ogg");
    EXPECT_FALSE(engine.isEffectPlaying(beep));
    EXPECT_TRUE(engine.isEffectPlaying(tune));
    // Two sounds were loaded, beep and tune, and unloading beep leaves one.
    EXPECT_EQ(engine.loadedEffectCount(), 1u);
    EXPECT_NE(engine.playEffect("beep.ogg"), 0u); // loads again on demand
}

TEST_F(SdlAudio, OnlyOneEngineHoldsTheDeviceAndItIsFreedOnDestruction)
{
    // Held by pointer so that the test can destroy it while the fixture lives on.
    auto first = std::make_unique<SdlAudioEngine>(files);
    ASSERT_TRUE(first->preloadEffect("beep.ogg"));
    {
        SdlAudioEngine second(files);
        LogLines log;
        // The second engine cannot have the device, so it falls back to silence: the call still
        // succeeds, and one line reports it.
        EXPECT_TRUE(second.preloadEffect("beep.ogg"));
        EXPECT_TRUE(second.isSilent());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(first->isEffectPlaying(first->playEffect("beep.ogg", true))); // untouched by the second
    first.reset();
    // This engine can open the device only because destroying the first one gave it up.
    SdlAudioEngine third(files);
    EXPECT_TRUE(third.preloadEffect("beep.ogg"));
    EXPECT_TRUE(third.isDeviceOpen());
}

TEST_F(SdlAudio, DefaultEngineResolvesThroughTheSharedFileUtils)
{
    zen::FileUtils& shared = zen::FileUtils::instance();
    // The shared FileUtils outlives this test, so its root is saved here and put back at the end.
    // The inner block destroys the engine before that happens.
    std::string oldRoot = shared.getAssetRoot();
    shared.setAssetRoot(ZR_TEST_FIXTURES);
    {
        SdlAudioEngine engine;
        EXPECT_TRUE(engine.playBackgroundMusic("audio/tune.ogg"));
        EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    }
    shared.setAssetRoot(oldRoot);
}

TEST_F(SilentSdlAudio, NoDeviceLogsOnceAndKeepsStateConsistent)
{
    SdlAudioEngine engine(files);
    LogLines log;
    ASSERT_TRUE(engine.playBackgroundMusic("tune.ogg", true));
    EXPECT_TRUE(engine.isSilent());
    // Without a device the engine follows the music by its own state, so playing, pausing and
    // stopping give the answers a real device would give.
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());

    EXPECT_TRUE(engine.preloadEffect("beep.ogg"));
    unsigned shot = engine.playEffect("beep.ogg");
    unsigned loop = engine.playEffect("beep.ogg", true);
    EXPECT_NE(shot, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(shot, loop);
    EXPECT_FALSE(engine.isEffectPlaying(shot)); // a silent one-shot is over at once
    EXPECT_TRUE(engine.isEffectPlaying(loop));
    engine.pauseAllEffects();
    EXPECT_FALSE(engine.isEffectPlaying(loop));
    engine.resumeAllEffects();
    EXPECT_TRUE(engine.isEffectPlaying(loop));
    engine.stopEffect(loop);
    EXPECT_FALSE(engine.isEffectPlaying(loop));
    // Unloading must stop a silent loop too, just as it stops one that is heard.
    unsigned again = engine.playEffect("beep.ogg", true);
    engine.unloadEffect("beep.ogg");
    EXPECT_FALSE(engine.isEffectPlaying(again));
    EXPECT_EQ(log.lines.size(), 1u); // the missing device is reported once

    // Missing files still fail, so the game sees the same answers with or without sound.
    EXPECT_EQ(engine.playEffect("missing.ogg"), 0u);
    EXPECT_FALSE(engine.playBackgroundMusic("missing.ogg"));
    // The two missing files add one line each to the one about the device.
    EXPECT_EQ(log.lines.size(), 3u);
}

// A mixer library that cannot be had (not installed, or some other library under its name) leaves
// the game playing silently, with the same answers as a missing audio device, said in one line.
TEST_F(SdlAudio, AMixerLibraryThatCannotLoadLeavesTheGameSilent)
{
    struct Case {
        const char* library;
        const char* said;
    };
    // The first name cannot be opened at all. The second is zlib, which opens but has no mixer
    // functions, so the failure comes one stage later and is worded differently.
    const Case cases[] = {
        {"libzr-no-such-mixer.so.0", "cannot be loaded"},
        {"libz.so.1", "lacks Mix_Init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        SdlAudioEngine engine(files, c.library);
        LogLines log;
        ASSERT_TRUE(engine.playBackgroundMusic("tune.ogg", true));
        EXPECT_TRUE(engine.isSilent());
        EXPECT_FALSE(engine.isDeviceOpen());
        EXPECT_TRUE(engine.isBackgroundMusicPlaying());
        EXPECT_TRUE(engine.preloadEffect("beep.ogg"));
        // The preload above succeeds because the file is there, but without a mixer nothing is
        // decoded or kept.
        EXPECT_EQ(engine.loadedEffectCount(), 0u);
        const unsigned loop = engine.playEffect("beep.ogg", true);
        EXPECT_TRUE(engine.isEffectPlaying(loop));
        engine.stopEffect(loop);
        EXPECT_FALSE(engine.isEffectPlaying(loop));
        // All the calls so far share a single report. This is an ASSERT because the next checks
        // read the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.library), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.said), std::string::npos) << log.lines[0];
        // A missing file is still an error, so silence does not hide it from the game.
        EXPECT_FALSE(engine.playBackgroundMusic("missing.ogg"));
    }
    // The real mixer is still found afterwards: a failed name spoils no other.
    SdlAudioEngine engine(files);
    EXPECT_TRUE(engine.preloadEffect("beep.ogg"));
    EXPECT_TRUE(engine.isDeviceOpen());
}
