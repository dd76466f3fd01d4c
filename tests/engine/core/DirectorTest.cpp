// The director: screen geometry, the frame step order, scene switching and transitions.
#include "engine/core/Director.h"

#include "engine/core/ActionManager.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/actions/MoveBy.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "tests/support/DirectorFixture.h"

#include <cmath>

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;
using zrtest::JournalNode;

namespace {

// ---- geometry ---------------------------------------------------------------------------------

struct GeometryCase {
    // The name also becomes the test's suffix through the suite's name function, and googletest
    // accepts only letters, digits and underscores there, each name once per suite.
    const char* name;
    Size frame;
    float scale;
    Size visible;
    // Bottom-left corner of the visible rectangle in design units. It is negative in y when the
    // frame shows more height than the design has, and positive when the design is cropped.
    Vec2 origin;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of the struct.
// Without it a failing case would be reported as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectorGeometry : public DirectorTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(DirectorGeometry, FixedWidthShowsTheWholeFrameWithTheDesignCentred)
{
    const GeometryCase& c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(director()->getViewScale(), c.scale);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-3);
    // The window size stays the design size for every frame shape. Code that needs the real screen
    // edges has to use the visible size and origin.
    EXPECT_EQ(director()->getWinSize(), Size(640.f, 960.f));

