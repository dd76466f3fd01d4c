// The off-screen SDL renderer: where things land, how they blend, wrap and clip.
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/DrawCases.h"
#include "tests/support/Pixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "tests/support/GlobalGuard.h"

using namespace zen;
using namespace zrtest;

namespace {

// Draws small scenes with the SDL renderer and judges them by the pixels read back once the frame
// has ended. The fixture gives each of its tests a fresh 64 × 64 off-screen renderer, and frame()
// fetches the finished picture. Design y points up while pixel rows count from the top, so design
// y = 0 lies along the bottom row. The tests outside the fixture make renderers of their own: for
// a window, for a window's surface, and for a big scaled picture that must match SDL's own drawing
// byte for byte.
class OffscreenTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, which runs only because it is called here.
        GuardedTest::SetUp();
        r = SdlRenderer::createOffscreen(64, 64);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use r without checking it.
        ASSERT_TRUE(r);
    }
    // The check is an EXPECT because GoogleTest's ASSERT macros return without a value, which a
    // function returning an Image cannot do. After a failed read the caller still gets an image,
    // and its own pixel checks go on.
    Image frame()
    {
        Image img;
        EXPECT_TRUE(r->readPixels(img));
        return img;
    }
    std::unique_ptr<SdlRenderer> r;
};

} // namespace

TEST_F(OffscreenTest, ClearsToTheClearColour)
{
    r->setClearColor(Color4B{10, 20, 30, 255});
    r->beginFrame();
    r->endFrame();
    Image img = frame();
    ASSERT_EQ(img.width(), 64);
    ASSERT_EQ(img.height(), 64);
    // Two opposite corners are read, so a clear that stopped short of either end would show.
    EXPECT_PIXEL(img, 0, 0, (Color4B{10, 20, 30, 255}));
    EXPECT_PIXEL(img, 63, 63, (Color4B{10, 20, 30, 255}));
}

TEST_F(OffscreenTest, DesignYPointsUpAndTheDesignTransformScalesAndShifts)
{
    struct Case {
        float scale;
        Vec2 offset;
        int px0, py0, px1, py1; // expected filled pixel rectangle, rows from the top
    };
    // A design square (0, 0)–(8, 8).
    const Case cases[] = {
        {1.f, {0, 0}, 0, 56, 8, 64},
        {2.f, {0, 0}, 0, 48, 16, 64},
        {2.f, {10, 4}, 10, 44, 26, 60},
    };
    // The offset is in pixels and is added after scaling. With scale 2 and offset (10, 4) the
    // square covers x from 10 to 10 + 16 = 26 and rows from 64 - 4 - 16 = 44 to 64 - 4 = 60.
    for (const Case& c : cases) {
        r->setDesignTransform(c.scale, c.scale, c.offset);
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {8, 0}, {0, 8}, {8, 8}, kRed);
        r->endFrame();
        Image img = frame();
        // Each sample leaves one pixel between itself and the square's edge, so rounding at the
        // edge cannot decide the result. For the first case pixel 6 must be red and pixel 9 black,
        // with the edge at 8.
        EXPECT_PIXEL(img, c.px0 + 1, c.py0 + 1, kRed);
        EXPECT_PIXEL(img, c.px1 - 2, c.py1 - 2, kRed);
        EXPECT_PIXEL(img, c.px1 + 1, c.py0 + 1, kBlack);
        EXPECT_PIXEL(img, c.px0 + 1, c.py0 - 2, kBlack);
        // (8, 8) is the square's top-right corner, so it maps to the right side px1 and the top
        // row py0; the y that comes back counts from the top.
        Vec2 p = r->designToPixel(Vec2{8, 8});
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(c.px1));
        EXPECT_FLOAT_EQ(p.y, static_cast<float>(c.py0));
    }
}

