// The notification centre: delivery by name with an object, and changes made during a post.
#include "engine/core/NotificationCenter.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "tests/support/DirectorFixture.h"

#include <functional>
#include "tests/support/GlobalGuard.h"

using namespace zrtest;

using namespace zen;

namespace {

struct Observer : Ref {
    Observer(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    // The centre is shared and may still list this object, so the destructor takes every entry out
    // before the memory goes.
    ~Observer() override { NotificationCenter::getInstance()->removeAllObservers(this); }
    void onNote(Ref* obj)
    {
        // A cast of null gives null, so a post without an object is journalled as "()" and one
        // with a string as "(text)".
        auto* s = dynamic_cast<String*>(obj);
        journal->push_back(name + (s ? "(" + s->str() + ")" : "()"));
        if (then)
            then();
    }
    void onOther(Ref*) { journal->push_back(name + ".other"); }
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> then;
};

class NotificationTest : public zrtest::GuardedTest {
protected:
    // The centre outlives each test, so entries left in it would reach the next one. It is cleared
    // while the observers still exist, and the pool is drained before the base class finishes its
    // own teardown.
    void TearDown() override
    {
        nc->clear();
        AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
    RefPtr<Observer> make(const std::string& name)
    {
        auto* o = new Observer(name, &journal);
        RefPtr<Observer> r(o);
        // The object starts with one reference and the RefPtr adds a second. Giving back the first
        // leaves the RefPtr as sole owner, so a test can destroy the observer by clearing it.
        o->release();
        return r;
    }
    NotificationCenter* nc = NotificationCenter::getInstance();
    std::vector<std::string> journal;
};

TEST_F(NotificationTest, PostsReachTheObserversOfThatNameWithTheObject)
{
    auto a = make("a"), b = make("b");
    nc->addObserver(a.get(), &Observer::onNote, "gold_change");
    nc->addObserver(b.get(), &Observer::onNote, "gold_change");
    nc->addObserver(b.get(), &Observer::onOther, "diamond_change");
    // A second registration for the same target and name is ignored, which keeps a at one delivery
    // and the count at 2.
    nc->addObserver(a.get(), &Observer::onNote, "gold_change"); // once per (target, name)
    nc->postNotification("gold_change", String::create("video/story.mp4"));
    nc->postNotification("diamond_change");
    nc->postNotification("nobody_listens");
    EXPECT_EQ(journal, (std::vector<std::string>{"a(video/story.mp4)", "b(video/story.mp4)", "b.other"}));
    EXPECT_EQ(nc->observerCount("gold_change"), 2u);
}

// A removal takes effect within the running post: b is skipped although it was listed when the
// post began, and c after it is still reached.
TEST_F(NotificationTest, RemovingDuringAPostIsSafeAndTheRemovedAreNotCalled)
{
    auto a = make("a"), b = make("b"), c = make("c");
    a->then = [&] {
        nc->removeObserver(a.get(), "n"); // itself
        nc->removeObserver(b.get(), "n"); // one later in this post
    };
    for (Observer* o : {a.get(), b.get(), c.get()})
        nc->addObserver(o, &Observer::onNote, "n");
    nc->postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a()", "c()"}));
    journal.clear();
    nc->postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"c()"}));
}

// The first post calls only a, although late is registered by the time it ends. The second calls
// both, and a's repeated registration then adds nothing.
TEST_F(NotificationTest, ObserversAddedDuringAPostWaitForTheNextOne)
{
    auto a = make("a"), late = make("late");
    a->then = [&] { nc->addObserver(late.get(), &Observer::onNote, "n"); };
    nc->addObserver(a.get(), &Observer::onNote, "n");
    nc->postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a()"}));
    nc->postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a()", "a()", "late()"}));
}

TEST_F(NotificationTest, AnObserverThatDiesInsideItsOwnCallIsSafe)
{
    auto a = make("a"), b = make("b");
    // The lambda clears the test's own reference from inside the object that stores the lambda.
    // Only the hold taken for the call keeps both in existence until it returns.
    a->then = [&] { a = nullptr; }; // its destructor unregisters; the centre still holds it
    nc->addObserver(a.get(), &Observer::onNote, "n");
    nc->addObserver(b.get(), &Observer::onNote, "n");
    nc->postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a()", "b()"}));
    // Only b is left, so the destructor's own removal worked even while the post was under way.
    EXPECT_EQ(nc->observerCount("n"), 1u);
}

TEST_F(NotificationTest, RemoveAllObserversDropsEveryNameOfTheTarget)
{
    auto a = make("a"), b = make("b");
    nc->addObserver(a.get(), &Observer::onNote, "x");
    nc->addObserver(a.get(), &Observer::onOther, "y");
    nc->addObserver(b.get(), &Observer::onNote, "x");
    // The result counts the entries removed, here one under "x" and one under "y". The entry of b
    // under "x" is not touched.
    EXPECT_EQ(nc->removeAllObservers(a.get()), 2);
    EXPECT_FALSE(nc->hasObserver(a.get(), "x"));
    EXPECT_TRUE(nc->hasObserver(b.get(), "x"));
    nc->postNotification("y");
    EXPECT_TRUE(journal.empty());
}

TEST_F(NotificationTest, APostKeepsItsObjectAliveThroughTheCalls)
{
    auto a = make("a"), b = make("b");
    // Made without autorelease, so the test holds the only reference, and a gives it up during the
    // post. The text can then reach b only because the post holds a reference of its own until the
    // last call.
    String* text = new String();
    text->init("kept");
    a->then = [&] { text->release(); }; // the poster's own reference goes away during the post
    nc->addObserver(a.get(), &Observer::onNote, "n");
    nc->addObserver(b.get(), &Observer::onNote, "n");
    nc->postNotification("n", text);
    EXPECT_EQ(journal, (std::vector<std::string>{"a(kept)", "b(kept)"}));
}

} // namespace
