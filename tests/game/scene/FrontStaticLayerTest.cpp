// The effects in front of the actors: one-shot sprite effects, score pop-ups, the boss warning,
// the boss's death with its flash, and the sprint's speed lines.

#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include "engine/scene/Animation.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/scene/CFrontStaticLayer.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// Starts a run for each test and takes its front layer. Most tests copy the child list, play an
// effect and look at what was added, since the effect calls return no node.
class FrontStaticLayerTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        game->setPauseAll(true);
        front = game->getFrontStaticLayer();
        ASSERT_NE(front, nullptr);
    }
    /// Children of the layer added since `before` (a copy of the child list).
    std::vector<zen::RefPtr<zen::Node>> added(const std::vector<zen::Node*>& before) const
    {
        // The references keep the nodes alive after the layer drops them, so tests can still ask
        // for their parent. Nodes are compared by address, so a sprite that was taken off and is
        // used again counts as added.
        std::vector<zen::RefPtr<zen::Node>> found;
        for (zen::Node* child : front->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end())
                found.emplace_back(child);
        return found;
    }
    CGameLayer* game = nullptr;
    CFrontStaticLayer* front = nullptr;
};

// How an effect's sprite is turned: not at all, by any angle from -180 up to but not including
// 180, or by a whole number of degrees from 0 to 359.
enum class Turn { None, Degrees, WholeDegrees };

// One effect and the look it must have. Both functions hold member pointers of the layer, so the
// layer is passed as their first argument.
struct EffectCase {
    const char* name;
    std::function<void(CFrontStaticLayer*, const zen::Point&)> play;
    std::function<zen::Animation*(CFrontStaticLayer*)> animation;
    float scale;
    Turn turn;
    zen::BlendFunc blend;
};

TEST_F(FrontStaticLayerTest, SpriteEffectsPlayOnceWithTheirScaleTurnAndBlending)
{
    using L = CFrontStaticLayer;
    const EffectCase cases[] = {
        {"monsterExplode", &L::monsterExplode, &L::getExplodeAnimation, 2.f, Turn::None, zen::BlendFunc::additive()},
        {"blastMonsterExplode", &L::blastMonsterExplode, &L::getBossExplodeAnimation, 2.f, Turn::Degrees,
         zen::BlendFunc::additive()},
        {"missileExplode", &L::missileExplode, &L::getBossExplodeAnimation, 2.f, Turn::Degrees,
         zen::BlendFunc::additive()},
        {"actorExplode", &L::actorExplode, &L::getActorDieAnimation, 2.f, Turn::None, zen::BlendFunc::additive()},
        {"monsterHit", &L::monsterHit, &L::getMonsterHitAnimation, 1.f, Turn::WholeDegrees, zen::BlendFunc::additive()},
        {"monsterHitPetExplodeBullet", &L::monsterHitPetExplodeBullet, &L::getPetExplodeAnimation, 1.f, Turn::None,
         zen::BlendFunc::normal()},
    };
    const zen::Point p{210.f, 530.f};
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        zen::Animation* animation = c.animation(front);
        ASSERT_NE(animation, nullptr);
        ASSERT_FALSE(animation->getFrames().empty());
        std::set<float> turns;
        std::vector<zen::RefPtr<zen::Node>> sprites;
        // Eight plays give a random turn the chance to differ; eight equal angles would be very
        // unlikely. No frame runs inside this loop, so no sprite finishes and each play must add
        // one of its own.
        for (int i = 0; i < 8; ++i) {
            const std::vector<zen::Node*> before = front->getChildren();
            c.play(front, p);
            std::vector<zen::RefPtr<zen::Node>> made = added(before);
            ASSERT_EQ(made.size(), 1u);
            sprites.push_back(made[0]);
            turns.insert(made[0]->getRotation());
        }
        // A single frame is too short to leave the first picture, so all eight sprites must still
        // show frame 0.
        frames(1);
        for (const zen::RefPtr<zen::Node>& node : sprites) {
            auto* sprite = dynamic_cast<zen::Sprite*>(node.get());
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getPosition(), p);
            EXPECT_FLOAT_EQ(sprite->getScale(), c.scale);
            EXPECT_EQ(sprite->getBlendFunc(), c.blend);
            EXPECT_TRUE(sprite->isFrameDisplayed(animation->getFrames()[0].frame.get()));
        }
        for (float turn : turns) {
            if (c.turn == Turn::None) {
                EXPECT_EQ(turn, 0.f);
            } else if (c.turn == Turn::Degrees) {
                EXPECT_TRUE(turn >= -180.f && turn < 180.f) << turn;
            } else {
                EXPECT_TRUE(turn >= 0.f && turn <= 359.f && turn == std::floor(turn)) << turn;
            }
        }
        // The set keeps each angle once, so more than one entry proves that the turn varies
        // between plays.
        if (c.turn != Turn::None) {
            EXPECT_GT(turns.size(), 1u);
        }
        // The extra 0.05 s covers rounding to whole frames. After it each sprite must have left
        // the layer by itself.
        run(animation->getDuration() + 0.05f);
        for (const zen::RefPtr<zen::Node>& node : sprites)
            EXPECT_EQ(node->getParent(), nullptr);
    }
}

