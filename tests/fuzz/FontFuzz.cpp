// libFuzzer target: a fixed-width bitmap font, that is its picture (the rest of the input, read from a
// file through the texture cache) cut into the glyph cells the game asks for (picked by the first
// byte: the game's own fonts first, then odd sizes), showing every character and then the figures.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Glyphs {
    int width, height;
    char first;
};

const Glyphs kGlyphs[] = {
    {11, 16, '0'},
    {12, 16, '0'},
    {14, 16, '0'},
    {15, 18, '0'},
    {27, 36, '0'},
    {28, 30, '0'},
    {36, 56, '0'},
    {15, 18, '+'},
    {1, 1, '\0'},
    {1, 1, '\x7f'},
    {4096, 1, '0'},
    {1, 4096, ' '},
    {2147483647, 2147483647, '0'},
};
constexpr std::size_t kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];
constexpr const char* kPicture = "fonts/fuzz_font.png";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Glyphs& glyphs = kGlyphs[data[0] % kGlyphCount];
    zrfuzz::Scratch::instance().write(kPicture, zrfuzz::bytesOf(data + 1, size - 1));
    zen::TextureCache::instance().removeAllTextures(); // the same name holds another picture each time

    std::string every;
    for (int c = 0; c < 256; ++c)
        every += static_cast<char>(c);
    if (zen::LabelFixedWidth* label = zen::LabelFixedWidth::create(every, kPicture, glyphs.width, glyphs.height,
                                                                   glyphs.first)) {
        zrfuzz::check(label->getGlyphQuads().size() <= every.size());
        zen::NullRenderer renderer;
        label->setPosition(320.f, 480.f);
        label->visit(renderer, zen::AffineTransform::identity());
        label->setString("0123456789:;");
        label->visit(renderer, zen::AffineTransform::identity());
        label->setString("");
        zrfuzz::check(label->getGlyphQuads().empty());
    }
    zen::AutoreleasePool::instance().drain();
    return 0;
}
