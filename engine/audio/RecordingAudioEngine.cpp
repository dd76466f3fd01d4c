/*
 * Simulates playback in plain members while keeping a log of the commands it receives. Each
 * command appends an entry through record and updates the music fields, the effect map or the
 * preload set; the const queries read that state and leave no entry. Rejected requests are logged
 * too, so a recorded call is no proof that it succeeded.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include "engine/base/Log.h"

namespace zen {

void RecordingAudioEngine::record(const char* name, const std::string& path, bool flag, unsigned id, float value)
{
    calls_.push_back(Call{name, path, flag, id, value});
}

bool RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    record("playBackgroundMusic", path, loop);
    // A refused request leaves the current piece, its loop flag and its pause state untouched.
    if (path.empty()) {
        log("Cannot play music without a path.");
        return false;
    }
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData)
{
    record("stopBackgroundMusic", "", releaseData);
    musicPlaying_ = false;
    musicPaused_ = false;
    // Without releaseData the path stays, so getMusicPath still names the stopped piece.
    if (releaseData)
        musicPath_.clear();
}

void RecordingAudioEngine::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic");
    // Pausing with nothing started must not set the flag: paused implies playing throughout this
    // class.
    if (musicPlaying_)
        musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const
{
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume)
{
    record("setBackgroundMusicVolume", "", false, 0, volume);
    // The log entry holds the raw argument, while the getter returns the result of clampVolume.
    musicVolume_ = clampVolume(volume, musicVolume_);
}

bool RecordingAudioEngine::preloadEffect(const std::string& path)
{
    record("preloadEffect", path);
    if (path.empty()) {
        log("Cannot preload an effect without a path.");
        return false;
    }
    // A set keeps one entry per path, so a single unload undoes repeated preloads.
    preloaded_.insert(path);
    return true;
}

void RecordingAudioEngine::unloadEffect(const std::string& path)
{
    record("unloadEffect", path);
    preloaded_.erase(path);
    // A real engine must stop the effect's instances before it frees their data.
    for (auto it = effects_.begin(); it != effects_.end();)
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop)
{
    if (path.empty()) {
        record("playEffect", path, loop, 0);
        log("Cannot play an effect without a path.");
        return 0;
    }
    // Id 0 means failure, so the counter skips it when it wraps: with 32-bit unsigned, 4294967295
    // is followed by 1.
    unsigned id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    effects_[id] = Effect{path, loop, false};
    // Recorded last, unlike the other commands, because the entry carries the new id.
    record("playEffect", path, loop, id);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id)
{
    record("stopEffect", "", false, id);
    effects_.erase(id);
}

bool RecordingAudioEngine::isEffectPlaying(unsigned id) const
{
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

void RecordingAudioEngine::pauseAllEffects()
{
    record("pauseAllEffects");
    // Only effects present now are paused; one started afterwards begins unpaused.
    for (auto& [id, effect] : effects_)
        effect.paused = true;
}

void RecordingAudioEngine::resumeAllEffects()
{
    record("resumeAllEffects");
    for (auto& [id, effect] : effects_)
        effect.paused = false;
}

void RecordingAudioEngine::stopAllEffects()
{
    record("stopAllEffects");
    // nextId_ is not reset, so ids handed out earlier do not match the next effects started.
    effects_.clear();
}

void RecordingAudioEngine::setEffectsVolume(float volume)
{
    record("setEffectsVolume", "", false, 0, volume);
    effectsVolume_ = clampVolume(volume, effectsVolume_);
}

size_t RecordingAudioEngine::countCalls(const std::string& name, const char* path) const
{
    size_t n = 0;
    // A null path matches any entry, whereas "" matches only entries with an empty path.
    for (const Call& c : calls_)
        if (c.name == name && (!path || c.path == path))
            ++n;
    return n;
}

std::string RecordingAudioEngine::effectPath(unsigned id) const
{
    auto it = effects_.find(id);
    return it == effects_.end() ? "" : it->second.path;
}

bool RecordingAudioEngine::isEffectPaused(unsigned id) const
{
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

} // namespace zen
