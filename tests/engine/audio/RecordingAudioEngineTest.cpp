/*
 * Pins down how an audio engine that records calls instead of sounding them behaves, and how the
 * process-wide engine is installed and removed. The recording engine keeps two things apart: a log
 * of calls with their arguments, and a model of the music, the running effects and the volumes
 * that answers queries. Most tests drive an engine of their own through a series of calls and then
 * query that model. The first two go through AudioEngine::instance(), which is shared, so an
 * engine installed there has to be taken out again.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

using zen::AudioEngine;
using zen::RecordingAudioEngine;
using Call = zen::RecordingAudioEngine::Call;

TEST(AudioEngine, DefaultIsTheSilentNullEngine)
{
    AudioEngine& engine = AudioEngine::instance();
    // The cast gives null for any other engine type. This holds only while nothing is installed,
    // so it relies on other tests leaving the shared slot empty.
    EXPECT_NE(dynamic_cast<zen::NullAudioEngine*>(&engine), nullptr);
    EXPECT_FALSE(engine.playBackgroundMusic("bgm/normal.ogg", true));
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.playEffect("sound/touch.ogg"), 0u);
}

TEST(AudioEngine, InstalledEngineServesUntilUninstalledOrDestroyed)
{
    auto rec = std::make_unique<RecordingAudioEngine>();
    // The slot takes a raw pointer and the test keeps ownership through its unique_ptr, which is
    // what allows the engine to be destroyed below while it is still installed.
    AudioEngine::setInstance(rec.get());
    EXPECT_EQ(&AudioEngine::instance(), rec.get());
    AudioEngine::instance().playEffect("sound/touch.ogg");
    EXPECT_EQ(rec->countCalls("playEffect", "sound/touch.ogg"), 1u);

    // Passing null takes the installed engine out, and instance() still has an engine to return.
    AudioEngine::setInstance(nullptr);
    EXPECT_NE(&AudioEngine::instance(), rec.get());

    AudioEngine::setInstance(rec.get());
    rec.reset(); // destroying the installed engine must not leave it dangling
    EXPECT_NE(dynamic_cast<zen::NullAudioEngine*>(&AudioEngine::instance()), nullptr);
}

TEST(RecordingAudioEngine, RecordsEveryCallInOrderWithItsArguments)
{
    RecordingAudioEngine rec;
    rec.preloadEffect("sound/explosion.ogg");
    rec.playBackgroundMusic("bgm/normal.ogg", true);
    // The engine chooses the ids, so they are kept here to be matched against the log below.
    unsigned id = rec.playEffect("sound/touch.ogg", false);
    unsigned loopId = rec.playEffect("sound/heartbeat.ogg", true);
    rec.stopEffect(loopId);
    rec.setBackgroundMusicVolume(0.5f);
    rec.setEffectsVolume(0.25f);
    rec.pauseBackgroundMusic();
    rec.pauseAllEffects();
    rec.resumeBackgroundMusic();
    rec.resumeAllEffects();
    rec.stopAllEffects();
    rec.unloadEffect("sound/explosion.ogg");
    rec.stopBackgroundMusic(true);

    // Each row gives the call's name, path, flag, id and volume, and fields left out take their
    // defaults. The flag means looping for the play calls and releasing the music for the last
    // row.
    std::vector<Call> expected = {
        {"preloadEffect", "sound/explosion.ogg"},
        {"playBackgroundMusic", "bgm/normal.ogg", true},
        {"playEffect", "sound/touch.ogg", false, id},
        {"playEffect", "sound/heartbeat.ogg", true, loopId},
        {"stopEffect", "", false, loopId},
        {"setBackgroundMusicVolume", "", false, 0, 0.5f},
        {"setEffectsVolume", "", false, 0, 0.25f},
        {"pauseBackgroundMusic"},
        {"pauseAllEffects"},
        {"resumeBackgroundMusic"},
        {"resumeAllEffects"},
        {"stopAllEffects"},
        {"unloadEffect", "sound/explosion.ogg"},
        {"stopBackgroundMusic", "", true},
    };
    // Comparing the whole list checks the order and also that no call left extra entries behind.
    EXPECT_EQ(rec.calls(), expected);
    // Without a path the count covers both effects; with one, only the matching call.
    EXPECT_EQ(rec.countCalls("playEffect"), 2u);
    EXPECT_EQ(rec.countCalls("playEffect", "sound/touch.ogg"), 1u);

    rec.clearCalls();
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(rec.getBackgroundMusicVolume(), 0.5f); // state outlives the log
}

TEST(RecordingAudioEngine, MusicStateMachine)
{
    RecordingAudioEngine rec;
    // The rows share one engine and run in order, each starting from the state the row before
    // left, so they cannot be reordered or run alone. In no row is the music both playing and
    // paused.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
        bool paused;
        const char* path;
    } steps[] = {
        {"start", [&] { EXPECT_TRUE(rec.playBackgroundMusic("bgm/normal.ogg", true)); }, true, false, "bgm/normal.ogg"},
        {"pause", [&] { rec.pauseBackgroundMusic(); }, false, true, "bgm/normal.ogg"},
        {"pause twice", [&] { rec.pauseBackgroundMusic(); }, false, true, "bgm/normal.ogg"},
        {"resume", [&] { rec.resumeBackgroundMusic(); }, true, false, "bgm/normal.ogg"},
        {"resume twice", [&] { rec.resumeBackgroundMusic(); }, true, false, "bgm/normal.ogg"},
        {"pause then stop",
         [&] {
             // Stopping must clear the pause as well, otherwise a later resume could bring the
             // music back. The path survives a plain stop, and only the releasing stop in the last
             // row empties it.
             rec.pauseBackgroundMusic();
             rec.stopBackgroundMusic();
         },
         false, false, "bgm/normal.ogg"},
        {"resume when stopped", [&] { rec.resumeBackgroundMusic(); }, false, false, "bgm/normal.ogg"},
        {"pause when stopped", [&] { rec.pauseBackgroundMusic(); }, false, false, "bgm/normal.ogg"},
        {"new piece", [&] { EXPECT_TRUE(rec.playBackgroundMusic("bgm/fight1.ogg", false)); }, true, false,
         "bgm/fight1.ogg"},
        {"empty path fails", [&] { EXPECT_FALSE(rec.playBackgroundMusic("", true)); }, true, false, "bgm/fight1.ogg"},
        {"paused then restarted",
         [&] {
             // Starting a piece ends the pause of the earlier one, so no resume is needed.
             rec.pauseBackgroundMusic();
             rec.playBackgroundMusic("bgm/fight2.ogg");
         },
         true, false, "bgm/fight2.ogg"},
        {"stop releasing", [&] { rec.stopBackgroundMusic(true); }, false, false, ""},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(rec.isBackgroundMusicPlaying(), s.playing) << s.what;
        EXPECT_EQ(rec.isBackgroundMusicPaused(), s.paused) << s.what;
        EXPECT_EQ(rec.getMusicPath(), s.path) << s.what;
    }
}

TEST(RecordingAudioEngine, MusicRemembersItsLoopFlag)
{
    RecordingAudioEngine rec;
    rec.playBackgroundMusic("bgm/fight1.ogg", false);
    EXPECT_FALSE(rec.isMusicLooping());
    rec.playBackgroundMusic("bgm/normal.ogg");
    EXPECT_TRUE(rec.isMusicLooping()); // music loops unless told otherwise
}

TEST(RecordingAudioEngine, EffectIdsAreDistinctAndNeverZero)
{
    RecordingAudioEngine rec;
    // A set drops duplicates, so 50 entries after 50 calls prove that the ids are distinct.
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        unsigned id = rec.playEffect("sound/shoot.ogg");
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(rec.activeEffectCount(), 50u);
    // An empty path is refused with id 0 and must not add an active effect.
    EXPECT_EQ(rec.playEffect(""), 0u);
    EXPECT_EQ(rec.activeEffectCount(), 50u);
}

TEST(RecordingAudioEngine, EffectsStopPauseAndResume)
{
    RecordingAudioEngine rec;
    unsigned beat = rec.playEffect("sound/heartbeat.ogg", true);
    unsigned coin = rec.playEffect("sound/get_coin.ogg");
    EXPECT_TRUE(rec.isEffectPlaying(beat));
    EXPECT_EQ(rec.effectPath(coin), "sound/get_coin.ogg");

    rec.stopEffect(coin);
    EXPECT_FALSE(rec.isEffectPlaying(coin));
    // A stopped id no longer has a path, while the other effect goes on untouched.
    EXPECT_EQ(rec.effectPath(coin), "");
    EXPECT_TRUE(rec.isEffectPlaying(beat));
    rec.stopEffect(coin); // stopping twice is harmless
    rec.stopEffect(0);
    EXPECT_EQ(rec.activeEffectCount(), 1u);

    // A paused effect does not count as playing, yet it still exists: its id reports paused and
    // resuming brings it back.
    rec.pauseAllEffects();
    EXPECT_FALSE(rec.isEffectPlaying(beat));
    EXPECT_TRUE(rec.isEffectPaused(beat));
    unsigned during = rec.playEffect("sound/touch.ogg"); // a new effect plays even while others pause
    EXPECT_TRUE(rec.isEffectPlaying(during));
    rec.resumeAllEffects();
    EXPECT_TRUE(rec.isEffectPlaying(beat));
    EXPECT_FALSE(rec.isEffectPaused(beat));

    rec.stopAllEffects();
    EXPECT_EQ(rec.activeEffectCount(), 0u);
    EXPECT_FALSE(rec.isEffectPlaying(beat));
    EXPECT_FALSE(rec.isEffectPlaying(during));
}

TEST(RecordingAudioEngine, UnloadStopsOnlyThatEffect)
{
    RecordingAudioEngine rec;
    EXPECT_TRUE(rec.preloadEffect("sound/explosion.ogg"));
    EXPECT_TRUE(rec.isEffectPreloaded("sound/explosion.ogg"));
    // Two instances of one file, one looping and one not, show that unloading works by path and
    // stops both of them, while the effect from another file goes on.
    unsigned a = rec.playEffect("sound/explosion.ogg", true);
    unsigned b = rec.playEffect("sound/explosion.ogg");
    unsigned other = rec.playEffect("sound/thunder.ogg");
    rec.unloadEffect("sound/explosion.ogg");
    EXPECT_FALSE(rec.isEffectPreloaded("sound/explosion.ogg"));
    EXPECT_FALSE(rec.isEffectPlaying(a));
    EXPECT_FALSE(rec.isEffectPlaying(b));
    EXPECT_TRUE(rec.isEffectPlaying(other));
    EXPECT_FALSE(rec.preloadEffect(""));
}

TEST(RecordingAudioEngine, VolumesAreClamped)
{
    // Values below 0 become 0 and values above 1 become 1. NaN compares false with everything, so
    // a plain range check can let it through; the last row demands full volume for it.
    struct Case {
        float set;
        float expected;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 1.0f}};
    for (const Case& c : cases) {
        // A fresh engine for each row keeps the volume from the row before from passing as a
        // result.
        RecordingAudioEngine rec;
        rec.setBackgroundMusicVolume(c.set);
        rec.setEffectsVolume(c.set);
        EXPECT_EQ(rec.getBackgroundMusicVolume(), c.expected) << c.set;
        EXPECT_EQ(rec.getEffectsVolume(), c.expected) << c.set;
    }
}
