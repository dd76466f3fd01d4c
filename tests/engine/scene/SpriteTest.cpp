// Sprites: what they show, where, in which colour, and how they blend, flip and repeat.
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

namespace {

// Checks sprites at two levels. The model tests read a sprite's geometry and the draw commands it
// records, without drawing pixels; the pixel tests use this fixture, which adds a 64 × 64
// offscreen renderer and a root node, and look at the colours that come out. Sprites in the pixel
// tests are anchored at their bottom-left corner and scaled up, so that sample points fall well
// inside areas of one colour.
class SpriteDrawTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        r = SdlRenderer::createOffscreen(64, 64);
        ASSERT_TRUE(r);
        root = Node::create();
    }
    std::unique_ptr<SdlRenderer> r;
    // Held by reference, so the node lives as long as the fixture needs it and not just until the
    // autorelease pool is drained.
    RefPtr<Node> root;
};

// The only quad recorded for a frame of `node`.
DrawCommand onlyQuad(RecordingRenderer& rec, Node* node)
{
    rec.beginFrame();
    node->visit(rec, AffineTransform::identity());
    rec.endFrame();
    EXPECT_EQ(rec.commands().size(), 1u);
    // The check above does not stop the test, so an empty recording has to give a default command
    // instead of reading past the end.
    return rec.commands().empty() ? DrawCommand{} : rec.commands()[0];
}

} // namespace

using SpriteModelTest = SpriteTest;

