// The frame animation that keeps its sprite's blend function.

#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/ui/AnimateWithBlending.h"
#include "tests/support/UiFixture.h"

using namespace zrtest;

namespace {

// Puts a sprite on screen and records what is drawn, so a test can check the blend function that
// reached the renderer and not just the one stored in the sprite.
class AnimateWithBlendingTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The picture must exist before the texture cache is asked for it. Its 64 by 16 pixels
        // hold four 16 pixel frames side by side, starting at x = 0, 16, 32 and 48.
        writePicture("effect/explode.png", 64, 16);
        zen::Texture2D* texture = zen::TextureCache::instance().addImage("effect/explode.png");
        ASSERT_NE(texture, nullptr);
        std::vector<zen::SpriteFrame*> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(zen::SpriteFrame::create(texture, zen::Rect(16.f * i, 0.f, 16.f, 16.f)));
        // Four frames of 0.1 s each.
        animation = zen::Animation::createWithSpriteFrames(frames, 0.1f);
        sprite = zen::Sprite::createWithSpriteFrame(frames[0]);
        sprite->setPosition(zen::Vec2{100.f, 100.f});
        mainLayer->addChild(sprite);
        zen::Director::getInstance()->setRenderer(&renderer);
    }

    /// Blend functions of the quads drawn with the sprite's texture in the last frame.
    std::vector<zen::BlendFunc> spriteDraws() const
    {
        std::vector<zen::BlendFunc> out;
        // Other things may be drawn in the same frame, so only quads with the sprite's texture are
        // kept. The result is empty when the sprite was not drawn.
        for (const zen::DrawCommand& c : renderer.commands())
            if (c.kind == zen::DrawCommand::Kind::Quad && c.texture == sprite->getTexture()->getId())
                out.push_back(c.blend);
        return out;
    }

    zen::RecordingRenderer renderer;
    zen::Animation* animation = nullptr;
    zen::Sprite* sprite = nullptr;
};

TEST_F(AnimateWithBlendingTest, AdditiveExplosionIsDrawnAdditivelyOnEveryFrameEvenAfterARevert)
{
    AnimateWithBlending* explode = AnimateWithBlending::createAdditive(animation);
    ASSERT_NE(explode, nullptr);
    EXPECT_EQ(explode->getBlendFunc(), zen::BlendFunc(770, 1));
    explode->retain(); // asked about after it finished
    sprite->runAction(explode);

    std::vector<int> framesShown;
    // Four frames of 0.1 s last 0.4 s, which is 24 frames at 60 a second. The bound also ends the
    // loop if the action never finishes.
    for (int i = 0; i < 24 && !explode->isDone(); ++i) {
        // Something else puts the sprite back to normal blending between frames.
        sprite->setBlendFunc(zen::BlendFunc::normal());
        frame();
        const std::vector<zen::BlendFunc> draws = spriteDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0], zen::BlendFunc(770, 1)) << "frame " << i;
        // Each picture stays for several frames, so an index is noted only when it changes. A
        // skipped or repeated picture would then break the 0, 1, 2, 3 sequence.
        if (framesShown.empty() || framesShown.back() != explode->getCurrentFrameIndex())
            framesShown.push_back(explode->getCurrentFrameIndex());
    }
    EXPECT_TRUE(explode->isDone());
    EXPECT_EQ(framesShown, (std::vector<int>{0, 1, 2, 3})) << "the frames still play in order";
    explode->release();
}

TEST_F(AnimateWithBlendingTest, KeepsTheChosenBlendFunctionAndCopiesCarryIt)
{
    const zen::BlendFunc premultiplied{zen::kBlendOne, zen::kBlendOneMinusSrcAlpha};
    AnimateWithBlending* glow = AnimateWithBlending::create(animation, premultiplied);
    ASSERT_NE(glow, nullptr);
    AnimateWithBlending* copy = glow->clone();
    ASSERT_NE(copy, nullptr);
    // The copy shares the animation itself, by pointer, but holds its own blend function, which
    // the change below relies on.
    EXPECT_EQ(copy->getAnimation(), animation);
    EXPECT_EQ(copy->getBlendFunc(), premultiplied);
    EXPECT_FLOAT_EQ(copy->getDuration(), glow->getDuration());

    copy->setBlendFunc(zen::BlendFunc::opaque());
    EXPECT_EQ(glow->getBlendFunc(), premultiplied) << "the copy has its own blend function";
    // Running the copy shows that the changed value is the one applied: a single frame is enough
    // to put it on the sprite.
    sprite->runAction(copy);
    frame();
    EXPECT_EQ(sprite->getBlendFunc(), zen::BlendFunc::opaque());
}

// Without an animation both factories return null instead of an action with nothing to play, so
// callers have to check the result before running it.
TEST_F(AnimateWithBlendingTest, NeedsAnAnimation)
{
    EXPECT_EQ(AnimateWithBlending::create(nullptr, zen::BlendFunc::additive()), nullptr);
    EXPECT_EQ(AnimateWithBlending::createAdditive(nullptr), nullptr);
}

} // namespace
