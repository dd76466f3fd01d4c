// The GL ES 2 renderer on Mesa's software rasteriser: it draws what the off-screen renderer
// draws, blends premultiplied pictures exactly, clips with the scissor, batches by texture and
// blend, and survives a lost context.
#include <gtest/gtest.h>

#if defined(ZR_HAVE_GL_RENDERER) && defined(ZR_HAVE_EGL_TEST_CONTEXT)

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "tests/support/DrawCases.h"
#include "tests/support/EglTestContext.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace zen;
using namespace zrtest;

namespace {

constexpr int kW = 64;
constexpr int kH = 48; // not square, so a row flipped the wrong way shows

class GlRendererTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        ctx = std::make_unique<EglTestContext>(kW, kH);
        if (!ctx->ok())
            GTEST_SKIP() << "no EGL context can be made here: " << ctx->error();
        gl = std::make_unique<GlRenderer>();
        gl->setFrameSize(kW, kH);
    }
    void TearDown() override
    {
        gl.reset(); // while its context is current
        ctx.reset();
        GuardedTest::TearDown();
    }
    Image frame()
    {
        Image img;
        EXPECT_TRUE(gl->readPixels(img));
        return img;
    }
    // Draws `scene` as one frame with `r` and returns the picture (GL or off-screen).
    template <class R>
    static Image draw(R& r, const std::function<void(Renderer&)>& scene)
    {
        r.beginFrame();
        scene(r);
        r.endFrame();
        Image img;
        r.readPixels(img);
        return img;
    }
    std::unique_ptr<EglTestContext> ctx;
    std::unique_ptr<GlRenderer> gl;
};

// Pictures shared by the scenes below.
struct Pictures {
    TestTexture corners{fourCorners(), nearest()};
    TestTexture halfRed{Image(1, 1, Color4B{255, 0, 0, 128}), nearest()};
    TestTexture grey{Image(1, 1, Color4B{100, 100, 100, 255}), nearest()};
    TestTexture white{Image(1, 1, kWhite), nearest()};
    TestTexture repeatPot{fourColumns(), nearest(TextureWrap::Repeat, TextureWrap::Clamp)};
    TestTexture clampPot{fourColumns(), nearest(TextureWrap::Clamp, TextureWrap::Clamp)};
    TestTexture repeatNpot{[] {
                               Image img(3, 1);
                               img.setPixel(0, 0, kRed);
                               img.setPixel(1, 0, kGreen);
                               img.setPixel(2, 0, kBlue);
                               return img;
                           }(),
                           nearest(TextureWrap::Repeat, TextureWrap::Repeat)};
    TestTexture column{[] {
                           Image img(1, 2);
                           img.setPixel(0, 0, kRed);
                           img.setPixel(0, 1, kBlue);
                           return img;
                       }(),
                       nearest(TextureWrap::Clamp, TextureWrap::Repeat)};
    TestTexture soft{halves(8, 8, Color4B{255, 200, 0, 255}, Color4B{0, 120, 255, 160}), nearest()};
};

struct SceneCase {
    const char* name;
    int allowed; // pixels that may differ: edges of shapes that do not lie on pixel boundaries
    std::function<void(Renderer&, Pictures&)> draw;
};

} // namespace

