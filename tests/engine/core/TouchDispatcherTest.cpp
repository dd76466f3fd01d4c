// Touch dispatch: priority order, claiming, swallowing, changes during dispatch, and layers.
#include "engine/core/TouchDispatcher.h"

#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

#include <climits>
#include <cmath>
#include <string>
#include <functional>
#include "tests/support/GlobalGuard.h"

using namespace zrtest;

using namespace zen;
using zrtest::DirectorTest;

namespace {

/// Records every call as "<name>.<phase>" in a shared journal; claims when told to.
struct Recorder : TouchDelegate {
    // The claims value becomes the answer of onTouchBegan, which decides whether the recorder gets
    // the moves and the end of that touch.
    Recorder(std::string n, std::vector<std::string>* j, bool c = true) : name(std::move(n)), journal(j), claims(c) {}
    bool onTouchBegan(Touch* t) override
    {
        journal->push_back(name + ".began");
        last = t;
        // Runs after the call is journalled and before the answer is returned, so whatever the
        // hook does to the dispatcher happens in the middle of a dispatch.
        if (onBegan)
            onBegan();
        return claims;
    }
    void onTouchMoved(Touch* t) override
    {
        journal->push_back(name + ".moved");
        // Copies the values out during the call, so a test can check them after the touch has
        // moved on or ended.
        delta = t->getDelta();
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
    }
    void onTouchEnded(Touch*) override { journal->push_back(name + ".ended"); }
    void onTouchCancelled(Touch*) override { journal->push_back(name + ".cancelled"); }

    std::string name;
    std::vector<std::string>* journal;
    bool claims;
    std::function<void()> onBegan;
    // A plain pointer that does not keep the touch alive; read it only while that touch is still
    // active.
    Touch* last = nullptr;
    Vec2 delta, previous, start;
};

class TouchTest : public zrtest::GuardedTest {
protected:
    void TearDown() override
    {
        // Releases autoreleased objects while the dispatcher and the journal still exist, and
        // before the base class does its own teardown.
        AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
    TouchDispatcher td;
    std::vector<std::string> journal;
};

// Nobody claims, so each delegate gets its turn and the journal shows the full order. INT_MIN
// comes first, then -128, and of the two at 0 the later one, c, precedes a.
TEST_F(TouchTest, SmallerPriorityFirstAndEqualPrioritiesNewestFirst)
{
    Recorder a("a", &journal, false), b("b", &journal, false), c("c", &journal, false), d("d", &journal, false);
    td.addTargetedDelegate(&a, 0, false);
    td.addTargetedDelegate(&b, -128, false);
    td.addTargetedDelegate(&c, 0, false);
    td.addTargetedDelegate(&d, INT_MIN, false);
    td.touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"d.began", "b.began", "c.began", "a.began"}));
    EXPECT_EQ(td.activeTouchCount(), 0u); // nobody claimed it
}

TEST_F(TouchTest, OnlyClaimersReceiveTheRestOfTheTouch)
{
    Recorder passer("passer", &journal, false), claimer("claimer", &journal, true);
    td.addTargetedDelegate(&passer, -1, false);
    td.addTargetedDelegate(&claimer, 0, false);
    td.touchBegan(7, {10.f, 20.f});
    td.touchMoved(7, {15.f, 18.f});
    td.touchEnded(7, {15.f, 18.f});
    td.touchMoved(7, {99.f, 99.f}); // over: goes nowhere
    EXPECT_EQ(journal, (std::vector<std::string>{"passer.began", "claimer.began", "claimer.moved", "claimer.ended"}));
    // The move went from (10, 20) to (15, 18), a difference of (5, -2). After one move the
    // previous point and the start point are still the same.
    EXPECT_EQ(claimer.delta, Vec2(5.f, -2.f));
    EXPECT_EQ(claimer.previous, Vec2(10.f, 20.f));
    EXPECT_EQ(claimer.start, Vec2(10.f, 20.f));
    EXPECT_EQ(td.activeTouchCount(), 0u);
}

// One row of the swallowing table: how the first delegate is set up, and the complete journal
// expected for a touch that begins, moves and ends.
struct SwallowCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool firstClaims;
    bool firstSwallows;
    std::vector<std::string> expected;
};

void PrintTo(const SwallowCase& c, std::ostream* os)
{
    *os << c.name;
}

