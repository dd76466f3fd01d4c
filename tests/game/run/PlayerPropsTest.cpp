// The hero's timed props: renewal, expiry, the cuts between sprint, skill and slow, the
// opening sprint, the skill and slow stock and their effects.

#include <algorithm>
#include <functional>

#include "tests/support/HeroFixture.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using zrtest::HeroTest;
using zrtest::kFrame;

namespace {

// Pairs each prop's setter with its remaining-time getter as member pointers, so one loop can
// drive all four props through the same checks. A prop added to the table below needs both
// accessors with exactly these signatures.
struct TimedProp {
    const char* name;
    void (CPlayer::*set)();
    float (CPlayer::*remain)() const;
    float duration; // of the fixture's level 0
};

// The durations have to agree with the level 0 rows of kAbilityCases in PlayerSetupTest.cpp: 10 s
// double score, 6 s double injure, 8 s magnet and 4 s sprint. Changing the upgrade fixture means
// changing both tables.
const TimedProp kTimedProps[] = {
    {"double score", &CPlayer::setDoubleScore, &CPlayer::getDoubleScoreRemain, 10},
    {"double injure", &CPlayer::setDoubleInjure, &CPlayer::getDoubleInjureRemain, 6},
    {"magnet", &CPlayer::setMagnet, &CPlayer::getMagnetRemain, 8},
    {"sprint", &CPlayer::setSprint, &CPlayer::getSprintRemain, 4},
};

} // namespace

// One hero serves the whole loop, so props from earlier rounds are still running while the next is
// measured. Double score, for instance, has 10 s left when double injure starts, and neither may
// disturb the other's time.
TEST_F(HeroTest, RenewingATimedPropRestartsItsFullDuration)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    for (const TimedProp& prop : kTimedProps) {
        SCOPED_TRACE(prop.name);
        (p->*prop.set)();
        EXPECT_FLOAT_EQ((p->*prop.remain)(), prop.duration);
        stepHero(120); // 2 s
        // A tolerance is needed here because the remaining time is reached through 120 small float
        // subtractions, while the checks straight after a set compare with the full duration
        // itself.
        EXPECT_NEAR((p->*prop.remain)(), prop.duration - 2.f, 1e-3f);
        (p->*prop.set)();
        // Renewing replaces the time left and does not add to it: double score stands at about 8 s
        // here and goes back to 10, not up to 18.
        EXPECT_FLOAT_EQ((p->*prop.remain)(), prop.duration);
    }
}

TEST_F(HeroTest, TimedPropsRunOutAfterTheirDuration)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    for (const TimedProp& prop : kTimedProps) {
        SCOPED_TRACE(prop.name);
        (p->*prop.set)();
        // Turns seconds into frames at 60 per second. The 10 s of double score give 600 frames, so
        // the prop must still run after 598 and be over after 602. The margin of two frames on
        // either side absorbs the rounding of the summed frame intervals.
        const int frames = static_cast<int>(prop.duration * 60.f);
        stepHero(frames - 2);
        EXPECT_GT((p->*prop.remain)(), 0.f);
        stepHero(4);
        // An ended prop rests at exactly -1, not at the small negative value the last subtraction
        // would leave, which is why this can be an exact comparison.
        EXPECT_FLOAT_EQ((p->*prop.remain)(), -1.f);
    }
    // Each round of the loop ran its prop to the end, so by now the effects of double score,
    // magnet and sprint must all have been switched off by expiry alone.
    EXPECT_FALSE(p->getDoubleScoreSprite()->isVisible());
    EXPECT_FALSE(p->getMagnetParticle()->isActive());
    EXPECT_FALSE(p->getSprintWing(0)->isVisible());
    EXPECT_FALSE(p->getSprintWing(1)->isVisible());
}

// Starts the four props together and hits the hero while the sprint is among them, so the sprint
// must not keep the other props, or itself, alive. The start protection is passed first so that
// the hit can take effect.
TEST_F(HeroTest, AHitEndsTheTimedPropsAtTheNextStep)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    for (const TimedProp& prop : kTimedProps) {
        (p->*prop.set)();
    }
    p->hit();
    // The props are looked at only after a full step, because that is where they are required to
    // be over; nothing is asserted about the moment between the hit and the step.
    p->step(kFrame);
    for (const TimedProp& prop : kTimedProps) {
        EXPECT_FLOAT_EQ((p->*prop.remain)(), -1.f) << prop.name;
    }
}

