// Rectangles and affine transforms.
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

using namespace zen;

namespace {

// Checks rectangle and affine transform arithmetic against values worked out by hand. Rows of
// PointCase feed one containment test with points on, inside and just outside the borders; the
// other tests stand alone and share no state. Results that go through sines, cosines or roots are
// compared with a tolerance.
struct PointCase {
    Vec2 p;
    bool inside;
};

class RectContains : public ::testing::TestWithParam<PointCase> {};

TEST_P(RectContains, BordersCount)
{
    // The arguments are origin and size, so the rectangle spans x 10 to 40 and y 20 to 60; (10,
    // 20) and (40, 60) are its opposite corners.
    const Rect r(10.f, 20.f, 30.f, 40.f);
    EXPECT_EQ(r.containsPoint(GetParam().p), GetParam().inside) << GetParam().p.x << "," << GetParam().p.y;
}

INSTANTIATE_TEST_SUITE_P(Points, RectContains,
                         ::testing::Values(PointCase{{10, 20}, true}, PointCase{{40, 60}, true},
                                           PointCase{{25, 40}, true}, PointCase{{9.99f, 30}, false},
                                           PointCase{{40.01f, 30}, false}, PointCase{{20, 60.01f}, false},
                                           PointCase{{20, 19.99f}, false}));

TEST(GeometryTest, IntersectionAndUnion)
{
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5)));   // touching corners count
    EXPECT_TRUE(a.intersectsRect(Rect(-5, -5, 20, 20))); // containing
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(a.intersectsRect(Rect(0, -6, 5, 5)));
    // The union runs from x 0 to 25 and from y -5 to 10, so it is 25 wide and 15 high.
    EXPECT_EQ(a.unionWith(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_FLOAT_EQ(a.getMidX(), 5.f);
    EXPECT_FLOAT_EQ(a.getMaxY(), 10.f);
}

TEST(GeometryTest, ConcatAppliesThisFirstThenTheOuter)
{
    AffineTransform scale = AffineTransform::scaling(2.f, 3.f);
    AffineTransform move = AffineTransform::translation(10.f, 0.f);
    // Scaled first, (1, 1) becomes (2, 3) and then moves to (12, 3). Moved first, it becomes (11,
    // 1) and then scales to (22, 3).
    EXPECT_EQ(scale.concat(move).apply(Vec2{1.f, 1.f}), Vec2(12.f, 3.f));
    EXPECT_EQ(move.concat(scale).apply(Vec2{1.f, 1.f}), Vec2(22.f, 3.f));
}

TEST(GeometryTest, InverseUndoesTheTransform)
{
    // The negative factor mirrors y, so the inverse is also tried on a transform that flips
    // orientation.
    AffineTransform t = AffineTransform::rotation(0.7f)
                            .concat(AffineTransform::scaling(2.f, -0.5f))
                            .concat(AffineTransform::translation(-3.f, 8.f));
    Vec2 p{4.f, -7.f};
    Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // A transform that cannot be inverted gives the identity.
    EXPECT_EQ(AffineTransform::scaling(0.f, 1.f).inverted(), AffineTransform::identity());
}

TEST(GeometryTest, RotationIsCounterClockwiseAndRectsTransformToTheirBounds)
{
    Vec2 p = AffineTransform::rotation(kPi / 2).apply(Vec2{1.f, 0.f});
    EXPECT_NEAR(p.x, 0.f, 1e-6);
    EXPECT_NEAR(p.y, 1.f, 1e-6);
    // Turned by 45 degrees, the corners land on (0, 0), (√2, √2), (-√2, √2) and (0, 2√2). The
    // bounds therefore start at x -√2, y 0 and are 2√2 wide.
    Rect r = AffineTransform::rotation(kPi / 4).apply(Rect(0, 0, 2, 2));
    EXPECT_NEAR(r.size.width, 2.f * std::sqrt(2.f), 1e-4);
    EXPECT_NEAR(r.origin.x, -std::sqrt(2.f), 1e-4);
    EXPECT_NEAR(r.origin.y, 0.f, 1e-4);
}

TEST(GeometryTest, VectorHelpers)
{
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.f);
    // A zero vector has no length to divide by and comes back unchanged.
    EXPECT_EQ(Vec2(0, 0).normalized(), Vec2(0, 0));
    EXPECT_NEAR(Vec2(0, 2).normalized().y, 1.f, 1e-6);
    EXPECT_NEAR(Vec2(-1, 0).angle(), kPi, 1e-6);
    Vec2 r = Vec2(1, 0).rotated(kPi / 2);
    EXPECT_NEAR(r.x, 0.f, 1e-6);
    EXPECT_NEAR(r.y, 1.f, 1e-6);
    EXPECT_FLOAT_EQ(radToDeg(degToRad(123.f)), 123.f);
}

} // namespace
