// Sheets: reading the sheet format, one namespace of frame names, removal by sheet.
#include <vector>

#include "engine/base/RefPtr.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

using SpriteFrameCacheTest = SpriteTest;

// Checks the sprite frame cache: reading sheets, finding their pictures, and deciding which frame
// serves a name that several sources provide. The tests write small pictures and sheets into a
// temporary folder, load them by path and look frames up by name. The cache and the texture cache
// are shared singletons, so a texture loaded through one can be compared with what the other
// returns. Loading order matters throughout, because the most recent provider of a name serves it
// and removing that provider uncovers the one before.
TEST_F(SpriteFrameCacheTest, ReadsRectanglesTrimAndThePictureBesideTheSheet)
{
    picture("game/actor/actor1.png", Image(16, 8, kRed));
    // The sheet names its picture without a folder, so the picture has to be looked for in the
    // sheet's own folder.
    textFile(
        "game/actor/actor1.plist",
        sheetXml("actor1.png", frameXml("actor_1.png", 0, 0, 8, 8) +
                                   frameXml("actor_2.png", 8, 2, 6, 4,
                                            "<key>ox</key><real>1.5</real><key>oy</key><real>-2</real>"
                                            "<key>sw</key><integer>10</integer><key>sh</key><integer>9</integer>")));
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("game/actor/actor1.plist"));
    EXPECT_TRUE(cache.isSheetLoaded("game/actor/actor1.plist"));
    ASSERT_EQ(cache.size(), 2u);

    SpriteFrame* one = cache.getSpriteFrame("actor_1.png");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->getRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(one->getOffset(), Vec2(0, 0));
    // Without trim keys the offset is zero and the original size is the rectangle's own size.
    EXPECT_EQ(one->getOriginalSize(), Size(8, 8));
    EXPECT_EQ(one->getTexture(), TextureCache::instance().addImage("game/actor/actor1.png"));

    SpriteFrame* two = cache.getSpriteFrame("actor_2.png");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->getRect(), Rect(8, 2, 6, 4));
    // ox and oy become the offset, sw and sh the size before trimming. The offset may be
    // fractional and negative.
    EXPECT_EQ(two->getOffset(), Vec2(1.5f, -2.f));
    EXPECT_EQ(two->getOriginalSize(), Size(10, 9));
    EXPECT_EQ(two->getTexture(), one->getTexture());
}

// sheetPicture() gives the full path of the picture, which also serves as its key in the texture
// cache. Preloading under that path lets the later sheet load find the texture already there.
TEST_F(SpriteFrameCacheTest, ASheetsPictureCanBeDecodedAheadAndTheSheetThenUsesIt)
{
    picture("game/actor/actor1.png", Image(16, 8, kRed));
    textFile("game/actor/actor1.plist", sheetXml("actor1.png", frameXml("actor_1.png", 0, 0, 8, 8)));
    textFile("game/actor/blank.plist", sheetXml("", frameXml("actor_1.png", 0, 0, 8, 8)));
    auto& cache = SpriteFrameCache::instance();
    const std::string picture = cache.sheetPicture("game/actor/actor1.plist");
    EXPECT_EQ(picture, dir.file("game/actor/actor1.png"));
    // The capture starts here to show that asking about a missing sheet, or one that names no
    // picture, is quiet. Loading such a sheet does log.
    LogCapture logs;
    EXPECT_EQ(cache.sheetPicture("game/actor/missing.plist"), "");
    EXPECT_EQ(cache.sheetPicture("game/actor/blank.plist"), "");
    EXPECT_TRUE(logs.lines.empty());

    ASSERT_EQ(TextureCache::instance().preloadImages({picture}), 1u);
    Texture2D* ahead = TextureCache::instance().getTextureForKey(picture);
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("game/actor/actor1.plist"));
    EXPECT_EQ(cache.getSpriteFrame("actor_1.png")->getTexture(), ahead);
    // Still one texture: a second entry would mean that the sheet load had looked the picture up
    // under a different key and decoded it again.
    EXPECT_EQ(TextureCache::instance().size(), 1u);
}

