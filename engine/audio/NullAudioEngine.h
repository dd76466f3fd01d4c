#pragma once
// The engine in use until a host installs a real one: silent and stateless.

#include "engine/audio/AudioEngine.h"

namespace zen {

/// Plays nothing and remembers nothing; every effect fails with id 0.
class NullAudioEngine : public AudioEngine {
public:
    NullAudioEngine() = default;

    /// Always false: nothing can play.
    bool playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    /// Always false.
    bool isBackgroundMusicPlaying() const override;
    /// Ignored.
    void setBackgroundMusicVolume(float volume) override;
    /// Always 1.
    float getBackgroundMusicVolume() const override;
    /// Always false.
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    /// Always 0.
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    /// Always false.
    bool isEffectPlaying(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    /// Ignored.
    void setEffectsVolume(float volume) override;
    /// Always 1.
    float getEffectsVolume() const override;
};

} // namespace zen