    // The frame's corners are the visible rectangle's corners (pixels y down, design y up).
    Vec2 topLeft = director()->convertFrameToDesign({0.f, 0.f});
    Vec2 bottomRight = director()->convertFrameToDesign({c.frame.width, c.frame.height});
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-3);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-3);
    EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-3);
    EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-3);
    // And back.
    Vec2 px = director()->convertDesignToFrame({320.f, 480.f});
    // (320, 480) is the centre of the design. The visible rectangle is centred on the design, so
    // this point lands in the middle of the frame at every scale, cropped or not.
    EXPECT_NEAR(px.x, c.frame.width / 2, 1e-2);
    EXPECT_NEAR(px.y, c.frame.height / 2, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DirectorGeometry,
    ::testing::Values(GeometryCase{"design_2x3", {640, 960}, 1.f, {640, 960}, {0, 0}},
                      GeometryCase{"retina_2x3", {1280, 1920}, 2.f, {640, 960}, {0, 0}},
                      GeometryCase{"hd_9x16", {720, 1280}, 1.125f, {640, 1137.7778f}, {0, -88.8889f}},
                      GeometryCase{"tall_1080x2340", {1080, 2340}, 1.6875f, {640, 1386.6667f}, {0, -213.3333f}},
                      GeometryCase{"tablet_3x4", {768, 1024}, 1.2f, {640, 853.3333f}, {0, 53.3333f}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// WholeHeight: tall frames behave as FixedWidth; wider frames show the design rectangle whole,
// between two bars.
struct WholeHeightCase {
    const char* name;
    Size frame;
    float scale;
    Size visible;
    Vec2 origin;
    // The only length here in pixels; visible and origin are in design units, so the conversions
    // below must not scale the bar.
    float bar; // pixels each side
};

void PrintTo(const WholeHeightCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectorWholeHeight : public DirectorTest, public ::testing::WithParamInterface<WholeHeightCase> {};

// The policy scales by height once the frame is wider than the design's 2:3. For 900x600 the scale
// is 600 / 960 = 0.625, the design takes 640 * 0.625 = 400 pixels, and (900 - 400) / 2 = 250 are
// left on each side. For 360x800 the width decides instead: 360 / 640 = 0.5625, which leaves no
// bars and shows 800 / 0.5625 = 1422.2222 units of height.
TEST_P(DirectorWholeHeight, ShowsTheWholeDesignHeightAndMapsPixelsThroughTheBars)
{
    const WholeHeightCase& c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::WholeHeight);
    EXPECT_NEAR(director()->getViewScale(), c.scale, 1e-5);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-3);
    EXPECT_NEAR(director()->getBarWidth(), c.bar, 1e-3);
    EXPECT_EQ(director()->hasBars(), c.bar > 0.f);
    // The design rectangle's top-left and bottom-right corners are the inner edges of the bars
    // (or the frame's corners, or lie beyond them on tall frames).
    const float s = c.scale;
    // Worked out from the case's own numbers, so a mistake shared by both of the director's
    // conversions would still show. At 900x600 this gives (250, 0). At 360x800 it gives (0, 800 -
    // 1191.1111 * 0.5625) = (0, 130), since the design's top lies below the frame's top there.
    const Vec2 topLeft{c.bar + (0.f - c.origin.x) * s, c.frame.height - (960.f - c.origin.y) * s};
    Vec2 tl = director()->convertDesignToFrame({0.f, 960.f});
    EXPECT_NEAR(tl.x, topLeft.x, 1e-2);
    EXPECT_NEAR(tl.y, topLeft.y, 1e-2);
    Vec2 br = director()->convertDesignToFrame({640.f, 0.f});
    EXPECT_NEAR(br.x, topLeft.x + 640.f * s, 1e-2);
    EXPECT_NEAR(br.y, topLeft.y + 960.f * s, 1e-2);
    // A pixel a quarter across and a third down the frame, into design units and back.
    const Vec2 pixel{c.frame.width * 0.25f, c.frame.height / 3.f};
    // The point may fall inside a bar, and the conversion must carry on past the design's edge
    // instead of clamping. At 900x600 the pixel is (225, 200), which gives x = (225 - 250) / 0.625
    // = -40 and y = 400 / 0.625 = 640. Clamping x to 0 would break the way back.
    Vec2 design = director()->convertFrameToDesign(pixel);
    EXPECT_NEAR(design.x, (pixel.x - c.bar) / s + c.origin.x, 1e-2);
    EXPECT_NEAR(design.y, (c.frame.height - pixel.y) / s + c.origin.y, 1e-2);
    Vec2 back = director()->convertDesignToFrame(design);
    EXPECT_NEAR(back.x, pixel.x, 1e-2);
    EXPECT_NEAR(back.y, pixel.y, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DirectorWholeHeight,
    ::testing::Values(WholeHeightCase{"design_2x3_no_bars", {640, 960}, 1.f, {640, 960}, {0, 0}, 0.f},
                      WholeHeightCase{
                          "tall_360x800_fixed_width", {360, 800}, 0.5625f, {640, 1422.2222f}, {0, -231.1111f}, 0.f},
                      WholeHeightCase{"wide_900x600", {900, 600}, 0.625f, {640, 960}, {0, 0}, 250.f},
                      WholeHeightCase{"wide_800x500", {800, 500}, 0.5208333f, {640, 960}, {0, 0}, 233.33333f},
                      WholeHeightCase{"nearly_square_1280x1005", {1280, 1005}, 1.046875f, {640, 960}, {0, 0}, 305.f},
                      WholeHeightCase{"full_hd_1920x1080", {1920, 1080}, 1.125f, {640, 960}, {0, 0}, 600.f}),
    [](const ::testing::TestParamInfo<WholeHeightCase>& info) { return std::string(info.param.name); });

// The director has to remember both policies: the host's decides while it is set, and the
// application's request is kept underneath so that it can come back.
TEST_F(DirectorTest, TheHostPolicyWinsOverTheApplicationsUntilCleared)
{
    director()->setFrameSize({900.f, 600.f});
    director()->setHostResolutionPolicy(ResolutionPolicy::WholeHeight);
    // The application asks for fixed width afterwards, as the game's start-up does.
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::FixedWidth);
    // The getter reports the policy in force, not the one the application asked for last.
    EXPECT_EQ(director()->getResolutionPolicy(), ResolutionPolicy::WholeHeight);
    EXPECT_EQ(director()->getVisibleSize(), Size(640.f, 960.f));
    EXPECT_NEAR(director()->getBarWidth(), 250.f, 1e-3);

    // Clearing the host's policy recomputes the geometry at once, with no new call from the
    // application. Fixed width gives 900 / 640 = 1.40625, so 600 / 1.40625 = 426.6667 units of
    // height remain.
    director()->setHostResolutionPolicy(std::nullopt);
    EXPECT_EQ(director()->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_FALSE(director()->hasBars());
    EXPECT_NEAR(director()->getVisibleSize().height, 426.6667f, 1e-3); // fixed width crops a wide frame

    director()->setHostResolutionPolicy(ResolutionPolicy::WholeHeight);
    // A reset also drops the host's policy, so a host that wants it must set it again afterwards.
    director()->reset();
    EXPECT_EQ(director()->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
}

// Drawing goes through the renderer's transform, and touch positions through the director's
// conversion. The two are compared with each other here, because a difference would put touches
// beside what is drawn.
TEST_F(DirectorTest, ResizingAWindowMovesTheBarsAndTheRenderersTransform)
{
    zrtest::CaptureRenderer r;
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::WholeHeight);
    director()->setRenderer(&r);
    const Size sizes[] = {{900.f, 600.f}, {360.f, 800.f}, {1280.f, 1005.f}};
    for (const Size& frame : sizes) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        // The renderer is already attached, so the new frame size has to be passed on to it by
        // this call; no frame is stepped in between.
        director()->setFrameSize(frame);
        EXPECT_EQ(r.getFrameWidth(), static_cast<int>(frame.width));
        // Two opposite corners and one uneven point. The corners pin down scale and offset on both
        // axes, and the third shows a swap of x and y.
        for (Vec2 design : {Vec2{0.f, 0.f}, Vec2{640.f, 960.f}, Vec2{123.f, 456.f}}) {
            Vec2 a = r.designToPixel(design);
            Vec2 b = director()->convertDesignToFrame(design);
            EXPECT_NEAR(a.x, b.x, 1e-2);
            EXPECT_NEAR(a.y, b.y, 1e-2);
        }
    }
}

// Under WholeHeight the height shown is the one found when the design size was set, not simply
// 960. Nodes placed against the tall frame's edges would otherwise leave the screen when the
// window becomes wide.
TEST_F(DirectorTest, AWindowThatStartedTallKeepsItsLaidOutHeightWhenMadeWide)
{
    // Laid out on a tall frame: 1422 units high, from −231 to 1191.
    director()->setFrameSize({360.f, 800.f});
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::WholeHeight);
    const Size laidOut = director()->getVisibleSize();
    const Vec2 origin = director()->getVisibleOrigin();
    ASSERT_NEAR(laidOut.height, 1422.2222f, 1e-3);

    // All 1422.2222 units must now fit into 600 pixels, so the scale is 0.421875. The design's
    // width takes 640 * 0.421875 = 270 pixels and each bar (900 - 270) / 2 = 315, against 0.625
    // and 250 for a window laid out at 960 units.
    director()->setFrameSize({900.f, 600.f});
    EXPECT_NEAR(director()->getViewScale(), 600.f / laidOut.height, 1e-5);
    EXPECT_NEAR(director()->getBarWidth(), (900.f - 640.f * 600.f / laidOut.height) * 0.5f, 1e-3);
    EXPECT_NEAR(director()->getVisibleSize().height, laidOut.height, 1e-3);
    EXPECT_NEAR(director()->getVisibleOrigin().y, origin.y, 1e-3);
    // The laid-out top edge is the frame's top row, its bottom edge the frame's bottom row.
    EXPECT_NEAR(director()->convertDesignToFrame({0.f, origin.y + laidOut.height}).y, 0.f, 1e-2);
    EXPECT_NEAR(director()->convertDesignToFrame({0.f, origin.y}).y, 600.f, 1e-2);

    // Back to the tall shape: fixed width as at the start.
    director()->setFrameSize({360.f, 800.f});
    EXPECT_FALSE(director()->hasBars());
    EXPECT_NEAR(director()->getVisibleOrigin().y, origin.y, 1e-3);
}

// The clip is given in design units, and each push needs its pop within the frame, or the clip
// would carry over into later drawing.
TEST_F(DirectorTest, FramesWithBarsClipTheSceneToTheDesignRectangle)
{
    zrtest::CaptureRenderer r;
    director()->setRenderer(&r);
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::WholeHeight);
    director()->runWithScene(Scene::create());
    director()->setFrameSize({640.f, 1136.f}); // tall: no bars, no clip
    director()->stepFrame(0.f);
    EXPECT_TRUE(r.clips.empty());
    director()->setFrameSize({900.f, 600.f});
    director()->stepFrame(0.f);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0].origin, Vec2(0.f, 0.f));
    // The height is 960 although a taller frame came just before. The laid-out height was settled
    // when the design size was set, and the later 640x1136 frame did not raise it.
    EXPECT_EQ(r.clips[0].size, Size(640.f, 960.f));
    EXPECT_EQ(r.clipPops, 1);
}

