// libFuzzer target: bytes as a sound file, loaded by the SDL_mixer engine (on SDL's dummy audio
// device) the way the game loads them: as an effect (decoded whole, then played and stopped) and as
// background music (opened, played and stopped).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/audio/SdlAudioEngine.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSound = "sound/fuzz_sound.ogg";
std::unique_ptr<zen::SdlAudioEngine> engine;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    engine = std::make_unique<zen::SdlAudioEngine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zrfuzz::Scratch::instance().write(kSound, zrfuzz::bytesOf(data, size));

    if (engine->preloadEffect(kSound)) {
        const unsigned id = engine->playEffect(kSound);
        engine->stopEffect(id);
        zrfuzz::check(!engine->isEffectPlaying(id));
    }
    engine->unloadEffect(kSound);
    zrfuzz::check(engine->loadedEffectCount() == 0);

    if (engine->playBackgroundMusic(kSound, false))
        engine->pauseBackgroundMusic();
    engine->stopBackgroundMusic(true);
    zrfuzz::check(engine->getMusicPath().empty());
    return 0;
}