TEST_F(GlRendererTest, DrawsEveryPixelRuleSceneAsTheOffscreenRendererDoes)
{
    auto off = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_TRUE(off);
    Pictures p;
    const SceneCase cases[] = {
        {"solid quads under a scaled and shifted design transform", 0,
         [](Renderer& r, Pictures&) {
             r.setDesignTransform(2.f, 2.f, Vec2{10, 4});
             r.drawSolidQuad({0, 0}, {8, 0}, {0, 8}, {8, 8}, kRed);
             r.drawSolidQuad({10, 2}, {20, 2}, {10, 6}, {20, 6}, Color4B{0, 255, 0, 128});
             r.setDesignTransform(1.f, 1.f, Vec2{});
         }},
        {"a picture the right way round", 0,
         [](Renderer& r, Pictures& p) { r.drawQuad(p.corners.view, rectQuad(0, 0, 64, 48), BlendFunc::normal()); }},
        {"straight alpha, additive and opaque over a background", 0,
         [](Renderer& r, Pictures& p) {
             r.drawSolidQuad({0, 0}, {64, 0}, {0, 48}, {64, 48}, Color4B{50, 60, 200, 255});
             r.drawQuad(p.halfRed.view, rectQuad(0, 0, 16, 48), BlendFunc::normal());
             r.drawQuad(p.grey.view, rectQuad(16, 0, 32, 48), BlendFunc::additive());
             r.drawQuad(p.halfRed.view, rectQuad(32, 0, 48, 48), BlendFunc::additive());
             r.drawQuad(p.halfRed.view, rectQuad(48, 0, 64, 48), BlendFunc::opaque());
         }},
        {"vertex colours tint and fade", 0,
         [](Renderer& r, Pictures& p) {
             r.drawQuad(p.white.view, rectQuad(0, 0, 32, 48, 0, 0, 1, 1, Color4B{255, 128, 0, 255}),
                        BlendFunc::normal());
             r.drawQuad(p.white.view, rectQuad(32, 0, 64, 48, 0, 0, 1, 1, Color4B{255, 255, 255, 64}),
                        BlendFunc::normal());
         }},
        {"repeating and clamped rows of a power-of-two picture", 0,
         [](Renderer& r, Pictures& p) {
             r.drawQuad(p.repeatPot.view, rectQuad(0, 24, 64, 48, 0, 0, 2, 1), BlendFunc::normal());
             r.drawQuad(p.clampPot.view, rectQuad(0, 0, 64, 24, 0, 0, 2, 1), BlendFunc::normal());
         }},
        {"a repeating picture whose sides are not powers of two", 0,
         [](Renderer& r, Pictures& p) {
             r.drawQuad(p.repeatNpot.view, rectQuad(0, 0, 48, 48, 0, 0, 2, 2), BlendFunc::normal());
         }},
        {"vertical repeat, flipped and not", 0,
         [](Renderer& r, Pictures& p) {
             r.drawQuad(p.column.view, rectQuad(0, 0, 32, 48, 0, 0, 1, 2), BlendFunc::normal());
             r.drawQuad(p.column.view, rectQuad(32, 0, 64, 48, 0, 2, 1, 0), BlendFunc::normal());
         }},
        {"nested clips and what follows them", 0,
         [](Renderer& r, Pictures&) {
             r.pushClipRect(Rect(0, 0, 40, 48));
             r.pushClipRect(Rect(8, 30, 48, 10));
             r.drawSolidQuad({0, 0}, {64, 0}, {0, 48}, {64, 48}, kRed);
             r.popClipRect();
             r.drawSolidQuad({0, 0}, {64, 0}, {0, 6}, {64, 6}, kGreen);
             r.popClipRect();
             r.drawSolidQuad({56, 40}, {64, 40}, {56, 48}, {64, 48}, kBlue);
         }},
        {"a triangle fan", 40,
         [](Renderer& r, Pictures& p) {
             // One texel: the off-screen renderer maps pictures onto slanted triangles loosely, so
             // only the shape is compared here (the GL mapping is checked on its own below).
             const Vertex v[5] = {{{32, 24}, {0.5f, 0.5f}, kWhite},
                                  {{32, 48}, {0.5f, 0.f}, kWhite},
                                  {{64, 48}, {1.f, 0.f}, kWhite},
                                  {{64, 0}, {1.f, 1.f}, kWhite},
                                  {{20, 0}, {0.2f, 1.f}, kWhite}};
             r.drawTriangleFan(p.grey.view, v, 5, BlendFunc::normal());
         }},
        {"a rotated picture", 120,
         [](Renderer& r, Pictures& p) {
             const float c = std::cos(0.5f), s = std::sin(0.5f);
             auto at = [&](float x, float y) { return Vec2{32 + x * c - y * s, 24 + x * s + y * c}; };
             Quad q = rectQuad(0, 0, 1, 1);
             q.bl.pos = at(-14, -10);
             q.br.pos = at(14, -10);
             q.tl.pos = at(-14, 10);
             q.tr.pos = at(14, 10);
             r.drawSolidQuad({0, 0}, {64, 0}, {0, 48}, {64, 48}, Color4B{20, 20, 20, 255});
             r.drawQuad(p.soft.view, q, BlendFunc::normal());
         }},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = [&](Renderer& r) { c.draw(r, p); };
        Image want = draw(*off, scene);
        Image got = draw(*gl, scene);
        ASSERT_EQ(got.width(), kW);
        ASSERT_EQ(got.height(), kH);
        EXPECT_LE(differingPixels(got, want, 3), c.allowed);
    }
}

