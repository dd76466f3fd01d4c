// Unchanged frames: with a renderer whose target keeps its last frame on show, the director draws
// a frame only when its drawing differs from the one before; every change shows at once.
#include "tests/support/DirectorFixture.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "tests/support/Pixels.h"

#include <functional>

using namespace zen;
using zrtest::CaptureRenderer;

namespace {

// A scene with a colour layer and a sprite, running on a renderer that keeps its frames.
class RedrawTest : public zrtest::DirectorTest {
protected:
    // Ends with one step, so a test starts from a scene that was drawn once and is on show: begun
    // is already 1, and later counts include that frame.
    void SetUp() override
    {
        DirectorTest::SetUp();
        renderer.keeps = true;
        director()->setRenderer(&renderer);
        scene = Scene::create();
        layer = LayerColor::create(Color4B{0, 0, 255, 255}, 100.f, 100.f);
        texture = Texture2D::createWithImage(Image(4, 4, zrtest::kRed));
        sprite = Sprite::createWithTexture(texture.get());
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(scene && layer && sprite);
        sprite->setPosition(50.f, 50.f);
        scene->addChild(layer.get());
        scene->addChild(sprite.get(), 1);
        director()->runWithScene(scene.get());
        step(1);
    }
    void TearDown() override
    {
        // The renderer is a member of the fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director()->setRenderer(nullptr);
        DirectorTest::TearDown();
    }

public: // the change cases reach in
    CaptureRenderer renderer;
    RefPtr<Scene> scene;
    RefPtr<LayerColor> layer;
    RefPtr<Texture2D> texture;
    RefPtr<Sprite> sprite;
};

TEST_F(RedrawTest, AStillSceneIsDrawnOnceAndThenLeftOnShow)
{
    EXPECT_EQ(renderer.begun, 1);
    EXPECT_EQ(renderer.quads, 1);
    step(30);
    EXPECT_EQ(renderer.begun, 1);
    EXPECT_EQ(renderer.ended, 1);
    EXPECT_EQ(director()->getFramesDrawn(), 1u);
    // Skipped frames still count as frames: 1 from SetUp and 30 here, of which one was drawn.
    EXPECT_EQ(director()->getTotalFrames(), 31u);
}

TEST_F(RedrawTest, ARendererThatDoesNotKeepItsFrameGetsEveryFrame)
{
    renderer.keeps = false;
    step(5);
    // The frame from SetUp plus one for each of the 5 steps, though nothing in the scene changed.
    EXPECT_EQ(renderer.begun, 6);
    EXPECT_EQ(renderer.quads, 6);
}

struct ChangeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Takes the fixture as an argument because the cases are built before any fixture exists; it
    // runs on the live scene after SetUp.
    std::function<void(RedrawTest&)> change;
};

// RedrawTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class EveryChangeRedraws : public RedrawTest, public ::testing::WithParamInterface<ChangeCase> {};

// begun goes 1, 1, 2, 2: still frames, the change, one drawn frame, still frames again. The last
// check catches a change that would keep the director drawing.
TEST_P(EveryChangeRedraws, TheNextFrameIsDrawnAndTheOneAfterItIsNot)
{
    step(2);
    ASSERT_EQ(renderer.begun, 1);
    GetParam().change(*this);
    step(1);
    EXPECT_EQ(renderer.begun, 2) << "the change was not drawn";
    EXPECT_EQ(renderer.ended, 2);
    step(3);
    EXPECT_EQ(renderer.begun, 2) << "nothing changed after it";
}

