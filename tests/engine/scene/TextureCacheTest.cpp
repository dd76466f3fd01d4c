// Textures: size known without a renderer, one texture per picture, removal and purging.
#include "engine/base/RefPtr.h"
#include "engine/render/ImageDecodeQueue.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

using TextureCacheTest = SpriteTest;

namespace {

// Writes a 1 × 1 lossless WebP picture at `path` (SDL2_image writes no WebP, so the bytes are fixed).
void writeTextureCacheWebp(const std::string& path)
{
    const unsigned char webp[] = {0x52, 0x49, 0x46, 0x46, 0x1a, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50,
                                  0x56, 0x50, 0x38, 0x4c, 0x0d, 0x00, 0x00, 0x00, 0x2f, 0x00, 0x00, 0x00,
                                  0x10, 0x07, 0x10, 0x11, 0x11, 0x88, 0x88, 0xfe, 0x07, 0x00};
    // Binary mode keeps the bytes from being translated on platforms that rewrite line ends. The
    // stream is a temporary, so it is flushed and closed at the end of this statement and the file
    // is complete when a test loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(webp), sizeof webp);
}

} // namespace

TEST_F(TextureCacheTest, DecodesOncePerPictureWhateverItIsCalled)
{
    picture("ui/a.png", Image(6, 3, kRed));
    Texture2D* t = TextureCache::instance().addImage("ui/a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelWidth(), 6);
    EXPECT_EQ(t->getPixelHeight(), 3);
    EXPECT_EQ(t->getContentSize(), Size(6, 3));
    EXPECT_EQ(TextureCache::instance().addImage("ui/a.png"), t);
    // The cache goes by the file a name resolves to, so the relative and the absolute name share
    // one texture and the size below stays 1.
    EXPECT_EQ(TextureCache::instance().addImage(dir.file("ui/a.png")), t); // absolute name, same file
    EXPECT_EQ(TextureCache::instance().getTextureForKey("ui/a.png"), t);
    EXPECT_EQ(TextureCache::instance().size(), 1u);
}

TEST_F(TextureCacheTest, PreloadingDecodesManyPicturesAtOnceAsAddingThemWould)
{
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        Image img(i + 1, 2, kBlue);
        // Picture i is i + 1 wide and has i * 20 as the red of its first pixel, at most 160, so a
        // texture filed under the wrong name shows both in its width and in its colour.
        img.setPixel(0, 0, Color4B{static_cast<uint8_t>(i * 20), 0, 0, 255});
        names.push_back(picture("p/" + std::to_string(i) + ".png", img));
    }
    // Entered before the preload to show that preloadImages() neither counts nor replaces a
    // texture already there: the same pointer has to come back afterwards.
    Texture2D* early = TextureCache::instance().addImage(names[4]);
    ASSERT_TRUE(early);
    names.push_back(names[2]);           // twice
    names.push_back(dir.file(names[3])); // the same file by another name
    names.push_back("p/missing.png");
    names.push_back("");

    LogCapture logs;
    // The result counts newly entered textures, not names. The repeated name and the absolute name
    // of a listed file add nothing, and the missing one is skipped without a log line.
    EXPECT_EQ(TextureCache::instance().preloadImages(names), 8u) << "nine files, one already cached";
    EXPECT_TRUE(logs.lines.empty()) << "a missing file is left for addImage to report";
    EXPECT_EQ(TextureCache::instance().size(), 9u);
    EXPECT_EQ(TextureCache::instance().addImage(names[4]), early);
    for (int i = 0; i < 9; ++i) {
        Texture2D* t = TextureCache::instance().getTextureForKey(names[i]);
        ASSERT_TRUE(t) << names[i];
        EXPECT_EQ(t->getPixelWidth(), i + 1);
        EXPECT_EQ(t->getImage().pixel(0, 0), (Color4B{static_cast<uint8_t>(i * 20), 0, 0, 255})) << names[i];
        // Row 1 is read because only (0, 0) was recoloured; for i = 0 the last column is also the
        // first, and row 0 would give the marked pixel instead of blue.
        EXPECT_EQ(t->getImage().pixel(i, 1), kBlue);
        EXPECT_EQ(t->getPath(), FileUtils::instance().fullPathForFilename(names[i]));
        EXPECT_EQ(TextureCache::instance().addImage(names[i]), t) << "found, not decoded again";
    }
    EXPECT_EQ(TextureCache::instance().size(), 9u);
    // The preload left no trace of the missing file, so addImage() looks for it again and writes
    // the first log line of this test.
    EXPECT_EQ(TextureCache::instance().addImage("p/missing.png"), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(TextureCache::instance().preloadImages(names), 0u) << "all there already";
}

TEST_F(TextureCacheTest, WebpPicturesLoadToo)
{
    writeTextureCacheWebp(dir.file("one.webp"));
    Texture2D* t = TextureCache::instance().addImage("one.webp");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelWidth(), 1);
    EXPECT_EQ(t->getPixelHeight(), 1);
}

