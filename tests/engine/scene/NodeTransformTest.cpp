// Node placement: anchor, scale, clockwise rotation, conversions and bounding boxes.
#include "engine/scene/Node.h"

#include "engine/core/Touch.h"
#include "tests/support/DirectorFixture.h"

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;

namespace {

// Compares each axis with a small tolerance, because rotation goes through floating point sines
// and cosines. The text tells apart the several checks within one test.
void expectNear(const Vec2& a, const Vec2& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// One placement and one point seen from both sides. The expected numbers assume the 100 × 50
// content size that the test sets.
struct PlaceCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    bool ignoreAnchor;
    Vec2 local;  // a point in the node's content space
    Vec2 parent; // where it lands in the parent's space
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public DirectorTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, LocalPointsLandWhereExpected)
{
    const PlaceCase& c = GetParam();
    RefPtr<Node> n = Node::create();
    n->setContentSize({100.f, 50.f});
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectNear(n->nodeToParentTransform().apply(c.local), c.parent, "to parent");
    // The same pair is run backwards to check the inverse. A row with a scale of zero would have
    // no inverse and cannot be used here.
    expectNear(n->parentToNodeTransform().apply(c.parent), c.local, "back");
}

// A point is taken relative to the anchor, scaled, rotated and then moved to the position. For
// rotation_about_anchor, (100, 25) − (50, 25) = (50, 0), turned clockwise to (0, −50), plus (200,
// 200) = (200, 150). In ignored_anchor_still_pivots the corner goes to (100, 50), the opposite
// one: the anchor no longer shifts the node but is still the centre of rotation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlaceCase{"origin_anchor", {10, 20}, {0, 0}, 1, 1, 0, false, {0, 0}, {10, 20}},
        PlaceCase{"centre_anchor_sits_on_position", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, {50, 25}, {10, 20}},
        PlaceCase{"centre_anchor_corner", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, {0, 0}, {-40, -5}},
        PlaceCase{"scale_about_anchor", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, false, {100, 50}, {100, 75}},
        PlaceCase{"negative_scale_flips", {0, 0}, {0, 0}, -1, 1, 0, false, {100, 0}, {-100, 0}},
        PlaceCase{"rotation_is_clockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {10, 0}, {0, -10}},
        PlaceCase{"rotation_about_anchor", {200, 200}, {0.5f, 0.5f}, 1, 1, 90, false, {100, 25}, {200, 150}},
        PlaceCase{"rotation_then_scale", {0, 0}, {0, 0}, 2, 1, 180, false, {10, 5}, {-20, -5}},
        PlaceCase{"ignored_anchor_places_origin", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {10, 20}},
        PlaceCase{"ignored_anchor_still_pivots", {0, 0}, {0.5f, 0.5f}, 1, 1, 180, true, {0, 0}, {100, 50}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, WorldTransformsGoThroughEveryAncestor)
{
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->setPosition(100.f, 100.f);
    root->setScale(2.f);
    mid->setPosition(10.f, 0.f);
    mid->setRotation(90.f);
    leaf->setPosition(5.f, 0.f);
    root->addChild(mid);
    mid->addChild(leaf);
    // leaf origin: in mid (5,0) → rotated clockwise (0,-5) → +(10,0) = (10,-5) → ×2 + 100 = (120, 90)
    expectNear(leaf->convertToWorldSpace({0.f, 0.f}), {120.f, 90.f}, "world");
    expectNear(leaf->convertToNodeSpace({120.f, 90.f}), {0.f, 0.f}, "local");
    expectNear(leaf->worldToNodeTransform().apply(leaf->nodeToWorldTransform().apply({3.f, 4.f})), {3.f, 4.f},
               "round trip");
    leaf->setContentSize({10.f, 10.f});
    leaf->setAnchorPoint({0.5f, 0.5f});
    // Giving the leaf a size and a centre anchor moves its corner but leaves its anchor on (120,
    // 90), so the AR conversions, which measure from the anchor, give zero there.
    expectNear(leaf->convertToNodeSpaceAR({120.f, 90.f}), {0.f, 0.f}, "relative to the anchor");
    expectNear(leaf->convertToWorldSpaceAR({0.f, 0.f}), {120.f, 90.f}, "anchor to world");
    RefPtr<Touch> t = Touch::create(1, {120.f, 90.f});
    // This conversion measures from the lower left corner, so the anchor of a 10 × 10 node is at
    // (5, 5).
    expectNear(leaf->convertTouchToNodeSpace(t.get()), {5.f, 5.f}, "touch");
}

// The transform is read after every setter, so a result kept from an earlier read would show up as
// a stale position.
TEST_F(DirectorTest, TheTransformFollowsEveryChange)
{
    RefPtr<Node> n = Node::create();
    n->setContentSize({10.f, 10.f});
    expectNear(n->convertToWorldSpace({0.f, 0.f}), {0.f, 0.f}, "initial");
    n->setPosition(5.f, 5.f);
    expectNear(n->convertToWorldSpace({0.f, 0.f}), {5.f, 5.f}, "moved");
    n->setAnchorPoint({1.f, 1.f});
    // The corner lies at the position minus the anchor offset: 5 − 10 = −5. Doubling the size
    // gives 5 − 20 = −15, and halving the scale brings it back to 5 − 10 = −5.
    expectNear(n->convertToWorldSpace({0.f, 0.f}), {-5.f, -5.f}, "anchor");
    n->setContentSize({20.f, 20.f});
    expectNear(n->convertToWorldSpace({0.f, 0.f}), {-15.f, -15.f}, "size moves the anchor point");
    n->setScale(0.5f);
    expectNear(n->convertToWorldSpace({0.f, 0.f}), {-5.f, -5.f}, "scale");
}

TEST_F(DirectorTest, BoundingBoxIsInTheParentsSpace)
{
    RefPtr<Node> n = Node::create();
    n->setContentSize({100.f, 50.f});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200.f, 300.f);
    // The corner is the position less half the size: 200 − 50 = 150 and 300 − 25 = 275.
    EXPECT_EQ(n->boundingBox(), Rect(150.f, 275.f, 100.f, 50.f));
    n->setScale(2.f);
    EXPECT_EQ(n->boundingBox(), Rect(100.f, 250.f, 200.f, 100.f));
    // Undoes the scale so that the next numbers show the rotation alone.
    n->setScale(1.f);
    n->setRotation(90.f);
    Rect r = n->boundingBox();
    // A quarter turn swaps the sides, so the box is 50 × 100 around (200, 300) and its corner is
    // (200 − 25, 300 − 50) = (175, 250).
    EXPECT_NEAR(r.origin.x, 175.f, 1e-3);
    EXPECT_NEAR(r.origin.y, 250.f, 1e-3);
    EXPECT_NEAR(r.size.width, 50.f, 1e-3);
    EXPECT_NEAR(r.size.height, 100.f, 1e-3);
}

} // namespace
