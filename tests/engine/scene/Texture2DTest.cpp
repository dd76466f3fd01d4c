// Textures let the pixels of a picture file go once a renderer has copied them, and decode the
// file again whenever a renderer or a caller needs them; pixels made in memory are kept.
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "tests/support/DrawCases.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"
#include "tests/support/SpriteFixture.h"

#include <cstring>
#include <filesystem>

using namespace zen;
using namespace zrtest;

namespace {

// A picture whose every pixel differs, so a picture decoded again can be told from any other.
Image texturePixelsPattern(int w, int h)
{
    // The casts wrap modulo 256, yet 40 * x repeats only after 32 columns and 50 * y after 128
    // rows, so the small pictures made here keep their pixels distinct. Pixel (4, 3), for example,
    // is {160, 150, 200, 255}.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, Color4B{static_cast<uint8_t>(40 * x), static_cast<uint8_t>(50 * y), 200, 255});
    return img;
}

bool texturePixelsEqual(const uint8_t* pixels, const Image& expected)
{
    // A null pointer counts as unequal instead of being read. Otherwise memcmp reads
    // expected.byteSize() bytes, so the caller must pass pixels of at least that size; the
    // picture's dimensions are not compared here.
    return pixels && std::memcmp(pixels, expected.data(), expected.byteSize()) == 0;
}

using Texture2DTest = SpriteTest;

} // namespace

TEST_F(Texture2DTest, APictureFileIsLetGoOnceCopiedAndDecodedAgainWhenAskedFor)
{
    const Image pattern = texturePixelsPattern(5, 4);
    RefPtr<Texture2D> t = TextureCache::instance().addImage(picture("ui/pattern.png", pattern));
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->holdsPixels());
    EXPECT_EQ(t->view().source, t.get());
    EXPECT_TRUE(texturePixelsEqual(Renderer::pixelsForCopy(t->view()), pattern));

    // Called by hand in place of a renderer reporting that its copy is made. The texture may drop
    // its pixels only after this call, so the checks on held pixels come before it.
    Renderer::pixelsCopied(t->view());
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->heldPixelBytes(), 0u);
    EXPECT_EQ(t->view().pixels, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(5, 4)) << "the size outlives the pixels";
    EXPECT_EQ(t->view().width, 5);
    // What the picture takes when decoded, 5 * 4 pixels of 4 bytes or 80 bytes, is still reported,
    // while heldPixelBytes() has fallen to 0.
    EXPECT_EQ(t->pixelBytes(), 5u * 4u * 4u);
    EXPECT_TRUE(Renderer::drawable(t->view()));
    const uint32_t version = t->view().version;

    // A renderer that needs them again (a new one, a lost GL context) gets the same pixels.
    EXPECT_TRUE(texturePixelsEqual(Renderer::pixelsForCopy(t->view()), pattern));
    EXPECT_TRUE(t->holdsPixels());
    EXPECT_EQ(t->view().version, version) << "the same pixels: nothing to upload again";
    // Lets the pixels go a second time, so that getImage() below has to decode the file itself
    // instead of finding what pixelsForCopy() brought back.
    Renderer::pixelsCopied(t->view());

    // So does a caller reading the picture.
    EXPECT_EQ(t->getImage().pixel(4, 3), pattern.pixel(4, 3));
    EXPECT_EQ(t->getImage().byteSize(), pattern.byteSize());
}