TEST_F(GlRendererTest, DrawsASceneGraphAsTheOffscreenRendererDoes)
{
    // Sprites, a colour layer, a radial bar and TrueType text through the real visit.
    auto off = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_TRUE(off);
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B{30, 40, 90, 255}, 64, 48));
    Texture2D* t = Texture2D::createWithImage(halves(8, 8, kRed, Color4B{255, 255, 0, 200}));
    t->setFilter(TextureFilter::Nearest);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(20, 24);
    s->setScale(3.f);
    root->addChild(s);
    Sprite* glow = Sprite::createWithTexture(t);
    glow->setPosition(44, 30);
    glow->setScale(2.f);
    glow->setBlendFunc(BlendFunc::additive());
    root->addChild(glow);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(t));
    bar->setPercentage(62.5f);
    bar->setPosition(50, 12);
    bar->setScale(2.f);
    root->addChild(bar);
    if (LabelTrueType* label = LabelTrueType::create("Zen", "Arial", 14)) {
        // Whole pixels, so that the text's texels land on pixel centres.
        label->setAnchorPoint(Vec2{0, 0});
        label->setPosition(20, 32);
        root->addChild(label);
    }
    AutoreleasePool::instance().drain();
    auto scene = [&](Renderer& r) { root->visit(r, AffineTransform::identity()); };
    Image want = draw(*off, scene);
    Image got = draw(*gl, scene);
    // Text and the bar's slanted edges are anti-aliased or cut at slightly different places.
    EXPECT_LE(differingPixels(got, want, 6), 60);
    EXPECT_PIXEL(got, 14, 24, kRed);
}