// This runs on real pixels, because the capturing renderer can only show that a clip was asked
// for, not that it holds back any drawing.
TEST_F(DirectorTest, NothingIsDrawnIntoTheBars)
{
    auto r = SdlRenderer::createOffscreen(90, 60);
    ASSERT_TRUE(r);
    director()->setFrameSize({90.f, 60.f});
    director()->setRenderer(r.get());
    director()->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::WholeHeight);
    // A colour layer far wider than the design, as a backdrop may be.
    Scene* scene = Scene::create();
    LayerColor* wide = LayerColor::create(Color4B{200, 40, 40, 255}, 2000.f, 960.f);
    // (2000 - 640) / 2 = 680 centres the layer on the design. Unclipped it would reach from pixel
    // 25 - 42.5 = -17.5 to 25 + 82.5 = 107.5 and so cover both bars of the 90 pixel frame.
    wide->setPosition(-680.f, 0.f);
    scene->addChild(wide);
    director()->runWithScene(scene);
    director()->stepFrame(0.f);
    Image shot;
    ASSERT_TRUE(r->readPixels(shot));
    // 60 pixels high: scale 1/16, the design 40 pixels wide between bars of 25.
    EXPECT_EQ(shot.pixel(10, 30), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(shot.pixel(80, 30), (Color4B{0, 0, 0, 255}));
    // The design covers the pixel columns 25 to 64, so 26 and 63 lie just inside its two edges.
    // They show that the clip does not cut into the design itself.
    EXPECT_EQ(shot.pixel(26, 30), (Color4B{200, 40, 40, 255}));
    EXPECT_EQ(shot.pixel(63, 30), (Color4B{200, 40, 40, 255}));
    // The director was given a plain pointer, so it has to let go before r leaves scope and frees
    // the renderer.
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, RendererFollowsTheGeometry)
{
    zrtest::CaptureRenderer r;
    director()->setFrameSize({720.f, 1280.f});
    // Here the frame size is set before the renderer is attached, so attaching must hand over the
    // geometry already in force. The resize test covers the opposite order.
    director()->setRenderer(&r);
    EXPECT_EQ(r.getFrameWidth(), 720);
    EXPECT_EQ(r.getFrameHeight(), 1280);
    // The design rectangle's bottom-left corner lands 100 pixels above the frame's bottom.
    Vec2 px = r.designToPixel({0.f, 0.f});
    EXPECT_NEAR(px.x, 0.f, 1e-3);
    // The visible origin is 88.8889 units below the design, and 88.8889 * 1.125 = 100 pixels.
    EXPECT_NEAR(px.y, 1280.f - 100.f, 1e-2);
    Vec2 px2 = director()->convertDesignToFrame({100.f, 700.f});
    Vec2 px3 = r.designToPixel({100.f, 700.f});
    EXPECT_NEAR(px2.x, px3.x, 1e-2);
    EXPECT_NEAR(px2.y, px3.y, 1e-2);
}