TEST_F(SpriteModelTest, AWholePictureSpriteIsCentredOnItsPositionWithThePicturesSize)
{
    picture("p.png", Image(10, 6, kRed));
    Sprite* s = Sprite::create("p.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 6));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::normal());
    s->setPosition(100, 50);
    RecordingRenderer rec;
    DrawCommand c = onlyQuad(rec, s);
    ASSERT_EQ(c.vertices.size(), 4u);
    // The anchor is the centre of a 10 × 6 sprite, so the corners lie 5 and 3 away from (100, 50).
    EXPECT_EQ(c.vertices[0].pos, Vec2(95, 47));  // bottom-left
    EXPECT_EQ(c.vertices[3].pos, Vec2(105, 53)); // top-right
    // Texture v runs downwards while positions run upwards, so the bottom-left corner has v = 1.
    EXPECT_EQ(c.vertices[0].uv, Vec2(0, 1));
    EXPECT_EQ(c.vertices[3].uv, Vec2(1, 0));
    EXPECT_EQ(c.texture, s->getTexture()->getId());
}

// A trimmed frame is centred in its untrimmed size and then moved by the offset. For 4 × 4 in 8 ×
// 6 the margins are 2 and 1; an offset of (1, -1) makes them 3 and 0.
TEST_F(SpriteModelTest, TextureRectanglesAndTrimmedFramesPlaceTheQuad)
{
    Texture2D* t = Texture2D::createWithImage(Image(20, 10, kRed));
    struct Case {
        const char* name;
        Rect rect;
        Vec2 offset;
        Size untrimmed;
        Vec2 bl, tr; // local quad corners
        Vec2 uvBl, uvTr;
    };
    // Texture coordinates are the rectangle over the 20 × 10 picture: x from 5 to 15 gives 0.25 to
    // 0.75, and a bottom edge at 5 gives v = 0.5.
    const Case cases[] = {
        {"sub-rectangle", Rect(5, 0, 10, 5), {0, 0}, Size(10, 5), {0, 0}, {10, 5}, {0.25f, 0.5f}, {0.75f, 0.f}},
        {"trimmed, centred", Rect(0, 0, 4, 4), {0, 0}, Size(8, 6), {2, 1}, {6, 5}, {0.f, 0.4f}, {0.2f, 0.f}},
        {"trimmed, offset", Rect(0, 0, 4, 4), {1, -1}, Size(8, 6), {3, 0}, {7, 4}, {0.f, 0.4f}, {0.2f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(t, c.rect);
        ASSERT_TRUE(s);
        s->setTextureRect(c.rect, c.offset, c.untrimmed);
        EXPECT_EQ(s->getContentSize(), c.untrimmed);
        EXPECT_EQ(s->getLocalQuad().bl.pos, c.bl);
        EXPECT_EQ(s->getLocalQuad().tr.pos, c.tr);
        EXPECT_EQ(s->getLocalQuad().bl.uv, c.uvBl);
        EXPECT_EQ(s->getLocalQuad().tr.uv, c.uvTr);
    }
}

// Flipping swaps texture coordinates and also mirrors the trim offset inside the untrimmed size.
// The margin is (8 - 4) / 2 = 2, so an offset of +1 puts the quad at 3, and at 1 when flipped.
TEST_F(SpriteModelTest, FlippingMirrorsTheTextureAndTheTrim)
{
    Texture2D* t = Texture2D::createWithImage(Image(4, 4, kRed));
    SpriteFrame* f = SpriteFrame::create(t, Rect(0, 0, 4, 4), Vec2{1, 1}, Size(8, 8));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getOffsetPosition(), Vec2(3, 3));
    s->setFlipX(true);
    EXPECT_TRUE(s->isFlipX());
    EXPECT_EQ(s->getOffsetPosition(), Vec2(1, 3));
    EXPECT_EQ(s->getLocalQuad().bl.uv, Vec2(1, 1));
    EXPECT_EQ(s->getLocalQuad().br.uv, Vec2(0, 1));
    s->setFlipY(true);
    EXPECT_EQ(s->getOffsetPosition(), Vec2(1, 1));
    EXPECT_EQ(s->getLocalQuad().bl.uv, Vec2(1, 0));
    s->setFlipX(false);
    s->setFlipY(false);
    EXPECT_EQ(s->getLocalQuad().bl.uv, Vec2(0, 1));
}

// The two frames differ in texture, rectangle and size, so a swap that forgot one of them would
// show.
TEST_F(SpriteModelTest, DisplayFramesSwapTextureRectangleAndSize)
{
    Texture2D* a = Texture2D::createWithImage(Image(4, 4, kRed));
    Texture2D* b = Texture2D::createWithImage(Image(16, 16, kBlue));
    SpriteFrame* fa = SpriteFrame::create(a, Rect(0, 0, 4, 4));
    SpriteFrame* fb = SpriteFrame::create(b, Rect(8, 8, 8, 4));
    Sprite* s = Sprite::createWithSpriteFrame(fa);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isFrameDisplayed(fa));
    s->setDisplayFrame(fb);
    EXPECT_EQ(s->getTexture(), b);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    EXPECT_EQ(s->getDisplayFrame(), fb);
    EXPECT_TRUE(s->isFrameDisplayed(fb));
    EXPECT_FALSE(s->isFrameDisplayed(fa));
    s->setDisplayFrame(nullptr); // ignored
    EXPECT_EQ(s->getDisplayFrame(), fb);
}

TEST_F(SpriteModelTest, FactoriesFailWithNullAndALogLine)
{
    LogCapture logs;
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // One line from each of the four factories.
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(SpriteModelTest, AnEmptySpriteDrawsNothingUntilItGetsAFrame)
{
    Sprite* s = Sprite::create();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    RecordingRenderer rec;
    rec.beginFrame();
    s->visit(rec, AffineTransform::identity());
    rec.endFrame();
    EXPECT_TRUE(rec.commands().empty());
    s->setDisplayFrame(SpriteFrame::create(Texture2D::createWithImage(Image(2, 2, kRed)), Rect(0, 0, 2, 2)));
    // The helper itself checks that exactly one quad was drawn, so the result is not needed.
    onlyQuad(rec, s);
}

TEST_F(SpriteModelTest, DrawsInItsDisplayedColourAndOpacity)
{
    Texture2D* t = Texture2D::createWithImage(Image(2, 2, kWhite));
    Node* parent = Node::create();
    Sprite* s = Sprite::createWithTexture(t);
    parent->addChild(s);
    s->setColor(Color3B{255, 128, 0});
    s->setOpacity(200);
    RecordingRenderer rec;
    EXPECT_EQ(onlyQuad(rec, parent).vertices[2].color, (Color4B{255, 128, 0, 200}));
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // Opacities multiply: 200 × 128 / 255 is about 100.4, stored as 100.
    EXPECT_EQ(onlyQuad(rec, parent).vertices[0].color.a, 100);
    s->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(onlyQuad(rec, parent).blend, BlendFunc(770, 1));
}

using SpritePixelTest = SpriteDrawTest;

TEST_F(SpritePixelTest, AFlippedSpriteMirrorsItsPixels)
{
    picture("lr.png", halves(8, 8, kRed, kBlue));
    Sprite* s = Sprite::create("lr.png");
    ASSERT_TRUE(s);
    // Nearest filtering keeps the edge between the halves sharp; a linear filter would blend the
    // colours around it when the picture is enlarged.
    s->getTexture()->setFilter(TextureFilter::Nearest);
    s->setAnchorPoint(Vec2{0, 0});
    // 8 pixels times 8 fills the whole 64 × 64 target, with the colour change at x = 32.
    s->setScale(8.f);
    root->addChild(s);
    Image plain = drawFrame(*r, root);
    EXPECT_PIXEL(plain, 10, 32, kRed);
    EXPECT_PIXEL(plain, 54, 32, kBlue);
    s->setFlipX(true);
    Image flipped = drawFrame(*r, root);
    EXPECT_PIXEL(flipped, 10, 32, kBlue);
    EXPECT_PIXEL(flipped, 54, 32, kRed);
}

TEST_F(SpritePixelTest, AnAdditiveSpriteBrightensWhatLiesBelow)
{
    picture("under.png", Image(4, 4, Color4B{0, 0, 160, 255}));
    picture("glow.png", Image(4, 4, Color4B{200, 0, 0, 255}));
    Sprite* under = Sprite::create("under.png");
    Sprite* glow = Sprite::create("glow.png");
    ASSERT_TRUE(under && glow);
    // The order of this list is the drawing order: `under` has to be drawn first for `glow` to
    // have something to add to.
    for (Sprite* s : {under, glow}) {
        s->setAnchorPoint(Vec2{0, 0});
        s->setScale(16.f);
        root->addChild(s);
    }
    glow->setPosition(32, 0); // covers the right half only
    glow->setBlendFunc(BlendFunc::additive());
    Image img = drawFrame(*r, root);
    EXPECT_PIXEL(img, 10, 32, (Color4B{0, 0, 160, 255}));
    // The sum of both colours: red 200 from the glow, blue 160 from below. With normal blending,
    // the opaque glow hides the blue.
    EXPECT_PIXEL(img, 50, 32, (Color4B{200, 0, 160, 255}));
    glow->setBlendFunc(BlendFunc::normal());
    EXPECT_PIXEL(drawFrame(*r, root), 50, 32, (Color4B{200, 0, 0, 255}));
}

TEST_F(SpritePixelTest, ARepeatingTextureTilesATallerTextureRectangle)
{
    // A 4 × 4 picture, red on top, blue below; the sprite's rectangle is four pictures tall.
    Image pic(4, 4, kBlue);
    pic.fillRect(0, 0, 4, 2, kRed);
    picture("line.png", pic);
    Sprite* s = Sprite::create("line.png");
    ASSERT_TRUE(s);
    // Only the vertical direction repeats. The rectangle below reaches to 16 in a picture 4 tall,
    // and with clamping the rows past the first picture would all show its last row.
    s->getTexture()->setParams(TextureParams{TextureFilter::Nearest, TextureWrap::Clamp, TextureWrap::Repeat});
    s->setTextureRect(Rect(0, 0, 4, 16));
    EXPECT_EQ(s->getContentSize(), Size(4, 16));
    s->setAnchorPoint(Vec2{0, 0});
    s->setScale(4.f);
    root->addChild(s);
    Image img = drawFrame(*r, root);
    // At scale 4 the sprite is 16 wide and 64 tall. Each picture takes 16 rows and so each colour
    // band 8; the sample is taken from the middle of a band.
    for (int band = 0; band < 8; ++band)
        EXPECT_PIXEL(img, 8, band * 8 + 4, band % 2 == 0 ? kRed : kBlue);
    EXPECT_PIXEL(img, 30, 32, kBlack); // beyond the sprite's width
}

TEST_F(SpritePixelTest, SheetFramesDrawTheirPartOfThePicture)
{
    // Sheet picture: left half red, right half green; frame "right.png" is the right half.
    picture("sheet.png", halves(8, 4, kRed, kGreen));
    textFile("sheet.plist", sheetXml("sheet.png", frameXml("right.png", 4, 0, 4, 4)));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("right.png");
    ASSERT_TRUE(s);
    s->getTexture()->setFilter(TextureFilter::Nearest);
    s->setAnchorPoint(Vec2{0, 0});
    s->setScale(16.f);
    root->addChild(s);
    Image img = drawFrame(*r, root);
    // Samples near both edges: had the whole picture been drawn instead of the frame, the left one
    // would be red.
    EXPECT_PIXEL(img, 4, 32, kGreen);
    EXPECT_PIXEL(img, 60, 32, kGreen);
}
