// Scenes, layers and colour layers.
#include "engine/scene/LayerColor.h"

#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;

namespace {

TEST_F(DirectorTest, ScenesAndLayersCoverTheDesignRectangleFromTheOrigin)
{
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    EXPECT_EQ(scene->getContentSize(), Size(640.f, 960.f));
    EXPECT_EQ(layer->getContentSize(), Size(640.f, 960.f));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // Because the anchor is ignored for positioning, a layer at its default position has its lower
    // left corner on the world origin; otherwise a non-zero anchor would shift it.
    EXPECT_EQ(layer->convertToWorldSpace({0.f, 0.f}), Vec2(0.f, 0.f));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_FALSE(layer->isSwallowsTouches());
}

TEST_F(DirectorTest, AColourLayerDrawsOneQuadInItsDisplayedColour)
{
    RefPtr<LayerColor> layer = LayerColor::create(Color4B{255, 0, 0, 200}, 100.f, 50.f);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 200);
    layer->setPosition(10.f, 20.f);
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100.f, 100.f);
    // The parent's opacity of 128 reaches the layer through this cascade and lowers the alpha
    // expected below.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(layer);

    zrtest::CaptureRenderer r;
    parent->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.solids.size(), 1u);
    const auto& q = r.solids[0];
    // The corners are in world space: parent 100, 100 plus layer 10, 20 gives the lower left, and
    // the size of 100 × 50 puts the opposite corner at 210, 170.
    EXPECT_EQ(q.bl, Vec2(110.f, 120.f));
    EXPECT_EQ(q.br, Vec2(210.f, 120.f));
    EXPECT_EQ(q.tl, Vec2(110.f, 170.f));
    EXPECT_EQ(q.tr, Vec2(210.f, 170.f));
    // The exact product is about 100.4 and the fraction is dropped. Opacity goes into alpha alone;
    // red stays at 255 and is not multiplied by it.
    EXPECT_EQ(q.color, Color4B(255, 0, 0, 100)); // 200 × 128 / 255
    EXPECT_EQ(q.blend, BlendFunc::normal());
}

TEST_F(DirectorTest, ColourLayerStateChanges)
{
    RefPtr<LayerColor> layer = LayerColor::create(Color4B{0, 0, 0, 200});
    // Created without a size, the layer takes the whole design rectangle.
    EXPECT_EQ(layer->getContentSize(), Size(640.f, 960.f));
    // Each call changes one dimension and keeps the other: 300 × 960 after this one, 300 × 40
    // after the next.
    layer->changeWidth(300.f);
    layer->changeHeight(40.f);
    EXPECT_EQ(layer->getContentSize(), Size(300.f, 40.f));
    layer->changeWidthAndHeight(10.f, 20.f);
    EXPECT_EQ(layer->getContentSize(), Size(10.f, 20.f));
    layer->setColor({1, 2, 3});
    layer->setOpacity(4);
    // Colour and opacity are set separately but read back together, with the opacity as the fourth
    // component.
    EXPECT_EQ(layer->getColor4B(), Color4B(1, 2, 3, 4));
    layer->setBlendFunc(BlendFunc::additive());

    zrtest::CaptureRenderer r;
    layer->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.solids.size(), 1u);
    // Under an identity transform and at the default position, the top right corner equals the
    // layer's size.
    EXPECT_EQ(r.solids[0].tr, Vec2(10.f, 20.f));
    EXPECT_EQ(r.solids[0].blend, BlendFunc::additive());

    layer->setOpacity(0); // nothing to see
    // The capture renderer keeps quads from earlier visits, so the list has to be emptied before
    // checking that nothing new is drawn.
    r.solids.clear();
    layer->visit(r, AffineTransform::identity());
    EXPECT_TRUE(r.solids.empty());
    // Full opacity is restored along with hiding, so invisibility is the only reason left for
    // drawing nothing.
    layer->setVisible(false);
    layer->setOpacity(255);
    layer->visit(r, AffineTransform::identity());
    EXPECT_TRUE(r.solids.empty());
}

TEST_F(DirectorTest, ADefaultColourLayerIsTransparentBlack)
{
    RefPtr<LayerColor> layer = LayerColor::create();
    EXPECT_EQ(layer->getColor4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(layer->getContentSize(), director()->getWinSize());
}

} // namespace