// A change need not alter the pixels to count: another texture with equal pixels and a bare
// request for a redraw are cases too.
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChangeRedraws,
    ::testing::Values(
        ChangeCase{"moved", [](RedrawTest& t) { t.sprite->setPosition(51.f, 50.f); }},
        ChangeCase{"turned", [](RedrawTest& t) { t.sprite->setRotation(10.f); }},
        ChangeCase{"scaled", [](RedrawTest& t) { t.sprite->setScale(2.f); }},
        ChangeCase{"faded", [](RedrawTest& t) { t.sprite->setOpacity(200); }},
        ChangeCase{"tinted",
                   [](RedrawTest& t) {
                       t.sprite->setColor(Color3B{10, 20, 30});
                   }},
        ChangeCase{"hidden", [](RedrawTest& t) { t.sprite->setVisible(false); }},
        ChangeCase{"layer_recoloured",
                   [](RedrawTest& t) {
                       t.layer->setColor(Color3B{0, 255, 0});
                   }},
        ChangeCase{"reordered", [](RedrawTest& t) { t.sprite->setZOrder(-1); }},
        ChangeCase{"child_added", [](RedrawTest& t) { t.scene->addChild(Sprite::createWithTexture(t.texture.get())); }},
        ChangeCase{"child_removed", [](RedrawTest& t) { t.sprite->removeFromParent(); }},
        ChangeCase{"pixels_replaced", [](RedrawTest& t) { t.texture->setImage(Image(4, 4, zrtest::kGreen)); }},
        ChangeCase{"sampling_changed", [](RedrawTest& t) { t.texture->setFilter(TextureFilter::Nearest); }},
        ChangeCase{"other_texture_same_pixels",
                   [](RedrawTest& t) { t.sprite->setTexture(Texture2D::createWithImage(Image(4, 4, zrtest::kRed))); }},
        ChangeCase{"clear_colour",
                   [](RedrawTest& t) {
                       // Set on the renderer itself, without a call to the director or a node, and
                       // still expected in the next frame.
                       t.renderer.setClearColor(Color4B{1, 2, 3, 255});
                   }},
        ChangeCase{"frame_resized",
                   [](RedrawTest&) {
                       Director::getInstance()->setFrameSize(Size{320.f, 480.f});
                   }},
        ChangeCase{"redraw_asked_for", [](RedrawTest&) { Director::getInstance()->setNeedsRedraw(); }},
        ChangeCase{"scene_replaced",
                   [](RedrawTest& t) {
                       // The new scene has a like sprite at the same place but no colour layer, so
                       // its drawing differs from the one on show.
                       Scene* other = Scene::create();
                       other->addChild(Sprite::createWithTexture(t.texture.get()));
                       other->getChildren()[0]->setPosition(50.f, 50.f);
                       Director::getInstance()->replaceScene(other);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawTest, AnActionIsDrawnWhileItMovesAndNotWhileItWaits)
{
    sprite->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.25f, Vec2{30.f, 0.f}), DelayTime::create(0.5f)));
    // The first wait lasts 30 frames at 60 a second, so 25 steps stay inside it.
    step(25); // waiting: nothing to draw
    EXPECT_EQ(renderer.begun, 1);
    // 5 frames of waiting, 15 of moving and 10 of the last wait.
    step(30); // the rest of the wait, the 15 frames of the move, the start of the last wait
    const int afterMove = renderer.begun;
    // One frame of slack either way, since rounding can put the start or end of the move on a
    // neighbouring frame.
    EXPECT_GE(afterMove, 1 + 14);
    EXPECT_LE(afterMove, 1 + 16);
    // This makes 85 frames, past the 75 of the whole sequence, so the end of the action is covered
    // as well and must not cause a drawing.
    step(30);
    EXPECT_EQ(renderer.begun, afterMove) << "still again";
}

TEST_F(RedrawTest, ANewRendererGetsTheFrameAtOnce)
{
    CaptureRenderer other;
    other.keeps = true;
    director()->setRenderer(&other);
    step(1);
    EXPECT_EQ(other.begun, 1);
    EXPECT_EQ(other.quads, 1);
    // Also needed because other is local: the director must not hold it after the test returns.
    director()->setRenderer(&renderer);
    step(1);
    EXPECT_EQ(renderer.begun, 2) << "it may have missed frames while away";
}