// A refused value leaves the earlier one standing, and each refused call logs exactly one line.
// Zero counts as bad just as a negative size does, since these values end up as divisors.
TEST_F(DirectorTest, BadSizesAreRefusedWithALogLine)
{
    zrtest::LogCapture logs;
    director()->setFrameSize({0.f, 100.f});
    director()->setDesignResolutionSize(-1.f, 960.f, ResolutionPolicy::FixedWidth);
    director()->setAnimationInterval(0.0);
    EXPECT_EQ(director()->getFrameSize(), Size(640.f, 960.f));
    EXPECT_EQ(director()->getDesignResolutionSize(), Size(640.f, 960.f));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(logs.lines.size(), 3u);
}

// ---- the frame ---------------------------------------------------------------------------------

TEST_F(DirectorTest, AFrameUpdatesThenSwapsThenDrawsThenDrains)
{
    zrtest::CaptureRenderer r;
    director()->setRenderer(&r);

    // The reference keeps the first scene, and with it the child a, alive after the scene is
    // replaced. The raw pointer a is still used near the end of the test.
    RefPtr<Scene> first = Scene::create();
    JournalNode* a = JournalNode::create("a", &journal);
    first->addChild(a);
    a->scheduleUpdate();
    director()->runWithScene(first);
    // Outside a frame runWithScene only records the scene. Code that asks for the running scene
    // straight afterwards still gets the earlier one, or null.
    EXPECT_EQ(director()->getRunningScene(), nullptr); // swapped in by the next frame
    director()->stepFrame(1.f / 60.f);
    EXPECT_EQ(director()->getRunningScene(), first.get());
    // Not running before the swap, so no update in the first frame; entered, then drawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a:finish", "a:draw"}));
    EXPECT_EQ(r.begun, 1);
    EXPECT_EQ(r.ended, 1);

    journal.clear();
    RefPtr<Scene> second = Scene::create();
    second->addChild(JournalNode::create("b", &journal));
    director()->replaceScene(second);
    director()->stepFrame(1.f / 60.f);
    // One step does all of this in order. The old scene gets its update first, is then taken down
    // completely including cleanup, and only then does the new one enter. The new scene is drawn
    // in the same frame, so no blank frame falls between the two.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "a:exitStart", "a:exit", "a:cleanup", "b:enter",
                                                 "b:finish", "b:draw"}));
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(a)); // cleaned up with its scene

    // Objects autoreleased during the frame are gone after it.
    RefPtr<Node> probe = Node::create();
    // One count belongs to the RefPtr and one to the autorelease pool. The drain at the end of the
    // next step gives back the pool's count and leaves 1.
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    director()->stepFrame(1.f / 60.f);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
}