class TouchSwallowTable : public TouchTest, public ::testing::WithParamInterface<SwallowCase> {};

// The second delegate is always willing to claim, so if it is missing from the journal the touch
// was hidden from it. Priority -10 puts the first delegate ahead of it.
TEST_P(TouchSwallowTable, ASwallowingClaimHidesTheTouchFromLaterDelegates)
{
    const SwallowCase& c = GetParam();
    Recorder first("first", &journal, c.firstClaims), second("second", &journal, true);
    td.addTargetedDelegate(&first, -10, c.firstSwallows);
    td.addTargetedDelegate(&second, 0, false);
    td.touchBegan(1, {0.f, 0.f});
    td.touchMoved(1, {1.f, 0.f});
    td.touchEnded(1, {1.f, 0.f});
    EXPECT_EQ(journal, c.expected);
}

// Swallowing takes effect only together with a claim. In the third row the first delegate is
// registered as swallowing but declines, so the second still receives the whole touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSwallowTable,
    ::testing::Values(SwallowCase{"claims_and_swallows", true, true, {"first.began", "first.moved", "first.ended"}},
                      SwallowCase{"claims_without_swallowing",
                                  true,
                                  false,
                                  {"first.began", "second.began", "first.moved", "second.moved", "first.ended",
                                   "second.ended"}},
                      SwallowCase{"swallower_that_does_not_claim",
                                  false,
                                  true,
                                  {"first.began", "second.began", "second.moved", "second.ended"}}),
    [](const ::testing::TestParamInfo<SwallowCase>& info) { return std::string(info.param.name); });

TEST_F(TouchTest, TheGamesLayersShareTouchesByPriority)
{
    // A modal pop-up (most urgent, swallowing), a menu (-128) and the run's control layer (-127,
    // swallowing, claims everything).
    Recorder modal("modal", &journal, true), menu("menu", &journal, false), control("control", &journal, true);
    // Registered from least to most urgent, so the expected order can come only from the
    // priorities.
    td.addTargetedDelegate(&control, -127, true);
    td.addTargetedDelegate(&menu, -128, true);
    td.addTargetedDelegate(&modal, INT_MIN, true);
    td.touchBegan(1, {0.f, 0.f});
    td.touchEnded(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"modal.began", "modal.ended"}));

    journal.clear();
    td.removeDelegate(&modal); // the pop-up closes: the menu sees the touch first, then the control
    td.touchBegan(2, {0.f, 0.f});
    // The menu is registered as swallowing but does not claim, so the touch passes on to the
    // control layer.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.began", "control.began"}));
}

TEST_F(TouchTest, DelegatesAddedDuringADispatchJoinAfterIt)
{
    Recorder first("first", &journal, false), late("late", &journal, true);
    // Priority -100 would put the newcomer ahead of the delegate now being called. It must neither
    // disturb the running pass nor receive this touch.
    first.onBegan = [&] { td.addTargetedDelegate(&late, -100, false); };
    td.addTargetedDelegate(&first, 0, false);
    td.touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"first.began"}));
    EXPECT_TRUE(td.isRegistered(&late));
    // Without clearing the hook, the second touch would register the same delegate again.
    first.onBegan = nullptr;
    journal.clear();
    td.touchBegan(2, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"late.began", "first.began"}));
}

// The second delegate is removed before its turn, so it gets neither this began nor anything
// later. The first one still receives the end of the touch it claimed.
TEST_F(TouchTest, ADelegateRemovedDuringADispatchIsNotCalledAgain)
{
    Recorder first("first", &journal, true), second("second", &journal, true);
    first.onBegan = [&] { td.removeDelegate(&second); };
    td.addTargetedDelegate(&first, 0, false);
    td.addTargetedDelegate(&second, 1, false);
    td.touchBegan(1, {0.f, 0.f});
    td.touchEnded(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"first.began", "first.ended"}));
    EXPECT_FALSE(td.isRegistered(&second));
}

TEST_F(TouchTest, ARemovedClaimerGetsNoMoreOfItsTouch)
{
    Recorder a("a", &journal, true);
    td.addTargetedDelegate(&a, 0, false);
    td.touchBegan(1, {0.f, 0.f});
    td.removeDelegate(&a);
    td.touchMoved(1, {1.f, 1.f});
    td.touchEnded(1, {1.f, 1.f});
    td.addTargetedDelegate(&a, 0, false); // back, but it never claimed touch 1 this time
    td.touchMoved(1, {2.f, 2.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"a.began"}));
}