TEST_F(RedrawTest, TheDrawnFrameIsTheSceneAsIs)
{
    // What reaches the renderer after a skipped frame is the scene now, not what was recorded first.
    step(3);
    layer->setColor(Color3B{0, 255, 0});
    step(1);
    // solids has the fills of the last drawn frame, while quads below adds up over both drawn
    // frames.
    ASSERT_EQ(renderer.solids.size(), 1u);
    EXPECT_EQ(renderer.solids[0].color, (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(renderer.quads, 2);
}

TEST_F(RedrawTest, AnOffscreenPictureAndItsScreenshotStayRightOverSkippedFrames)
{
    std::unique_ptr<SdlRenderer> offscreen = SdlRenderer::createOffscreen(100, 100);
    ASSERT_TRUE(offscreen);
    ASSERT_TRUE(offscreen->keepsUndrawnFrame());
    // Frame and design size both match the surface, so scene points fall on pixels one to one:
    // (10, 10) shows the layer alone and (50, 50) the middle of the sprite.
    director()->setFrameSize(Size{100.f, 100.f});
    director()->setDesignResolutionSize(100.f, 100.f, ResolutionPolicy::FixedWidth);
    director()->setRenderer(offscreen.get());
    step(1);
    const unsigned drawn = director()->getFramesDrawn();
    step(10);
    EXPECT_EQ(director()->getFramesDrawn(), drawn);
    Image shot;
    // Read after ten skipped frames, so the pixels come from a picture that was drawn well before.
    ASSERT_TRUE(offscreen->readPixels(shot));
    EXPECT_EQ(shot.pixel(10, 10), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(shot.pixel(50, 50), zrtest::kRed);

    sprite->setVisible(false);
    step(1);
    ASSERT_TRUE(offscreen->readPixels(shot));
    EXPECT_EQ(shot.pixel(50, 50), (Color4B{0, 0, 255, 255}));
    // The off-screen renderer dies with this test body, before TearDown runs, so the director has
    // to be given another one here.
    director()->setRenderer(&renderer);
}

// ---- redrawing part of a kept frame ------------------------------------------------------------

// A picture whose every texel differs, so that a sampling or rounding slip shows.
Image partRedrawGradient()
{
    Image img(8, 8);
    // Red follows the column and green the row, so texel (7, 3) is (224, 96, 90). The largest
    // value, 7 * 32 = 224, still fits a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, Color4B{static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 32), 90, 255});
    return img;
}

// A backdrop, a still see-through layer, a small see-through sprite on a fractional path and a
// turning, fading picture, on an off-screen renderer whose surface keeps its frames.
class PartRedrawTest : public zrtest::DirectorTest {
protected:
    // Sets up two surfaces of the same size: the director draws to kept, skipping or redrawing
    // parts as it sees fit, and whole serves as the reference that is drawn in full.
    void SetUp() override
    {
        DirectorTest::SetUp();
        kept = SdlRenderer::createOffscreen(100, 100);
        whole = SdlRenderer::createOffscreen(100, 100);
        ASSERT_TRUE(kept && whole);
        director()->setFrameSize(Size{100.f, 100.f});
        director()->setDesignResolutionSize(100.f, 100.f, ResolutionPolicy::FixedWidth);
        director()->setRenderer(kept.get());
        // whole is not given to the director, so it copies the mapping from kept, after the sizes
        // are set. With another mapping, the comparison would report differences that have nothing
        // to do with partial redraws.
        whole->setDesignTransform(kept->getScaleX(), kept->getScaleY(), kept->getOffset());
        scene = Scene::create();
        gradient = Texture2D::createWithImage(partRedrawGradient());
        // With an alpha of 200, a dot drawn twice over the same pixels blends twice and comes out
        // different, so a region that was not restored first shows up.
        dot = Texture2D::createWithImage(Image(4, 4, Color4B{255, 0, 0, 200}));
        backdrop = Sprite::createWithTexture(gradient.get());
        mover = Sprite::createWithTexture(dot.get());
        spinner = Sprite::createWithTexture(gradient.get());
        RefPtr<LayerColor> veil = LayerColor::create(Color4B{0, 255, 0, 128}, 30.f, 30.f);
        ASSERT_TRUE(scene && backdrop && mover && spinner && veil);
        backdrop->setPosition(50.f, 50.f);
        // 8 texels times 12.5 is 100, so the backdrop fills the frame.
        backdrop->setScale(12.5f);
        veil->setPosition(60.f, 60.f);
        mover->setPosition(20.3f, 20.7f);
        spinner->setPosition(70.f, 25.f);
        spinner->setScale(2.f);
        // The two still nodes are drawn first and the moving ones above them. The tests below
        // count on this order: backdrop and veil are the 2 commands expected in the base.
        scene->addChild(backdrop.get());
        scene->addChild(veil.get(), 1);
        scene->addChild(mover.get(), 2);
        scene->addChild(spinner.get(), 3);
        director()->runWithScene(scene.get());
        step(1);
    }
    void TearDown() override
    {
        // Must come before the members go, since the director still points at kept.
        director()->setRenderer(nullptr);
        DirectorTest::TearDown();
    }
    // The running scene drawn whole into a fresh frame.
    Image drawnWhole()
    {
        // Draws outside step(), into the other surface, so the kept frame under test is left
        // alone.
        whole->beginFrame();
        director()->drawRunningScene(*whole);
        whole->endFrame();
        Image img;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(whole->readPixels(img));
        return img;
    }
    // The first pixel where the kept frame and a whole redraw differ, or "" when none does.
    std::string partRedrawMismatch()
    {
        Image part, full = drawnWhole();
        EXPECT_TRUE(kept->readPixels(part));
        // Compares exactly, without a tolerance: one differing channel in one pixel is a mismatch.
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (part.pixel(x, y) != full.pixel(x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }

    // What the director draws to, and the reference for it.
    std::unique_ptr<SdlRenderer> kept, whole;
    RefPtr<Scene> scene;
    RefPtr<Texture2D> gradient, dot;
    RefPtr<Sprite> backdrop, mover, spinner;
};

TEST_F(PartRedrawTest, FramesRedrawnFromTheBaseMatchWholeRedrawsPixelForPixel)
{
    mover->runAction(MoveBy::create(0.5f, Vec2{23.4f, 11.1f}));
    spinner->runAction(Spawn::create(RotateBy::create(0.6f, 97.f), FadeTo::create(0.6f, 40)));
    // The move lasts 30 frames and the turn and fade 36, so the 45 frames cover both moving, one
    // moving and a still end.
    for (int frame = 0; frame < 45; ++frame) {
        step(1);
        ASSERT_EQ(partRedrawMismatch(), "") << "frame " << frame;
    }
    // The backdrop and the veil stay (and, once it stops, the mover): after a frame to see that
    // and one to draw the base, frames are put back from it.
    EXPECT_GE(kept->baseCommands(), 2u);
    // Only about 36 of the frames change at all, so 30 leaves just a few for finding and drawing a
    // base.
    EXPECT_GE(kept->framesDrawnFromBase(), 30u);
}

TEST_F(PartRedrawTest, AChangeInTheBaseIsDrawnAndANewBaseMadeOnceItHolds)
{
    // Lasts 120 frames, far longer than the test, so the mover never comes to rest and cannot join
    // the base.
    mover->runAction(MoveBy::create(2.f, Vec2{40.f, 40.f}));
    step(5);
    ASSERT_EQ(kept->baseCommands(), 2u);
    // The veil fades: the base is no longer what frames begin with.
    auto veil = scene->getChildren()[1];
    // SetUp keeps no member for the veil, so it is taken as the second child, behind the backdrop.
    veil->runAction(FadeTo::create(0.2f, 10));
    // The fade takes 12 frames, so the loop covers it whole. Meanwhile at most the backdrop may be
    // in the base.
    for (int frame = 0; frame < 12; ++frame) {
        step(1);
        ASSERT_EQ(partRedrawMismatch(), "") << "frame " << frame;
        EXPECT_LE(kept->baseCommands(), 1u) << "frame " << frame << ": a base with the fading veil in it";
    }
    // Leaves time for one frame to see that the veil holds still and one to draw the new base.
    step(3);
    EXPECT_EQ(kept->baseCommands(), 2u) << "the veil still again";
    EXPECT_EQ(partRedrawMismatch(), "");
}

TEST_F(PartRedrawTest, EveryKindOfChangeComesOutAsAWholeRedraw)
{
    // Lasts 300 frames while the test takes 33, so something moves in every case and frames keep
    // being redrawn in part.
    mover->runAction(MoveBy::create(5.f, Vec2{40.f, 40.f}));
    step(5);
    // Without a base in use, the cases below would not try what they are meant to.
    ASSERT_GT(kept->baseCommands(), 0u);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a new node on top", [this] { scene->addChild(Sprite::createWithTexture(dot.get()), 4); }},
        {"a node gone", [this] { spinner->setVisible(false); }},
        {"a node under the base's", [this] { backdrop->addChild(Sprite::createWithTexture(dot.get()), -1); }},
        {"the backdrop moved", [this] { backdrop->setPosition(51.f, 50.f); }},
        {"a new clear colour",
         [this] {
             // Both surfaces need the colour, or the reference would be cleared differently from
             // the kept frame.
             kept->setClearColor(Color4B{9, 9, 9, 255});
             whole->setClearColor(Color4B{9, 9, 9, 255});
         }},
        {"a new geometry",
         [this] {
             // The size is the same as before, so the mapping copied to whole in SetUp still
             // holds.
             director()->setFrameSize(Size{100.f, 100.f});
         }},
        {"a redraw asked for", [this] { director()->setNeedsRedraw(); }},
    };
    // The cases build on one another: nothing is undone, so each change meets the scene the
    // earlier ones left, and their order matters.
    for (const auto& [name, change] : cases) {
        change();
        // Four frames cover the change itself and the ones after it, in which a base can be found
        // and drawn anew.
        for (int frame = 0; frame < 4; ++frame) {
            step(1);
            EXPECT_EQ(partRedrawMismatch(), "") << name << ", frame " << frame;
        }
    }
}

} // namespace
