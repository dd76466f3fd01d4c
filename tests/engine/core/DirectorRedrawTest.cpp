// Unchanged frames: with a renderer whose target keeps its last frame on show, the director draws
// a frame only when its drawing differs from the one before; every change shows at once.
#include "tests/support/DirectorFixture.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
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
    void SetUp() override
    {
        DirectorTest::SetUp();
        renderer.keeps = true;
        director()->setRenderer(&renderer);
        scene = Scene::create();
        layer = LayerColor::create(Color4B{0, 0, 255, 255}, 100.f, 100.f);
        texture = Texture2D::createWithImage(Image(4, 4, zrtest::kRed));
        sprite = Sprite::createWithTexture(texture.get());
        ASSERT_TRUE(scene && layer && sprite);
        sprite->setPosition(50.f, 50.f);
        scene->addChild(layer.get());
        scene->addChild(sprite.get(), 1);
        director()->runWithScene(scene.get());
        step(1);
    }
    void TearDown() override
    {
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
    EXPECT_EQ(director()->getTotalFrames(), 31u);
}

TEST_F(RedrawTest, ARendererThatDoesNotKeepItsFrameGetsEveryFrame)
{
    renderer.keeps = false;
    step(5);
    EXPECT_EQ(renderer.begun, 6);
    EXPECT_EQ(renderer.quads, 6);
}

struct ChangeCase {
    const char* name;
    std::function<void(RedrawTest&)> change;
};

class EveryChangeRedraws : public RedrawTest, public ::testing::WithParamInterface<ChangeCase> {};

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
                       t.renderer.setClearColor(Color4B{1, 2, 3, 255});
                   }},
        ChangeCase{"frame_resized",
                   [](RedrawTest&) {
                       Director::getInstance()->setFrameSize(Size{320.f, 480.f});
                   }},
        ChangeCase{"redraw_asked_for", [](RedrawTest&) { Director::getInstance()->setNeedsRedraw(); }},
        ChangeCase{"scene_replaced",
                   [](RedrawTest& t) {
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
    step(25); // waiting: nothing to draw
    EXPECT_EQ(renderer.begun, 1);
    step(30); // the rest of the wait, the 15 frames of the move, the start of the last wait
    const int afterMove = renderer.begun;
    EXPECT_GE(afterMove, 1 + 14);
    EXPECT_LE(afterMove, 1 + 16);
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
    ASSERT_EQ(renderer.solids.size(), 1u);
    EXPECT_EQ(renderer.solids[0].color, (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(renderer.quads, 2);
}

TEST_F(RedrawTest, AnOffscreenPictureAndItsScreenshotStayRightOverSkippedFrames)
{
    std::unique_ptr<SdlRenderer> offscreen = SdlRenderer::createOffscreen(100, 100);
    ASSERT_TRUE(offscreen);
    ASSERT_TRUE(offscreen->keepsUndrawnFrame());
    director()->setFrameSize(Size{100.f, 100.f});
    director()->setDesignResolutionSize(100.f, 100.f, ResolutionPolicy::FixedWidth);
    director()->setRenderer(offscreen.get());
    step(1);
    const unsigned drawn = director()->getFramesDrawn();
    step(10);
    EXPECT_EQ(director()->getFramesDrawn(), drawn);
    Image shot;
    ASSERT_TRUE(offscreen->readPixels(shot));
    EXPECT_EQ(shot.pixel(10, 10), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(shot.pixel(50, 50), zrtest::kRed);

    sprite->setVisible(false);
    step(1);
    ASSERT_TRUE(offscreen->readPixels(shot));
    EXPECT_EQ(shot.pixel(50, 50), (Color4B{0, 0, 255, 255}));
    director()->setRenderer(&renderer);
}

} // namespace