// The children are sorted by z order during the frame's drawing pass, so that pass must sort even
// when there is nothing to draw with.
TEST_F(DirectorTest, WithoutARendererTheTreeIsStillPutInDrawingOrder)
{
    // Game code reads children in drawing order (the topmost panel is the last child); a run that
    // draws nothing must leave the tree as a drawn frame does.
    ASSERT_EQ(director()->getRenderer(), nullptr);
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> layer = Node::create();
    scene->addChild(layer);
    Node* front = Node::create();
    Node* back = Node::create();
    Node* middle = Node::create();
    layer->addChild(front, 5);
    layer->addChild(back, -1);
    layer->addChild(middle, 2);
    director()->runWithScene(scene);
    director()->stepFrame(1.f / 60.f);
    // Added as 5, -1, 2 and read back as -1, 2, 5.
    EXPECT_EQ(layer->getChildren(), (std::vector<Node*>{back, middle, front}));

    // Also the scene a fade shows, which is not among the fade's children.
    RefPtr<Scene> next = Scene::create();
    Node* over = Node::create();
    Node* under = Node::create();
    next->addChild(over, 3);
    next->addChild(under, 1);
    director()->replaceScene(TransitionFade::create(0.2f, next));
    // A fade of 0.2 s lasts 12 frames. The first step brings it on screen and the other seven take
    // it past its middle at 6, so the incoming scene is the one being shown while the fade is
    // still running.
    for (int i = 0; i < 8; ++i)
        director()->stepFrame(1.f / 60.f);
    ASSERT_NE(director()->getRunningScene(), next.get()) << "still fading";
    EXPECT_EQ(next->getChildren(), (std::vector<Node*>{under, over}));
}

TEST_F(DirectorTest, AStoppedDirectorStepsNothingAndRestartsWithAZeroFrame)
{
    zrtest::CaptureRenderer r;
    director()->setRenderer(&r);
    RefPtr<Scene> scene = Scene::create();
    JournalNode* n = JournalNode::create("n", &journal);
    scene->addChild(n);
    director()->runWithScene(scene);
    director()->stepFrame(0.1f);
    // An interval of 0 means a call on each frame. It is scheduled after the first step, so the
    // tick count starts with the stopped frames.
    n->schedule(&JournalNode::tick, 0.f);
    RefPtr<Node> mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1.f, {100.f, 0.f}));

    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    // The number of frames begun so far. A stopped director must not even begin a frame on the
    // renderer, so this count has to stay the same.
    const int drawn = r.begun;
    for (int i = 0; i < 5; ++i)
        director()->stepFrame(0.1f);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(mover->getPositionX(), 0.f);
    EXPECT_EQ(r.begun, drawn);

    director()->startAnimation();
    // The first step after a restart runs in full but with its time replaced by zero. The tick is
    // called once with 0, and the move stays at its start, whereas five real seconds would have
    // finished the one second move at 100.
    director()->stepFrame(5.f); // a long pause is not a frame's worth of movement
    EXPECT_EQ(n->ticks, 1);
    EXPECT_EQ(n->lastDt, 0.f);
    EXPECT_EQ(mover->getPositionX(), 0.f);
    director()->stepFrame(0.25f);
    // Time counts again from the second step: a quarter of the one second move is 25 of 100.
    EXPECT_FLOAT_EQ(mover->getPositionX(), 25.f);
}

