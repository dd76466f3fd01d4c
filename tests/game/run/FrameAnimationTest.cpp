// Frames named by a counting pattern, up to the first missing one.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "game/run/FrameAnimation.h"
#include "tests/support/GlobalGuard.h"

namespace {

// Fills the sprite frame cache with numbered frames and checks which of them createFrameAnimation
// picks up. The cache is a shared singleton, so it is emptied before and after each test: a
// leftover frame could fill the gap that a test relies on.
class FrameAnimationTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::SpriteFrameCache::instance().removeAll();
    }
    void TearDown() override
    {
        zen::SpriteFrameCache::instance().removeAll();
        GuardedTest::TearDown();
    }

    // The frames share one small texture, as the tests tell them apart by name alone.
    void addFrames(const char* pattern, std::initializer_list<int> numbers)
    {
        zen::Texture2D* texture = zen::Texture2D::createWithImage(zen::Image(8, 8));
        for (int n : numbers) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, n);
            zen::SpriteFrameCache::instance().addSpriteFrame(zen::SpriteFrame::create(texture, zen::Rect{0, 0, 8, 8}),
                                                             name);
        }
    }
};

} // namespace

TEST_F(FrameAnimationTest, TakesFramesInOrderUntilOneIsMissing)
{
    addFrames("actor_%d.png", {1, 2, 3, 5});
    zen::Animation* animation = createFrameAnimation("actor_%d.png", 0.08f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 3u) << "frame 5 comes after the missing 4";
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.08f);
    EXPECT_EQ(animation->getFrames()[0].frame.get(), zen::SpriteFrameCache::instance().getSpriteFrame("actor_1.png"));
    EXPECT_EQ(animation->getFrames()[2].frame.get(), zen::SpriteFrameCache::instance().getSpriteFrame("actor_3.png"));
}

TEST_F(FrameAnimationTest, NullWhenTheFirstFrameIsMissing)
{
    // Counting starts at 1, so frames 2 and 3 are never reached; a pattern without frames ends the
    // same way, with null instead of an empty animation.
    addFrames("revive_%d.png", {2, 3});
    EXPECT_EQ(createFrameAnimation("revive_%d.png", 0.1f), nullptr);
    EXPECT_EQ(createFrameAnimation("nothing_%d.png", 0.1f), nullptr);
}
