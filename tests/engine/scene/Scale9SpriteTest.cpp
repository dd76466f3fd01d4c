// Nine-slice pictures: corners keep their size, edges and centre stretch.
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

namespace {

// 12 × 12 picture: 4-pixel red corners, green edges, blue centre.
Image ninePatch()
{
    // The order of the fills matters: the green strips run the full length of each side and cover
    // the corners, which are then painted red. Blue is left in the middle 4 × 4.
    Image img(12, 12, kBlue);
    img.fillRect(0, 0, 12, 4, kGreen);
    img.fillRect(0, 8, 12, 4, kGreen);
    img.fillRect(0, 0, 4, 12, kGreen);
    img.fillRect(8, 0, 4, 12, kGreen);
    for (int x : {0, 8})
        for (int y : {0, 8})
            img.fillRect(x, y, 4, 4, kRed);
    return img;
}

} // namespace

using Scale9SpriteTest = SpriteTest;

TEST_F(Scale9SpriteTest, PartsKeepCornerSizesAndStretchTheRest)
{
    picture("ui/set/set_background.png", Image(50, 50, kWhite));
    // The rectangle is the stretchable centre. It leaves 50 − 8 − 34 = 8 pixels on the far sides
    // too, so all four corners are 8 × 8.
    Scale9Sprite* s = Scale9Sprite::create("ui/set/set_background.png", Rect(8, 8, 34, 34));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getOriginalSize(), Size(50, 50));
    s->setPreferredSize(Size(620, 176));
    EXPECT_EQ(s->getContentSize(), Size(620, 176));
    ASSERT_EQ(s->getPartCount(), 9);
    // Parts are numbered along the rows from the bottom left: 0 is the bottom-left corner, 4 the
    // centre and 8 the top-right corner.
    const Quad& bl = s->getPart(0);
    EXPECT_EQ(bl.bl.pos, Vec2(0, 0));
    EXPECT_EQ(bl.tr.pos, Vec2(8, 8));
    EXPECT_EQ(bl.bl.uv, Vec2(0, 1)); // the picture's bottom-left corner
    // Texture rows count from the top, so 8 pixels up from the bottom is (50 − 8) / 50.
    EXPECT_EQ(bl.tr.uv, Vec2(8.f / 50, 42.f / 50));
    const Quad& centre = s->getPart(4);
    EXPECT_EQ(centre.bl.pos, Vec2(8, 8));
    // The far caps start at 620 − 8 = 612 and 176 − 8 = 168; the centre takes up all the
    // stretching, from 34 × 34 to 604 × 160.
    EXPECT_EQ(centre.tr.pos, Vec2(612, 168));
    const Quad& tr = s->getPart(8);
    EXPECT_EQ(tr.bl.pos, Vec2(612, 168));
    EXPECT_EQ(tr.tr.pos, Vec2(620, 176));
    EXPECT_EQ(tr.tr.uv, Vec2(1, 0));
}

TEST_F(Scale9SpriteTest, SmallerThanItsCornersTheCornersShrinkTogether)
{
    picture("p.png", Image(50, 50, kWhite));
    Scale9Sprite* s = Scale9Sprite::create("p.png", Rect(8, 8, 34, 34));
    // The two corners need 16 units but the width is 10, so each gets 5. The height of 40 still
    // has room for both 8-unit caps and a 24-unit middle row, so the axes are handled separately.
    s->setPreferredSize(Size(10, 40));
    // Columns: two 5-unit corners, no centre column; rows keep 8-unit caps.
    ASSERT_EQ(s->getPartCount(), 6);
    EXPECT_EQ(s->getPart(0).tr.pos, Vec2(5, 8));
    // With the empty middle column left out, part 1 is the bottom-right corner; part numbers
    // depend on how many columns remain.
    EXPECT_EQ(s->getPart(1).bl.pos, Vec2(5, 0));
    EXPECT_EQ(s->getPart(1).tr.pos, Vec2(10, 8));
}

TEST_F(Scale9SpriteTest, WithoutACentreTheMiddleThirdStretches)
{
    picture("p.png", Image(30, 60, kWhite));
    Scale9Sprite* s = Scale9Sprite::create("p.png");
    ASSERT_TRUE(s);
    // The default centre is a third of each side, 30 / 3 and 60 / 3, starting one third in.
    EXPECT_EQ(s->getCapInsets(), Rect(10, 20, 10, 20));
    EXPECT_EQ(s->getContentSize(), Size(30, 60));
}

