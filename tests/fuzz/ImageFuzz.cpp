// libFuzzer target: bytes as a picture, decoded through SDL_image twice: from memory (Image) and from a
// file through the texture cache, the way every sprite, sheet and font picture of the game is read;
// a decoded picture is then drawn as a sprite.

#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kPicture = "pictures/fuzz_picture.png";

void checkImage(const zen::Image& image)
{
    zrfuzz::check(image.width() > 0 && image.height() > 0);
    zrfuzz::check(image.byteSize() == static_cast<std::size_t>(image.width()) * image.height() * 4);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zen::Image image;
    if (image.loadMemory(data, size))
        checkImage(image);

    zrfuzz::Scratch::instance().write(kPicture, zrfuzz::bytesOf(data, size));
    zen::TextureCache::instance().removeAllTextures(); // the same name holds another picture each time
    if (zen::Texture2D* texture = zen::TextureCache::instance().addImage(kPicture)) {
        checkImage(texture->getImage());
        zen::Sprite* sprite = zen::Sprite::createWithTexture(texture);
        zrfuzz::check(sprite != nullptr);
        zen::NullRenderer renderer;
        sprite->visit(renderer, zen::AffineTransform::identity());
    }
    zen::AutoreleasePool::instance().drain();
    return 0;
}