TEST_F(FrontStaticLayerTest, AFinishedEffectsSpriteIsPlayedAgain)
{
    zen::Animation* hit = front->getMonsterHitAnimation();
    std::vector<zen::Node*> before = front->getChildren();
    front->monsterHit({100.f, 100.f});
    std::vector<zen::RefPtr<zen::Node>> first = added(before);
    ASSERT_EQ(first.size(), 1u);
    run(hit->getDuration() + 0.05f);
    ASSERT_EQ(first[0]->getParent(), nullptr);

    before = front->getChildren();
    front->monsterHit({200.f, 300.f});
    std::vector<zen::RefPtr<zen::Node>> second = added(before);
    ASSERT_EQ(second.size(), 1u);
    // `first` still holds the sprite, so its address cannot have gone to a new object. Equal
    // pointers therefore mean that the finished sprite was taken up again.
    EXPECT_EQ(second[0].get(), first[0].get());
    auto* sprite = static_cast<zen::Sprite*>(second[0].get());
    EXPECT_EQ(sprite->getPosition(), zen::Point(200.f, 300.f));
    // The first play ended on a later picture, so the reused sprite must be set back to frame 0 at
    // once, before any frame runs.
    EXPECT_TRUE(sprite->isFrameDisplayed(hit->getFrames()[0].frame.get()));
    // Halfway through, the picture must have changed, which shows that the animation really runs
    // again and that the sprite does not just stand on its first picture.
    run(0.5f * hit->getDuration());
    EXPECT_FALSE(sprite->isFrameDisplayed(hit->getFrames()[0].frame.get()));
    EXPECT_EQ(sprite->getBlendFunc(), zen::BlendFunc::additive());
    run(0.5f * hit->getDuration() + 0.05f);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(FrontStaticLayerTest, KillScoreShowsTheMultiplierAboveTheScoreAndBothFade)
{
    const zen::Point p{300.f, 600.f};
    front->showMonsterScore(3, 120, p);
    ASSERT_EQ(front->getMultiplierLabels().size(), 1u);
    ASSERT_EQ(front->getScoreLabels().size(), 1u);
    zen::LabelFixedWidth* mult = front->getMultiplierLabels()[0].get();
    zen::LabelFixedWidth* score = front->getScoreLabels()[0].get();
    EXPECT_EQ(mult->getString(), ":3");
    EXPECT_EQ(score->getString(), "120");
    EXPECT_FLOAT_EQ(mult->getPositionX(), p.x);
    // The multiplier is raised by its own height, so it sits above the score without covering it.
    EXPECT_FLOAT_EQ(mult->getPositionY(), p.y + mult->getContentSize().height);
    EXPECT_EQ(score->getPosition(), p);
    // The fade is even and lasts one second, so half of 255 is left here, about 128. The tolerance
    // of 10 allows for some 0.04 s of frame rounding.
    run(0.5f);
    EXPECT_NEAR(score->getOpacity(), 128, 10);
    EXPECT_NEAR(mult->getOpacity(), 128, 10);
    run(0.55f);
    EXPECT_EQ(mult->getParent(), nullptr);
    EXPECT_EQ(score->getParent(), nullptr);
    // A faded label keeps opacity 0 while it waits, so showing it again has to reset the opacity
    // or the next score would be invisible.
    EXPECT_EQ(score->getOpacity(), 0);

    // Without a multiplier only the score shows; the reused label is opaque again.
    front->showMonsterScore(0, 7, p);
    EXPECT_EQ(mult->getParent(), nullptr);
    EXPECT_EQ(score->getParent(), front);
    EXPECT_EQ(score->getString(), "7");
    EXPECT_EQ(score->getOpacity(), 255);
    // The reused label must fade at the same pace as a new one, with nothing left over from its
    // first fade.
    run(0.5f);
    EXPECT_NEAR(score->getOpacity(), 128, 10);
    run(0.55f);
    EXPECT_EQ(score->getParent(), nullptr);
}

TEST_F(FrontStaticLayerTest, ManyKillsReuseTheLabelsThatHaveFaded)
{
    // Twenty kills, 0.1 s apart, take two seconds, while a pop-up lives for one. Without reuse
    // there would be 20 labels of each kind.
    for (int kill = 0; kill < 20; ++kill) {
        front->showMonsterScore(2, 10 * kill, {100.f, 100.f + kill});
        run(0.1f);
    }
    // At most about eleven pop-ups are alive at once during a second.
    EXPECT_LE(front->getScoreLabels().size(), 12u);
    EXPECT_LE(front->getMultiplierLabels().size(), 12u);
    // The lower limit guards the other side: a label that is still fading must not be taken for a
    // new kill, so about ten have to exist side by side.
    EXPECT_GE(front->getScoreLabels().size(), 10u);
}

TEST_F(FrontStaticLayerTest, BossDeathPlaysExplosionsThenLinesThenTheFlash)
{
    const zen::Point pos{320.f, 700.f};
    const zen::Size size{200.f, 160.f};
    const std::vector<zen::Node*> before = front->getChildren();
    // The checks below follow this timetable: explosions at 0, 0.5 and 1.0 s, lines at 1.0, 1.2
    // and 1.4 s, then the flash. All six sprites are added by this call and wait for their turn.
    front->bossExplode(pos, size, 3, 0.5f, 1.f, 0.2f, 0.123f);
    // The two kinds are told apart by texture: an explosion has none until its animation starts,
    // while a line has its picture from the beginning. The split must therefore happen before any
    // frame runs.
    std::vector<zen::Sprite*> blasts, lines;
    for (const zen::RefPtr<zen::Node>& node : added(before)) {
        auto* sprite = dynamic_cast<zen::Sprite*>(node.get());
        ASSERT_NE(sprite, nullptr);
        (sprite->getTexture() ? lines : blasts).push_back(sprite);
    }
    ASSERT_EQ(blasts.size(), 3u);
    ASSERT_EQ(lines.size(), 3u);
    // The vectors above hold plain pointers. These references keep the sprites alive after the
    // layer removes them, so the later checks can still read them.
    std::vector<zen::RefPtr<zen::Node>> keep(blasts.begin(), blasts.end());
    keep.insert(keep.end(), lines.begin(), lines.end());

    // Explosions spread over the boss's width (±35 %) around its position.
    for (zen::Sprite* blast : blasts)
        EXPECT_LE((blast->getPosition() - pos).length(), 0.35f * size.width + 1e-3f);
    auto started = [](zen::Sprite* s) { return s->getDisplayFrame() != nullptr; };
    // Each sample is taken 0.05 s after an event is due, so frame rounding cannot move the event
    // to the other side of the check.
    run(0.05f);
    EXPECT_TRUE(started(blasts[0]));
    EXPECT_FALSE(started(blasts[1]));
    run(0.5f);
    EXPECT_TRUE(started(blasts[1]));
    EXPECT_FALSE(started(blasts[2]));
    run(0.5f); // 1.05 s
    EXPECT_TRUE(started(blasts[2]));
    EXPECT_TRUE(lines[0]->isVisible());
    EXPECT_FALSE(lines[1]->isVisible());
    run(0.2f);
    EXPECT_TRUE(lines[1]->isVisible());
    EXPECT_FALSE(lines[2]->isVisible());
    run(0.2f); // 1.45 s
    EXPECT_TRUE(lines[2]->isVisible());
    // The layer's own opacity is the flash, so 0 means that it has not begun, even though all
    // three lines are out.
    EXPECT_EQ(front->getOpacity(), 0);
    run(0.2f); // 1.65 s: the third line has grown across the screen and is closing
    // Scale is relative to the picture's width, so this is the factor that stretches the line to
    // three screen widths. A height scale below 1 at the same moment shows that it is already
    // closing.
    const float across = 3.f * CDisplay::width / lines[2]->getContentSize().width;
    EXPECT_NEAR(lines[2]->getScaleX(), across, 0.01f * across);
    EXPECT_LT(lines[2]->getScaleY(), 1.f);
    EXPECT_EQ(front->getOpacity(), 0);
    EXPECT_FALSE(front->getBossParticle(0)->isActive());
    // The flash and the particles start together, between 1.65 and 1.75 s, once the last line has
    // closed. The opacity is only required to be above 150 because the exact moment of the sample
    // within the flash is not fixed.
    run(0.1f); // 1.75 s
    EXPECT_GT(front->getOpacity(), 150);
    for (int i = 0; i < CFrontStaticLayer::kBossParticleCount; ++i) {
        EXPECT_TRUE(front->getBossParticle(i)->isActive());
        EXPECT_EQ(front->getBossParticle(i)->getPosition(), pos);
    }
    for (zen::Sprite* line : lines)
        EXPECT_EQ(line->getParent(), nullptr);
    // Five seconds are ample for the flash to fade. The layer has to end at opacity 0, or it would
    // go on tinting the run.
    run(5.f);
    EXPECT_EQ(front->getOpacity(), 0);
}

TEST_F(FrontStaticLayerTest, BossWarningShowsLevelAndAttributeThenGoes)
{
    const std::vector<zen::Node*> before = front->getChildren();
    front->bossWarning(3.f, 7, MONSTER_ATTR_2);
    std::vector<zen::RefPtr<zen::Node>> made = added(before);
    // The warning adds a single node, the shade, and everything else hangs below it, so removing
    // the shade clears the whole warning.
    ASSERT_EQ(made.size(), 1u);
    auto* shade = dynamic_cast<zen::LayerColor*>(made[0].get());
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getZOrder(), INT_MAX);
    EXPECT_EQ(shade->getOpacity(), 100);
    EXPECT_EQ(shade->getColor(), zen::Color3B(0, 0, 0));

    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // The tip is found by its picture, whose number must match the attribute passed in; a wrong
    // attribute leaves this null.
    zen::Sprite* tip = nullptr;
    for (zen::Node* child : shade->getChildren())
        if (auto* s = dynamic_cast<zen::Sprite*>(child);
            s && s->isFrameDisplayed(cache.getSpriteFrame("boss_warning_tip_2.png")))
            tip = s;
    ASSERT_NE(tip, nullptr);
    std::string level;
    for (zen::Node* child : tip->getChildren())
        if (auto* l = dynamic_cast<zen::LabelFixedWidth*>(child))
            level = l->getString();
    // The level is padded to two digits.
    EXPECT_EQ(level, "07");

    // The tip waits half of t, comes in, waits, and leaves to the right.
    const float y = CDisplay::cy + 0.1f * CDisplay::height;
    EXPECT_FLOAT_EQ(tip->getPositionY(), y);
    // With t = 3 the tip waits 1.5 s, so at 1.8 s it has had 0.3 s to come in and must have
    // reached its resting place.
    run(1.8f);
    EXPECT_NEAR(tip->getPositionX(), CDisplay::left, 1.f);
    // Now 3.35 s have passed: the tip has reached the right edge, but the shade has to stay a
    // little longer.
    run(1.55f);
    EXPECT_NEAR(tip->getPositionX(), CDisplay::right, 1.f);
    EXPECT_NE(shade->getParent(), nullptr);
    // At 3.65 s the limit of 3 + 0.5 s has passed, so the shade must be gone.
    run(0.3f); // t + 0.5 s in all
    EXPECT_EQ(shade->getParent(), nullptr);
}

TEST_F(FrontStaticLayerTest, SpeedLinesFollowTheSprint)
{
    // The particle system exists from the start but is idle. Both calls switch this same system at
    // once, with no frame in between.
    zen::ParticleSystem* lines = front->getSpeedLine();
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isActive());
    front->speedLine();
    EXPECT_TRUE(lines->isActive());
    front->endSpeedLine();
    EXPECT_FALSE(lines->isActive());
}

} // namespace