TEST_F(DirectorTest, NegativeDtCountsAsZero)
{
    RefPtr<JournalNode> n = JournalNode::create("n", nullptr);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(n);
    director()->runWithScene(scene);
    // This step puts the scene on screen and lets no time pass. Without it the node would not be
    // running yet when the negative step arrives.
    director()->stepFrame(0.f);
    n->schedule(&JournalNode::tick, 0.f);
    director()->stepFrame(-3.f);
    EXPECT_EQ(n->lastDt, 0.f);
}

// A covered scene gets exit without cleanup, so its schedules are paused and not lost. A popped
// scene is cleaned up, because it does not come back.
TEST_F(DirectorTest, PushedScenesKeepTheirCallbacksAndComeBackOnPop)
{
    RefPtr<Scene> below = Scene::create();
    JournalNode* b = JournalNode::create("below", &journal);
    below->addChild(b);
    director()->runWithScene(below);
    director()->stepFrame(0.1f);
    b->schedule(&JournalNode::tick, 0.f);

    RefPtr<Scene> top = Scene::create();
    top->addChild(JournalNode::create("top", &journal));
    director()->pushScene(top);
    director()->stepFrame(0.1f); // below ticks once, then is covered
    EXPECT_EQ(director()->getRunningScene(), top.get());
    EXPECT_FALSE(b->isRunning());
    director()->stepFrame(0.1f);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_TRUE(b->isScheduled(&JournalNode::tick)); // exited, not cleaned up

    director()->popScene();
    // Updates come before the swap, so the scene below is back on screen after this step but has
    // missed this frame's tick. It takes the next step to reach a count of 2.
    director()->stepFrame(0.1f);
    EXPECT_EQ(director()->getRunningScene(), below.get());
    director()->stepFrame(0.1f);
    EXPECT_EQ(b->ticks, 2);
    // Cleanup ran for the popped scene alone; being covered and uncovered caused none for the
    // scene below.
    EXPECT_EQ(zrtest::namesWith(journal, "cleanup"), std::vector<std::string>{"top"});

    director()->popScene(); // nothing left: the director ends
    EXPECT_TRUE(director()->isEndRequested());
}

// Two steps follow end() to show that the scene is taken down once and not again on each further
// step: exit and cleanup are journalled a single time. The tick scheduled just before is not
// called at all.
TEST_F(DirectorTest, EndTakesTheSceneDownAndStopsEverything)
{
    RefPtr<Scene> scene = Scene::create();
    JournalNode* n = JournalNode::create("n", &journal);
    scene->addChild(n);
    director()->runWithScene(scene);
    director()->stepFrame(0.1f);
    n->schedule(&JournalNode::tick, 0.f);
    director()->end();
    EXPECT_TRUE(director()->isEndRequested());
    director()->stepFrame(0.1f);
    director()->stepFrame(0.1f);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(zrtest::namesWith(journal, "exit"), std::vector<std::string>{"n"});
    EXPECT_EQ(zrtest::namesWith(journal, "cleanup"), std::vector<std::string>{"n"});
}

// Both misuses are logged, but they differ in effect. Running a second scene acts as a replacement
// at the next frame, while null is refused and the running scene stays.
TEST_F(DirectorTest, RunWithSceneWhileOneRunsReplacesIt)
{
    zrtest::LogCapture logs;
    RefPtr<Scene> a = Scene::create(), b = Scene::create();
    director()->runWithScene(a);
    director()->stepFrame(0.1f);
    director()->runWithScene(b);
    director()->stepFrame(0.1f);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(logs.lines.size(), 1u);
    director()->runWithScene(nullptr);
    EXPECT_EQ(logs.lines.size(), 2u);
    EXPECT_EQ(director()->getRunningScene(), b.get());
}

