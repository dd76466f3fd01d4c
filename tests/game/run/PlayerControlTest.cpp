// Steering, shooting, bullet pooling and the scroll delta of the hero.

#include <climits>
#include <cmath>

#include "tests/support/HeroFixture.h"

#include "game/run/CBullet.h"
#include "game/run/CPetBullet.h"

using zrtest::HeroTest;
using zrtest::kFrame;

// Builds a hero with makeHero, changes its settings, then either calls an action such as
// shootBullet directly or lets step(kFrame) trigger it through the hero's timers, and reads the
// outcome back from the hero. Bullets move between the active list and the pool, so checks that
// span many frames add both sizes. Archive entries such as prop counts, the bullet attribute and
// the followed pet are written before makeHero. A new hero ignores hits for a short while, so a
// test that needs a hit must first let that time pass.
TEST_F(HeroTest, SteersWithinTheScreenLettingThirtyPercentStickOut)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    const float w = p->getContentSize().width;
    const float ax = p->getAnchorPoint().x;
    // The sprite's left edge lies w * ax left of its position, so this limit puts that edge 0.3 w
    // outside the screen. With w = 100 and ax = 0.5 the limit is left + 20, and the sprite then
    // spans left - 30 to left + 70.
    const float leftLimit = CDisplay::left + w * (ax - 0.3f);
    const float rightLimit = CDisplay::right - w * (1.f - ax - 0.3f);
    struct Case {
        float startX, dx, expected;
    };
    // The 5000 steps must be clamped to a limit instead of being refused, and the last case starts
    // on the right limit, where even one more unit changes nothing.
    const Case cases[] = {
        {320, 25, 345}, {320, -40, 280}, {320, 5000, rightLimit}, {320, -5000, leftLimit}, {rightLimit, 1, rightLimit},
    };
    for (const Case& c : cases) {
        p->setLocation(c.startX, 50);
        p->moveHorizontal(c.dx);
        EXPECT_FLOAT_EQ(p->getPositionX(), c.expected) << "from " << c.startX << " by " << c.dx;
        EXPECT_FLOAT_EQ(p->getPositionY(), 50);
    }
}

TEST_F(HeroTest, DoesNotSteerWhileHitOrDead)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // Without this the hit would be ignored and the state would stay normal.
    passStartProtection();
    p->hit();
    ASSERT_EQ(p->getState(), ACTOR_STATE_HIT);
    p->moveHorizontal(100);
    EXPECT_FLOAT_EQ(p->getPositionX(), CDisplay::cx);
    p->die();
    ASSERT_EQ(p->getState(), ACTOR_STATE_DIE);
    p->moveHorizontal(-100);
    EXPECT_FLOAT_EQ(p->getPositionX(), CDisplay::cx);
}

TEST_F(HeroTest, FiresOncePerShootIntervalOfRealTime)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setShootRate(0.1f);
    int frameOfFirstShot = -1;
    // Stops at the first shot, so the frame number stays -1 if none comes within 30 frames, which
    // fails the lower bound below.
    for (int i = 1; i <= 30 && frameOfFirstShot < 0; ++i) {
        p->step(kFrame);
        if (!p->getActiveBullets().empty()) {
            frameOfFirstShot = i;
        }
    }
    // 0.1 s of 1/60 s frames: the sixth or seventh frame, depending on rounding.
    EXPECT_GE(frameOfFirstShot, 6);
    EXPECT_LE(frameOfFirstShot, 7);
    EXPECT_EQ(audio.countCalls("playEffect", "sound/shoot.ogg"), 1u);

    // During the slow prop the frames are shorter but the cadence stays in real time.
    manager()->setTimeScale(0.5f);
    // The sum below counts existing bullets, parked ones included. The 60 half frames are 0.5 s of
    // scaled time but 1 s of real time, so an interval of 0.1 s gives about ten shots; a cadence
    // in scaled time would give only about five.
    const std::size_t before = p->getActiveBullets().size();
    for (int i = 0; i < 60; ++i) {
        p->step(kFrame * 0.5f);
    }
    const std::size_t shots = p->getActiveBullets().size() + p->getBulletPool().size() - before;
    EXPECT_GE(shots, 8u);
    EXPECT_LE(shots, 10u);
}