TEST_F(HeroTest, PropEffectsShowWhileTheyRun)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setDoubleScore();
    EXPECT_TRUE(p->getDoubleScoreSprite()->isVisible());
    // Exactly one action may run on the sprite; a second one would mean that the effect was
    // started twice.
    EXPECT_EQ(p->getDoubleScoreSprite()->numberOfRunningActions(), 1u);
    p->setMagnet();
    EXPECT_TRUE(p->getMagnetParticle()->isActive());
    p->setSprint();
    EXPECT_TRUE(p->getSprintWing(0)->isVisible());
    EXPECT_TRUE(p->getSprintWing(0)->isFlipX());
    // The anchors mirror each other, 0.995 being 1 - 0.005. Wing 0 therefore reaches left from its
    // position and wing 1 reaches right, each crossing that position by half a percent of its own
    // width.
    EXPECT_FLOAT_EQ(p->getSprintWing(0)->getAnchorPoint().x, 0.995f);
    EXPECT_FLOAT_EQ(p->getSprintWing(1)->getAnchorPoint().x, 0.005f);
}

// Follows the collision box through three widths. For a hero 100 units wide, the half width is 20
// before the sprint, 55 during it and 25 afterwards, so the end of a sprint does not restore the
// starting width.
TEST_F(HeroTest, SprintWidensTheBodyAndItsEndNarrowsIt)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    b2Body* body = physics()->createPlayerBody(p);
    p->setPhysicsBody(body);
    // Looks the fixture up through the body on every call, so the measurement stays valid if a
    // resize swaps the fixture. The cast requires the first fixture to be a polygon, and the
    // largest x equals the half width only for a box centred on the body.
    const auto halfWidth = [body]() {
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        float maxX = 0;
        for (int i = 0; i < box->m_count; ++i) {
            maxX = std::max(maxX, box->m_vertices[i].x);
        }
        // Box2D vertices are in physics units; the ratio brings them back to the units of
        // getContentSize().
        return maxX * CPhysicsObject::kPtmRatio;
    };
    const float w = p->getContentSize().width;
    EXPECT_NEAR(halfWidth(), 0.2f * w, 0.01f);
    p->setSprint();
    EXPECT_NEAR(halfWidth(), 0.55f * w, 0.01f);
    p->setSprintDuration(0.f);
    // Five seconds outlast the 4 s sprint already running, so the sprint is over here whether or
    // not the new duration touches it.
    stepHero(60 * 5);
    EXPECT_NEAR(halfWidth(), 0.25f * w, 0.01f);
}

TEST_F(HeroTest, SprintEndKillsEveryMonsterOnScreen)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    CMonster* a = monsterAt(100, 600);
    CMonster* b = monsterAt(400, 700);
    ASSERT_TRUE(a && b);
    p->setSprint();
    // 242 frames, two more than the 4 s sprint takes, so its end has been handled when the
    // monsters are checked.
    stepHero(60 * 4 + 2);
    EXPECT_FALSE(p->isSprint());
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
}

namespace {

// The numeric values show up in the failure trace: "0 cut by 1" means a sprint cut by a skill.
// Opening is the sprint begun by setOpeningSprint(), which shares its remaining time with the
// ordinary sprint.
enum class Prop { Sprint, Skill, Slow, Opening };

struct CutCase {
    Prop running;
    Prop started;
    bool cut; // the running prop is left with 0.001 s
};

// Holds the six ordered pairs of sprint, skill and slow, all of them cuts, and then the two where
// an opening sprint is running and has to survive. An opening sprint started over another prop is
// not among the cases.
const CutCase kCuts[] = {
    {Prop::Skill, Prop::Sprint, true},   {Prop::Slow, Prop::Sprint, true},   {Prop::Sprint, Prop::Skill, true},
    {Prop::Slow, Prop::Skill, true},     {Prop::Sprint, Prop::Slow, true},   {Prop::Skill, Prop::Slow, true},
    {Prop::Opening, Prop::Skill, false}, {Prop::Opening, Prop::Slow, false},
};

} // namespace

