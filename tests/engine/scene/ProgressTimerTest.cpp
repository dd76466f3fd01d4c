// Progress bars: radial sweeps, bars, and the actions that move them.
#include "engine/actions/ProgressActions.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

namespace {

// Every test starts from a 4 × 4 green picture scaled by 16, so the bar exactly covers the 64 × 64
// offscreen target and one picture unit is 16 pixels.
class ProgressTimerTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        Texture2D* t = Texture2D::createWithImage(Image(4, 4, kGreen));
        t->setFilter(TextureFilter::Nearest);
        bar = ProgressTimer::create(Sprite::createWithTexture(t));
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use bar without checking it again.
        ASSERT_TRUE(bar);
        // With its lower-left corner on the root's origin the scaled bar fills the target; a
        // centred anchor would leave just a quarter of it in view.
        bar->setAnchorPoint(Vec2{0, 0});
        bar->setScale(16.f); // 64 × 64 design units
        root = Node::create();
        root->addChild(bar);
        r = SdlRenderer::createOffscreen(64, 64);
    }
    // Green pixels in each quadrant: top-left, top-right, bottom-left, bottom-right (sampled).
    std::array<bool, 4> quadrants()
    {
        // Draws a fresh frame and samples the centre of each 32-pixel quadrant. At multiples of 25
        // % the sweep's edges run along the quadrant borders, 16 pixels from the samples, so
        // rounding at an edge can't change the answer.
        Image img = drawFrame(*r, root);
        auto green = [&](int x, int y) { return near(img.pixel(x, y), kGreen); };
        return {green(16, 16), green(48, 16), green(16, 48), green(48, 48)};
    }
    RefPtr<ProgressTimer> bar;
    RefPtr<Node> root;
    std::unique_ptr<SdlRenderer> r;
};

} // namespace

TEST_F(ProgressTimerTest, StartsRadialAtZeroAndClampsThePercentage)
{
    EXPECT_EQ(bar->getType(), ProgressTimerType::Radial);
    EXPECT_EQ(bar->getPercentage(), 0.f);
    EXPECT_EQ(bar->getContentSize(), Size(4, 4));
    // Values outside 0 to 100 are cut to the nearer end: 140 is stored as 100 and −3 as 0.
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100.f);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0.f);
    // Capturing starts here, so the single expected line belongs to the refused null sprite.
    LogCapture logs;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock)
{
    struct Case {
        float percent;
        bool reverse;
        std::array<bool, 4> covered; // tl, tr, bl, br
    };
    // A quarter of the percentage is 90° of sweep. Forward, 75 % covers top-right, bottom-right
    // and bottom-left; reversed, it covers top-left, bottom-left and bottom-right. The flags stand
    // in reading order, not in sweep order.
    const Case cases[] = {
        {0, false, {false, false, false, false}}, {25, false, {false, true, false, false}},
        {50, false, {false, true, false, true}},  {75, false, {false, true, true, true}},
        {100, false, {true, true, true, true}},   {25, true, {true, false, false, false}},
        {75, true, {true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << (c.reverse ? " reversed" : ""));
        // Both properties are set for each case, so no result depends on the case before it.
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percent);
        EXPECT_EQ(quadrants(), c.covered);
    }
}

TEST_F(ProgressTimerTest, ARadialBarAtAQuarterCoversExactlyOneQuadrant)
{
    bar->setPercentage(25);
    Image img = drawFrame(*r, root);
    int green = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (near(img.pixel(x, y), kGreen)) {
                ++green;
                // The exact quadrant is columns 32..63 and rows 0..31; both limits allow one pixel
                // of spill over the inner edges.
                EXPECT_GE(x, 31);
                EXPECT_LE(y, 32);
            }
    // The tolerance of 64 is one pixel along each of the two 32-pixel inner edges.
    EXPECT_NEAR(green, 32 * 32, 64);
}

TEST_F(ProgressTimerTest, RadialFanEndsOnTheEdgeWhereTheSweepLeavesTheRectangle)
{
    bar->setPercentage(12.5f); // 45° clockwise: towards the top-right corner
    Vertex v[8];
    int n = bar->buildLocalShape(v);
    // Hub, start and end are enough here: the sweep ends on the corner itself, which must not add
    // a second vertex at the same place. The assertion also keeps the checks below from reading
    // entries that were not filled.
    ASSERT_EQ(n, 3);
    // Positions are in the unscaled 4 × 4 space with y pointing up; the node's scale of 16 plays
    // no part in them.
    EXPECT_EQ(v[0].pos, Vec2(2, 2)); // hub at the midpoint
    EXPECT_EQ(v[1].pos, Vec2(2, 4)); // 12 o'clock
    EXPECT_NEAR(v[2].pos.x, 4.f, 1e-4f);
    EXPECT_NEAR(v[2].pos.y, 4.f, 1e-4f);
    EXPECT_NEAR(v[2].uv.x, 1.f, 1e-4f);
    // Texture rows count downwards, so the top-right corner at (4, 4) has the texture coordinate
    // (1, 0).
    EXPECT_NEAR(v[2].uv.y, 0.f, 1e-4f);
}