// Asking for the picture keeps the sheet's contents for the next load, which uses them up. That
// saves a second read, at the price of missing a change made to the file in between.
TEST_F(SpriteFrameCacheTest, ASheetAskedForItsPictureIsReadOnceAndLaterLoadsReadItAnew)
{
    picture("game/ui/ui.png", Image(16, 8, kRed));
    textFile("game/ui/ui.plist", sheetXml("ui.png", frameXml("old.png", 0, 0, 8, 8)));
    auto& cache = SpriteFrameCache::instance();
    ASSERT_EQ(cache.sheetPicture("game/ui/ui.plist"), dir.file("game/ui/ui.png"));
    // The load that follows uses what was read then, not the file as it is now.
    textFile("game/ui/ui.plist", sheetXml("ui.png", frameXml("new.png", 0, 0, 4, 4)));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("game/ui/ui.plist"));
    EXPECT_TRUE(cache.hasFrame("old.png"));
    EXPECT_FALSE(cache.hasFrame("new.png"));
    // Once loaded, the sheet is read from its file again each time.
    cache.removeSpriteFramesFromFile("game/ui/ui.plist");
    // Nothing is kept from the earlier reading now, so this load sees the rewritten file and its
    // new frame name.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("game/ui/ui.plist"));
    EXPECT_FALSE(cache.hasFrame("old.png"));
    EXPECT_TRUE(cache.hasFrame("new.png"));
}

TEST_F(SpriteFrameCacheTest, ASheetLoadsUnderARelativeAssetRoot)
{
    picture("assets/ui/hud.png", Image(8, 8, kRed));
    textFile("assets/ui/hud.plist", sheetXml("hud.png", frameXml("life.png", 0, 0, 4, 4)));
    // As with --assets assets: the root is named relative to the folder the game starts in.
    ScopedCurrentDir here(dir.path());
    // The sheet, and then the picture beside it, must both be found through the relative root.
    // Joining the root on twice would give a path such as assets/assets/ui/hud.png.
    FileUtils::instance().setAssetRoot("assets");
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/hud.plist"));
    ASSERT_TRUE(cache.hasFrame("life.png"));
    EXPECT_EQ(cache.getSpriteFrame("life.png")->getTexture()->getPixelWidth(), 8);
    EXPECT_TRUE(cache.isSheetLoaded("ui/hud.plist"));
}

