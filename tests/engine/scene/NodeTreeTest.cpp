// The node tree: drawing order by z, children by tag, removal with and without cleanup.
#include "engine/scene/Node.h"

#include "engine/actions/MoveBy.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;
using zrtest::JournalNode;

namespace {

// Nodes made here write to one shared journal, so the order in which different nodes draw or clean
// up can be read back from a single list.
class NodeTree : public DirectorTest {
protected:
    JournalNode* make(const std::string& name) { return JournalNode::create(name, &journal); }
    // The journal is cleared first so that an earlier pass can't leak into the result. This drops
    // entries of other kinds too, so read anything else you need from it before calling this.
    std::vector<std::string> drawOrder(Node* root)
    {
        journal.clear();
        zrtest::CaptureRenderer r;
        root->visit(r, AffineTransform::identity());
        return zrtest::namesWith(journal, "draw");
    }
};

// By z the list splits into b, e (-1), then the parent itself, then c (0), a, d (1) and f. Within
// one z the order of the addChild calls decides, so a sort that isn't stable would break this.
TEST_F(NodeTree, ChildrenDrawByZWithTiesInInsertionOrderAndNegativeZBelowTheParent)
{
    RefPtr<JournalNode> root = make("root");
    root->addChild(make("a"), 1);
    root->addChild(make("b"), -1);
    root->addChild(make("c"), 0);
    root->addChild(make("d"), 1);
    root->addChild(make("e"), -1);
    // The largest 32-bit int. Comparing z values by subtraction would overflow here against the
    // children at -1 and sort f to the wrong end.
    root->addChild(make("f"), 2147483647);
    EXPECT_EQ(drawOrder(root.get()), (std::vector<std::string>{"b", "e", "root", "c", "a", "d", "f"}));
}

TEST_F(NodeTree, ReorderingPutsTheChildAfterThoseAlreadyAtItsZ)
{
    RefPtr<JournalNode> root = make("root");
    JournalNode* a = make("a");
    JournalNode* b = make("b");
    JournalNode* c = make("c");
    root->addChild(a, 0);
    root->addChild(b, 0);
    root->addChild(c, 0);
    EXPECT_EQ(drawOrder(root.get()), (std::vector<std::string>{"root", "a", "b", "c"}));
    // Setting the z a child already has is not a no-op: a goes from first to last among the
    // children at 0. An early return for an unchanged value would break this.
    a->setZOrder(0);
    EXPECT_EQ(drawOrder(root.get()), (std::vector<std::string>{"root", "b", "c", "a"}));
    // The same move made through the parent. A z below 0 also carries c to the other side of the
    // parent's own drawing.
    root->reorderChild(c, -3);
    EXPECT_EQ(c->getZOrder(), -3);
    EXPECT_EQ(drawOrder(root.get()), (std::vector<std::string>{"c", "root", "b", "a"}));
}

TEST_F(NodeTree, InvisibleNodesSkipTheirWholeSubtree)
{
    RefPtr<JournalNode> root = make("root");
    JournalNode* hidden = make("hidden");
    root->addChild(hidden);
    hidden->addChild(make("under"));
    root->addChild(make("shown"));
    // Only this node's flag changes. Its child is still marked visible, but the visit doesn't get
    // that far down.
    hidden->setVisible(false);
    EXPECT_EQ(drawOrder(root.get()), (std::vector<std::string>{"root", "shown"}));
}

TEST_F(NodeTree, ChildrenByTagAndRemoval)
{
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 5);
    root->addChild(b, 0, 5);
    // Both children went in with tag 5. Retagging b after it was added must be seen by the lookup,
    // so tags can't be indexed at insertion alone.
    b->setTag(6);
    EXPECT_EQ(root->getChildByTag(5), a);
    EXPECT_EQ(root->getChildByTag(6), b);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(a->getParent(), root.get());
    // Takes off a and leaves b, whose tag is now 6.
    root->removeChildByTag(5);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTree, ParentsKeepTheirChildrenAlive)
{
    RefPtr<Node> root = Node::create();
    RefPtr<Node> child = Node::create();
    // A node from create also has a reference waiting in the pool. Draining it leaves the RefPtr's
    // alone, which makes the exact counts below meaningful.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    root->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    // Gives back the parent's reference and clears the child's pointer to it. The child lives on
    // only because the RefPtr still holds it.
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    root->addChild(child);
    // This is the last reference to the root, so it is destroyed right here. The child must not
    // keep a pointer to the dead parent.
    root = nullptr; // a dying parent lets go of its children
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTree, BadAdditionsAreRefusedWithALogLine)
{
    // In place before the first refused call, because the four bad additions are counted by their
    // log lines, one for each.
    zrtest::LogCapture logs;
    RefPtr<Node> a = Node::create(), b = Node::create();
    a->addChild(b);
    // At this point a has no parent, so the check for an existing parent would let this through.
    // Only walking up from b finds a.
    b->addChild(a); // a cycle
    RefPtr<Node> c = Node::create();
    // Adding doesn't move a node between parents: b stays under a, and c stays empty.
    c->addChild(b); // already has a parent
    a->addChild(nullptr);
    a->addChild(a); // itself
    EXPECT_EQ(logs.lines.size(), 4u);
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST_F(NodeTree, RemovingWithCleanupStopsActionsAndCallbacksOfTheSubtree)
{
    RefPtr<Scene> scene = Scene::create();
    director()->runWithScene(scene);
    // Runs a frame with the scene in place without moving time on.
    director()->stepFrame(0.f);
    RefPtr<JournalNode> parent = make("parent");
    JournalNode* kid = make("kid");
    parent->addChild(kid);
    scene->addChild(parent);
    // An interval of 0 means one call per frame, whatever the frame's length.
    kid->schedule(&JournalNode::tick, 0.f);
    kid->runAction(MoveBy::create(1.f, {10.f, 0.f}));

    // Without cleanup the timer and the action are kept but paused, so the subtree can be put back
    // later and carry on. The RefPtr keeps the parent alive meanwhile, and the parent keeps the
    // kid.
    parent->removeFromParentAndCleanup(false);
    EXPECT_TRUE(kid->isScheduled(&JournalNode::tick));
    EXPECT_EQ(kid->numberOfRunningActions(), 1u);
    director()->stepFrame(0.5f);
    EXPECT_EQ(kid->ticks, 0); // paused while out of the scene
    scene->addChild(parent);
    // One frame gives one tick: the frame spent outside the scene is not made up for.
    director()->stepFrame(0.5f);
    EXPECT_EQ(kid->ticks, 1);

    parent->removeFromParent(); // with cleanup
    EXPECT_FALSE(kid->isScheduled(&JournalNode::tick));
    EXPECT_EQ(kid->numberOfRunningActions(), 0u);
    // Cleanup runs from the parent down. The journal holds one entry for each node, which also
    // shows that the first removal, made without cleanup, wrote none.
    EXPECT_EQ(zrtest::namesWith(journal, "cleanup"), (std::vector<std::string>{"parent", "kid"}));
}

TEST_F(NodeTree, ANodeCanRemoveItselfFromItsOwnCallback)
{
    RefPtr<Scene> scene = Scene::create();
    director()->runWithScene(scene);
    director()->stepFrame(0.f);

    // The tick writes to a member after giving up the scene's reference, so something else has to
    // hold the node until the callback returns.
    struct SelfRemover : Node {
        void tick(float)
        {
            removeFromParent();
            ++ticks;
        } // uses itself after the removal
        int ticks = 0;
    };
    // Built with new rather than create, so no pool reference can keep it alive by accident. The
    // starting reference belongs to the test and may only be released once the scene has taken its
    // own.
    auto* n = new SelfRemover();
    n->init();
    scene->addChild(n);
    n->release(); // the scene holds the only reference
    n->schedule(&SelfRemover::tick, 0.f);
    director()->stepFrame(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    // A timer left behind would now call into a destroyed node. From the first step on, n must not
    // be used here either.
    director()->stepFrame(0.1f);
}

TEST_F(NodeTree, UserObjectsAreRetained)
{
    RefPtr<Node> n = Node::create();
    RefPtr<Node> obj = Node::create();
    AutoreleasePool::instance().drain();
    // The node takes a reference of its own, and setting null gives it back.
    n->setUserObject(obj);
    EXPECT_EQ(obj->getReferenceCount(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(obj->getReferenceCount(), 1u);
}

// A child that, while it dies, takes a sibling off their common parent (as a pet takes its
// bullets off the display): the parent's own destruction must survive it.
class SiblingRemover : public Node {
public:
    explicit SiblingRemover(Node* sibling) : sibling_(sibling) {}
    ~SiblingRemover() override { sibling_->removeFromParent(); }

private:
    // Not retained, so the sibling has to outlive this node. The test sees to that with a RefPtr.
    Node* sibling_;
};

TEST_F(NodeTree, ADyingChildMayRemoveASiblingWhileTheParentIsDestroyed)
{
    Node* parent = Node::create();
    // With the pool drained further down, this is the one reference left on the parent, so the
    // release there destroys it at a known point.
    parent->retain();
    Node* sibling = Node::create();
    RefPtr<Node> keepSibling = sibling;
    auto* remover = new SiblingRemover(sibling);
    // Added ahead of the sibling at the same z, so the sibling is still among the children when
    // the remover goes.
    parent->addChild(remover);
    remover->release(); // the parent holds the only reference now
    parent->addChild(sibling);
    AutoreleasePool::instance().drain();
    parent->release(); // destroys the parent, then the remover, which reaches for the sibling
    EXPECT_EQ(sibling->getParent(), nullptr);
    // Whether the remover or the parent detaches the sibling, the parent's reference must be given
    // back exactly once. A second release would take the one keepSibling relies on.
    EXPECT_EQ(keepSibling->getReferenceCount(), 1u);
}

} // namespace