TEST_F(HeroTest, PlainShotStartsAtTheNoseWithTheHerosDamageAndAttribute)
{
    archive->setBulletAttr(ACTOR_MAN, BULLET_ATTR_FIRE);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // Shooting directly, with no step, leaves the bullet exactly where it was placed, so its
    // position can be compared with the hero's.
    p->shootBullet();
    ASSERT_EQ(p->getActiveBullets().size(), 1u);
    CBullet* b = p->getActiveBullets()[0].get();
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->getIsSkill());
    EXPECT_FLOAT_EQ(b->getDamage(), 10.f);
    EXPECT_EQ(b->getBulletAttr(), BULLET_ATTR_FIRE);
    EXPECT_FLOAT_EQ(b->getSpeed(), 1000.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), p->getPositionX());
    EXPECT_FLOAT_EQ(b->getPositionY(), p->getPositionY() + p->getContentSize().height / 2);
}

TEST_F(HeroTest, DeadlyRollFollowsTheDeadlyProbability)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // Probabilities of 1 and 0 make the random roll certain, so the test needs no seed.
    p->setDeadlyProb(1.f);
    p->shootBullet();
    p->setDeadlyProb(0.f);
    p->shootBullet();
    ASSERT_EQ(p->getActiveBullets().size(), 2u);
    EXPECT_TRUE(p->getActiveBullets()[0]->getDeady());
    EXPECT_FALSE(p->getActiveBullets()[1]->getDeady());
}

TEST_F(HeroTest, DoubleInjureFiresTwoBulletsSideBySide)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // The interval has to fit into one frame, because the single step below must already fire.
    p->setShootRate(CPlayer::kMinShootRate);
    p->setDoubleInjure();
    p->step(kFrame);
    ASSERT_EQ(p->getActiveBullets().size(), 2u);
    CBullet* first = p->getActiveBullets()[0].get();
    CBullet* second = p->getActiveBullets()[1].get();
    const float w = first->getContentSize().width;
    // The bullets have risen one frame since they were placed.
    EXPECT_FLOAT_EQ(first->getPositionX(), p->getPositionX() - 0.4f * w);
    // The two centres are 0.8 w apart, so the bullets overlap by a fifth of their width: with w =
    // 20 they sit at -8 and +8 from the hero. The second one carries 1.5 times the damage, 15
    // against 10.
    EXPECT_FLOAT_EQ(second->getPositionX(), p->getPositionX() + 0.4f * w);
    EXPECT_FLOAT_EQ(first->getPositionY(), second->getPositionY());
    EXPECT_FLOAT_EQ(first->getDamage(), 10.f);
    EXPECT_FLOAT_EQ(second->getDamage(), 15.f);
}

TEST_F(HeroTest, DoubleInjureWithTheSkillFiresSingleSkillBullets)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setShootRate(CPlayer::kMinShootRate);
    p->setDoubleInjure();
    p->setSkill();
    ASSERT_TRUE(p->isSkill());
    p->step(kFrame);
    // The skill wins over the double shot: one bullet instead of two, and it is invisible but
    // still live, with 100 damage against the 10 of a plain shot.
    ASSERT_EQ(p->getActiveBullets().size(), 1u);
    CBullet* b = p->getActiveBullets()[0].get();
    EXPECT_TRUE(b->getIsSkill());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(b->isUsed());
    EXPECT_FLOAT_EQ(b->getDamage(), 100.f);
}

TEST_F(HeroTest, SkillBulletsFollowTheHeroSideways)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setSkill();
    p->shootBullet();
    // The bullet was placed at the old x, so only the following step can bring it to the hero's
    // new one.
    p->moveHorizontal(60);
    p->step(kFrame);
    ASSERT_FALSE(p->getActiveBullets().empty());
    EXPECT_FLOAT_EQ(p->getActiveBullets()[0]->getPositionX(), p->getPositionX());
}

TEST_F(HeroTest, ParksBulletsThatLeaveTheScreenAndReusesThem)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->shootBullet();
    // The reference keeps the bullet alive while it changes lists, so the pointer comparisons
    // below can prove that the same object comes back.
    zen::RefPtr<CBullet> first = p->getActiveBullets()[0];
    // An odd speed makes the later check for 1000 meaningful: reuse must restore the speed, not
    // merely keep it.
    first->setSpeed(123);
    first->setLocation(first->getPositionX(), CDisplay::top + 500);
    p->step(kFrame);
    ASSERT_EQ(p->getBulletPool().size(), 1u);
    EXPECT_EQ(p->getBulletPool()[0].get(), first.get());
    EXPECT_FLOAT_EQ(first->getPositionX(), CBullet::kParkedCoordinate);
    EXPECT_FLOAT_EQ(first->getPositionY(), CBullet::kParkedCoordinate);
    EXPECT_EQ(first->getZOrder(), INT_MAX);

    // A used-up bullet goes the same way.
    first->setUsed();
    CBullet* again = p->getBullet();
    EXPECT_EQ(again, first.get());
    EXPECT_TRUE(again->isVisible());
    EXPECT_FALSE(again->getIsSkill());
    EXPECT_FLOAT_EQ(again->getSpeed(), 1000.f);
    EXPECT_TRUE(p->getBulletPool().empty());
    again->setUsed();
    p->step(kFrame);
    EXPECT_EQ(p->getBulletPool().size(), 1u);
}

