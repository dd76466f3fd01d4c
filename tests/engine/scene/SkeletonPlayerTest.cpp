// The skeletal animation clock: movements, progress, pause and the end of a movement.
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/SkeletonPlayer.h"

#include <gtest/gtest.h>
#include "tests/support/GlobalGuard.h"

namespace zen {
namespace {

std::shared_ptr<const SkeletonData> twoMovements()
{
    // The data is built in memory without bones or tracks, because the clock needs just the rate
    // and the durations. At 60 frames a second "once" lasts 0.5 s and "loop" a third of a second.
    auto d = std::make_shared<SkeletonData>();
    d->name = "Test";
    d->fps = 60.f;
    SkeletonMovement once;
    once.name = "once";
    once.duration = 30.f;
    SkeletonMovement loop;
    loop.name = "loop";
    loop.duration = 20.f;
    loop.loop = true;
    // The order fixes the indices the tests use: 0 is "once", 1 is "loop".
    d->movements = {once, loop};
    return d;
}

// Stores the sender without looking inside it, which lets a test pass a pointer that leads to no
// real node.
class Listener : public Ref {
public:
    int calls = 0;
    Node* sender = nullptr;
    void done(Node* n)
    {
        ++calls;
        sender = n;
    }
};

struct SkeletonPlayerTest : public zrtest::GuardedTest {
    SkeletonPlayer* player = nullptr;
    void SetUp() override
    {
        GuardedTest::SetUp();
        player = SkeletonPlayer::create(twoMovements());
        ASSERT_NE(player, nullptr);
        // The player comes from create under the autorelease pool's care; this reference keeps it
        // alive for the test whatever the pool does.
        player->retain();
    }
    void TearDown() override
    {
        // Gives back the fixture's reference first; draining then drops the pool's, before the
        // base fixture finishes.
        player->release();
        AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
};

TEST_F(SkeletonPlayerTest, NothingPlaysBeforeTheFirstPlay)
{
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getCurrentMovementIndex(), -1);
    EXPECT_EQ(player->getCurrentMovementName(), "");
    // With no movement chosen, time has nothing to act on, and advance must not report an end.
    EXPECT_FALSE(player->advance(1.f));
    EXPECT_EQ(player->getProgress(), 0.f);
}

TEST_F(SkeletonPlayerTest, FramesAndProgressFollowTheFileRate)
{
    ASSERT_TRUE(player->playWithIndex(0));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->getCurrentFrameIndex(), 0);
    player->advance(0.25f); // 15 of 30 frames
    EXPECT_EQ(player->getCurrentFrameIndex(), 15);
    EXPECT_FLOAT_EQ(player->getProgress(), 0.5f);
    player->setSpeedScale(2.f);
    // 0.1 s × 60 frames × speed 2 is 12 frames, so 15 becomes 27, and 27 / 30 is 0.9. The speed
    // applies from now on; the first 15 frames are not rescaled.
    player->advance(0.1f); // 12 frames more
    EXPECT_EQ(player->getCurrentFrameIndex(), 27);
    EXPECT_FLOAT_EQ(player->getProgress(), 0.9f);
}

TEST_F(SkeletonPlayerTest, ANonLoopingMovementEndsOnItsLastFrameAndReportsOnce)
{
    Listener l;
    player->setCompletionCallback(&l, &Listener::done);
    ASSERT_TRUE(player->play("once"));
    EXPECT_FALSE(player->advance(0.4f));
    // 24 frames plus 12 would be 36, so the clock stops at 30. The true result marks the step in
    // which the end is reached, and later steps return false.
    EXPECT_TRUE(player->advance(0.2f)); // past 30 frames
    EXPECT_TRUE(player->isComplete());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getCurrentFrameIndex(), 30);
    EXPECT_FLOAT_EQ(player->getProgress(), 1.f);
    EXPECT_FALSE(player->advance(1.f)) << "the end is reported once";

    Node* owner = reinterpret_cast<Node*>(0x1); // only passed through
    // advance just returns the news; the callback runs when notifyComplete is called. The count of
    // 1 below confirms it, as a call from advance as well would make it 2.
    player->notifyComplete(owner);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.sender, owner);

    // Playing again starts from the first frame and ends again.
    ASSERT_TRUE(player->playWithIndex(0));
    EXPECT_FALSE(player->isComplete());
    EXPECT_EQ(player->getProgress(), 0.f);
    // One step of 60 frames is twice the length of the movement and still counts as a single end.
    EXPECT_TRUE(player->advance(1.f));
}

TEST_F(SkeletonPlayerTest, ALoopingMovementWrapsAndNeverEnds)
{
    ASSERT_TRUE(player->play("loop"));
    // The second step already crosses the loop's end, at 30 of 20 frames. Wrapping has to keep the
    // remainder: going back to 0 at each crossing would lose frames, and the total would no longer
    // come to 150 mod 20 = 10.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(player->advance(0.25f)); // 15 frames a step
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isComplete());
    // 150 frames into a 20-frame loop: frame 10 of the eighth loop.
    EXPECT_EQ(player->getCurrentFrameIndex(), 10);
    EXPECT_FLOAT_EQ(player->getProgress(), 0.5f);
}

TEST_F(SkeletonPlayerTest, PauseFreezesAndResumeContinues)
{
    player->playWithIndex(0);
    player->advance(0.1f);
    player->pause();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlaying());
    // Five seconds would run far past the 30 frames if a paused clock counted time; it stays at
    // the 6 frames from the first 0.1 s.
    player->advance(5.f);
    EXPECT_EQ(player->getCurrentFrameIndex(), 6);
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    player->advance(0.1f);
    EXPECT_EQ(player->getCurrentFrameIndex(), 12);
}

TEST_F(SkeletonPlayerTest, UnknownMovementsAreRefusedAndKeepTheCurrentOne)
{
    player->playWithIndex(1);
    EXPECT_FALSE(player->play("missing"));
    // Two movements make 0 and 1 the valid indices, so 2 is the first one past the end. Each
    // refusal must leave "loop" chosen.
    EXPECT_FALSE(player->playWithIndex(2));
    EXPECT_FALSE(player->playWithIndex(-1));
    EXPECT_EQ(player->getCurrentMovementName(), "loop");
}

TEST_F(SkeletonPlayerTest, StopHoldsThePose)
{
    player->playWithIndex(0);
    player->advance(0.1f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // Stopping differs from finishing: time no longer counts and no end is reported, so isComplete
    // stays false and the frame stays at 6.
    EXPECT_FALSE(player->advance(1.f));
    EXPECT_EQ(player->getCurrentFrameIndex(), 6);
    EXPECT_FALSE(player->isComplete());
}

TEST(SkeletonPlayer, NeedsData)
{
    EXPECT_EQ(SkeletonPlayer::create(nullptr), nullptr);
    // This test has no fixture to empty the pool for it.
    AutoreleasePool::instance().drain();
}

} // namespace
} // namespace zen