TEST_F(TextureCacheTest, MissingPicturesGiveNullAndALogLine)
{
    LogCapture logs;
    EXPECT_EQ(TextureCache::instance().addImage("nope.png"), nullptr);
    // A failed load leaves no entry behind, so a later lookup of the name gives null as well.
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("nope.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovedTexturesLiveOnWhileHeldAndComeBackFresh)
{
    picture("a.png", Image(2, 2, kRed));
    // The RefPtr keeps the texture alive once the cache has given it up. It also makes the pointer
    // comparison below meaningful: while the old object lives, a new one cannot be given its
    // address.
    RefPtr<Texture2D> held = TextureCache::instance().addImage("a.png");
    TextureCache::instance().removeTextureForKey("a.png");
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(held->getPixelWidth(), 2);
    Texture2D* again = TextureCache::instance().addImage("a.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again, held.get());
    // Removal by pointer has to drop the entry just as removal by name did above. The pointer is
    // not used after this, since nothing here holds the texture.
    TextureCache::instance().removeTexture(again);
    EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(TextureCacheTest, ANameResolvesAnewOnceTheFoldersChange)
{
    // The cache remembers names as given; a new root or search folder may point them at another file.
    picture("a.png", Image(2, 2, kRed));
    TempDir other;
    writePng(other.file("a.png"), Image(5, 1, kBlue));
    writePng(other.file("b.png"), Image(3, 3, kBlue));
    Texture2D* first = TextureCache::instance().addImage("a.png");
    ASSERT_TRUE(first);
    // b.png exists only in the other folder, which is not searched yet. This failure must not be
    // remembered, as the same name has to load once the folder is added.
    EXPECT_EQ(TextureCache::instance().addImage("b.png"), nullptr);

    FileUtils::instance().addSearchPath(other.path());
    EXPECT_EQ(TextureCache::instance().addImage("a.png"), first); // the root still comes first
    Texture2D* b = TextureCache::instance().addImage("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getPixelWidth(), 3);

    // With the root moved, a.png means the 5 × 1 picture instead of the 2 × 2 one. A cache that
    // kept the old link from name to texture would still return the first.
    FileUtils::instance().setAssetRoot(other.path());
    Texture2D* moved = TextureCache::instance().addImage("a.png");
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved->getPixelWidth(), 5);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("a.png"), moved);
}

TEST_F(TextureCacheTest, PurgingDropsOnlyTexturesNobodyElseHolds)
{
    picture("kept.png", Image(1, 1, kRed));
    picture("loose.png", Image(1, 1, kBlue));
    RefPtr<Texture2D> kept = TextureCache::instance().addImage("kept.png");
    TextureCache::instance().addImage("loose.png");
    // References still waiting in the autorelease pool would count as holders and could keep
    // loose.png in the cache, so the pool is drained before unused textures are removed.
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().size(), 1u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("kept.png"), kept.get());
}

TEST_F(TextureCacheTest, ParametersAndReplacedPixelsShowInTheView)
{
    Texture2D* t = Texture2D::createWithImage(Image(2, 2, kRed));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getParams(), TextureParams{});
    t->setFilter(TextureFilter::Nearest);
    t->setWrap(TextureWrap::Repeat, TextureWrap::Clamp);
    EXPECT_EQ(t->view().params, (TextureParams{TextureFilter::Nearest, TextureWrap::Repeat, TextureWrap::Clamp}));
    // Copied as a number, so it keeps the old value when setImage() changes the view. The new
    // version is how the change of pixels shows to whoever reads the view.
    uint32_t before = t->view().version;
    t->setImage(Image(5, 1, kBlue));
    EXPECT_NE(t->view().version, before);
    EXPECT_EQ(t->view().width, 5);
    EXPECT_EQ(t->getContentSize(), Size(5, 1));
    LogCapture logs;
    // An empty image makes no texture: the result is null, with one log line.
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(TextureCacheTest, InTheBackgroundAPngIsSizedAtOnceAndItsPixelsAreThereWhenDrawn)
{
    TextureCache& cache = TextureCache::instance();
    cache.setDecodesInBackground(true);
    const std::string sheet = picture("bg/sheet.png", halves(6, 4, kRed, kGreen));
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(picture("bg/" + std::to_string(i) + ".png", Image(i + 1, 3, kBlue)));
    Texture2D* t = cache.addImage(sheet);
    const std::size_t preloaded = cache.preloadImages(names);
    // Switching the mode off affects only later additions. The pictures queued above are still
    // decoding in the checks that follow, and later.png at the end is decoded at once.
    cache.setDecodesInBackground(false);

    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isDecoding());
    EXPECT_EQ(t->getContentSize(), Size(6, 4)) << "from the file's header";
    EXPECT_EQ(cache.addImage(sheet), t) << "found, not queued again";
    EXPECT_EQ(t->getPath(), FileUtils::instance().fullPathForFilename(sheet));
    // view() itself waits for the decode, so the isDecoding() check had to come before it, and the
    // one after it expects the state to have ended with the pixels in place.
    const TextureView& view = t->view();
    EXPECT_FALSE(t->isDecoding());
    ASSERT_TRUE(view.pixels);
    EXPECT_EQ(view.width, 6);
    EXPECT_EQ(view.height, 4);
    EXPECT_EQ(t->getImage().pixel(0, 3), kRed);
    EXPECT_EQ(t->getImage().pixel(5, 0), kGreen);

    EXPECT_EQ(preloaded, 5u);
    for (int i = 0; i < 5; ++i) {
        Texture2D* p = cache.getTextureForKey(names[i]);
        ASSERT_TRUE(p) << names[i];
        EXPECT_TRUE(p->isDecoding()) << names[i];
        EXPECT_EQ(p->getPixelWidth(), i + 1);
        // getImage() waits for a queued picture as view() does. Asking for the width just before
        // needs no pixels, since the size was read from the header.
        EXPECT_EQ(p->getImage().pixel(i, 2), kBlue) << names[i];
    }
    EXPECT_FALSE(cache.addImage(picture("bg/later.png", Image(2, 2, kRed)))->isDecoding()) << "off again";
}

TEST_F(TextureCacheTest, WhenNothingIsDrawnPicturesAreDecodedOnlyIfTheirPixelsAreWanted)
{
    // Runs that draw nothing need sizes, never pixels. Each file is rewritten with other pixels
    // after it was entered: the texture shows the new ones, so nothing was decoded beforehand.
    TextureCache& cache = TextureCache::instance();
    // Turning off decoding ahead is what makes the cache report that it defers decoding; the
    // background setting of the cache is not touched.
    ImageDecodeQueue::instance().setDecodesAhead(false);
    ASSERT_TRUE(cache.defersDecoding());
    const std::string added = picture("lazy/added.png", Image(5, 2, kRed));
    const std::string preloaded = picture("lazy/preloaded.png", Image(3, 4, kRed));
    Texture2D* a = cache.addImage(added);
    // The count is of textures entered, so it is 1 although no pixels have been decoded.
    ASSERT_EQ(cache.preloadImages({preloaded}), 1u);
    Texture2D* p = cache.getTextureForKey(preloaded);
    ASSERT_TRUE(a);
    ASSERT_TRUE(p);
    EXPECT_EQ(a->getContentSize(), Size(5, 2));
    EXPECT_EQ(p->getContentSize(), Size(3, 4));
    // Both files are rewritten at their old sizes, 5 × 2 and 3 × 4, because the textures took
    // those sizes when they were entered. Only the colours change, and they tell when the decoding
    // took place.
    picture("lazy/added.png", Image(5, 2, kGreen));
    picture("lazy/preloaded.png", Image(3, 4, kBlue));
    EXPECT_EQ(a->getImage().pixel(4, 1), kGreen);
    EXPECT_EQ(p->getImage().pixel(2, 3), kBlue);
    // The queue is shared through instance(), so decoding ahead is turned on again for whatever
    // runs next.
    ImageDecodeQueue::instance().setDecodesAhead(true);
    EXPECT_FALSE(cache.defersDecoding());
}

TEST_F(TextureCacheTest, InTheBackgroundFailuresStillShowUp)
{
    // A file that is refused or missing is still null at once, with its log line; a picture whose
    // pixels turn out unreadable keeps its header's size, shows nothing and says so once, when
    // first drawn. WebP waits like PNG.
    writeTextureCacheWebp(dir.file("one.webp"));
    writeBrokenPng(dir.file("broken.png"), Image(7, 5, kRed));
    std::ofstream(dir.file("refused.png"), std::ios::binary)
        << slurp(ZR_TEST_FIXTURES "/fuzz/image/png_chunk_past_end.png");
    TextureCache& cache = TextureCache::instance();
    cache.setDecodesInBackground(true);
    // Capturing begins before the pictures are added, as the missing and the refused file log at
    // once. The broken one adds nothing yet, because its header can be read, so the count is 2
    // until its pixels are wanted.
    LogCapture logs;
    Texture2D* w = cache.addImage("one.webp");
    Texture2D* broken = cache.addImage("broken.png");
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("refused.png"), nullptr);
    cache.setDecodesInBackground(false);
    EXPECT_EQ(logs.lines.size(), 2u) << "the missing and the refused file";

    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isDecoding());
    EXPECT_EQ(w->getContentSize(), Size(1, 1));
    // Loads the same file without the cache, to give the colour that the picture decoded in the
    // background is compared with.
    Image direct;
    ASSERT_TRUE(direct.loadFile(dir.file("one.webp")));
    EXPECT_EQ(w->getImage().pixel(0, 0), direct.pixel(0, 0));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->getContentSize(), Size(7, 5));
    // This is the first request for the broken picture's pixels, so the failure comes to light
    // here and writes the third log line. The pixels given are transparent and the header's 7 × 5
    // is kept.
    const TextureView& view = broken->view();
    EXPECT_EQ(view.width, 7);
    ASSERT_TRUE(view.pixels);
    EXPECT_EQ(broken->getImage().pixel(3, 2), (Color4B{0, 0, 0, 0}));
    // Still 3 after both view() and getImage(), so the failure was logged once. It is an ASSERT
    // because the next line indexes lines[2], which must exist.
    ASSERT_EQ(logs.lines.size(), 3u);
    EXPECT_NE(logs.lines[2].find("broken.png"), std::string::npos) << logs.lines[2];
}