// Without the change a at 0 would precede b at 5. Moving b to -5 must affect the order of the next
// touch, not only the value that getPriority returns.
TEST_F(TouchTest, SetPriorityReorders)
{
    Recorder a("a", &journal, false), b("b", &journal, false);
    td.addTargetedDelegate(&a, 0, false);
    td.addTargetedDelegate(&b, 5, false);
    td.setPriority(&b, -5);
    EXPECT_EQ(td.getPriority(&b), -5);
    td.touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"b.began", "a.began"}));
}

TEST_F(TouchTest, ASecondBeganForALiveIdCancelsTheOldTouchFirst)
{
    Recorder a("a", &journal, true);
    td.addTargetedDelegate(&a, 0, false);
    td.touchBegan(1, {0.f, 0.f});
    td.touchBegan(1, {5.f, 5.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"a.began", "a.cancelled", "a.began"}));
    // The new touch replaces the old one under the same id, so one remains active and the claimer
    // has been told that the first is over.
    EXPECT_EQ(td.activeTouchCount(), 1u);
}

namespace {
/// Notes every touch the dispatcher is handed and rounds its point to whole units.
struct TouchLog : TouchObserver {
    explicit TouchLog(std::vector<std::string>* j) : journal(j) {}
    void onTouchInput(Phase phase, int id, Vec2& point) override
    {
        // Indexed by the phase, so the words must stay in the order of the Phase values.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        journal->push_back("seen." + std::to_string(id) + "." + names[phase]);
        // The point is passed by reference, so what is written here is what the delegates get to
        // see.
        point = Vec2{std::round(point.x), std::round(point.y)};
    }
    std::vector<std::string>* journal;
};
} // namespace

TEST_F(TouchTest, TheObserverSeesEveryTouchFirstAndCanRoundItsPoint)
{
    TouchLog log(&journal);
    Recorder a("a", &journal, true);
    td.addTargetedDelegate(&a, 0, false);
    td.setObserver(&log);
    // Rounds to (10, 21) before the delegate is called, hence the coordinates checked next.
    td.touchBegan(1, {10.4f, 20.6f});
    EXPECT_EQ(a.last->getLocation().x, 10.f);
    EXPECT_EQ(a.last->getLocation().y, 21.f);
    // The point 12.2 becomes 12, and 12 minus 10 gives a delta of 2. The unrounded points would
    // have given 1.8.
    td.touchMoved(1, {12.2f, 20.6f});
    EXPECT_EQ(a.delta.x, 2.f) << "the delegate got the rounded points";
    // A second began for a live id: the cancel it causes is seen before the new touch, the
    // order in which a recording hands them back.
    td.touchBegan(1, {0.f, 0.f});
    td.touchEnded(1, {0.f, 0.f});
    // No delegate holds touch 9, so the journal gains the observer's entry and nothing else.
    td.touchCancelled(9, {0.f, 0.f}); // no such touch: seen all the same
    EXPECT_EQ(journal, (std::vector<std::string>{"seen.1.began", "a.began", "seen.1.moved", "a.moved",
                                                 "seen.1.cancelled", "a.cancelled", "seen.1.began", "a.began",
                                                 "seen.1.ended", "a.ended", "seen.9.cancelled"}));
    // The dispatcher belongs to the fixture and outlives the log, a local of this test, so the
    // observer is detached before the log goes away.
    td.setObserver(nullptr);
    td.touchBegan(2, {0.f, 0.f});
    EXPECT_EQ(journal.back(), "a.began");
}

// ---- layers -----------------------------------------------------------------------------------

class TouchLayer : public Layer {
public:
    // Returns an autoreleased layer. The caller must put it in a RefPtr or add it to a parent
    // before the pool is next drained, or it is destroyed.
    static TouchLayer* create(std::vector<std::string>* journal)
    {
        auto* l = new TouchLayer();
        l->init();
        l->journal_ = journal;
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch*) override
    {
        journal_->push_back(getName() + ".began");
        // Removing the layer here may drop the last reference held by the scene graph while this
        // method is still running. The lines after it use members, so they depend on the
        // dispatcher's hold lasting until the call returns.
        if (removeSelfOnBegan) {
            removeFromParent();
            journal_->push_back(getName() + ".removed"); // still alive: the dispatcher holds it
        }
        return true;
    }
    void onTouchEnded(Touch*) override { journal_->push_back(getName() + ".ended"); }
    bool removeSelfOnBegan = false;

protected:
    std::vector<std::string>* journal_ = nullptr;
};