// A picture decoded in the background is waited for first, then let go and decoded again like any
// other; one whose pixels turned out unreadable keeps its transparent stand-in, with no file to read.
TEST_F(Texture2DTest, ABackgroundDecodeIsWaitedForBeforeItsPixelsGoAndAFailedOneKeepsItsStandIn)
{
    const Image pattern = texturePixelsPattern(6, 3);
    const std::string good = picture("bg/pattern.png", pattern);
    writeBrokenPng(dir.file("bg/broken.png"), Image(7, 5, kRed));
    TextureCache& cache = TextureCache::instance();
    // The mode is on only while the two pictures are added. It is switched off before the first
    // ASSERT, which could leave the test early, because the cache is shared through instance().
    cache.setDecodesInBackground(true);
    RefPtr<Texture2D> t = cache.addImage(good);
    RefPtr<Texture2D> broken = cache.addImage("bg/broken.png");
    cache.setDecodesInBackground(false);
    ASSERT_TRUE(t);
    ASSERT_TRUE(broken);

    // Must be asked before pixelsForCopy(), which waits for the decode and ends this state. Until
    // then the size is known but no pixels are held.
    EXPECT_TRUE(t->isDecoding());
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_TRUE(texturePixelsEqual(Renderer::pixelsForCopy(t->view()), pattern));
    EXPECT_FALSE(t->isDecoding());
    Renderer::pixelsCopied(t->view());
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_TRUE(texturePixelsEqual(Renderer::pixelsForCopy(t->view()), pattern)) << "decoded again";

    // Capturing starts just before the broken picture's pixels are first asked for, since that
    // request is what logs the failure. The later getImage() must leave the count at 1.
    LogCapture logs;
    ASSERT_TRUE(Renderer::pixelsForCopy(broken->view()));
    EXPECT_EQ(logs.lines.size(), 1u);
    Renderer::pixelsCopied(broken->view());
    EXPECT_TRUE(broken->holdsPixels()) << "nothing to read it from again";
    EXPECT_EQ(broken->getImage().pixel(3, 2), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(logs.lines.size(), 1u) << "said once";
}

TEST_F(Texture2DTest, PixelsMadeInMemoryAreKeptAfterACopy)
{
    RefPtr<Texture2D> made = Texture2D::createWithImage(texturePixelsPattern(3, 2));
    ASSERT_TRUE(made);
    Renderer::pixelsCopied(made->view());
    EXPECT_TRUE(made->holdsPixels()) << "there is no file to decode them from";
    EXPECT_NE(made->view().pixels, nullptr);

    // A file's texture given new pixels (as a label does) no longer stands for its file.
    RefPtr<Texture2D> replaced = TextureCache::instance().addImage(picture("ui/r.png", Image(2, 2, kRed)));
    ASSERT_TRUE(replaced);
    // setImage() also clears the path, which is what makes pixelsCopied() keep the new pixels:
    // decoding r.png again would bring back the 2 × 2 red picture instead of this 3 × 2 one.
    replaced->setImage(texturePixelsPattern(3, 2));
    Renderer::pixelsCopied(replaced->view());
    EXPECT_TRUE(replaced->holdsPixels());
    EXPECT_EQ(replaced->getPath(), "");
    EXPECT_TRUE(texturePixelsEqual(replaced->view().pixels, texturePixelsPattern(3, 2)));
}

TEST_F(Texture2DTest, APictureThatCannotBeHadAgainGivesNoPixelsAndSaysWhy)
{
    struct Case {
        const char* rule;
        // Run after the texture has let its pixels go, to change the file on disk that it would
        // have to read again.
        std::function<void(const std::string& path)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"a file removed", [](const std::string& path) { std::filesystem::remove(path); }, ""},
        {"a file of another size", [](const std::string& path) { writePng(path, Image(7, 7, kBlue)); }, "changed size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string name = picture("ui/gone.png", texturePixelsPattern(4, 4));
        // Made directly and not through the cache, because both rounds use the same name and the
        // cache would hand the second round the texture of the first. picture() writes the file
        // anew each round, so the removal in the first case does not carry over.
        RefPtr<Texture2D> t = Texture2D::createWithFile(name);
        ASSERT_TRUE(t);
        // The pixels have to go before the file is spoiled; while they are held, pixelsForCopy()
        // has no need of the file and the failure would not show.
        Renderer::pixelsCopied(t->view());
        c.spoil(dir.file(name));
        LogCapture logs;
        EXPECT_EQ(Renderer::pixelsForCopy(t->view()), nullptr);
        EXPECT_FALSE(logs.lines.empty());
        EXPECT_TRUE(logs.contains(c.logged));
        EXPECT_TRUE(t->getImage().empty());
        // In the second case the file is now 7 × 7, but the texture keeps reporting the 4 × 4 it
        // was created with.
        EXPECT_EQ(t->getContentSize(), Size(4, 4)) << "layouts keep the size they were given";
    }
}

TEST_F(Texture2DTest, AnOffscreenRendererLetsTheFilesPixelsGoAndANewRendererDrawsThemAgain)
{
    const Image pattern = texturePixelsPattern(4, 4);
    RefPtr<Sprite> sprite = Sprite::create(picture("ui/p.png", pattern));
    ASSERT_TRUE(sprite);
    // Nearest filtering turns each picture pixel into a flat 8 × 8 block at scale 8, so 4 * 8
    // fills the 32 × 32 target and a sample from a block's middle has the exact picture colour.
    sprite->getTexture()->setFilter(TextureFilter::Nearest);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(8.f);
    RefPtr<Node> root = Node::create();
    root->addChild(sprite.get());

    auto first = SdlRenderer::createOffscreen(32, 32);
    ASSERT_TRUE(first);
    const Image drawn = drawFrame(*first, root.get());
    EXPECT_FALSE(sprite->getTexture()->holdsPixels()) << "the renderer holds its own copy";
    EXPECT_EQ(differingPixels(drawFrame(*first, root.get()), drawn, 0), 0) << "drawn again from that copy";
    EXPECT_FALSE(sprite->getTexture()->holdsPixels());
    // Samples the middle of the block for picture pixel (3, 2). Across, that is 8 * 3 + 4 = 28.
    // Row 2 from the top is row 1 from the bottom, 12 up in scene terms, so 32 - 12 = 20 down the
    // frame. The colour expected is {120, 100, 200, 255}.
    EXPECT_PIXEL(drawn, 8 * 3 + 4, 32 - (8 * 1 + 4), pattern.pixel(3, 2));

    // This renderer has no copy of the picture and the texture holds no pixels, so drawing the
    // same frame takes another decode of the file. Afterwards the pixels are let go again.
    auto second = SdlRenderer::createOffscreen(32, 32);
    ASSERT_TRUE(second);
    EXPECT_EQ(differingPixels(drawFrame(*second, root.get()), drawn, 0), 0);
    EXPECT_FALSE(sprite->getTexture()->holdsPixels());
}

TEST_F(Texture2DTest, TheCacheTellsWhatItsTexturesTakeAndWhatIsStillDecoded)
{
    Texture2D* a = TextureCache::instance().addImage(picture("ui/a.png", Image(4, 2, kRed)));
    Texture2D* b = TextureCache::instance().addImage(picture("ui/b.png", Image(3, 3, kBlue)));
    ASSERT_TRUE(a && b);
    TextureCache::instance().addImage("label", Image(2, 5, kWhite));
    TextureCache::MemoryUse use = TextureCache::instance().memoryUse();
    EXPECT_EQ(use.textures, 3u);
    // The three textures have 4 * 2, 3 * 3 and 2 * 5 pixels at 4 bytes each, 108 bytes together.
    // None has been copied yet, so the held bytes are the same.
    EXPECT_EQ(use.pixelBytes, (8u + 9u + 10u) * 4u);
    EXPECT_EQ(use.heldBytes, use.pixelBytes);

    Renderer::pixelsCopied(a->view());
    use = TextureCache::instance().memoryUse();
    EXPECT_EQ(use.pixelBytes, (8u + 9u + 10u) * 4u);
    // Letting the first picture go takes its 32 bytes off the held total, leaving 76, while
    // pixelBytes stays at 108 because it counts the decoded size whether held or not.
    EXPECT_EQ(use.heldBytes, (9u + 10u) * 4u);
}