TEST_F(HeroTest, SprintSkillAndSlowCutEachOther)
{
    // Five of the eight cases start a skill and five start a slow. A stock of 20 covers them, and
    // five skills also stay within the nine uses a run allows.
    archive->setConsumePropCount(CONSUME_LIGHT, 20);
    archive->setConsumePropCount(CONSUME_DECELERATE, 20);
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.running) << " cut by " << static_cast<int>(c.started));
        CPlayer* p = makeHero();
        ASSERT_NE(p, nullptr);
        const auto start = [p](Prop prop) {
            switch (prop) {
            case Prop::Sprint:
                p->setSprint();
                break;
            case Prop::Skill:
                p->setSkill();
                break;
            case Prop::Slow:
                p->setSlowTime();
                break;
            case Prop::Opening:
                p->setOpeningSprint(1500);
                break;
            }
        };
        // The default branch answers for both kinds of sprint, as they count down in the same
        // remaining time.
        const auto remain = [p](Prop prop) {
            switch (prop) {
            case Prop::Skill:
                return p->getSkillRemain();
            case Prop::Slow:
                return p->getSlowRemain();
            default:
                return p->getSprintRemain();
            }
        };
        start(c.running);
        ASSERT_GT(remain(c.running), 0.f);
        start(c.started);
        if (c.cut) {
            EXPECT_FLOAT_EQ(remain(c.running), CPlayer::kCutRemain);
            // A frame lasts about 0.0167 s, far more than the 0.001 s left to a cut prop, so a
            // single step has to finish it. The cut itself only shortens the time; the ordinary
            // expiry does the ending.
            p->step(kFrame);
            EXPECT_LE(remain(c.running), 0.f);
        } else {
            // More than a second left tells an untouched opening sprint clearly from one reduced
            // to 0.001 s.
            EXPECT_GT(remain(c.running), 1.f);
        }
        EXPECT_GT(remain(c.started), 0.f);
        // Back to a clean hero for the next case.
        p->removeFromParent();
        // The hero has just left its parent, so the fixture has to forget its pointer before
        // makeHero() builds the next one.
        hero = nullptr;
        // A slow may still have been running in this case; setting the scale back makes the next
        // case start at normal speed whatever happened here.
        manager()->setTimeScale(1.f);
    }
}

// The opening sprint is bound to distance and not to time: ten seconds of steps leave it running,
// though an ordinary sprint lasts 4 s. The limit is exclusive, so it holds at exactly 1500 and
// ends at 1500.5.
TEST_F(HeroTest, OpeningSprintEndsOnTheFirstFrameBeyondItsDistance)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    CMonster* m = monsterAt(320, 700);
    p->setOpeningSprint(1500);
    EXPECT_TRUE(p->isSprint());
    EXPECT_TRUE(p->isOpeningSprint());
    manager()->setDistance(1500);
    stepHero(600); // far longer than any sprint duration
    EXPECT_TRUE(p->isOpeningSprint());
    EXPECT_EQ(p->getDistDelta(), 34);
    EXPECT_TRUE(m->isAlive());
    manager()->setDistance(1500.5f);
    p->step(kFrame);
    EXPECT_FALSE(p->isSprint());
    EXPECT_FALSE(p->getOpeningSprint());
    // The end also clears the stored distance and puts the remaining time at -1, so no trace of
    // the opening sprint is left to act on a later frame.
    EXPECT_FLOAT_EQ(p->getOpeningSprintDist(), 0);
    EXPECT_FLOAT_EQ(p->getSprintRemain(), -1);
    EXPECT_FALSE(m->isAlive()); // the sprint's end clears the screen
}

// With a sprint duration of 0 the hero still counts as sprinting, but not as being in an opening
// sprint. The two queries can therefore differ, and callers cannot swap one for the other.
TEST_F(HeroTest, OpeningSprintCountsOnlyForAHeroWithASprint)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSprintDuration(0);
    p->setOpeningSprint(3000);
    EXPECT_TRUE(p->isSprint());
    EXPECT_FALSE(p->isOpeningSprint());
}