// A frame that cannot be used costs only itself: the load still succeeds and the good frame is
// available.
TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedAndTheRestLoad)
{
    picture("s.png", Image(8, 8, kRed));
    // The picture is 8 × 8. "outside" ends at 6 + 4 = 10 and "empty" has no width. For "far", x +
    // w would wrap round to a negative number in 32 bits and so pass a plain check against the
    // width; "low" does the same with y + h.
    textFile("s.plist", sheetXml("s.png", frameXml("good.png", 0, 0, 4, 4) + frameXml("outside.png", 6, 0, 4, 4) +
                                              frameXml("empty.png", 0, 0, 0, 4) +
                                              // x + w beyond the int range: the test must not overflow
                                              frameXml("far.png", 2147483647, 0, 8, 4) +
                                              frameXml("low.png", 0, 2147483647, 4, 2147483647) +
                                              "<key>norect.png</key><dict><key>x</key><integer>0</integer></dict>"));
    LogCapture logs;
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(SpriteFrameCache::instance().hasFrame("good.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("outside.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("empty.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("norect.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("far.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("low.png"));
    // One line each for outside, empty, far, low and norect.
    EXPECT_EQ(logs.lines.size(), 5u);
}

// Each case spoils one thing in an otherwise usable sheet. Refusal means three things together:
// false is returned, no frame is registered and something is logged.
TEST_F(SpriteFrameCacheTest, RefusesFilesThatAreNotUsableSheets)
{
    picture("s.png", Image(8, 8, kRed));
    struct Case {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"other format", sheetXml("s.png", frameXml("f.png", 0, 0, 1, 1), "zen-particle")},
        {"other version", sheetXml("s.png", frameXml("f.png", 0, 0, 1, 1), "zen-sheet", 2)},
        {"missing picture", sheetXml("gone.png", frameXml("f.png", 0, 0, 1, 1))},
        {"no picture named", sheetXml("", frameXml("f.png", 0, 0, 1, 1))},
        {"not a plist", "<html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textFile("bad.plist", c.xml);
        // A new capture for each round, so that lines from an earlier case cannot satisfy the
        // check below.
        LogCapture logs;
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("bad.plist"));
        EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("f.png"));
        EXPECT_FALSE(logs.lines.empty());
    }
    LogCapture logs;
    // A path at which no file was ever written is refused too.
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("never.plist"));
}

// A frame belongs to the sheet that supplied it, not just to its name. Removing a.plist must
// therefore leave the "shared.png" that b.plist has put on top.
TEST_F(SpriteFrameCacheTest, ALaterSheetReplacesAFrameAndRemovingTheEarlierSheetKeepsIt)
{
    picture("a.png", Image(8, 8, kRed));
    picture("b.png", Image(8, 8, kBlue));
    textFile("a.plist", sheetXml("a.png", frameXml("shared.png", 0, 0, 2, 2) + frameXml("only_a.png", 2, 0, 2, 2)));
    textFile("b.plist", sheetXml("b.png", frameXml("shared.png", 4, 4, 4, 4)));
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("b.plist"));
    Texture2D* b = TextureCache::instance().addImage("b.png");
    // The textures differ between the sheets, so comparing them shows which sheet is serving the
    // name.
    ASSERT_EQ(cache.getSpriteFrame("shared.png")->getTexture(), b);

    cache.removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(cache.hasFrame("only_a.png"));
    ASSERT_TRUE(cache.hasFrame("shared.png"));
    EXPECT_EQ(cache.getSpriteFrame("shared.png")->getRect(), Rect(4, 4, 4, 4));
    EXPECT_FALSE(cache.isSheetLoaded("a.plist"));

    cache.removeSpriteFramesFromFile("b.plist");
    EXPECT_FALSE(cache.hasFrame("shared.png"));
    EXPECT_EQ(cache.size(), 0u);
}

// Three sheets share "btn_back.png", each with its own rectangle (its x tells the sheet); "+a" loads
// sheet a, "-a" removes it. After the steps the name is served by `served` ("" for no frame).
TEST_F(SpriteFrameCacheTest, ASharedNameStaysWhileAnyLoadedSheetProvidesIt)
{
    picture("s.png", Image(8, 8, kRed));
    textFile("a.plist", sheetXml("s.png", frameXml("btn_back.png", 0, 0, 2, 2) + frameXml("only_a.png", 0, 4, 2, 2)));
    textFile("b.plist", sheetXml("s.png", frameXml("btn_back.png", 2, 0, 2, 2)));
    textFile("c.plist", sheetXml("s.png", frameXml("btn_back.png", 4, 0, 2, 2)));
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* served;
    };
    // Providers of a name behave like a stack in loading order, and the top one serves it. Loading
    // a again moves it to the top: after +a +b +a the name comes from a, and a single -a then
    // leaves b.
    const Case cases[] = {
        {"the later sheet serves the name", {"+a", "+b"}, "b"},
        {"removing the later sheet falls back to the earlier", {"+a", "+b", "-b"}, "a"},
        {"removing the earlier sheet keeps the later", {"+a", "+b", "-a"}, "b"},
        {"removing both in load order drops the name", {"+a", "+b", "-a", "-b"}, ""},
        {"removing both in reverse order drops the name", {"+a", "+b", "-b", "-a"}, ""},
        {"the fallback is the most recently loaded remaining sheet", {"+a", "+b", "+c", "-c"}, "b"},
        {"a sheet loaded again becomes the most recent", {"+a", "+b", "+a", "-a"}, "b"},
        {"a sheet loaded again serves the name", {"+a", "+b", "+a"}, "a"},
        {"removing a sheet twice changes nothing more", {"+a", "+b", "-b", "-b"}, "a"},
        {"a sheet that was never loaded removes nothing", {"+a", "-c"}, "a"},
    };
    auto& cache = SpriteFrameCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sheets from the previous case would otherwise still provide the name and change the
        // result.
        cache.removeAll();
        for (const std::string& step : c.steps) {
            // "+a" becomes "a.plist"; the sign only chooses between loading and removing.
            const std::string sheet = step.substr(1) + ".plist";
            if (step[0] == '+')
                ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
            else
                cache.removeSpriteFramesFromFile(sheet);
        }
        if (*c.served == '\0') {
            EXPECT_FALSE(cache.hasFrame("btn_back.png"));
            continue;
        }
        ASSERT_TRUE(cache.hasFrame("btn_back.png"));
        // Turns the sheet's letter into the x of its rectangle: a gives 0, b gives 2, c gives 4.
        const float x = static_cast<float>(2 * (c.served[0] - 'a'));
        EXPECT_EQ(cache.getSpriteFrame("btn_back.png")->getRect(), Rect(x, 0, 2, 2));
        // Names only one sheet provides go with that sheet alone.
        EXPECT_EQ(cache.hasFrame("only_a.png"), cache.isSheetLoaded("a.plist"));
    }
}

