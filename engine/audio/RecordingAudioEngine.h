#pragma once
// An audio engine for tests: plays nothing, records every call and keeps the state a real
// engine would have, so tests of the game can check what would be heard.

#include "engine/audio/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zen {

/// Silent engine that logs each call in order and tracks music and effect state.
/// Every non-empty path plays; effects run until stopped (they have no length here).
class RecordingAudioEngine : public AudioEngine {
public:
    /// One recorded call.
    struct Call {
        std::string name{}; ///< member called, e.g. "playEffect"
        std::string path{}; ///< path argument, "" when the call has none
        bool flag = false;  ///< loop flag of play calls; releaseData of stopBackgroundMusic
        unsigned id = 0;    ///< effect id returned by playEffect or passed to stopEffect
        float value = 0;    ///< volume passed to the volume setters
        bool operator==(const Call& other) const = default;
    };

    RecordingAudioEngine() = default;

    // The AudioEngine members below do what the interface says and are recorded first.

    bool playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    bool isEffectPlaying(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    /// Every call so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    /// Number of recorded calls named `name` (and with path `path` when not null).
    size_t countCalls(const std::string& name, const char* path = nullptr) const;
    /// Forgets the recorded calls; the audio state stays.
    void clearCalls() { calls_.clear(); }

    /// Path of the loaded music piece ("" when none, or after a releasing stop).
    const std::string& getMusicPath() const { return musicPath_; }
    /// Loop flag of the last started music piece.
    bool isMusicLooping() const { return musicLoop_; }
    /// True while music is paused.
    bool isBackgroundMusicPaused() const { return musicPlaying_ && musicPaused_; }
    /// Number of effects not yet stopped (paused ones included).
    size_t activeEffectCount() const { return effects_.size(); }
    /// Path of an effect not yet stopped, "" otherwise.
    std::string effectPath(unsigned id) const;
    /// True when the effect `id` is active and paused.
    bool isEffectPaused(unsigned id) const;
    /// True when `path` has been preloaded and not unloaded since.
    bool isEffectPreloaded(const std::string& path) const { return preloaded_.count(path) != 0; }

private:
    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    void record(const char* name, const std::string& path = "", bool flag = false, unsigned id = 0, float value = 0);

    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> preloaded_;
    unsigned nextId_ = 1;
};

} // namespace zen
