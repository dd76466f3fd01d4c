// Frame animations: frame timing, loops, finishing, restoring, the animation cache.
#include "engine/actions/Animate.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

namespace {

// Checks that an Animate action changes a sprite's displayed frame on schedule, and that
// AnimationCache keeps animations by name. The fixture cuts one 40 by 10 texture into four 10 by
// 10 frames, and shown() turns what the sprite displays back into an index, so tests compare plain
// numbers. The timing tests build an Animation, wrap it in an Animate, call startWithTarget and
// then pass time by hand with step, so results do not depend on a real clock.
class AnimateTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        texture = Texture2D::createWithImage(Image(40, 10, kRed));
        // The rects start at x = 0, 10, 20 and 30 and fill the 40 wide image exactly. Distinct
        // rects on one texture are what let shown() tell the frames apart.
        for (int i = 0; i < 4; ++i)
            frames.push_back(SpriteFrame::create(texture.get(), Rect(10.f * i, 0, 10, 10)));
        sprite = Sprite::create();
    }
    // Index of the frame the sprite shows, -1 for none of ours.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i]))
                return static_cast<int>(i);
        return -1;
    }
    RefPtr<Texture2D> texture;
    std::vector<SpriteFrame*> frames;
    RefPtr<Sprite> sprite;
};

} // namespace

TEST_F(AnimateTest, ShowsEachFrameForItsShareOfTheDurationAndFinishesWithTheLast)
{
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    RefPtr<Animate> act = Animate::create(anim);
    EXPECT_FLOAT_EQ(act->getDuration(), 0.4f);
    act->startWithTarget(sprite);
    struct Step {
        float dt;
        int frame;
        bool done;
    };
    // The elapsed times add up to 0.05, 0.11, 0.21, 0.31, 0.36 and 0.41 s. Each lies clear of the
    // 0.1 s frame limits, so float rounding cannot change the expected frame, and only the last
    // one passes the 0.4 s duration.
    const Step steps[] = {{0.05f, 0, false}, {0.06f, 1, false}, {0.1f, 2, false},
                          {0.1f, 3, false},  {0.05f, 3, false}, {0.05f, 3, true}};
    int i = 0;
    for (const Step& s : steps) {
        act->step(s.dt);
        EXPECT_EQ(shown(), s.frame) << "step " << i;
        EXPECT_EQ(act->isDone(), s.done) << "step " << i;
        ++i;
    }
}

TEST_F(AnimateTest, DelayUnitsLengthenFrames)
{
    Animation* anim = Animation::create(0.1f);
    anim->addSpriteFrame(frames[0], 1);
    // Frame 0 lasts one unit, up to 0.1 s, and frame 1 three units, up to 0.4 s. The samples at
    // 0.15 s and 0.35 s both fall in frame 1; with equal units the action would be over at 0.2 s.
    anim->addSpriteFrame(frames[1], 3);
    EXPECT_FLOAT_EQ(anim->getTotalDelayUnits(), 4.f);
    RefPtr<Animate> act = Animate::create(anim);
    act->startWithTarget(sprite);
    act->step(0.15f);
    EXPECT_EQ(shown(), 1);
    act->step(0.2f);
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(act->isDone());
}

TEST_F(AnimateTest, LoopsReplayTheFrames)
{
    Animation* anim = Animation::createWithSpriteFrames({frames[0], frames[1]}, 0.1f, 3);
    RefPtr<Animate> act = Animate::create(anim);
    // Two frames of 0.1 s played three times give 0.6 s.
    EXPECT_FLOAT_EQ(act->getDuration(), 0.6f);
    act->startWithTarget(sprite);
    // Sample each frame slot in its middle: 0.05 s, 0.15 s, … 0.55 s.
    act->step(0.05f);
    const int expected[] = {0, 1, 0, 1, 0, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(shown(), expected[k]) << k;
        EXPECT_FALSE(act->isDone());
        // The sixth step goes from 0.55 s to 0.65 s, past the end. The checks after the loop then
        // expect the last frame to stay, not a wrap back to frame 0.
        act->step(0.1f);
    }
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(act->isDone());
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked)
{
    // This frame covers the whole texture, so its 40 by 10 size also shows in the content size
    // whether the restore happened.
    SpriteFrame* original = SpriteFrame::create(texture.get(), Rect(0, 0, 40, 10));
    sprite->setDisplayFrame(original);
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        // The round without restoring leaves one of the animation's frames on the sprite, so each
        // round has to put the original back first.
        sprite->setDisplayFrame(original);
        Animation* anim = Animation::createWithSpriteFrames({frames[2], frames[3]}, 0.1f);
        anim->setRestoreOriginalFrame(restore);
        RefPtr<Animate> act = Animate::create(anim);
        act->startWithTarget(sprite);
        act->step(0.25f);
        ASSERT_TRUE(act->isDone());
        act->stop();
        EXPECT_EQ(sprite->isFrameDisplayed(original), restore);
        EXPECT_EQ(sprite->getContentSize(), restore ? Size(40, 10) : Size(10, 10));
    }
}