// A frame added by hand takes part in the same order as the sheets. The sheet loaded later covers
// it, and removing that sheet brings it back with its own rectangle.
TEST_F(SpriteFrameCacheTest, AFrameAddedByHandServesUntilASheetProvidesTheName)
{
    picture("s.png", Image(8, 8, kRed));
    textFile("a.plist", sheetXml("s.png", frameXml("btn_back.png", 0, 0, 2, 2)));
    Texture2D* t = Texture2D::createWithImage(Image(4, 4, kBlue));
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFrame(SpriteFrame::create(t, Rect(1, 1, 3, 3)), "btn_back.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    EXPECT_EQ(cache.getSpriteFrame("btn_back.png")->getRect(), Rect(0, 0, 2, 2));
    cache.removeSpriteFramesFromFile("a.plist");
    ASSERT_TRUE(cache.hasFrame("btn_back.png"));
    EXPECT_EQ(cache.getSpriteFrame("btn_back.png")->getRect(), Rect(1, 1, 3, 3));
    cache.removeSpriteFrame("btn_back.png");
    EXPECT_FALSE(cache.hasFrame("btn_back.png"));
}

// hasFrame() is for asking whether a name exists, so a miss is normal and quiet. getSpriteFrame()
// expects the frame to be there and logs one line when it is not.
TEST_F(SpriteFrameCacheTest, ProbingIsSilentAndLookingUpAMissingFrameLogs)
{
    LogCapture logs;
    EXPECT_FALSE(SpriteFrameCache::instance().hasFrame("monster9_1.png"));
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrame("monster9_1.png"), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(SpriteFrameCacheTest, FramesLiveOnInSpritesAfterTheirSheetIsRemoved)
{
    picture("a.png", Image(4, 4, kRed));
    textFile("a.plist", sheetXml("a.png", frameXml("f.png", 0, 0, 4, 4)));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("a.plist"));
    // This reference keeps the frame alive once the cache has dropped it, and the frame in turn
    // keeps its texture.
    RefPtr<SpriteFrame> held = SpriteFrameCache::instance().getSpriteFrame("f.png");
    SpriteFrameCache::instance().removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(held->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(held->getTexture()->getPixelWidth(), 4);
}

// Purging goes by who still holds a frame: one held by the cache alone is dropped, one with
// another holder stays.
TEST_F(SpriteFrameCacheTest, FramesAddedByHandAndPurging)
{
    Texture2D* t = Texture2D::createWithImage(Image(4, 4, kRed));
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 2, 2)), "hand.png");
    RefPtr<SpriteFrame> kept = SpriteFrame::create(t, Rect(2, 2, 2, 2));
    cache.addSpriteFrame(kept.get(), "kept.png");
    // New frames are still held by the autorelease pool. Draining it leaves "hand.png" to the
    // cache alone, while "kept.png" is also held by `kept`; without this step both would look
    // used.
    AutoreleasePool::instance().drain();
    cache.removeUnusedSpriteFrames();
    EXPECT_FALSE(cache.hasFrame("hand.png"));
    EXPECT_TRUE(cache.hasFrame("kept.png"));
    cache.removeSpriteFrame("kept.png");
    EXPECT_EQ(cache.size(), 0u);
}