TEST_F(ProgressTimerTest, HorizontalBarsFillFromTheMidpointSide)
{
    bar->setType(ProgressTimerType::Bar);
    // A rate of 1 in x and 0 in y makes the percentage change the width while the height stays
    // full.
    bar->setBarChangeRate(Vec2{1, 0});
    struct Case {
        // The midpoint's x names the edge that stays put: 0 grows the bar from the left, 1 from
        // the right.
        Vec2 midpoint;
        float percent;
        std::array<bool, 4> covered;
    };
    const Case cases[] = {
        {{0, 0}, 50, {true, false, true, false}}, // fills from the left
        {{1, 0}, 50, {false, true, false, true}}, // from the right
        {{0, 0}, 100, {true, true, true, true}},
        {{0, 0}, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setMidpoint(c.midpoint);
        bar->setPercentage(c.percent);
        EXPECT_EQ(quadrants(), c.covered);
    }
    bar->setMidpoint(Vec2{0, 0});
    bar->setPercentage(30);
    Vertex v[8];
    ASSERT_EQ(bar->buildLocalShape(v), 4);
    EXPECT_NEAR(v[1].pos.x, 1.2f, 1e-5f); // 30 % of the 4-unit width
    // Position and texture coordinate stop at the same 30 %, so the picture is cropped and not
    // squeezed into the shorter bar.
    EXPECT_NEAR(v[1].uv.x, 0.3f, 1e-5f);
    EXPECT_EQ(v[2].pos.y, 4.f); // full height
}

TEST_F(ProgressTimerTest, TintsWithItsOwnAndItsSpritesColour)
{
    bar->setPercentage(100);
    bar->getSprite()->setColor(Color3B{0, 0, 0});
    bar->getSprite()->setOpacity(150);
    RecordingRenderer rec;
    rec.beginFrame();
    root->visit(rec, AffineTransform::identity());
    rec.endFrame();
    ASSERT_EQ(rec.commands().size(), 1u);
    EXPECT_EQ(rec.commands()[0].kind, DrawCommand::Kind::Fan);
    // The sprite's colour and opacity reach the vertices even though the bar, not the sprite, is
    // the node in the tree.
    EXPECT_EQ(rec.commands()[0].vertices[0].color, (Color4B{0, 0, 0, 150}));
    bar->setOpacity(100);
    rec.beginFrame();
    root->visit(rec, AffineTransform::identity());
    // The two opacities multiply in integers: 150 × 100 / 255 is cut to 58. This also needs
    // beginFrame to have dropped the first frame's commands, or entry 0 would still have alpha
    // 150.
    EXPECT_EQ(rec.commands()[0].vertices[0].color.a, 150 * 100 / 255);
}

TEST_F(ProgressTimerTest, ProgressToFillsFromWhereTheBarIs)
{
    bar->setPercentage(20);
    RefPtr<ProgressTo> to = ProgressTo::create(2.f, 100);
    // The starting value is read from the target here, so the action covers the 80 points from 20
    // to 100 and stands at 60 after one of its two seconds.
    to->startWithTarget(bar);
    to->step(1.f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60.f);
    to->step(1.f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    EXPECT_TRUE(to->isDone());
    RefPtr<ProgressTo> copy = to->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
}

TEST_F(ProgressTimerTest, ProgressFromToJumpsToItsStartAndEndsAtItsEnd)
{
    bar->setPercentage(90);
    RefPtr<ProgressFromTo> a = ProgressFromTo::create(1.f, 10, 30);
    a->startWithTarget(bar);
    // The start value replaces the 90 as soon as the action gets its target, before any step.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 10.f);
    a->step(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20.f);
    a->step(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 30.f);
    EXPECT_TRUE(a->isDone());
    RefPtr<Node> notABar = Node::create();
    // The clone runs by itself against a node without a percentage; it must still use up its
    // duration and report that it is done.
    RefPtr<ProgressFromTo> b = a->clone();
    b->startWithTarget(notABar); // nothing to move, nothing breaks
    b->step(1.f);
    EXPECT_TRUE(b->isDone());
}