TEST_F(HeroTest, SkillSpendsARunUseAndAStockedProp)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 20);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // Each round waits 182 frames, two beyond the 3 s skill, because using a skill while one is
    // running would spend a prop without starting anew. Nine rounds use up the run's allowance and
    // take the stock from 20 to 11.
    for (int i = 1; i <= 9; ++i) {
        p->setSkill();
        ASSERT_TRUE(p->isSkill()) << "use " << i;
        stepHero(60 * 3 + 2);
        ASSERT_FALSE(p->isSkill());
    }
    EXPECT_EQ(manager()->getSkillUses(), 0);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 11);
    // Eleven props are still in stock, so this refusal can only come from the run's used-up
    // allowance. A refused use must leave the stock as it is.
    p->setSkill(); // the tenth
    EXPECT_FALSE(p->isSkill());
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 11);
}

// Two separate refusals: first an empty stock, then a hero that has just been hit. Neither may
// cost anything, so the run's uses stay at 9 and the stock at 5.
TEST_F(HeroTest, SkillNeedsStockAndAHeroThatCanBeHurt)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->setSkill();
    EXPECT_FALSE(p->isSkill());
    EXPECT_EQ(manager()->getSkillUses(), 9);
    archive->setConsumePropCount(CONSUME_LIGHT, 5);
    p->hit();
    p->setSkill();
    EXPECT_FALSE(p->isSkill());
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 5);
}

// The second use is paid for but adds no time. Two calls take the stock from 5 to 3 and the run's
// uses from 9 to 7, while the roughly 2 s left stay untouched.
TEST_F(HeroTest, ARunningSkillIsNotExtendedButThePropIsSpent)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 5);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSkill();
    stepHero(60);
    const float left = p->getSkillRemain();
    p->setSkill();
    EXPECT_FLOAT_EQ(p->getSkillRemain(), left);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 3);
    EXPECT_EQ(manager()->getSkillUses(), 7);
}

