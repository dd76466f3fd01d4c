// libFuzzer target: the bytes of a particle file, made into an emitter by the game's factory (through
// the file cache and the texture cache) and run for a few frames of different lengths, then stopped,
// reset and drawn. The file lies in the folder of the picture it names when that picture ships, so a
// real effect gets its real picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Plist.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ParticleConfigCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::map<std::string, std::string> pictureFolders; // picture file name → its folder

std::string folderFor(const std::string& bytes)
{
    zen::PlistValue root;
    if (zen::readPlistString(bytes, root) && root.isDict()) {
        auto it = pictureFolders.find(root.getString("texture"));
        if (it != pictureFolders.end())
            return it->second;
    }
    return "effects/";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchOverAssets();
    pictureFolders = zrfuzz::shippedFolders(".png");
    for (auto& [name, folder] : zrfuzz::shippedFolders(".webp"))
        pictureFolders.emplace(name, folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = zrfuzz::bytesOf(data, size);
    const zrfuzz::Scratch& scratch = zrfuzz::Scratch::instance();
    scratch.clear();
    const std::string name = folderFor(bytes) + "fuzz_particle.plist";
    scratch.write(name, bytes);
    zen::ParticleConfigCache::instance().clear();
    ::srand48(1);

    if (zen::ParticleSystem* system = zen::ParticleSystem::create(name)) {
        zen::NullRenderer renderer;
        system->setPosition(320.f, 480.f);
        for (float dt : {0.f, 1.f / 60, 1.f / 60, 0.5f, 1.f / 60, 3.f}) {
            system->update(dt);
            zrfuzz::check(system->getParticleCount() <= static_cast<std::size_t>(system->getTotalParticles()));
        }
        system->visit(renderer, zen::AffineTransform::identity());
        system->stopSystem();
        system->update(1.f / 60);
        system->resetSystem();
        zrfuzz::check(system->getParticleCount() == 0);
        system->update(1.f / 30);
        system->visit(renderer, zen::AffineTransform::identity());
    }
    if (zen::TextureCache::instance().size() > 64)
        zen::TextureCache::instance().removeAllTextures();
    zen::AutoreleasePool::instance().drain();
    return 0;
}