TEST_F(OffscreenTest, TexturedQuadShowsThePictureTheRightWayRound)
{
    Image pic(2, 2);
    pic.setPixel(0, 0, kRed);   // top-left
    pic.setPixel(1, 0, kGreen); // top-right
    pic.setPixel(0, 1, kBlue);  // bottom-left
    pic.setPixel(1, 1, kWhite); // bottom-right
    // Each texel fills a quarter of 32 × 32 pixels. The four colours differ, so a picture mirrored
    // or turned either way would put a wrong one under some sample.
    TestTexture tex(pic, nearest());
    r->beginFrame();
    r->drawQuad(tex.view, rectQuad(0, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    EXPECT_PIXEL(img, 10, 10, kRed);
    EXPECT_PIXEL(img, 50, 10, kGreen);
    EXPECT_PIXEL(img, 10, 50, kBlue);
    EXPECT_PIXEL(img, 50, 50, kWhite);
}

TEST_F(OffscreenTest, BlendFunctionsMixWithWhatLiesBelow)
{
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B texel;
        Color4B expected; // over a (0, 0, 200) background
    };
    // Normal blending weighs the texel by its alpha and the background by the rest: half red gives
    // 255 × 128/255 = 128 red and 200 × 127/255, about 100, blue. Additive blending keeps the
    // background whole: half green adds 200 × 128/255, about 100, beside the full 200 of blue.
    const Case cases[] = {
        {"normal half red", BlendFunc::normal(), {255, 0, 0, 128}, {128, 0, 100, 255}},
        {"normal opaque red", BlendFunc::normal(), {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"additive red", BlendFunc::additive(), {255, 0, 0, 255}, {255, 0, 200, 255}},
        {"additive half green", BlendFunc::additive(), {0, 200, 0, 128}, {0, 100, 200, 255}},
        {"opaque copy", BlendFunc::opaque(), {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"premultiplied opaque", BlendFunc::premultiplied(), {0, 255, 0, 255}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTexture tex(Image(1, 1, c.texel), nearest());
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {64, 0}, {0, 64}, {64, 64}, Color4B{0, 0, 200, 255});
        r->drawQuad(tex.view, rectQuad(0, 0, 64, 64), c.blend);
        r->endFrame();
        Image img = frame();
        // The tolerance of 3 in each channel leaves room for rounding in the blend.
        EXPECT_PRED3(near, img.pixel(32, 32), c.expected, 3);
    }
}

TEST_F(OffscreenTest, AnAdditiveQuadBrightensWhatLiesBelowWhereANormalOneCoversIt)
{
    TestTexture glow(Image(1, 1, Color4B{100, 100, 100, 255}), nearest());
    r->beginFrame();
    r->drawSolidQuad({0, 0}, {64, 0}, {0, 64}, {64, 64}, Color4B{50, 60, 70, 255});
    // The additive left half adds 100 to each channel, (50, 60, 70) becoming (150, 160, 170),
    // while the opaque normal quad on the right leaves nothing of the background.
    r->drawQuad(glow.view, rectQuad(0, 0, 32, 64), BlendFunc::additive());
    r->drawQuad(glow.view, rectQuad(32, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    EXPECT_PIXEL(img, 10, 30, (Color4B{150, 160, 170, 255}));
    EXPECT_PIXEL(img, 50, 30, (Color4B{100, 100, 100, 255}));
}

TEST_F(OffscreenTest, VertexColourTintsAndFadesTheTexels)
{
    TestTexture tex(Image(1, 1, kWhite), nearest());
    r->beginFrame();
    // The vertex colour multiplies the texel, so the white texel takes on the tint unchanged.
    r->drawQuad(tex.view, rectQuad(0, 0, 32, 64, 0, 0, 1, 1, Color4B{255, 128, 0, 255}), BlendFunc::normal());
    r->drawQuad(tex.view, rectQuad(32, 0, 64, 64, 0, 0, 1, 1, Color4B{255, 255, 255, 64}), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    EXPECT_PIXEL(img, 10, 30, (Color4B{255, 128, 0, 255}));
    // White at alpha 64 over the black clear colour gives 255 × 64/255 = 64 in each colour
    // channel, while the target itself stays opaque.
    EXPECT_PIXEL(img, 50, 30, (Color4B{64, 64, 64, 255}));
}

TEST_F(OffscreenTest, RepeatingTextureTilesAndClampedTextureStretchesItsEdge)
{
    // Texture coordinates 0..2 across 64 pixels: each 8-pixel band is one texel.
    TestTexture repeat(fourColumns(), nearest(TextureWrap::Repeat, TextureWrap::Clamp));
    TestTexture clamp(fourColumns(), nearest(TextureWrap::Clamp, TextureWrap::Clamp));
    r->beginFrame();
    r->drawQuad(repeat.view, rectQuad(0, 32, 64, 64, 0, 0, 2, 1), BlendFunc::normal());
    r->drawQuad(clamp.view, rectQuad(0, 0, 64, 32, 0, 0, 2, 1), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    const Color4B order[4] = {kRed, kGreen, kBlue, kWhite};
    // Each band is sampled at its middle, 4 pixels in. Band 5, for example, reads u from 1.25 to
    // 1.5: repeated, that is texel 5 % 4 = 1, green; clamped, it is the last column, white.
    for (int band = 0; band < 8; ++band) {
        int x = band * 8 + 4;
        EXPECT_PIXEL(img, x, 10, order[band % 4]);                 // top half: repeat
        EXPECT_PIXEL(img, x, 50, band < 4 ? order[band] : kWhite); // bottom half: clamp
    }
}

TEST_F(OffscreenTest, VerticalRepeatTilesTooAndFlippedCoordinatesMirror)
{
    Image column(1, 2);
    column.setPixel(0, 0, kRed);
    column.setPixel(0, 1, kBlue);
    TestTexture tex(column, nearest(TextureWrap::Clamp, TextureWrap::Repeat));
    r->beginFrame();
    // Left half: v from 0 (top) to 2 (bottom): red, blue, red, blue from the top.
    r->drawQuad(tex.view, rectQuad(0, 0, 32, 64, 0, 0, 1, 2), BlendFunc::normal());
    // Right half: flipped vertically (v from 2 at the top to 0 at the bottom).
    r->drawQuad(tex.view, rectQuad(32, 0, 64, 64, 0, 2, 1, 0), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    const Color4B left[4] = {kRed, kBlue, kRed, kBlue};
    const Color4B right[4] = {kBlue, kRed, kBlue, kRed};
    // Two periods of two texels make four bands of 16 pixels, sampled 8 pixels in. The flipped
    // quad starts at the far end of the second period, so its topmost band is blue.
    for (int band = 0; band < 4; ++band) {
        EXPECT_PIXEL(img, 10, band * 16 + 8, left[band]);
        EXPECT_PIXEL(img, 50, band * 16 + 8, right[band]);
    }
}

TEST_F(OffscreenTest, ClipRectanglesNestAndPop)
{
    r->beginFrame();
    r->pushClipRect(Rect(0, 0, 32, 64));   // left half
    r->pushClipRect(Rect(16, 32, 48, 32)); // intersected: x 16..32, design y 32..64
    r->drawSolidQuad({0, 0}, {64, 0}, {0, 64}, {64, 64}, kRed);
    // Popping brings back the outer clip instead of ending clipping, so the green strip drawn next
    // still stops at x = 32.
    r->popClipRect();
    r->drawSolidQuad({0, 0}, {64, 0}, {0, 8}, {64, 8}, kGreen); // bottom strip, left half only
    r->popClipRect();
    r->drawSolidQuad({56, 56}, {64, 56}, {56, 64}, {64, 64}, kBlue); // unclipped again
    r->endFrame();
    Image img = frame();
    EXPECT_PIXEL(img, 20, 10, kRed);   // inside both clips
    EXPECT_PIXEL(img, 10, 10, kBlack); // outside the inner clip
    EXPECT_PIXEL(img, 40, 10, kBlack); // outside the outer clip
    EXPECT_PIXEL(img, 20, 50, kBlack); // below the inner clip
    // Row 60 is design y 3 to 4, inside the strip that reaches from 0 to 8.
    EXPECT_PIXEL(img, 10, 60, kGreen);
    EXPECT_PIXEL(img, 40, 60, kBlack);
    EXPECT_PIXEL(img, 60, 4, kBlue);
}

TEST_F(OffscreenTest, AnEmptyClipDrawsNothing)
{
    r->beginFrame();
    r->pushClipRect(Rect(0, 0, 10, 10));
    // Two clips that do not meet leave an empty area, which must shut out every pixel and not be
    // taken for no clip at all.
    r->pushClipRect(Rect(30, 30, 10, 10)); // no overlap
    r->drawSolidQuad({0, 0}, {64, 0}, {0, 64}, {64, 64}, kRed);
    r->popClipRect();
    r->popClipRect();
    r->endFrame();
    Image img = frame();
    // Steps of 7 give 10 × 10 samples from 0 to 63, so the outermost rows and columns are read,
    // and some samples fall inside each of the two clip rectangles.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 7)
            EXPECT_PIXEL(img, x, y, kBlack);
}

TEST_F(OffscreenTest, TriangleFanFillsItsTriangles)
{
    TestTexture tex(Image(1, 1, kGreen), nearest());
    // Hub at the centre, sweeping the top-right quadrant: (32,64) → (64,64) → (64,32).
    Vertex v[4] = {{{32, 32}, {0.5f, 0.5f}, kWhite},
                   {{32, 64}, {0.5f, 0.f}, kWhite},
                   {{64, 64}, {1.f, 0.f}, kWhite},
                   {{64, 32}, {1.f, 0.5f}, kWhite}};
    r->beginFrame();
    // Four vertices make two triangles that share the hub: (0, 1, 2) and (0, 2, 3). Together they
    // fill the quadrant.
    r->drawTriangleFan(tex.view, v, 4, BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    EXPECT_PIXEL(img, 48, 16, kGreen); // top-right quadrant
    EXPECT_PIXEL(img, 16, 16, kBlack);
    EXPECT_PIXEL(img, 48, 48, kBlack);
}

TEST_F(OffscreenTest, ChangedPixelsAreUploadedAgainAndDeadTexturesAreFreed)
{
    Image pic(1, 1, kRed);
    TextureView view;
    // The view is filled by hand so that the test itself decides when the version rises and when
    // the texture dies.
    view.id = Renderer::newTextureId();
    view.width = 1;
    view.height = 1;
    view.pixels = pic.data();
    view.params = nearest();
    r->beginFrame();
    r->drawQuad(view, rectQuad(0, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    EXPECT_PIXEL(frame(), 32, 32, kRed);
    EXPECT_EQ(r->textureCount(), 1u);

    pic.setPixel(0, 0, kBlue);
    // The id and the pixel pointer stay the same, so the raised version is what tells the renderer
    // that its uploaded copy is out of date.
    ++view.version;
    r->beginFrame();
    r->drawQuad(view, rectQuad(0, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    EXPECT_PIXEL(frame(), 32, 32, kBlue);

    // The announcement frees the renderer's copy at once; no further frame is needed before the
    // count drops to 0.
    Renderer::textureDestroyed(view.id);
    EXPECT_EQ(r->textureCount(), 0u);
}

TEST_F(OffscreenTest, ConsecutiveDrawsOfOneTextureAndBlendShareOneSubmission)
{
    TestTexture a(Image(1, 1, kRed)), b(Image(1, 1, kGreen));
    r->beginFrame();
    for (int i = 0; i < 50; ++i)
        r->drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
    r->endFrame();
    // The 50 quads share texture and blend with nothing between them, so they go out together.
    EXPECT_EQ(r->submissionsLastFrame(), 1u);

    r->beginFrame();
    for (int i = 0; i < 10; ++i) {
        r->drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
        r->drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::additive());
    }
    // This quad has the blend of the one before it but another texture, which is enough to start a
    // new submission. The 20 draws above switch blend every time, so the frame takes 20 + 1 = 21.
    r->drawQuad(b.view, rectQuad(0, 0, 4, 4), BlendFunc::additive());
    r->endFrame();
    EXPECT_EQ(r->submissionsLastFrame(), 21u);
}

TEST_F(OffscreenTest, DrawingWithoutPixelsDoesNothing)
{
    // A default view has no pixels: the draw leaves the clear colour as it was and no texture is
    // made for it.
    TextureView none;
    r->beginFrame();
    r->drawQuad(none, rectQuad(0, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    EXPECT_PIXEL(frame(), 32, 32, kBlack);
    EXPECT_EQ(r->textureCount(), 0u);
}

TEST_F(OffscreenTest, SavedScreenshotReadsBackTheSame)
{
    TempDir dir;
    r->beginFrame();
    r->drawSolidQuad({0, 0}, {32, 0}, {0, 64}, {32, 64}, kGreen);
    r->endFrame();
    ASSERT_TRUE(r->savePng(dir.file("shot.png")));
    Image back;
    ASSERT_TRUE(back.loadFile(dir.file("shot.png")));
    ASSERT_EQ(back.width(), 64);
    EXPECT_PIXEL(back, 10, 10, kGreen);
    EXPECT_PIXEL(back, 50, 10, kBlack);
}

TEST_F(OffscreenTest, ResizingTheFrameGivesANewTargetAndKeepsDrawing)
{
    TestTexture tex(Image(1, 1, kRed), nearest());
    r->beginFrame();
    r->drawQuad(tex.view, rectQuad(0, 0, 64, 64), BlendFunc::normal());
    r->endFrame();
    // The texture was already drawn into the old target and is drawn again below, so a change of
    // size must leave it usable. The smaller quad also checks that design coordinates follow the
    // new height of 30.
    r->setFrameSize(20, 30);
    r->beginFrame();
    r->drawQuad(tex.view, rectQuad(0, 0, 20, 30), BlendFunc::normal());
    r->endFrame();
    Image img = frame();
    EXPECT_EQ(img.width(), 20);
    EXPECT_EQ(img.height(), 30);
    EXPECT_PIXEL(img, 10, 15, kRed);
}

TEST(SdlRendererCreation, RefusesAnEmptyTargetAndAMissingWindow)
{
    // Each refusal returns a null pointer and logs one line, hence the two lines expected.
    LogCapture logs;
    EXPECT_FALSE(SdlRenderer::createOffscreen(0, 10));
    EXPECT_FALSE(SdlRenderer::createForWindow(nullptr, true));
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST(SdlWindowRenderer, KeepsACapturedFrameAfterPresentingIt)
{
    // CTest runs with SDL's dummy video driver: a window without a display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
    if (!window) {
        // GTEST_SKIP returns from the test at once, so the subsystem started above is released
        // first. SDL counts these starts and stops, and each start needs its own quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    {
        // The renderer belongs to this inner block, so it is gone before the window it draws to is
        // destroyed.
        auto r = SdlRenderer::createForWindow(window, false);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->isOffscreen());
        EXPECT_EQ(r->getFrameWidth(), 40);
        EXPECT_EQ(r->getFrameHeight(), 30);
        Image img;
        EXPECT_FALSE(r->readPixels(img)); // nothing captured yet
        // The capture is asked for before the frame it should hold, because SDL does not promise
        // what the back buffer contains once a frame has been presented.
        r->requestCapture();
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {20, 0}, {0, 30}, {20, 30}, kRed);
        r->endFrame();
        r->beginFrame(); // a later frame does not replace the capture
        r->endFrame();
        ASSERT_TRUE(r->readPixels(img));
        EXPECT_EQ(img.width(), 40);
        EXPECT_PIXEL(img, 5, 15, kRed);
        EXPECT_PIXEL(img, 35, 15, kBlack);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(OffscreenTest, AFrameIsClearedUnlessAnOpaquePictureCoversAllOfIt)
{
    // After a green frame, each case clears to blue and draws one quad; the corner pixel tells
    // whether the clear was done (blue, or a mix with blue) or rightly left out (the picture).
    struct Case {
        const char* name;
        Image picture;
        Quad quad;
        BlendFunc blend;
        bool clipFirst;
        Color4B corner; // pixel (0, 63), the bottom-left corner
    };
    Image withHole(4, 4, kRed);
    // At 16 pixels per texel this hole covers pixels 32 to 47 both ways. Pixel (40, 40) lies in
    // it, while the corner still reads an opaque red texel.
    withHole.setPixel(2, 2, Color4B{255, 0, 0, 0});
    const Color4B blue{0, 0, 255, 255};
    // The corner's colour follows from what reaches it. Half-faded red over blue gives (128, 0,
    // 127), and additive red over blue gives (255, 0, 255). The quad that starts at x = 1 and the
    // clipped one never touch column 0, so plain blue has to be there.
    const Case cases[] = {
        {"opaque_over_everything", Image(4, 4, kRed), rectQuad(0, 0, 64, 64), BlendFunc::normal(), false, kRed},
        {"opaque_beyond_the_edges", Image(4, 4, kRed), rectQuad(-8, -8, 72, 72), BlendFunc::normal(), false, kRed},
        {"premultiplied_opaque", Image(4, 4, kRed), rectQuad(0, 0, 64, 64), BlendFunc::premultiplied(), false, kRed},
        {"short_of_one_edge", Image(4, 4, kRed), rectQuad(1, 0, 64, 64), BlendFunc::normal(), false, blue},
        {"faded", Image(4, 4, kRed), rectQuad(0, 0, 64, 64, 0, 0, 1, 1, Color4B{255, 255, 255, 128}),
         BlendFunc::normal(), false, Color4B{128, 0, 127, 255}},
        {"one_clear_texel", withHole, rectQuad(0, 0, 64, 64), BlendFunc::normal(), false, kRed},
        {"additive", Image(4, 4, kRed), rectQuad(0, 0, 64, 64), BlendFunc::additive(), false,
         Color4B{255, 0, 255, 255}},
        {"clipped", Image(4, 4, kRed), rectQuad(0, 0, 64, 64), BlendFunc::normal(), true, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Green is in none of the expected colours, so green in the corner could only be left over
        // from this frame, after a clear that was skipped although it was needed.
        TestTexture green(Image(4, 4, kGreen), nearest());
        r->setClearColor(kBlack);
        r->beginFrame();
        r->drawQuad(green.view, rectQuad(0, 0, 64, 64), BlendFunc::normal());
        r->endFrame();

        TestTexture tex(c.picture, nearest());
        r->setClearColor(blue);
        r->beginFrame();
        // The quad alone would cover the target, but the clip cuts it down to 8..56 both ways, so
        // the clear has to be done.
        if (c.clipFirst)
            r->pushClipRect(Rect{8, 8, 48, 48});
        r->drawQuad(tex.view, c.quad, c.blend);
        if (c.clipFirst)
            r->popClipRect();
        r->endFrame();
        Image img = frame();
        EXPECT_TRUE(near(img.pixel(0, 63), c.corner)) << c.name;
        // A picture with a clear texel is blended: the hole shows the clear colour, not the last frame.
        if (std::string(c.name) == "one_clear_texel") {
            EXPECT_TRUE(near(img.pixel(40, 40), blue));
        }
    }
}

TEST_F(OffscreenTest, AnOpaquePictureDrawsTheSameWithOrWithoutBlending)
{
    // A tinted opaque picture is copied without blending; the pixels must be what blending gives.
    TestTexture tex(fourColumns(), nearest());
    const Color4B tint{128, 255, 64, 255};
    r->setClearColor(kBlack);
    r->beginFrame();
    r->drawQuad(tex.view, rectQuad(0, 0, 64, 64, 0, 0, 1, 1, tint), BlendFunc::normal());
    r->endFrame();
    Image copied = frame();
    // Alpha 254 takes the blending path, over the same black.
    r->beginFrame();
    r->drawQuad(tex.view, rectQuad(0, 0, 64, 64, 0, 0, 1, 1, Color4B{128, 255, 64, 254}), BlendFunc::normal());
    r->endFrame();
    Image blended = frame();
    // The picture's four columns are 16 pixels wide, and one sample falls in each. Alpha 254 over
    // black lowers a full channel only from 255 to 254, well within the tolerance of 3.
    for (int x : {4, 20, 36, 52})
        EXPECT_TRUE(near(copied.pixel(x, 32), blended.pixel(x, 32), 3)) << "column " << x;
}

TEST(SdlWindowSurfaceRenderer, RedrawsTheWindowsPictureFromItsBaseAndFollowsItsSize)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 40, 30, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    {
        auto r = SdlRenderer::createForWindowSurface(window);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->drawsIntoWindowSurface());
        EXPECT_FALSE(r->isOffscreen());
        EXPECT_TRUE(r->keepsFrameBase());
        EXPECT_EQ(r->getFrameWidth(), 40);
        // A red base, then a blue square on the left.
        r->buildBaseNextFrame(1);
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {40, 0}, {0, 30}, {40, 30}, kRed);
        r->drawSolidQuad({0, 0}, {10, 0}, {0, 10}, {10, 10}, kBlue);
        r->endFrame();
        // The base holds only the first command, the red quad; the blue square is drawn over it
        // and is not part of it.
        EXPECT_EQ(r->baseCommands(), 1u);
        // From the base: the square moves right; its old place gets the base back.
        r->reuseBaseNextFrame(Renderer::PixelClip{0, 20, 21, 10});
        // The frame is issued whole again, starting with the command the base already holds. Both
        // squares stand in the bottom 10 of the 30 rows, the old one at x 0 to 10 and the new one
        // at 10 to 20, so the given area of x 0 to 21 and rows 20 to 30 takes in everything that
        // changed.
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {40, 0}, {0, 30}, {40, 30}, kRed);
        r->drawSolidQuad({10, 0}, {20, 0}, {10, 10}, {20, 10}, kGreen);
        r->endFrame();
        Image img;
        ASSERT_TRUE(r->readPixels(img));
        EXPECT_PIXEL(img, 5, 25, kRed);
        EXPECT_PIXEL(img, 15, 25, kGreen);
        // This pixel lies outside the redrawn area and must still show the red of the frame
        // before.
        EXPECT_PIXEL(img, 35, 5, kRed);
        EXPECT_EQ(r->framesDrawnFromBase(), 1u);

        // A new size gives the window a new picture; drawing goes on into it.
        SDL_SetWindowSize(window, 50, 20);
        int w = 0, h = 0;
        r->outputSize(w, h);
        ASSERT_EQ(w, 50);
        // Taking on the new size is what drops the base, so the next frame cannot start from it
        // even though it is asked to.
        r->setFrameSize(w, h);
        EXPECT_EQ(r->baseCommands(), 0u) << "the base belonged to the old picture";
        r->reuseBaseNextFrame(Renderer::PixelClip{0, 0, 5, 5}); // no base: drawn whole
        r->beginFrame();
        r->drawSolidQuad({0, 0}, {50, 0}, {0, 20}, {50, 20}, kGreen);
        r->endFrame();
        ASSERT_TRUE(r->readPixels(img));
        EXPECT_EQ(img.width(), 50);
        // x = 45 lies outside the area asked for, and beyond the old width of 40, so green here
        // shows that the whole frame was drawn into the new picture.
        EXPECT_PIXEL(img, 45, 5, kGreen);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// What SDL's software renderer alone draws for `quad` of the picture `pic` (linear sampling) into
// a cleared RGBA picture of `size` × `size` at the design scale `scale`: the scaling done anew.
Image prescaleReferenceDrawing(const Image& pic, const Quad& quad, int size, float scale, SDL_BlendMode mode)
{
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, which is how the picture's
    // own pixels are laid out, so they can be copied and compared as they are.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pic.width(),
                                       pic.height());
    SDL_UpdateTexture(t, nullptr, pic.data(), pic.width() * 4);
    // SDL samples a texture by nearest unless told otherwise, so linear scaling has to be set
    // here.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, mode);
    // Scales a vertex and turns y over, since SDL counts rows downwards: at scale 0.75 and size
    // 300 a design y of 320 lands on 300 - 240 = 60.
    auto at = [&](const Vertex& v) {
        return SDL_Vertex{SDL_FPoint{v.pos.x * scale, static_cast<float>(size) - v.pos.y * scale},
                          SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.uv.x, v.uv.y}};
    };
    const SDL_Vertex vs[4] = {at(quad.bl), at(quad.br), at(quad.tl), at(quad.tr)};
    // Two triangles, bl-br-tl and br-tr-tl, which share the edge from br to tl.
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(sdl, t, vs, 4, idx, 6);
    // SDL may hold drawing commands back in a batch; without the flush the surface could be read
    // before they were carried out.
    SDL_RenderFlush(sdl);
    Image out(size, size);
    std::memcpy(out.data(), target->pixels, out.byteSize()); // RGBA, pitch = size × 4
    // Freed from the inside out: the texture belongs to the renderer, and the renderer draws into
    // the surface.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    return out;
}

} // namespace

TEST(SdlPrescaledPicture, ABigPictureDrawnScaledLooksAsIfScaledInEveryFrame)
{
    // A big picture drawn whole at the design scale is scaled once and then copied; every pixel
    // must be what SDL gives when it scales it each time, wherever the picture lies (inside the
    // target, or reaching past its edges), opaque or not, also after the picture changed.
    constexpr int kSize = 300;
    constexpr float kScale = 0.75f;
    Image pic(320, 320);
    // The colours change from pixel to pixel, wrapping at 256, so a picture sampled slightly out
    // of place would not give the same bytes.
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.setPixel(x, y,
                         Color4B{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5),
                                 static_cast<uint8_t>((x ^ y) * 3), 255});
    std::unique_ptr<SdlRenderer> r = SdlRenderer::createOffscreen(kSize, kSize);
    ASSERT_TRUE(r);
    r->setDesignTransform(kScale, kScale, Vec2{});
    TextureView view;
    view.id = Renderer::newTextureId();
    view.width = pic.width();
    view.height = pic.height();
    view.pixels = pic.data();
    // Scaled, the picture is 320 × 0.75 = 240 pixels a side. At the first two places it lies
    // inside the 300-pixel target; at the other three it reaches past the bottom, past the left
    // and top, and past the right and top. The fractions put it between whole pixels.
    const Vec2 places[] = {{0, 0}, {20.5f, 30.25f}, {13.3f, -47.6f}, {-100.2f, 150.7f}, {90.9f, 120.1f}};
    // The opaque round comes first because the second one changes the same picture under the same
    // id, which also tests that a scaled copy made earlier is not used again.
    for (bool opaque : {true, false}) {
        if (!opaque) {
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x) {
                    Color4B c = pic.pixel(x, y);
                    // Alpha runs from 40 to 239, so no texel is fully clear or fully opaque and
                    // every one of them has to be blended.
                    c.a = static_cast<uint8_t>(40 + (x + y) % 200);
                    pic.setPixel(x, y, c);
                }
            // Raised once, after all the pixels have changed; the five places that follow draw
            // this one version.
            ++view.version;
        }
        for (const Vec2& p : places) {
            SCOPED_TRACE(::testing::Message() << (opaque ? "opaque" : "translucent") << " at " << p.x << ", " << p.y);
            const Quad quad = rectQuad(p.x, p.y, p.x + 320.f, p.y + 320.f);
            r->beginFrame();
            r->drawQuad(view, quad, BlendFunc::normal());
            r->endFrame();
            Image drawn;
            ASSERT_TRUE(r->readPixels(drawn));
            // With every alpha at 255 a plain copy gives what blending would, so the opaque
            // reference is drawn without blending.
            const Image expected = prescaleReferenceDrawing(pic, quad, kSize, kScale,
                                                            opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // The sizes must agree before the comparison below, which reads that many bytes from
            // both pictures and allows no tolerance.
            ASSERT_EQ(drawn.byteSize(), expected.byteSize());
            EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.byteSize()), 0);
        }
    }
}
