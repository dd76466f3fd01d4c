#pragma once
// What the game asks of sound: one background music piece and any number of effects.

#include <string>

namespace zen {

/// Background music and sound effects. Paths are asset names resolved through FileUtils.
/// The host installs the engine it wants with setInstance; until then a silent null engine serves.
class AudioEngine {
public:
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    /// An engine that is still installed uninstalls itself.
    virtual ~AudioEngine();

    /// The installed engine (the null engine when none is).
    static AudioEngine& instance();
    /// Installs `engine` (null restores the null engine). The caller keeps ownership.
    static void setInstance(AudioEngine* engine);

    /// Starts `path` as the background music, replacing the current piece; false when it cannot play.
    virtual bool playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    /// Stops the music; with `releaseData` the piece is also unloaded and forgotten.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    /// Pauses playing music (nothing when none plays).
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music (nothing when it is not paused).
    virtual void resumeBackgroundMusic() = 0;
    /// True while music plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// Sets the music volume, 0 (silent) to 1 (full); values outside are clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// The music volume, 0 to 1.
    virtual float getBackgroundMusicVolume() const = 0;

    /// Loads an effect ahead of its first use; false when it cannot be loaded.
    virtual bool preloadEffect(const std::string& path) = 0;
    /// Stops every instance of an effect and drops its data.
    virtual void unloadEffect(const std::string& path) = 0;
    /// Plays an effect; returns its id (never 0), or 0 when it cannot play.
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    /// Stops the effect with id `id` (nothing when it already ended).
    virtual void stopEffect(unsigned id) = 0;
    /// True while the effect `id` plays and is not paused.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    /// Pauses every playing effect.
    virtual void pauseAllEffects() = 0;
    /// Resumes every paused effect.
    virtual void resumeAllEffects() = 0;
    /// Stops every effect.
    virtual void stopAllEffects() = 0;
    /// Sets the volume of all effects, 0 to 1; values outside are clamped.
    virtual void setEffectsVolume(float volume) = 0;
    /// The effects volume, 0 to 1.
    virtual float getEffectsVolume() const = 0;

protected:
    AudioEngine() = default;
    /// `volume` clamped to 0..1; `current` when it is not a number.
    static float clampVolume(float volume, float current);
};

} // namespace zen
