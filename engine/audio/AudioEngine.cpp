/*
 * Keeps the single pointer through which instance() reaches the current engine, without owning it,
 * and falls back to a silent engine while none is installed.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

#include <cmath>

namespace zen {

namespace {

AudioEngine* installed = nullptr;

AudioEngine& nullEngine()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static NullAudioEngine engine;
    return engine;
}

} // namespace

AudioEngine::~AudioEngine()
{
    // Leaving a destroyed engine installed would hand out a dangling reference.
    if (installed == this)
        installed = nullptr;
}

AudioEngine& AudioEngine::instance()
{
    return installed ? *installed : nullEngine();
}

void AudioEngine::setInstance(AudioEngine* engine)
{
    installed = engine;
}

float AudioEngine::clampVolume(float volume, float current)
{
    // NaN fails both comparisons below and would otherwise come out unclamped.
    if (std::isnan(volume))
        return current;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

} // namespace zen