TEST_F(TextureCacheTest, PrefetchedPicturesAreEnteredAtOnceAndLaterUsersTakeTheirPixels)
{
    TextureCache& cache = TextureCache::instance();
    const std::string a = picture("first/a.png", halves(6, 4, kRed, kGreen));
    const std::string b = picture("first/b.png", Image(3, 2, kBlue));
    Texture2D* cached = cache.addImage(picture("first/cached.png", Image(2, 2, kRed)));
    ASSERT_TRUE(cached);
    // Prefetching has to queue pictures even with the cache's background setting off, so the test
    // first makes sure that it is off.
    ASSERT_FALSE(cache.decodesInBackground());

    LogCapture logs;
    // The result follows the order in which the files are first named: a, then b, then the cached
    // picture. The absolute name of a resolves to a file already in the list and is not given
    // twice, and the missing file takes no place.
    const std::vector<Texture2D*> got = cache.prefetchImages(
        {a, "first/missing.png", b, "", dir.file(a), "first/cached.png"});
    EXPECT_TRUE(logs.lines.empty()) << "a missing file is left for addImage to report";
    ASSERT_EQ(got.size(), 3u) << "a, b and the cached one, each once";
    EXPECT_EQ(got[2], cached);
    Texture2D* ta = got[0];
    EXPECT_TRUE(ta->isDecoding()) << "queued, not decoded on the caller's thread";
    EXPECT_EQ(ta->getContentSize(), Size(6, 4)) << "from the file's header";
    EXPECT_EQ(cache.addImage(a), ta) << "a node asking later gets the prefetched texture";
    EXPECT_EQ(cache.addImage(dir.file(a)), ta);
    EXPECT_EQ(cache.addImage(b), got[1]);
    // Reading pixels waits for the queued decode. halves() put red on the left and green on the
    // right, so the columns 0 and 5 show that the right picture arrived.
    EXPECT_EQ(ta->getImage().pixel(0, 3), kRed);
    EXPECT_EQ(ta->getImage().pixel(5, 0), kGreen);
    EXPECT_EQ(got[1]->getImage().pixel(2, 1), kBlue);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.prefetchImages({a, b}), (std::vector<Texture2D*>{ta, got[1]})) << "found, not queued again";
}

TEST_F(TextureCacheTest, NothingIsPrefetchedWhenPicturesAreNotDecodedAhead)
{
    // Runs that draw nothing decode a picture only when it is wanted, so a prefetch would be waste.
    struct AheadOff {
        AheadOff() { ImageDecodeQueue::instance().setDecodesAhead(false); }
        // Restoring in the destructor means that decoding ahead is turned on again even when a
        // failed ASSERT returns from the test early.
        ~AheadOff() { ImageDecodeQueue::instance().setDecodesAhead(true); }
    } off;
    TextureCache& cache = TextureCache::instance();
    Texture2D* cached = cache.addImage(picture("lazy/cached.png", Image(2, 2, kRed)));
    const std::string later = picture("lazy/later.png", Image(4, 1, kBlue));
    // A picture already in the cache is still handed back, but the new one is left out and not
    // entered, which the lookup below confirms. addImage() then enters it as usual.
    EXPECT_EQ(cache.prefetchImages({later, "lazy/cached.png"}), std::vector<Texture2D*>{cached});
    EXPECT_EQ(cache.getTextureForKey(later), nullptr);
    Texture2D* t = cache.addImage(later);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getContentSize(), Size(4, 1));
}