/// A layer that registers itself at the menus' priority, swallowing, as the game's controls do.
class PriorityLayer : public TouchLayer {
public:
    // Needs its own create because the inherited static one would build a plain TouchLayer, and
    // the override below would never be used.
    static PriorityLayer* create(std::vector<std::string>* journal)
    {
        auto* l = new PriorityLayer();
        l->init();
        l->journal_ = journal;
        l->autorelease();
        return l;
    }
    // Takes the place of the layer's default registration, so the priority and swallowing given
    // here are the ones that apply on enter.
    void registerWithTouchDispatcher() override
    {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
    }
};

class LayerTouchTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        // The tests need a scene that is already running: a layer added to it then enters, and
        // registers, at once.
        director()->stepFrame(0.f);
    }
    // Layers register with the director's dispatcher, so the tests must send touches through that
    // same one.
    TouchDispatcher* td() { return director()->getTouchDispatcher(); }
    RefPtr<Scene> scene;
};

TEST_F(LayerTouchTest, ALayerRegistersOnEnterAndUnregistersOnExit)
{
    RefPtr<TouchLayer> layer = TouchLayer::create(&journal);
    // Enabling touch on a layer outside a running scene only notes the wish. The registration
    // follows when the layer is added, here with the default priority 0.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(td()->isRegistered(layer.get())); // not running yet
    scene->addChild(layer);
    EXPECT_TRUE(td()->isRegistered(layer.get()));
    EXPECT_EQ(td()->getPriority(layer.get()), 0);
    layer->removeFromParent();
    EXPECT_FALSE(td()->isRegistered(layer.get()));
}

TEST_F(LayerTouchTest, TouchSettingsApplyAtOnceWhileRunning)
{
    RefPtr<TouchLayer> a = TouchLayer::create(&journal), b = TouchLayer::create(&journal);
    a->setName("a");
    b->setName("b");
    a->setTouchEnabled(true);
    b->setTouchEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    // At equal priority b, the newer one, would be asked first. Moving a to -127 puts it in front,
    // and swallowing then keeps the touch from b; both settings reach the dispatcher without the
    // layer being added again.
    a->setTouchPriority(-127);
    a->setSwallowsTouches(true);
    EXPECT_EQ(td()->getPriority(a.get()), -127);
    td()->touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"a.began"})); // swallowed
    a->setTouchEnabled(false);
    EXPECT_FALSE(td()->isRegistered(a.get()));
    journal.clear();
    td()->touchBegan(2, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"b.began"}));
}

TEST_F(LayerTouchTest, AnOverriddenRegistrationIsUsedOnEnter)
{
    RefPtr<PriorityLayer> layer = PriorityLayer::create(&journal);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    EXPECT_EQ(td()->getPriority(layer.get()), -128);
}

// The layer claims the touch but is already unregistered when it returns, so the end of the touch
// is not delivered to it and no touch stays active.
TEST_F(LayerTouchTest, ALayerCanRemoveItselfWhileHandlingATouch)
{
    // A plain pointer on purpose, since a RefPtr would keep the layer alive and hide the case
    // under test. It must not be used after touchBegan.
    TouchLayer* layer = TouchLayer::create(&journal); // held only by the scene
    layer->setName("l");
    layer->setTouchEnabled(true);
    layer->removeSelfOnBegan = true;
    scene->addChild(layer);
    director()->stepFrame(0.f); // drain: the scene holds the only reference now
    // Establishes the precondition: with one more reference the layer would survive its removal
    // and the test would prove nothing.
    ASSERT_EQ(layer->getReferenceCount(), 1u);
    td()->touchBegan(1, {0.f, 0.f}); // the layer dies when the dispatcher lets it go
    td()->touchEnded(1, {0.f, 0.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"l.began", "l.removed"}));
    EXPECT_EQ(td()->activeTouchCount(), 0u);
}

} // namespace