// Each setting is moved away from its default first, so that a value the reset forgets would show.
TEST_F(DirectorTest, ResetRestoresTheDefaults)
{
    zrtest::CaptureRenderer r;
    director()->setFrameSize({1080.f, 2340.f});
    director()->setAnimationInterval(1.0 / 30.0);
    director()->setRenderer(&r);
    director()->getScheduler()->setTimeScale(0.25f);
    director()->stopAnimation();
    RefPtr<Layer> layer = Layer::create();
    layer->setTouchEnabled(true);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(layer);
    // The director must be running again here, since a stopped one would ignore the step below and
    // the layer would not get registered.
    director()->startAnimation();
    director()->runWithScene(scene);
    director()->stepFrame(0.1f);
    // This has to hold first; otherwise the check after the reset would pass for a layer that was
    // not registered at all.
    ASSERT_TRUE(director()->getTouchDispatcher()->isRegistered(layer.get()));

    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(layer.get()));
    EXPECT_EQ(director()->getFrameSize(), Size(640.f, 960.f));
    EXPECT_EQ(director()->getVisibleSize(), Size(640.f, 960.f));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(director()->getRenderer(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.f);

    // Actions still run after a reset (the action manager is scheduled again).
    RefPtr<Scene> again = Scene::create();
    RefPtr<Node> mover = Node::create();
    again->addChild(mover);
    director()->runWithScene(again);
    // A zero step brings the scene on without using up time, so the 0.5 s that follows belongs
    // wholly to the move: half of 10 is 5.
    director()->stepFrame(0.f);
    mover->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    director()->stepFrame(0.5f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 5.f);
}

// ---- the fade transition -------------------------------------------------------------------------

class FadeTest : public DirectorTest {
protected:
    // The old scene must really be running before a test creates its fade, because the fade takes
    // the running scene as its outgoing one on creation. The journal is cleared last, so each test
    // sees only what the fade causes.
    void SetUp() override
    {
        DirectorTest::SetUp();
        oldScene = Scene::create();
        oldScene->addChild(JournalNode::create("old", &journal));
        director()->runWithScene(oldScene);
        director()->stepFrame(dt);
        journal.clear();
        newScene = Scene::create();
        newScene->addChild(JournalNode::create("new", &journal));
    }
    static constexpr float dt = 1.f / 60.f;
    // Held here so that a test can still question both scenes after the director has let go of
    // them.
    RefPtr<Scene> oldScene, newScene;
};

// The fade keeps both scenes entered while it runs. The outgoing one gets only the start of its
// exit and the incoming one only its enter, and the remaining halves of both wait for the
// hand-over.
TEST_F(FadeTest, FadesThroughBlackAndHandsOverAfterTheDuration)
{
    RefPtr<TransitionFade> fade = TransitionFade::create(0.3f, newScene);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->getOutScene(), oldScene.get());
    director()->replaceScene(fade);
    director()->stepFrame(dt); // the fade comes on screen
    EXPECT_EQ(director()->getRunningScene(), fade.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exitStart", "new:enter"}));
    // Touch and key dispatch are switched off as soon as the fade is on screen, so neither scene
    // can react halfway through the change.
    EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_FALSE(director()->getKeypadDispatcher()->isDispatchEvents());

    int peakFrame = 0;
    uint8_t peak = 0;
    int frames = 0;
    // The frame limit ends the loop if the hand-over does not come, so a broken fade fails the
    // checks below instead of hanging the run.
    while (director()->getRunningScene() != newScene.get() && frames < 100) {
        director()->stepFrame(dt);
        ++frames;
        // The strict comparison keeps the first frame that reaches the highest opacity, not the
        // last.
        if (fade->getCoverOpacity() > peak) {
            peak = fade->getCoverOpacity();
            peakFrame = frames;
        }
        // The change of scene is due at frame 9, half of 18. Frame 18 is left out of both branches
        // because the fade has handed over by then.
        if (frames < 9) {
            EXPECT_FALSE(fade->isShowingInScene()) << frames;
        } else if (frames < 18) {
            EXPECT_TRUE(fade->isShowingInScene()) << frames;
        }
    }
    // 0.3 s at 60 frames per second: 18 frames of fading, then the new scene is the running one.
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(peak, 255);
    // The cover is fully opaque on exactly the frame where the shown scene changes, which is what
    // hides the cut.
    EXPECT_EQ(peakFrame, 9);
    // The old scene is exited and cleaned up before the new one is told that its entry is
    // finished, so the new scene's finish handler runs with the old one already gone.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old:exitStart", "new:enter", "old:exit", "old:cleanup", "new:finish"}));
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_TRUE(newScene->isRunning());
    EXPECT_FALSE(oldScene->isRunning());
}

