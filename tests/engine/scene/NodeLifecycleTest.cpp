// Entering and leaving the running scene: notifications through the tree, and paused callbacks.
#include "engine/scene/Node.h"

#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;
using zrtest::JournalNode;

namespace {

// Starts a scene and runs one frame of zero length before each test, so nodes added to the scene
// enter at once and no time has passed for scheduled callbacks.
class Lifecycle : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->stepFrame(0.f);
    }
    // All nodes write to the same journal, so the order of events between different nodes can be
    // compared.
    JournalNode* make(const std::string& name) { return JournalNode::create(name, &journal); }
    RefPtr<Scene> scene;
};

TEST_F(Lifecycle, EveryNodeOfAnAddedTreeEntersAndFinishesEntering)
{
    RefPtr<JournalNode> top = make("top");
    JournalNode* mid = make("mid");
    top->addChild(mid);
    mid->addChild(make("leaf"));
    EXPECT_TRUE(journal.empty()); // not in the running scene yet
    scene->addChild(top);
    // Entering takes two passes, each with parents before children: the whole tree enters before
    // any node is told that entering has finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"top:enter", "mid:enter", "leaf:enter", "top:finish", "mid:finish",
                                                 "leaf:finish"}));
    EXPECT_TRUE(mid->isRunning());
    EXPECT_EQ(mid->getScene(), scene.get());

    journal.clear();
    top->removeFromParent();
    // Leaving takes three passes in the same parent-first order. The RefPtr to top keeps the
    // detached tree alive, so mid can still be queried below.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"top:exitStart", "mid:exitStart", "leaf:exitStart", "top:exit", "mid:exit",
                                        "leaf:exit", "top:cleanup", "mid:cleanup", "leaf:cleanup"}));
    EXPECT_FALSE(mid->isRunning());
    EXPECT_EQ(mid->getScene(), nullptr);
}

TEST_F(Lifecycle, AChildAddedToARunningNodeEntersAtOnce)
{
    JournalNode* parent = make("parent");
    scene->addChild(parent);
    journal.clear();
    parent->addChild(make("late"));
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:finish"}));
}

TEST_F(Lifecycle, ChildrenAddedOrRemovedDuringEnterAreEnteredOnce)
{
    // Changes its parent's child list from inside onEnter, while the group is still bringing its
    // children in: it adds one sibling and removes a later one.
    struct Spawner : JournalNode {
        void onEnter() override
        {
            JournalNode::onEnter();
            // Keeps a second entry from adding another sibling.
            if (!spawned) {
                spawned = true;
                getParent()->addChild(JournalNode::create("spawned", log));
                if (victim)
                    victim->removeFromParent();
            }
        }
        bool spawned = false;
        Node* victim = nullptr;
        std::vector<std::string>* log = nullptr;
    };
    RefPtr<JournalNode> group = make("group");
    auto* spawner = new Spawner();
    spawner->init();
    spawner->setName("spawner");
    spawner->log = &journal;
    group->addChild(spawner);
    // Gives back the reference from new; the group now owns the node.
    spawner->release();
    JournalNode* victim = make("victim");
    group->addChild(victim);
    spawner->victim = victim;
    scene->addChild(group);
    // The victim was removed before its turn and must never enter, while the new sibling enters
    // exactly once. The spawner is missing from the list because it was built without
    // JournalNode::create and only its own log pointer was set.
    EXPECT_EQ(zrtest::namesWith(journal, "enter"), (std::vector<std::string>{"group", "spawned"}));
    // The spawner and the spawned node remain.
    EXPECT_EQ(group->getChildrenCount(), 2u);
}

TEST_F(Lifecycle, CallbacksOfANodeOutsideTheSceneWaitUntilItEnters)
{
    RefPtr<JournalNode> n = make("n");
    n->schedule(&JournalNode::tick, 0.f);
    n->scheduleUpdate();
    n->scheduleOnce(&JournalNode::tock, 0.f);
    step(3, 0.1f);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_TRUE(zrtest::namesWith(journal, "update").empty());
    scene->addChild(n);
    director()->stepFrame(0.1f);
    // One tick for one frame: the three frames spent outside the scene are not made up for.
    EXPECT_EQ(n->ticks, 1);
    EXPECT_EQ(zrtest::namesWith(journal, "update").size(), 1u);
    EXPECT_EQ(zrtest::namesWith(journal, "tock").size(), 1u);
    // A callback scheduled once removes itself after it has fired.
    EXPECT_FALSE(n->isScheduled(&JournalNode::tock));
}

TEST_F(Lifecycle, PausingANodeDoesNotPauseItsChildren)
{
    JournalNode* parent = make("parent");
    JournalNode* kid = make("kid");
    parent->addChild(kid);
    scene->addChild(parent);
    parent->schedule(&JournalNode::tick, 0.f);
    kid->schedule(&JournalNode::tick, 0.f);
    parent->pauseSchedulerAndActions();
    step(2, 0.1f);
    EXPECT_EQ(parent->ticks, 0);
    EXPECT_EQ(kid->ticks, 2);
    parent->resumeSchedulerAndActions();
    director()->stepFrame(0.1f);
    // As with entering, the frames missed during the pause are dropped, so this is 1 and not 3.
    EXPECT_EQ(parent->ticks, 1);
}

TEST_F(Lifecycle, UnscheduleStopsExactlyThatCallback)
{
    JournalNode* n = make("n");
    scene->addChild(n);
    n->schedule(&JournalNode::tick, 0.f);
    n->schedule(&JournalNode::tock, 0.f);
    n->unschedule(&JournalNode::tick);
    director()->stepFrame(0.1f);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(zrtest::namesWith(journal, "tock").size(), 1u);
    n->unscheduleAllSelectors();
    director()->stepFrame(0.1f);
    // The total is still 1 from the first frame, so the second frame called nothing.
    EXPECT_EQ(zrtest::namesWith(journal, "tock").size(), 1u);
}

} // namespace
