// libFuzzer target: the bytes of a sprite sheet file, loaded by the frame cache from the asset root;
// every frame it enters is made into a sprite and drawn. Whatever picture the sheet names is the one
// big picture this target draws (linked under that name), so real sheets reach their frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSheet = "sheets/sheet.plist";
std::unique_ptr<zrfuzz::StandIns> pictures;

// Makes the picture the sheet names exist (the textures of dropped links go too).
void providePicture(const std::string& sheetBytes)
{
    zen::PlistValue root;
    if (!zen::readPlistString(sheetBytes, root) || !root.isDict())
        return;
    bool dropped = false;
    pictures->provide(zrfuzz::Scratch::instance().path() + "/sheets", root.getString("texture"), dropped);
    if (dropped)
        zen::TextureCache::instance().removeAllTextures();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    const std::string picture = zrfuzz::Scratch::instance().path() + "/picture.png";
    // As large as the largest generated sheet, so that their frames lie inside it.
    zen::Image(1536, 1536, zen::Color4B{200, 120, 40, 255}).savePng(picture);
    pictures = std::make_unique<zrfuzz::StandIns>(picture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = zrfuzz::bytesOf(data, size);
    zrfuzz::Scratch::instance().write(kSheet, bytes);
    providePicture(bytes);

    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    if (cache.addSpriteFramesWithFile(kSheet)) {
        zrfuzz::check(cache.isSheetLoaded(kSheet));
        zen::PlistValue root;
        zen::readPlistString(bytes, root);
        const zen::PlistValue* frames = root.get("frames");
        zen::NullRenderer renderer;
        for (std::size_t i = 0; frames && i < frames->size(); ++i) {
            const std::string& name = frames->keyAt(i);
            if (!cache.hasFrame(name))
                continue;
            zen::Sprite* sprite = zen::Sprite::createWithSpriteFrame(cache.getSpriteFrame(name));
            zrfuzz::check(sprite != nullptr);
            sprite->setPosition(zen::Vec2{320.f, 480.f});
            sprite->visit(renderer, zen::AffineTransform::identity());
        }
        cache.removeSpriteFramesFromFile(kSheet);
    }
    zrfuzz::check(cache.size() == 0 && !cache.isSheetLoaded(kSheet));
    zen::AutoreleasePool::instance().drain();
    return 0;
}
