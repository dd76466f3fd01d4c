/*
 * Satisfies the audio interface with fixed answers: commands have empty bodies, and queries return
 * constants, so calls may come in any order and nothing carries over between them.
 */
#include "engine/audio/NullAudioEngine.h"

namespace zen {

bool NullAudioEngine::playBackgroundMusic(const std::string&, bool)
{
    return false;
}
void NullAudioEngine::stopBackgroundMusic(bool)
{
}
void NullAudioEngine::pauseBackgroundMusic()
{
}
void NullAudioEngine::resumeBackgroundMusic()
{
}
bool NullAudioEngine::isBackgroundMusicPlaying() const
{
    return false;
}
void NullAudioEngine::setBackgroundMusicVolume(float)
{
}
float NullAudioEngine::getBackgroundMusicVolume() const
{
    // Stays at full volume even after setBackgroundMusicVolume(0.3f), because the setter stores
    // nothing.
    return 1.0f;
}
bool NullAudioEngine::preloadEffect(const std::string&)
{
    return false;
}
void NullAudioEngine::unloadEffect(const std::string&)
{
}
unsigned NullAudioEngine::playEffect(const std::string&, bool)
{
    // Callers may pass this 0 on to stopEffect or isEffectPlaying, which accept any id.
    return 0;
}
void NullAudioEngine::stopEffect(unsigned)
{
}
bool NullAudioEngine::isEffectPlaying(unsigned) const
{
    return false;
}
void NullAudioEngine::pauseAllEffects()
{
}
void NullAudioEngine::resumeAllEffects()
{
}
void NullAudioEngine::stopAllEffects()
{
}
void NullAudioEngine::setEffectsVolume(float)
{
}
float NullAudioEngine::getEffectsVolume() const
{
    return 1.0f;
}

} // namespace zen
