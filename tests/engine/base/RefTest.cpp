// Reference counts, the autorelease pool, RefPtr and the create pattern.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>
#include "tests/support/GlobalGuard.h"

using namespace zen;

namespace {

// Checks reference counting by watching objects die: the destructor adds one to a counter the test
// owns, so a death can be seen without touching the dead object. A new object starts with one
// reference; retain and RefPtr add to it, release and a pool drain take away. The pool is shared,
// so the fixture drains it before and after each test, which keeps the size checks to the test's
// own entries.
struct Tracked : Ref {
    explicit Tracked(int* deaths = nullptr) : deaths_(deaths) {}
    ~Tracked() override
    {
        if (deaths_)
            ++*deaths_;
    }
    // The result decides what createObject does: true puts the object in the pool, false deletes
    // it.
    bool init(bool ok) { return ok; }
    int* deaths_ = nullptr;
};

class RefTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        AutoreleasePool::instance().drain();
    }
    void TearDown() override
    {
        // The fixture still exists here, so objects that die in this drain can still write to
        // deaths.
        AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
    int deaths = 0;
};

TEST_F(RefTest, AnObjectDiesWithItsLastReference)
{
    auto* t = new Tracked(&deaths);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->retain();
    t->release();
    EXPECT_EQ(deaths, 0);
    t->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, EachAutoreleaseIsOneReleaseAtTheNextDrain)
{
    auto* t = new Tracked(&deaths);
    t->retain();
    t->autorelease();
    // The same object now has two entries and two references, and one drain takes both.
    t->autorelease();
    EXPECT_TRUE(AutoreleasePool::instance().contains(t));
    EXPECT_EQ(AutoreleasePool::instance().size(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne)
{
    struct Chain : Ref {
        ~Chain() override
        {
            if (next)
                next->autorelease(); // hands its reference to the pool while the pool drains
        }
        Ref* next = nullptr;
    };
    auto* last = new Tracked(&deaths);
    auto* first = new Chain();
    first->next = last;
    first->autorelease();
    // This drain deletes first, whose destructor puts last in the pool. That new entry is not
    // released in the same pass, so last lives until the second drain.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(AutoreleasePool::instance().contains(last));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, RefPtrHoldsOneReference)
{
    auto* t = new Tracked(&deaths);
    {
        RefPtr<Tracked> a(t);
        EXPECT_EQ(t->getReferenceCount(), 2u);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(t->getReferenceCount(), 3u);
        // A move hands the reference over: b becomes null and the count stays at 3.
        RefPtr<Tracked> c = std::move(b);
        EXPECT_EQ(t->getReferenceCount(), 3u);
        EXPECT_EQ(b.get(), nullptr);
        c = c;      // self-assignment keeps the object
        c.reset(t); // resetting to the same object keeps it too
        EXPECT_EQ(t->getReferenceCount(), 3u);
        RefPtr<Ref> base = a; // converts to a base
        EXPECT_EQ(t->getReferenceCount(), 4u);
    }
    // a, c and base gave back one reference each; b held none after the move. The one from new is
    // left.
    EXPECT_EQ(t->getReferenceCount(), 1u);
    RefPtr<Tracked> last(t);
    // Gives up the reference from new, so last alone keeps the object alive.
    t->release();
    EXPECT_EQ(deaths, 0);
    last = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, CreateObjectAutoreleasesOnSuccessAndDeletesOnFailure)
{
    Tracked* ok = createObject<Tracked>(true);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(AutoreleasePool::instance().contains(ok));
    EXPECT_EQ(createObject<Tracked>(false), nullptr);
    // Only the first object is in the pool; the failed one was deleted without being added.
    EXPECT_EQ(AutoreleasePool::instance().size(), 1u);
}

TEST_F(RefTest, StringHoldsItsText)
{
    String* s = String::create("video/story.mp4");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getCString(), "video/story.mp4");
    EXPECT_EQ(s->str(), "video/story.mp4");
    EXPECT_TRUE(s->isEqual("video/story.mp4"));
    EXPECT_EQ(s->length(), 15u);
    EXPECT_STREQ(String::create("")->getCString(), "");
}

} // namespace