TEST_F(GlRendererTest, PremultipliedBlendingFollowsItsFormulaExactly)
{
    // result = source + destination × (1 − source alpha), per channel, rounded. The off-screen
    // renderer has no such mode in software and draws these as straight alpha instead.
    struct Case {
        Color4B texel;
        Color4B below;
    };
    const Case cases[] = {
        {{100, 50, 0, 128}, {0, 0, 200, 255}},
        {{0, 0, 0, 0}, {10, 20, 30, 255}},         // fully transparent: the background stays
        {{200, 0, 90, 255}, {255, 255, 255, 255}}, // opaque: the picture alone
        {{60, 60, 60, 60}, {255, 128, 7, 255}},
        {{255, 255, 255, 255}, {90, 90, 90, 255}},
        {{30, 120, 10, 200}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        TestTexture tex(Image(1, 1, c.texel), nearest());
        gl->beginFrame();
        gl->drawSolidQuad({0, 0}, {64, 0}, {0, 48}, {64, 48}, c.below, BlendFunc::opaque());
        gl->drawQuad(tex.view, rectQuad(0, 0, 64, 48), BlendFunc::premultiplied());
        gl->endFrame();
        auto formula = [&](uint8_t s, uint8_t d) {
            return static_cast<uint8_t>(std::lround(s + d * (255.0 - c.texel.a) / 255.0));
        };
        const Color4B want{formula(c.texel.r, c.below.r), formula(c.texel.g, c.below.g), formula(c.texel.b, c.below.b),
                           formula(c.texel.a, c.below.a)};
        EXPECT_EQ(frame().pixel(30, 20), want) << "texel " << ::testing::PrintToString(c.texel);
    }
}

TEST_F(GlRendererTest, LinearFilteringBlendsNeighbouringTexelsAndNearestDoesNot)
{
    // Two texels stretched over 64 columns: linear sampling runs from red to blue between the
    // texel centres (columns 16 and 48); nearest switches at column 32.
    Image redBlue = halves(2, 1, kRed, kBlue);
    TestTexture linear(redBlue, TextureParams{TextureFilter::Linear, TextureWrap::Clamp, TextureWrap::Clamp});
    TestTexture sharp(redBlue, nearest());
    gl->beginFrame();
    gl->drawQuad(linear.view, rectQuad(0, 24, 64, 48), BlendFunc::normal());
    gl->drawQuad(sharp.view, rectQuad(0, 0, 64, 24), BlendFunc::normal());
    gl->endFrame();
    const Image img = frame();
    EXPECT_PIXEL(img, 8, 10, kRed);   // before the first centre: clamped to red
    EXPECT_PIXEL(img, 56, 10, kBlue); // after the last: blue
    EXPECT_PRED3(near, img.pixel(32, 10), (Color4B{128, 0, 128, 255}), 6);
    EXPECT_PRED3(near, img.pixel(24, 10), (Color4B{191, 0, 64, 255}), 6);
    EXPECT_PIXEL(img, 31, 40, kRed);
    EXPECT_PIXEL(img, 32, 40, kBlue);
}

TEST_F(GlRendererTest, ATriangleFanShowsThePartOfThePictureItCovers)
{
    // Texture coordinates follow the positions, as a radial bar's do: each triangle shows the
    // quarters of the picture that lie under it.
    TestTexture corners(fourCorners(), nearest());
    auto at = [](float x, float y) { return Vertex{{x, y}, {x / 64.f, 1.f - y / 48.f}, kWhite}; };
    const Vertex v[5] = {at(32, 24), at(32, 48), at(64, 48), at(64, 0), at(20, 0)};
    gl->beginFrame();
    gl->drawTriangleFan(corners.view, v, 5, BlendFunc::normal());
    gl->endFrame();
    const Image img = frame();
    struct Case {
        float x, y; // design units
        Color4B colour;
    };
    const Case cases[] = {
        {40, 40, kGreen}, // first triangle: top right
        {56, 30, kGreen}, // second: top right
        {56, 18, kWhite}, // second: bottom right
        {28, 4, kBlue},   // third: bottom left
        {40, 4, kWhite},  // third: bottom right
        {10, 30, kBlack}, // outside the fan
        {24, 20, kBlack},
    };
    for (const Case& c : cases)
        EXPECT_PIXEL(img, static_cast<int>(c.x), kH - 1 - static_cast<int>(c.y), c.colour);
}

TEST_F(GlRendererTest, ClipRectanglesNestPopAndFollowTheDesignTransform)
{
    gl->setDesignTransform(2.f, 2.f, Vec2{4, 2});
    gl->beginFrame();
    gl->pushClipRect(Rect(0, 0, 16, 24)); // pixels x 4..36, rows from the top 0..46
    gl->pushClipRect(Rect(8, 14, 20, 4)); // inner: x 20..36, rows 10..18
    gl->drawSolidQuad({-10, -10}, {60, -10}, {-10, 60}, {60, 60}, kRed);
    gl->popClipRect();
    gl->drawSolidQuad({-10, -10}, {60, -10}, {-10, 2}, {60, 2}, kGreen); // bottom strip, rows 42..48
    gl->popClipRect();
    gl->drawSolidQuad({26, 20}, {30, 20}, {26, 30}, {30, 30}, kBlue); // unclipped: x 56..64, rows 0..6
    gl->endFrame();
    const Image img = frame();
    EXPECT_PIXEL(img, 25, 14, kRed);   // inside both clips
    EXPECT_PIXEL(img, 18, 14, kBlack); // left of the inner clip
    EXPECT_PIXEL(img, 25, 8, kBlack);  // above the inner clip
    EXPECT_PIXEL(img, 25, 20, kBlack); // below the inner clip
    EXPECT_PIXEL(img, 40, 14, kBlack); // outside the outer clip
    EXPECT_PIXEL(img, 10, 45, kGreen);
    EXPECT_PIXEL(img, 2, 45, kBlack);  // left of the outer clip
    EXPECT_PIXEL(img, 40, 45, kBlack); // right of the outer clip
    EXPECT_PIXEL(img, 60, 3, kBlue);

    // An empty intersection draws nothing at all, and the next frame starts unclipped.
    gl->beginFrame();
    gl->pushClipRect(Rect(0, 0, 4, 4));
    gl->pushClipRect(Rect(20, 20, 4, 4));
    gl->drawSolidQuad({-10, -10}, {60, -10}, {-10, 60}, {60, 60}, kRed);
    gl->popClipRect();
    gl->endFrame();
    EXPECT_EQ(differingPixels(frame(), Image(kW, kH, kBlack), 0), 0);
    gl->beginFrame();
    gl->drawSolidQuad({-10, -10}, {60, -10}, {-10, 60}, {60, 60}, kRed);
    gl->endFrame();
    EXPECT_PIXEL(frame(), 60, 45, kRed);
}

TEST_F(GlRendererTest, ConsecutiveDrawsOfOneTextureAndBlendAreOneDrawCall)
{
    TestTexture a(Image(1, 1, kRed)), b(Image(1, 1, kGreen));
    Vertex fan[4] = {{{2, 2}, {0.5f, 0.5f}, kWhite},
                     {{2, 4}, {0.5f, 0.f}, kWhite},
                     {{4, 4}, {1.f, 0.f}, kWhite},
                     {{4, 2}, {1.f, 1.f}, kWhite}};
    struct Case {
        const char* name;
        std::function<void(GlRenderer&)> draw;
        std::size_t drawCalls;
    };
    const Case cases[] = {
        {"fifty quads of one texture and blend",
         [&](GlRenderer& r) {
             for (int i = 0; i < 50; ++i)
                 r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
         },
         1},
        {"quads and fans of one texture and blend",
         [&](GlRenderer& r) {
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
             r.drawTriangleFan(a.view, fan, 4, BlendFunc::normal());
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
         },
         1},
        {"solid quads of any colour",
         [&](GlRenderer& r) {
             r.drawSolidQuad({0, 0}, {4, 0}, {0, 4}, {4, 4}, kRed);
             r.drawSolidQuad({0, 0}, {4, 0}, {0, 4}, {4, 4}, kBlue);
         },
         1},
        {"blend alternating",
         [&](GlRenderer& r) {
             for (int i = 0; i < 10; ++i) {
                 r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
                 r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::additive());
             }
             r.drawQuad(b.view, rectQuad(0, 0, 4, 4), BlendFunc::additive());
         },
         21},
        {"texture alternating",
         [&](GlRenderer& r) {
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
             r.drawQuad(b.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
         },
         3},
        {"a clip between two runs",
         [&](GlRenderer& r) {
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
             r.pushClipRect(Rect(0, 0, 2, 2));
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
             r.popClipRect();
             r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
         },
         3},
        {"more vertices than 16-bit indices reach",
         [&](GlRenderer& r) {
             for (int i = 0; i < 20000; ++i) // 80000 vertices
                 r.drawQuad(a.view, rectQuad(0, 0, 4, 4), BlendFunc::normal());
         },
         2},
        {"nothing", [](GlRenderer&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl->beginFrame();
        c.draw(*gl);
        gl->endFrame();
        EXPECT_EQ(gl->drawCallsLastFrame(), c.drawCalls);
    }
    EXPECT_PIXEL(frame(), 1, 46, kBlack); // the last frame drew nothing
}

TEST_F(GlRendererTest, ChangedPixelsAreUploadedAgainAndDeadTexturesAreFreed)
{
    auto texture = std::make_unique<TestTexture>(Image(1, 1, kRed), nearest());
    auto fill = [&] {
        gl->beginFrame();
        gl->drawQuad(texture->view, rectQuad(0, 0, 64, 48), BlendFunc::normal());
        gl->endFrame();
        return frame();
    };
    EXPECT_PIXEL(fill(), 32, 24, kRed);
    EXPECT_EQ(gl->textureCount(), 1u);
    texture->image.setPixel(0, 0, kBlue);
    EXPECT_PIXEL(fill(), 32, 24, kRed); // same version: the copy stands
    ++texture->view.version;
    EXPECT_PIXEL(fill(), 32, 24, kBlue);
    texture->replace(halves(2, 1, kGreen, kWhite)); // a new size
    const Image img = fill();
    EXPECT_PIXEL(img, 10, 24, kGreen);
    EXPECT_PIXEL(img, 50, 24, kWhite);
    texture.reset();
    EXPECT_EQ(gl->textureCount(), 0u);
}

TEST_F(GlRendererTest, ATextureLargerThanTheContextAllowsIsRefusedOnceAndLeftOut)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    TestTexture huge(Image(maxSize + 1, 1, kRed), nearest());
    LogCapture logs;
    for (int i = 0; i < 3; ++i) {
        gl->beginFrame();
        gl->drawQuad(huge.view, rectQuad(0, 0, 64, 48), BlendFunc::normal());
        gl->endFrame();
    }
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_PIXEL(frame(), 32, 24, kBlack);
    EXPECT_EQ(gl->drawCallsLastFrame(), 0u);
    huge.replace(Image(2, 2, kGreen)); // pixels that fit are drawn
    gl->beginFrame();
    gl->drawQuad(huge.view, rectQuad(0, 0, 64, 48), BlendFunc::normal());
    gl->endFrame();
    EXPECT_PIXEL(frame(), 32, 24, kGreen);
}

TEST_F(GlRendererTest, AfterALostContextTheNextFrameIsIdentical)
{
    Pictures p;
    auto scene = [&](Renderer& r) {
        r.drawSolidQuad({0, 0}, {64, 0}, {0, 48}, {64, 48}, Color4B{40, 50, 60, 255});
        r.drawQuad(p.corners.view, rectQuad(4, 4, 30, 40), BlendFunc::normal());
        r.drawQuad(p.repeatNpot.view, rectQuad(34, 4, 60, 40, 0, 0, 2, 2), BlendFunc::additive());
        r.drawQuad(p.soft.view, rectQuad(10, 10, 50, 30), BlendFunc::premultiplied());
        Vertex v[4] = {{{32, 24}, {0.5f, 0.5f}, kWhite},
                       {{32, 48}, {0.5f, 0.f}, kWhite},
                       {{64, 48}, {1.f, 0.f}, kWhite},
                       {{64, 24}, {1.f, 0.5f}, kWhite}};
        r.drawTriangleFan(p.corners.view, v, 4, BlendFunc::normal());
    };
    const Image before = draw(*gl, scene);
    const std::size_t textures = gl->textureCount();

    ctx->destroy();
    ASSERT_TRUE(ctx->create()) << ctx->error();
    gl->contextRecreated();
    EXPECT_FALSE(gl->isReady());
    const Image after = draw(*gl, scene);
    EXPECT_EQ(differingPixels(after, before, 0), 0);
    EXPECT_EQ(gl->textureCount(), textures);

    // Releasing the objects in a living context (a window closing) also leaves the next frame as it was.
    gl->releaseGlObjects();
    EXPECT_FALSE(gl->isReady());
    EXPECT_EQ(gl->textureCount(), 0u);
    EXPECT_EQ(differingPixels(draw(*gl, scene), before, 0), 0);
}

TEST_F(GlRendererTest, APictureLetGoAfterItsUploadIsDecodedAgainAfterALostContext)
{
    // A picture file's pixels leave the process once the context holds them; a lost context takes
    // its copy away, so the renderer asks for them again and the texture decodes its file.
    TempDir dir;
    Image pattern(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, Color4B{static_cast<uint8_t>(30 * x), static_cast<uint8_t>(40 * y), 90, 255});
    writePng(dir.file("pattern.png"), pattern);
    RefPtr<Texture2D> t = Texture2D::createWithFile(dir.file("pattern.png"));
    ASSERT_TRUE(t);
    t->setFilter(TextureFilter::Nearest);
    auto scene = [&](Renderer& r) { r.drawQuad(t->view(), rectQuad(0, 0, 64, 48), BlendFunc::normal()); };
    const Image before = draw(*gl, scene);
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_PIXEL(before, 8 * 5 + 4, 8 * 2 + 4, pattern.pixel(5, 2));

    ctx->destroy();
    ASSERT_TRUE(ctx->create()) << ctx->error();
    gl->contextRecreated();
    const Image after = draw(*gl, scene);
    EXPECT_EQ(differingPixels(after, before, 0), 0);
    EXPECT_FALSE(t->holdsPixels()) << "let go again once uploaded";
    EXPECT_EQ(gl->textureCount(), 1u);
}

TEST_F(GlRendererTest, ARecreatedContextKeepsTheObjectsItHoldsWhenTheOldNamesAreDropped)
{
    // The old names may stand for someone else's objects in the new context: they must be
    // forgotten, never deleted.
    auto t = std::make_unique<TestTexture>(Image(1, 1, kRed), nearest());
    draw(*gl, [&](Renderer& r) { r.drawQuad(t->view, rectQuad(0, 0, 64, 48), BlendFunc::normal()); });
    ctx->destroy();
    ASSERT_TRUE(ctx->create()) << ctx->error();
    GLuint mine[4] = {};
    glGenTextures(4, mine);
    for (GLuint name : mine)
        glBindTexture(GL_TEXTURE_2D, name); // a name is a texture once bound
    GLuint program = glCreateProgram();
    gl->contextRecreated();
    t.reset(); // the texture dies after the loss: nothing of the new context may go with it
    gl.reset();
    for (GLuint name : mine)
        EXPECT_TRUE(glIsTexture(name)) << "texture " << name;
    EXPECT_TRUE(glIsProgram(program));
    glDeleteTextures(4, mine);
    glDeleteProgram(program);
}

TEST_F(GlRendererTest, ACapturedFrameIsTheOneDrawnBeforeItWasPresented)
{
    int presents = 0;
    gl->setPresentCallback([&] {
        ++presents;
        // A swap leaves the back buffer undefined: make it plainly different.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    gl->requestCapture();
    gl->beginFrame();
    gl->drawSolidQuad({0, 0}, {32, 0}, {0, 48}, {32, 48}, kGreen);
    gl->endFrame();
    gl->beginFrame(); // a later frame does not replace the capture
    gl->endFrame();
    EXPECT_EQ(presents, 2);
    ASSERT_TRUE(gl->capturedFrame());
    EXPECT_PIXEL(*gl->capturedFrame(), 10, 10, kGreen);
    EXPECT_PIXEL(*gl->capturedFrame(), 50, 10, kBlack);
    TempDir dir;
    ASSERT_TRUE(gl->savePng(dir.file("shot.png")));
    Image back;
    ASSERT_TRUE(back.loadFile(dir.file("shot.png")));
    EXPECT_EQ(differingPixels(back, *gl->capturedFrame(), 0), 0);
}

TEST(GlRendererWithoutContext, DrawsNothingAndSaysSoOnce)
{
    LogCapture logs;
    GlRenderer r;
    for (int i = 0; i < 3; ++i) {
        r.beginFrame();
        r.drawSolidQuad({0, 0}, {4, 0}, {0, 4}, {4, 4}, kRed);
        r.endFrame();
    }
    EXPECT_FALSE(r.isReady());
    EXPECT_EQ(r.drawCallsLastFrame(), 0u);
    Image img;
    EXPECT_FALSE(r.readPixels(img));
    EXPECT_EQ(logs.lines.size(), 1u);
}

#else

TEST(GlRenderer, IsNotBuiltHere)
{
    GTEST_SKIP() << "built without GLES 2 and EGL: the GL renderer and its test context are missing";
}

#endif