TEST_F(AnimateTest, StoppingEarlyAlsoRestores)
{
    sprite->setDisplayFrame(frames[0]);
    Animation* anim = Animation::createWithSpriteFrames({frames[2], frames[3]}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    RefPtr<Animate> act = Animate::create(anim);
    act->startWithTarget(sprite);
    act->step(0.05f);
    EXPECT_EQ(shown(), 2);
    // Only 0.05 s of 0.2 s has run, so the restore must not depend on the animation having
    // finished.
    act->stop();
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, ACloneIsAFreshActionOverTheSameAnimation)
{
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    RefPtr<Animate> act = Animate::create(anim);
    act->startWithTarget(sprite);
    act->step(0.35f);
    RefPtr<Animate> copy = act->clone();
    EXPECT_EQ(copy->getAnimation(), anim);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
    // The original was at 0.35 s, on its last frame. An index of -1 shows that the clone took over
    // the animation but none of the progress.
    EXPECT_EQ(copy->getCurrentFrameIndex(), -1);
    EXPECT_FALSE(copy->isRunning());
}

TEST_F(AnimateTest, AStoppedActionTakesAnotherAnimationWithItsTiming)
{
    Animation* four = Animation::createWithSpriteFrames(frames, 0.1f);
    Animation* two = Animation::createWithSpriteFrames({frames[3], frames[2]}, 0.25f);
    RefPtr<Animate> act = Animate::create(four);
    act->startWithTarget(sprite);
    act->step(0.15f);
    // Capturing starts only now, so the single line expected below belongs to the refused change.
    LogCapture logs;
    EXPECT_FALSE(act->setAnimation(two)) << "a running action keeps its animation";
    EXPECT_EQ(act->getAnimation(), four);
    EXPECT_EQ(logs.lines.size(), 1u);
    act->stop();

    ASSERT_TRUE(act->setAnimation(two));
    EXPECT_EQ(act->getAnimation(), two);
    // The duration has to follow the new animation: two frames of 0.25 s give 0.5 s. The samples
    // at 0.1 s and 0.3 s then fall in the first and second slot, which hold frames 3 and 2.
    EXPECT_FLOAT_EQ(act->getDuration(), 0.5f);
    act->startWithTarget(sprite);
    act->step(0.1f);
    EXPECT_EQ(shown(), 3);
    act->step(0.2f);
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(act->setAnimation(nullptr));
}

TEST_F(AnimateTest, OnANonSpriteOrWithoutFramesNothingBreaks)
{
    // One capture spans the whole test: the null animation, the plain node and the empty animation
    // leave two lines between them.
    LogCapture logs;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    RefPtr<Node> plain = Node::create();
    RefPtr<Animate> act = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    act->startWithTarget(plain);
    act->step(1.f);
    EXPECT_TRUE(act->isDone());
    RefPtr<Animate> empty = Animate::create(Animation::create(0.1f));
    empty->startWithTarget(sprite);
    // An animation without frames has no time to fill, so a step of zero is enough to finish it.
    empty->step(0.f);
    EXPECT_TRUE(empty->isDone());
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(AnimateTest, AnimationsAreKeptByName)
{
    auto& cache = AnimationCache::instance();
    Animation* a = Animation::createWithSpriteFrames(frames, 0.08f);
    cache.addAnimation(a, "sprint");
    EXPECT_EQ(cache.getAnimation("sprint"), a);
    EXPECT_TRUE(cache.hasAnimation("sprint"));
    Animation* b = Animation::createWithSpriteFrames({frames[0]}, 0.1f);
    // Adding under a name already in use replaces the earlier animation.
    cache.addAnimation(b, "sprint");
    EXPECT_EQ(cache.getAnimation("sprint"), b);
    cache.removeAnimation("sprint");
    LogCapture logs;
    EXPECT_EQ(cache.getAnimation("sprint"), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}