// The journal names the scene drawn last. The second step is the first with fading time in it, so
// the cover has some opacity by then but the old scene still shows.
TEST_F(FadeTest, DrawsTheOldSceneThenTheNewOneUnderTheCover)
{
    zrtest::CaptureRenderer r;
    director()->setRenderer(&r);
    director()->replaceScene(TransitionFade::create(0.3f, newScene));
    director()->stepFrame(dt);
    director()->stepFrame(dt);
    EXPECT_EQ(zrtest::namesWith(journal, "draw").back(), "old");
    ASSERT_EQ(r.solids.size(), 1u); // the cover, black, on top
    EXPECT_EQ(r.solids[0].color.r, 0);
    EXPECT_GT(r.solids[0].color.a, 0);
    EXPECT_NEAR(r.solids[0].tr.x, 640.f, 1e-3);
    EXPECT_NEAR(r.solids[0].tr.y, 960.f, 1e-3);
    // Together with the step before, this makes 11 frames of fading, past the change at frame 9.
    for (int i = 0; i < 10; ++i)
        director()->stepFrame(dt);
    EXPECT_EQ(zrtest::namesWith(journal, "draw").back(), "new");
}

TEST_F(FadeTest, TouchesAreDroppedDuringTheFade)
{
    struct Grab : TouchDelegate {
        int began = 0, ended = 0, cancelled = 0;
        // Counts the touch and also claims it: the count is above zero after the increment, so the
        // result is true. A touch that was not claimed would get neither an end nor a cancel.
        bool onTouchBegan(Touch*) override { return ++began > 0; }
        void onTouchEnded(Touch*) override { ++ended; }
        void onTouchCancelled(Touch*) override { ++cancelled; }
    } grab;
    TouchDispatcher* td = director()->getTouchDispatcher();
    td->addTargetedDelegate(&grab, 0, false);
    td->touchBegan(1, {10.f, 10.f}); // before the fade: claimed
    director()->replaceScene(TransitionFade::create(0.3f, newScene));
    // Putting the fade on screen cancels the touch already claimed. The delegate can drop its
    // pressed state then, and the end that arrives for touch 1 afterwards is not passed on.
    director()->stepFrame(dt);
    td->touchBegan(2, {10.f, 10.f});
    td->touchEnded(1, {10.f, 10.f}); // a button must not fire under a changing scene
    EXPECT_EQ(grab.began, 1);
    EXPECT_EQ(grab.ended, 0);
    EXPECT_EQ(grab.cancelled, 1);
    // grab lives on the stack, so the dispatcher must forget it before the test returns.
    td->removeDelegate(&grab);
}

// The new scene was entered when the fade began, though it never became the running scene itself.
// A fade that is cut short therefore has to exit both, the old one first, and turn the input back
// on.
TEST_F(FadeTest, ReplacedBeforeTheEndTheFadeTakesBothScenesDown)
{
    RefPtr<TransitionFade> fade = TransitionFade::create(0.3f, newScene);
    director()->replaceScene(fade);
    step(3);
    RefPtr<Scene> third = Scene::create();
    director()->replaceScene(third);
    director()->stepFrame(dt);
    EXPECT_EQ(director()->getRunningScene(), third.get());
    EXPECT_FALSE(newScene->isRunning());
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_EQ(zrtest::namesWith(journal, "exit"), (std::vector<std::string>{"old", "new"}));
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(FadeTest, AFadeAsTheFirstSceneJustFadesIn)
{
    // With no scene running the fade finds nothing to fade out. The reset journals the old scene's
    // exit, which is why the journal is cleared once more after it.
    director()->reset();
    journal.clear();
    RefPtr<TransitionFade> fade = TransitionFade::create(0.2f, newScene);
    EXPECT_EQ(fade->getOutScene(), nullptr);
    director()->runWithScene(fade);
    director()->stepFrame(dt);
    // There is no first half to show, so the incoming scene is visible from the very first frame.
    EXPECT_TRUE(fade->isShowingInScene());
    // The fade of 0.2 s takes 12 frames at 60 a second, so this goes just past the hand-over.
    step(13);
    EXPECT_EQ(director()->getRunningScene(), newScene.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"new:enter", "new:finish"}));
}

// The refusal gives null and not a fade without a target, so callers that may pass null must check
// the result.
TEST_F(FadeTest, RefusesANullScene)
{
    zrtest::LogCapture logs;
    EXPECT_EQ(TransitionFade::create(0.3f, nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

} // namespace