TEST_F(HeroTest, SkillShowsTheBeamAndLoopsItsSound)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSkill();
    zen::Sprite* beam = p->getSkillSprite();
    EXPECT_TRUE(beam->isVisible());
    EXPECT_FLOAT_EQ(beam->getPositionY(), 0.3f * p->getContentSize().height);
    EXPECT_FLOAT_EQ(beam->getAnchorPoint().y, 0.f);
    ASSERT_NE(p->getSkillSoundId(), CPlayer::kNoSound);
    EXPECT_EQ(audio.effectPath(p->getSkillSoundId()), "sound/skill.ogg");
    // The id is kept because the hero goes back to kNoSound when the skill ends, and the audio
    // engine must still be asked whether that particular sound stopped.
    const unsigned id = p->getSkillSoundId();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    stepHero(60 * 3 + 2);
    EXPECT_FALSE(beam->isVisible());
    // The scale is back at 1, so whatever width the beam had when it ended does not carry over to
    // the next skill.
    EXPECT_FLOAT_EQ(beam->getScaleX(), 1.f);
    EXPECT_EQ(p->getSkillSoundId(), CPlayer::kNoSound);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(HeroTest, SlowScalesTimeForItsDurationInRealSeconds)
{
    archive->setConsumePropCount(CONSUME_DECELERATE, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSlowTime();
    ASSERT_TRUE(p->isSlow());
    EXPECT_FLOAT_EQ(manager()->getTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.f);
    ASSERT_NE(p->getHeartbeatSoundId(), CPlayer::kNoSound);
    EXPECT_EQ(audio.effectPath(p->getHeartbeatSoundId()), "sound/heartbeat.ogg");
    // Five real seconds are 300 frames of half the frame interval.
    for (int i = 0; i < 298; ++i) {
        // The hero receives scaled time, so 300 such steps add up to only 2.5 s. The slow has to
        // undo the scale while counting down; if it counted scaled seconds, it would last 600
        // frames.
        p->step(kFrame * manager()->getTimeScale());
    }
    EXPECT_TRUE(p->isSlow());
    for (int i = 0; i < 4; ++i) {
        // The scale is read afresh on each pass because the slow ends within these four steps and
        // puts it back to 1.
        p->step(kFrame * manager()->getTimeScale());
    }
    EXPECT_FALSE(p->isSlow());
    EXPECT_FLOAT_EQ(manager()->getTimeScale(), 1.f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.f);
    EXPECT_EQ(p->getHeartbeatSoundId(), CPlayer::kNoSound);
}

TEST_F(HeroTest, SlowLeavesFadingGhostsBehindTheHero)
{
    archive->setConsumePropCount(CONSUME_DECELERATE, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    const std::size_t children = display->getChildrenCount();
    p->setSlowTime();
    // Four frames of 0.05 s make 0.2 s, shorter than the 0.3 s a ghost takes to fade, so a ghost
    // made on the way is still there to be found.
    frames(4, 0.05f);
    ASSERT_GT(display->getChildrenCount(), children);
    const zen::Node* ghost = nullptr;
    for (const zen::Node* child : display->getChildren()) {
        // A ghost carries no mark of its own; it is recognised by its place one z-order below the
        // hero, so it is drawn behind.
        if (child != p && child->getZOrder() == p->getZOrder() - 1) {
            ghost = child;
        }
    }
    ASSERT_NE(ghost, nullptr);
    EXPECT_LE(ghost->getOpacity(), 100);
    // Each ghost fades in 0.3 s and removes itself; after the slow (cut by a sprint) none is left.
    p->setSprint();
    // The sprint has only cut the slow to 0.001 s; one step is needed to end it and stop new
    // ghosts from appearing.
    stepHero(1);
    ASSERT_FALSE(p->isSlow());
    frames(30, 0.05f);
    EXPECT_EQ(display->getChildrenCount(), children);
}

TEST_F(HeroTest, ResetEndsTheTimedPropsButKeepsSkillSlowAndLives)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    // This heroine comes with one extra life, which gives the reset something to preserve.
    CPlayer* p = makeHero(ACTOR_WOMAN);
    ASSERT_NE(p, nullptr);
    p->setMagnet();
    p->setDoubleScore();
    p->setDoubleInjure();
    p->setOpeningSprint(3000);
    p->setSkill();
    p->shootBullet();
    p->moveHorizontal(100);
    p->setOpacity(40);
    p->reset();
    EXPECT_LE(p->getMagnetRemain(), 0.f);
    EXPECT_LE(p->getDoubleScoreRemain(), 0.f);
    EXPECT_LE(p->getDoubleInjureRemain(), 0.f);
    EXPECT_FALSE(p->isSprint());
    EXPECT_TRUE(p->isSkill());
    EXPECT_EQ(p->getExtraLife(), 1);
    EXPECT_TRUE(p->getActiveBullets().empty());
    // The bullet fired before the reset must land in the pool for reuse, not just vanish from the
    // active list.
    EXPECT_EQ(p->getBulletPool().size(), 1u);
    EXPECT_FLOAT_EQ(p->getPositionX(), CDisplay::cx);
    EXPECT_EQ(p->getOpacity(), 255);
    EXPECT_FLOAT_EQ(p->getShootTime(), 0.f);
    EXPECT_FALSE(p->getMagnetParticle()->isActive());
}

TEST_F(HeroTest, AHitEndsTheOpeningSprintOnce)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->setOpeningSprint(3000);
    p->hit();
    p->step(kFrame);
    EXPECT_FALSE(p->isSprint());
    EXPECT_FALSE(p->getOpeningSprint());
    // The sprint's end cleared the screen once; a monster that comes later is left alone.
    CMonster* later = monsterAt(320, 700);
    // A few more steps would expose an end of the sprint that is handled again on later frames,
    // since that would kill this monster too.
    stepHero(3);
    EXPECT_TRUE(later->isAlive());
}

TEST_F(HeroTest, AHeroLeavingTheRunTakesItsSlowAndSkillAlong)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    archive->setConsumePropCount(CONSUME_DECELERATE, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSlowTime();
    p->setSkill(); // cuts the slow to a thousandth, but it still runs
    ASSERT_TRUE(p->isSlow() && p->isSkill());
    // Both ids are copied before the hero is removed, because it must not be asked for them
    // afterwards.
    const unsigned skillSound = p->getSkillSoundId();
    const unsigned heartbeat = p->getHeartbeatSoundId();
    ASSERT_FLOAT_EQ(manager()->getTimeScale(), 0.5f);
    // Frozen by its last hit, the hero is replaced without another step.
    p->removeFromParent();
    // No step follows the removal, so time scale, music volume and both looping sounds have to be
    // restored by the hero's departure itself. Otherwise the next hero would begin in slow motion
    // with the music muted.
    EXPECT_FLOAT_EQ(manager()->getTimeScale(), 1.f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.f);
    EXPECT_FALSE(audio.isEffectPlaying(skillSound));
    EXPECT_FALSE(audio.isEffectPlaying(heartbeat));
}