TEST_F(Scale9SpriteTest, ACentreReachingOutsideIsCutToThePicture)
{
    picture("p.png", Image(20, 20, kWhite));
    LogCapture logs;
    Scale9Sprite* s = Scale9Sprite::create("p.png", Rect(5, 5, 30, 10));
    ASSERT_TRUE(s);
    // The centre would reach 5 + 30 = 35 in a picture 20 wide, so its width becomes 15. Its height
    // ends at 15 and is kept.
    EXPECT_EQ(s->getCapInsets(), Rect(5, 5, 15, 10));
    // Counted before the two failing lookups below, so whatever they log does not matter here.
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
}

TEST_F(Scale9SpriteTest, FromASheetFrameItCutsTheFramesRectangle)
{
    Image sheet(24, 12, kWhite);
    picture("sheet.png", sheet);
    textFile("sheet.plist", sheetXml("sheet.png", frameXml("pan.png", 12, 0, 12, 12)));
    // The sheet has to be in the frame cache before a sprite can be made from the name of one of
    // its frames.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("pan.png", Rect(4, 4, 4, 4));
    ASSERT_TRUE(s);
    // Sizes come from the frame, not from the 24 × 12 sheet around it.
    EXPECT_EQ(s->getOriginalSize(), Size(12, 12));
    // The frame starts at pixel 12 of 24, so its texture coordinates run from 0.5 to 1; cutting
    // the whole sheet would start at 0.
    EXPECT_FLOAT_EQ(s->getPart(0).bl.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(s->getPart(8).tr.uv.x, 1.f);
}

TEST_F(Scale9SpriteTest, DrawnLargeItsCornersKeepTheirPixels)
{
    picture("nine.png", ninePatch());
    Scale9Sprite* s = Scale9Sprite::create("nine.png", Rect(4, 4, 4, 4));
    ASSERT_TRUE(s);
    // Linear filtering would mix the red corners with the stretched green beside them and spoil
    // the exact colours near the seams.
    s->getTexture()->setFilter(TextureFilter::Nearest);
    s->setPreferredSize(Size(60, 40));
    s->setAnchorPoint(Vec2{0, 0});
    // The offset leaves a margin around the sprite, and its top edge at 2 + 40 = 42 leaves the
    // upper rows black.
    s->setPosition(2, 2);
    auto r = SdlRenderer::createOffscreen(64, 64);
    RefPtr<Node> root = Node::create();
    root->addChild(s);
    // The corners should take columns 2..5 and 58..61 and rows 22..25 and 58..61. Samples such as
    // (5, 58) sit on a corner's innermost pixel, so a corner that shrank would show.
    Image img = drawFrame(*r, root);
    // Rows count from the top: the sprite spans columns 2..61, rows 22..61.
    for (auto [x, y] : {std::pair{3, 60}, std::pair{5, 58}, std::pair{60, 60}, std::pair{58, 23}, std::pair{3, 23}})
        EXPECT_PIXEL(img, x, y, kRed);
    for (auto [x, y] : {std::pair{7, 60}, std::pair{30, 60}, std::pair{3, 40}, std::pair{60, 30}, std::pair{30, 23}})
        EXPECT_PIXEL(img, x, y, kGreen);
    EXPECT_PIXEL(img, 30, 40, kBlue);
    EXPECT_PIXEL(img, 30, 10, kBlack);
}

TEST_F(Scale9SpriteTest, DrawsEveryPartInItsDisplayedColour)
{
    picture("p.png", Image(12, 12, kWhite));
    Scale9Sprite* s = Scale9Sprite::create("p.png", Rect(4, 4, 4, 4));
    s->setColor(Color3B{10, 20, 30});
    s->setOpacity(40);
    s->setBlendFunc(BlendFunc::additive());
    RecordingRenderer rec;
    rec.beginFrame();
    s->visit(rec, AffineTransform::identity());
    rec.endFrame();
    // Three columns by three rows give one draw command for each part, so colour and blend mode
    // can be checked on all nine.
    ASSERT_EQ(rec.commands().size(), 9u);
    for (const DrawCommand& c : rec.commands()) {
        EXPECT_EQ(c.vertices[0].color, (Color4B{10, 20, 30, 40}));
        EXPECT_EQ(c.blend, BlendFunc::additive());
    }
}
