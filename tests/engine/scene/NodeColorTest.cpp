// Opacity and colour, and how they cascade to children when a node asks for it.
#include "engine/scene/Node.h"

#include "tests/support/DirectorFixture.h"

using namespace zrtest;

using namespace zen;

namespace {

// One row of the opacity table. The two opacities are what each node is given, and expectedChild
// is what the child should display.
struct CascadeCase {
    const char* name;
    bool parentCascades;
    uint8_t parentOpacity;
    uint8_t childOpacity;
    uint8_t expectedChild;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in its
// messages instead of the raw bytes.
void PrintTo(const CascadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColourTest : public zrtest::DirectorTest {};

class OpacityCascade : public zrtest::DirectorTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(OpacityCascade, ChildDisplayedOpacity)
{
    const CascadeCase& c = GetParam();
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->setCascadeOpacityEnabled(c.parentCascades);
    // The child is attached before either opacity is set, so later changes on both nodes must
    // update the displayed value.
    parent->addChild(child);
    parent->setOpacity(c.parentOpacity);
    child->setOpacity(c.childOpacity);
    // With cascading on, the displayed value is the product over 255: 128 × 128 / 255 = 64.25,
    // stored as 64. With it off, the child's 200 stands unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), c.expectedChild);
    EXPECT_EQ(child->getOpacity(), c.childOpacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpacityCascade,
                         ::testing::Values(CascadeCase{"off", false, 100, 200, 200},
                                           CascadeCase{"on_full_child", true, 100, 255, 100},
                                           CascadeCase{"on_multiplies", true, 128, 128, 64},
                                           CascadeCase{"on_transparent_parent", true, 0, 255, 0},
                                           CascadeCase{"on_opaque_parent", true, 255, 77, 77}),
                         [](const ::testing::TestParamInfo<CascadeCase>& info) {
                             // GoogleTest makes this part of the test name, so row names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(ColourTest, CascadeReachesGrandchildrenThroughCascadingNodes)
{
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    mid->setCascadeOpacityEnabled(false); // the chain breaks at mid
    // mid no longer passes anything on, so leaf shows its own 255, while mid itself is still
    // dimmed by root.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    // Cascading is back on before leaf is removed, so the 255 below comes from leaving the tree
    // and not from the broken chain.
    mid->setCascadeOpacityEnabled(true);
    leaf->removeFromParent(); // out of the tree: only its own opacity counts
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
}

TEST_F(ColourTest, ColourCascadesLikeOpacity)
{
    // The game's button: pressing tints the item grey and the picture under it follows.
    RefPtr<Node> item = Node::create();
    Node* picture = Node::create();
    item->setCascadeColorEnabled(true);
    item->addChild(picture);
    item->setColor({166, 166, 166});
    EXPECT_EQ(picture->getDisplayedColor(), Color3B(166, 166, 166));
    EXPECT_EQ(picture->getColor(), Color3B::white());
    picture->setColor({255, 0, 128});
    // Each channel is multiplied separately: 166 × 255 / 255 = 166, 0, and 166 × 128 / 255 = 83.3,
    // stored as 83.
    EXPECT_EQ(picture->getDisplayedColor(), Color3B(166, 0, 83));
    item->setColor(Color3B::white());
    EXPECT_EQ(picture->getDisplayedColor(), Color3B(255, 0, 128));
    item->setCascadeColorEnabled(false);
    // Black would turn the picture black if it still cascaded.
    item->setColor({0, 0, 0});
    EXPECT_EQ(picture->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(ColourTest, AChildAddedToACascadingParentTakesItsOpacityAtOnce)
{
    RefPtr<Node> parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    Node* child = Node::create();
    // The opacity was set before the child arrived, so addChild itself has to bring the child up
    // to date: 255 × 51 / 255 = 51.
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 51);
}

} // namespace