TEST_F(HeroTest, ShootsNeitherWhileSprintingNorWhileHit)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->setShootRate(0.05f);
    // 0.5 s is 30 frames, so the sprint is still on after 29 steps and over after 31. Ten shoot
    // intervals of 3 frames pass meanwhile, yet just one bullet appears afterwards: missed shots
    // are not made up.
    p->setSprintDuration(0.5f);
    p->setSprint();
    stepHero(29);
    EXPECT_TRUE(p->isSprint());
    EXPECT_TRUE(p->getActiveBullets().empty());
    // The timer kept running: the first frame after the sprint fires.
    stepHero(2);
    EXPECT_FALSE(p->isSprint());
    EXPECT_EQ(p->getActiveBullets().size(), 1u);

    // The start protection has already run out: its timer goes from -0.1 to below -0.5, which
    // takes 0.4 s or about 24 frames, and 31 have been stepped.
    p->hit();
    ASSERT_EQ(p->getState(), ACTOR_STATE_HIT);
    const std::size_t fired = p->getActiveBullets().size() + p->getBulletPool().size();
    stepHero(60);
    EXPECT_EQ(p->getActiveBullets().size() + p->getBulletPool().size(), fired);
}

TEST_F(HeroTest, ScrollDeltaFollowsTheSpeedInWholeUnits)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->step(kFrame);
    EXPECT_EQ(p->getDistDelta(), static_cast<int>(std::ceil(200.f * kFrame)));
    p->setSpeed(61);
    p->step(kFrame);
    EXPECT_EQ(p->getDistDelta(), 2); // 1.0167 rounds up

    p->setSprint();
    p->step(kFrame);
    // The sprint does not build on the speed of 61 set above: 800 / 60 = 13.33 rounds up to 14.
    // The opening sprint with multiplier 10 gives 2000 / 60 = 33.33, so 34.
    EXPECT_EQ(p->getDistDelta(), static_cast<int>(std::ceil(800.f * kFrame)));

    p->setOpeningSprint(1500);
    p->setSprintMult(10);
    p->step(kFrame);
    EXPECT_EQ(p->getDistDelta(), static_cast<int>(std::ceil(2000.f * kFrame)));
}

TEST_F(HeroTest, ScrollDeltaFreezesWhileHit)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->step(kFrame);
    const int last = p->getDistDelta();
    p->hit();
    // Were the delta still computed, this speed would give about 100 units a frame instead of the
    // 4 that 200 gives.
    p->setSpeed(6000);
    stepHero(3);
    EXPECT_EQ(p->getDistDelta(), last);
}

TEST_F(HeroTest, HandsEveryBulletBodyToTheDestructionQueue)
{
    const int petId = ownPet(PET_BULLET_PLAIN1, false, 0);
    archive->setFollowPetId(PET_FOLLOW_LEFT, petId);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->shootBullet();
    p->shootBullet();
    p->getLeftPet()->shootBullet();
    // The pointers are taken before recycling, which moves bullets between the lists and would
    // make these indexes wrong.
    std::vector<CPhysicsObject*> bullets{p->getActiveBullets()[0].get(), p->getActiveBullets()[1].get(),
                                         p->getLeftPet()->getActiveBullets()[0].get()};
    p->recycleAllBullets(); // one in the pool, the bodies stay
    for (CPhysicsObject* bullet : bullets) {
        bullet->setPhysicsBody(physics()->createBulletBody(bullet));
    }
    p->queueBulletBodies();
    // Two hero bullets and one pet bullet make three: the queue must cover the active lists, the
    // pools and the pet. Each bullet also drops its pointer, so it cannot reach a body that is due
    // for destruction.
    EXPECT_EQ(manager()->getQueuedBodyCount(), 3u);
    for (CPhysicsObject* bullet : bullets) {
        EXPECT_EQ(bullet->getPhysicsBody(), nullptr);
    }
}
