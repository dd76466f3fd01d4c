// Pictures in memory: decoding, encoding, pixel access.
#include "engine/render/Image.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

using namespace zen;
using namespace zrtest;

TEST(Image, PngRoundTripKeepsEveryPixelIncludingAlpha)
{
    TempDir dir;
    Image img(3, 2, Color4B{0, 0, 0, 0});
    img.setPixel(0, 0, Color4B{255, 0, 0, 255});
    img.setPixel(2, 1, Color4B{10, 20, 30, 40});
    writePng(dir.file("a.png"), img);
    Image back;
    ASSERT_TRUE(back.loadFile(dir.file("a.png")));
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.pixel(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(back.pixel(2, 1), (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(back.pixel(1, 1), (Color4B{0, 0, 0, 0}));
}

TEST(Image, DecodesFromMemory)
{
    TempDir dir;
    writePng(dir.file("m.png"), Image(2, 2, Color4B{1, 2, 3, 255}));
    std::ifstream in(dir.file("m.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    ASSERT_TRUE(img.loadMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(img.pixel(1, 1), (Color4B{1, 2, 3, 255}));
}

TEST(Image, UnreadableFilesFailWithOneLogLine)
{
    TempDir dir;
    {
        std::ofstream junk(dir.file("junk.png"));
        junk << "not a picture";
    }
    for (const std::string& path : {dir.file("missing.png"), dir.file("junk.png")}) {
        LogCapture logs;
        Image img(1, 1);
        EXPECT_FALSE(img.loadFile(path));
        EXPECT_EQ(logs.lines.size(), 1u) << path;
    }
    LogCapture logs;
    EXPECT_FALSE(Image().savePng(dir.file("empty.png")));
    EXPECT_FALSE(Image(1, 1).savePng(dir.file("no/such/folder/x.png")));
    EXPECT_EQ(logs.lines.size(), 2u);
}

// Only PNG and WebP reach SDL_image, whose other readers fail badly on damaged files; and SDL_image
// never returns from a PNG chunk that runs past the end of the file (it ignores the short read), so
// every chunk up to the end marker must fit. Bytes after the end marker do not matter.
namespace {

// The bytes of a 2 x 2 BMP written by SDL.
std::string bmp(const std::string& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return slurp(path);
}

} // namespace

TEST(Image, OnlyWholePngAndWebpPicturesAreDecoded)
{
    TempDir dir;
    const std::string good = slurp(writePng(dir.file("good.png"), Image(3, 3, Color4B{9, 8, 7, 255})));
    ASSERT_GT(good.size(), 33u);
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        bool sizedByHeader; // readHeaderSize gives the decoded size
    } cases[] = {
        {"a whole picture", good, true, true},
        {"bytes after the end marker", good + "trailing junk", true, true},
        {"a chunk claiming more bytes than the file holds",
         slurp(ZR_TEST_FIXTURES "/fuzz/image/png_chunk_past_end.png"), false, false},
        {"the end marker cut short", good.substr(0, good.size() - 2), false, false},
        {"a file cut inside a chunk header", good.substr(0, 33 + 5), false, false},
        {"a WebP picture", slurp(ZR_ASSET_DIR "/ui/ui_background.webp"), true, true},
        {"an XCF file whose layer asks for terabytes", slurp(ZR_TEST_FIXTURES "/fuzz/image/xcf_terabyte_layer.xcf"),
         false, false},
        {"an XCF file that decodes to an empty picture", slurp(ZR_TEST_FIXTURES "/fuzz/image/xcf_empty_picture.xcf"),
         false, false},
        {"a BMP picture", bmp(dir.file("b.bmp")), false, false},
    };
    for (const auto& c : cases) {
        {
            LogCapture logs;
            Image img;
            EXPECT_EQ(img.loadMemory(c.bytes.data(), c.bytes.size()), c.loads) << c.name;
            EXPECT_EQ(logs.lines.size(), c.loads ? 0u : 1u) << c.name;
        }
        LogCapture logs;
        Image img;
        EXPECT_EQ(img.loadFile(dir.write("case.png", c.bytes)), c.loads) << c.name;
        EXPECT_EQ(logs.lines.size(), c.loads ? 0u : 1u) << c.name;
        if (c.loads) {
            EXPECT_FALSE(img.empty()) << c.name;
        }
        int w = 0, h = 0;
        EXPECT_EQ(Image::readHeaderSize(dir.file("case.png"), w, h), c.sizedByHeader) << c.name;
        if (c.sizedByHeader) {
            EXPECT_EQ(w, img.width()) << c.name;
            EXPECT_EQ(h, img.height()) << c.name;
        }
        EXPECT_TRUE(logs.lines.size() == (c.loads ? 0u : 1u)) << c.name << ": readHeaderSize is quiet";
    }
    int w = 0, h = 0;
    EXPECT_FALSE(Image::readHeaderSize(dir.file("missing.png"), w, h));
}

namespace {

// SDL_image's own decode of the picture file at `path`, as RGBA bytes.
std::string imageWebpBySdlImage(const std::string& path, int& w, int& h)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return {};
    w = rgba->w;
    h = rgba->h;
    std::string bytes;
    for (int y = 0; y < rgba->h; ++y)
        bytes.append(static_cast<const char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                     static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return bytes;
}

} // namespace

TEST(Image, WebpPicturesDecodeToTheSamePixelsAsSdlImageGives)
{
    // WebP pictures are decoded by libwebp straight into the picture; SDL_image calls the same
    // decoder, so every pixel must come out as it does there, by each way of loading.
    TempDir dir;
    for (const char* asset : {"/ui/ui_background.webp", "/ui/pet/petIcon/pet_big_1_0.webp"}) {
        SCOPED_TRACE(asset);
        const std::string path = std::string(ZR_ASSET_DIR) + asset;
        int w = 0, h = 0;
        const std::string expected = imageWebpBySdlImage(path, w, h);
        ASSERT_FALSE(expected.empty());
        Image fromFile, quietly, fromMemory;
        ASSERT_TRUE(fromFile.loadFile(path));
        ASSERT_TRUE(quietly.loadFileQuietly(path));
        const std::string bytes = slurp(path);
        ASSERT_TRUE(fromMemory.loadMemory(bytes.data(), bytes.size()));
        for (const Image* img : {&fromFile, &quietly, &fromMemory}) {
            ASSERT_EQ(img->width(), w);
            ASSERT_EQ(img->height(), h);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(img->data()), img->byteSize()), expected);
        }

        // Cut short, the picture fails with one line, or none when asked quietly.
        const std::string cut = dir.write("cut.webp", bytes.substr(0, bytes.size() / 2));
        LogCapture logs;
        Image broken;
        EXPECT_FALSE(broken.loadFile(cut));
        EXPECT_FALSE(broken.loadMemory(bytes.data(), bytes.size() / 2));
        EXPECT_EQ(logs.lines.size(), 2u);
        EXPECT_FALSE(broken.loadFileQuietly(cut));
        EXPECT_EQ(logs.lines.size(), 2u);
    }
}

TEST(Image, PicturesWithoutAlphaDecodeOpaque)
{
    // PNG with alpha arrives from SDL_image as RGBA already; an RGB picture is converted.
    TempDir dir;
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(rgb);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    SDL_Rect corner{2, 1, 1, 1};
    SDL_FillRect(rgb, &corner, SDL_MapRGB(rgb->format, 200, 100, 50));
    const std::string path = dir.file("rgb.png");
    ASSERT_EQ(IMG_SavePNG(rgb, path.c_str()), 0);
    SDL_FreeSurface(rgb);
    Image img;
    ASSERT_TRUE(img.loadFile(path));
    EXPECT_EQ(img.width(), 3);
    EXPECT_EQ(img.height(), 2);
    EXPECT_EQ(img.byteSize(), 3u * 2u * 4u);
    EXPECT_EQ(img.pixel(0, 0), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(img.pixel(2, 1), (Color4B{200, 100, 50, 255}));
}

TEST(Image, PixelAccessOutsideThePictureIsHarmless)
{
    Image img(2, 2, Color4B{5, 5, 5, 5});
    img.setPixel(-1, 0, Color4B{9, 9, 9, 9});
    img.setPixel(2, 0, Color4B{9, 9, 9, 9});
    EXPECT_EQ(img.pixel(-1, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(img.pixel(0, 5), (Color4B{0, 0, 0, 0}));
    img.fillRect(1, -3, 10, 4, Color4B{7, 7, 7, 7});
    EXPECT_EQ(img.pixel(1, 0), (Color4B{7, 7, 7, 7}));
    EXPECT_EQ(img.pixel(0, 0), (Color4B{5, 5, 5, 5}));
    EXPECT_EQ(img.pixel(1, 1), (Color4B{5, 5, 5, 5}));
}

TEST(Image, PicturesOnEitherSideOfTheMappedSizeCopyGrowAndShrinkIntact)
{
    // Large pixel buffers come straight from the system and small ones from the heap: a picture
    // that crosses the line when copied, moved or resized must keep its pixels and free cleanly.
    const int side = 1; // rows; the widths below put the buffer just under, at and over the line
    const int atLine = static_cast<int>(PixelAllocator<uint8_t>::kSystemBytes / 4);
    for (int width : {atLine - 1, atLine, atLine + 1, 3 * atLine}) {
        SCOPED_TRACE(width);
        Image img(width, side, kBlue);
        img.setPixel(width - 1, 0, kRed);
        Image copy = img;
        EXPECT_EQ(copy.pixel(width - 1, 0), kRed);
        EXPECT_EQ(copy.pixel(0, 0), kBlue);
        Image moved = std::move(copy);
        EXPECT_EQ(moved.pixel(width - 1, 0), kRed);
        moved.reset(8, 8, kGreen); // across the line, one way or the other
        EXPECT_EQ(moved.pixel(7, 7), kGreen);
        moved.reset(width, side, kWhite);
        EXPECT_EQ(moved.pixel(width - 1, 0), kWhite);
        img = moved;
        EXPECT_EQ(img.pixel(width - 1, 0), kWhite);
        EXPECT_EQ(img.byteSize(), static_cast<std::size_t>(width) * 4);
    }
}
