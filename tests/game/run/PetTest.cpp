// Pets: values from the archive, following and firing, and every kind of pet bullet.

#include <cmath>

#include "tests/support/HeroFixture.h"

#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "game/run/CBoss.h"
#include "game/run/CPetBullet.h"
#include "game/run/CPetCoolBullet.h"
#include "game/run/CPetElectBullet.h"
#include "game/run/CPetExplodeBullet.h"
#include "game/run/CPetIntelBullet.h"

using zrtest::HeroTest;
using zrtest::kFrame;

namespace {

/// Steps `pet` until it has fired (at most `limit` frames); the number of frames, or -1.
int stepUntilShot(CPet* pet, int limit = 200)
{
    // The helper reports growth over this starting size, so bullets already in flight when it is
    // called do not count as a shot. A caller must not let a bullet be recycled in the firing
    // step, or the size would stay level.
    const std::size_t before = pet->getActiveBullets().size();
    for (int i = 1; i <= limit; ++i) {
        pet->step(kFrame);
        if (pet->getActiveBullets().size() > before) {
            return i;
        }
    }
    return -1;
}

} // namespace

TEST_F(HeroTest, PetValuesScaleWithItsLevel)
{
    struct Case {
        int level;
        float interval;
        int damage;
    };
    // The fixture's rows: interval 1.0 - 0.1 per level, damage 10 + 5 per level.
    const Case cases[] = {{0, 1.0f, 10}, {3, 0.7f, 25}, {-2, 1.0f, 10}};
    // A negative level is treated as level 0. For -2 the plain formula would give an interval of
    // 1.2 and a damage of 0, but the row expects 1.0 and 10.
    for (const Case& c : cases) {
        const int id = ownPet(PET_BULLET_PLAIN2, true, c.level, 2, BULLET_ATTR_DARK);
        zen::RefPtr<CPet> pet = CPet::creatWithId(id);
        ASSERT_TRUE(pet) << "level " << c.level;
        EXPECT_NEAR(pet->getShootInterval(), c.interval, 1e-5f) << "level " << c.level;
        EXPECT_EQ(pet->getDamage(), c.damage) << "level " << c.level;
        EXPECT_EQ(pet->getBulletSpeed(), 600);
        EXPECT_EQ(pet->getBulletType(), PET_BULLET_PLAIN2);
        EXPECT_EQ(pet->getBulletAttr(), BULLET_ATTR_DARK);
        EXPECT_TRUE(pet->getAbilityEnabled());
        EXPECT_FLOAT_EQ(pet->getAbilityProb(), 1.f);
        ASSERT_NE(pet->getBulletAnimation(), nullptr);
        EXPECT_FLOAT_EQ(pet->getBulletAnimation()->getDelayPerUnit(), CPet::kBulletFrameDelay);
        // The pet comes out of creation with an action already running; no caller has to start it.
        EXPECT_GT(pet->numberOfRunningActions(), 0u);
    }
}

TEST_F(HeroTest, PetFailsWithoutATypeRowOrFrames)
{
    // The table holds a row for type 0 alone, which is what makes the first creation fail. The
    // last expectation is the control: with the same table, an owned pet whose row and frames
    // exist is created, so each null above has its own cause.
    const zen::Json onlyPlain = zrtest::parse(R"([{"type":0,"rarity":0,"baseAttackRate":1}])");
    archive->loadPetTypeDataFromJson(&onlyPlain);
    EXPECT_EQ(CPet::creatWithId(ownPet(PET_BULLET_COOL, false, 0)), nullptr);
    EXPECT_EQ(CPet::creatWithId(ownPet(PET_BULLET_PLAIN1, false, 0, 99)), nullptr); // no frames "pet99_%d.png"
    EXPECT_EQ(CPet::creatWithId(404), nullptr);                                     // not owned
    EXPECT_NE(CPet::creatWithId(ownPet(PET_BULLET_PLAIN1, false, 0)), nullptr);
}

TEST_F(HeroTest, ElectricPetCarriesItsSparks)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_ELECT, false, 0));
    ASSERT_TRUE(pet);
    // The children are filtered by type, so other nodes under the pet do not disturb the count.
    // Both emitters are expected at the top centre of the pet's content box.
    int particles = 0;
    for (zen::Node* child : pet->getChildren()) {
        if (auto* particle = dynamic_cast<zen::ParticleSystem*>(child)) {
            ++particles;
            EXPECT_FLOAT_EQ(particle->getPositionX(), pet->getContentSize().width / 2);
            EXPECT_FLOAT_EQ(particle->getPositionY(), pet->getContentSize().height);
        }
    }
    EXPECT_EQ(particles, 2);
}

TEST_F(HeroTest, PetFiresFromItsMuzzleOnItsOwnTimer)
{
    CPet* pet = heroWithPet(ownPet(PET_BULLET_PLAIN1, false, 3, 1, BULLET_ATTR_FIRE));
    ASSERT_NE(pet, nullptr);
    // 0.7 s of 1/60 s frames.
    const int frame = stepUntilShot(pet);
    // At level 3 the interval is 0.7 s, which is 42 frames of 1/60 s. Adding up rounded frame
    // times may leave the sum just short of 0.7, and then the shot falls on frame 43.
    EXPECT_GE(frame, 42);
    EXPECT_LE(frame, 43);
    ASSERT_EQ(pet->getActiveBullets().size(), 1u);
    CPetBullet* bullet = pet->getActiveBullets()[0].get();
    // The pet's position is measured in its parent's space, so the muzzle, half a content height
    // above that position, is carried through the parent's transform before it is compared with
    // the bullet's position.
    const zen::Vec2 muzzle = pet->getParent()->nodeToWorldTransform().apply(
        zen::Vec2{pet->getPositionX(), pet->getPositionY() + pet->getContentSize().height / 2});
    EXPECT_NEAR(bullet->getPositionX(), muzzle.x, 1e-3f);
    EXPECT_NEAR(bullet->getPositionY(), muzzle.y, 1e-3f);
    EXPECT_FLOAT_EQ(bullet->getDamage(), 25.f);
    EXPECT_EQ(bullet->getBulletAttr(), BULLET_ATTR_FIRE);
    EXPECT_FALSE(bullet->getDeady());
    EXPECT_EQ(bullet->getPet(), pet);
    // After the firing step the bullet still stood exactly on the muzzle, so its flight begins
    // with the following step: 600 units per second for 1/60 s is 10 units.
    pet->step(kFrame);
    EXPECT_NEAR(bullet->getPositionY(), muzzle.y + 600.f * kFrame, 1e-3f);
}

TEST_F(HeroTest, PetHoldsFireWhileTheHeroSprintsOrIsDown)
{
    CPet* pet = heroWithPet(ownPet(PET_BULLET_PLAIN1, false, 0));
    ASSERT_NE(pet, nullptr);
    ASSERT_GT(stepUntilShot(pet), 0);
    CPetBullet* inFlight = pet->getActiveBullets()[0].get();
    const float y = inFlight->getPositionY();

    hero->setSprintDuration(3.f);
    hero->setSprint();
    for (int i = 0; i < 10; ++i) {
        pet->step(kFrame);
    }
    // Ten frames at 10 units each make the 100 units.
    EXPECT_NEAR(inFlight->getPositionY(), y + 100.f, 1e-2f); // bullets already in flight keep moving
    for (int i = 0; i < 110; ++i) {
        pet->step(kFrame);
    }
    // The 120 frames stepped so far are 2 s, twice the interval of 1 s, and yet there is no second
    // bullet. The first may have left the screen by now, so both lists are added up. The timer
    // keeps counting while fire is held.
    EXPECT_EQ(pet->getActiveBullets().size() + pet->getBulletPool().size(), 1u);
    EXPECT_GE(pet->getShootTime(), 1.f);
    // As soon as the sprint is over the pet fires (the timer starts again).
    stepHero(60 * 3 + 2);
    EXPECT_FALSE(hero->isSprint());
    // The pet is not stepped here by hand: stepping the hero carries it along. A value under 0.1 s
    // can only come from a shot that reset the timer, which stood at 1 s or more before.
    EXPECT_LT(pet->getShootTime(), 0.1f);

    hero->setOpeningSprint(1000);
    // Five seconds is far beyond the interval of 1 s, so a permitted shot would come in the next
    // step and reset the timer. Finding it above 5 afterwards proves that the shot was held back.
    // The same probe serves the hit state below.
    pet->setShootTime(5.f);
    pet->step(kFrame);
    EXPECT_GT(pet->getShootTime(), 5.f);
    hero->reset();

    passStartProtection();
    hero->hit();
    // Without this check the last probe could pass or fail for the wrong reason, because it says
    // something about the hit state only if the hero is really in it.
    ASSERT_EQ(hero->getState(), ACTOR_STATE_HIT);
    pet->setShootTime(5.f);
    pet->step(kFrame);
    EXPECT_GT(pet->getShootTime(), 5.f);
}

TEST_F(HeroTest, PetPoolsItsBulletsAndReusesThemClean)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_PLAIN1, true, 0));
    ASSERT_TRUE(pet);
    display->addChild(pet);
    pet->setPosition(320, 100);
    pet->shootBullet();
    ASSERT_EQ(pet->getActiveBullets().size(), 1u);
    zen::RefPtr<CPetBullet> bullet = pet->getActiveBullets()[0];
    EXPECT_TRUE(bullet->getDeady()); // the rare pet's ability always triggers
    // One unit above the top edge is enough: the next step finds the bullet off the screen, moves
    // it from the active list to the pool and parks it.
    bullet->setLocation(320, CDisplay::top + 1);
    pet->step(kFrame);
    ASSERT_EQ(pet->getBulletPool().size(), 1u);
    EXPECT_FLOAT_EQ(bullet->getPositionY(), CBullet::kParkedCoordinate);

    // Reused, the bullet no longer carries the last shot's ability.
    pet->setAbilityProb(0.f);
    pet->shootBullet();
    ASSERT_EQ(pet->getActiveBullets().size(), 1u);
    // The same address shows that the pool was used before a new bullet was made. The checks that
    // follow cover state which would otherwise leak from one shot into the next: the deadly flag,
    // the hidden sprite and the speed.
    EXPECT_EQ(pet->getActiveBullets()[0].get(), bullet.get());
    EXPECT_FALSE(bullet->getDeady());
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_FLOAT_EQ(bullet->getSpeed(), 600.f);
}

TEST_F(HeroTest, DeadlyPetBulletKillsANormalMonsterOutright)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_PLAIN3, true, 0));
    ASSERT_TRUE(pet);
    pet->shootBullet();
    CPetBullet* bullet = pet->getActiveBullets()[0].get();
    ASSERT_TRUE(bullet->getDeady());
    CMonster* monster = monsterAt(300, 500, 1000);
    // A level 0 pet deals 10 damage, too little to kill by itself, so the death has to come from
    // the deadly flag set by the rare pet's ability.
    bullet->collideMonster(monster);
    EXPECT_FALSE(monster->isAlive());
    EXPECT_TRUE(bullet->isUsed());
}

TEST_F(HeroTest, HomingBulletChoosesTheNearestLivingMonsterAboveTheLine)
{
    zen::RefPtr<CPetIntelBullet> bullet = CPetIntelBullet::create(nullptr, PET_BULLET_INTEL, 600);
    ASSERT_TRUE(bullet);
    display->addChild(bullet);
    bullet->setLocation(300, 100);
    CMonster* below = monsterAt(300, 40); // under the hero's line: never a target
    // From the bullet at (300, 100) the dead monster is about 22 units away and the one below 60,
    // both closer than `near` at about 283 and `far` at about 600. A search that skipped either
    // filter would pick one of them.
    CMonster* dead = monsterAt(310, 120);
    dead->kill(true);
    CMonster* far = monsterAt(320, 700);
    CMonster* near = monsterAt(100, 300);
    ASSERT_TRUE(below && dead && far && near);
    EXPECT_TRUE(bullet->readyShoot());
    EXPECT_EQ(bullet->getTarget(), near);
    // Choosing a target does not turn the bullet yet; the heading changes in the first step.
    EXPECT_FLOAT_EQ(bullet->getAngle(), CPetIntelBullet::kUpAngle);

    // It turns towards the target and flies at its speed.
    bullet->step(kFrame, 0);
    const float angle = std::atan2(300.f - 100.f, 100.f - 300.f);
    // The target lies 200 to the left and 200 up, so the heading is 135 degrees. One step of 10
    // units leads to about (292.9, 107.1), and the sprite, which counts clockwise from straight
    // up, turns to 90 - 135 = -45 degrees.
    EXPECT_NEAR(bullet->getAngle(), angle, 1e-4f);
    EXPECT_NEAR(bullet->getPositionX(), 300.f + 10.f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(bullet->getPositionY(), 100.f + 10.f * std::sin(angle), 1e-3f);
    EXPECT_NEAR(bullet->getRotation(), 90.f - angle * 57.29578f, 1e-3f);
}

TEST_F(HeroTest, HomingBulletStopsShortOfItsTargetAndForgetsADeadOne)
{
    zen::RefPtr<CPetIntelBullet> bullet = CPetIntelBullet::create(nullptr, PET_BULLET_INTEL, 6000);
    ASSERT_TRUE(bullet);
    display->addChild(bullet);
    CMonster* target = monsterAt(305, 200);
    bullet->setLocation(300, 195);
    ASSERT_TRUE(bullet->readyShoot());
    bullet->step(kFrame, 0); // 100 units of flight, 7 to go: lands on the target
    EXPECT_NEAR(bullet->getPositionX(), 305.f, 1e-3f);
    EXPECT_NEAR(bullet->getPositionY(), 200.f, 1e-3f);

    // The bullet is put back but keeps the 45 degree heading of its first flight. The step after
    // the kill drops the target, so no pointer to a dead monster is followed later.
    bullet->setLocation(300, 195);
    target->kill(true);
    bullet->step(kFrame, 0);
    EXPECT_EQ(bullet->getTarget(), nullptr);
    const float angle = bullet->getAngle();
    EXPECT_NEAR(angle, std::atan2(5.f, 5.f), 1e-4f);
    // Without a target it keeps its heading and climbs towards the top of the screen.
    bullet->step(kFrame, 0);
    EXPECT_FLOAT_EQ(bullet->getAngle(), angle);
    EXPECT_GT(bullet->getPositionY(), 195.f);
    // The kept heading does not steer the flight: at 45 degrees x would have grown as much as y,
    // but without a target the bullet moves in y alone.
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 300.f);
}

TEST_F(HeroTest, HomingBulletWithoutTargetFliesStraightUp)
{
    zen::RefPtr<CPetIntelBullet> bullet = CPetIntelBullet::create(nullptr, PET_BULLET_INTEL, 600);
    ASSERT_TRUE(bullet);
    bullet->setLocation(200, 300);
    // A false result means that no target was found, not that the bullet is unusable: it can still
    // be stepped and climbs 10 units per frame.
    EXPECT_FALSE(bullet->readyShoot());
    bullet->step(kFrame, 0);
    EXPECT_NEAR(bullet->getPositionX(), 200.f, 1e-3f);
    EXPECT_NEAR(bullet->getPositionY(), 310.f, 1e-3f);
    // It may leave the screen sideways by twice its width before it is recycled.
    const float w = bullet->getContentSize().width;
    // The two positions lie on either side of the limit, at 1.5 and 2.5 widths beyond the right
    // edge.
    bullet->setLocation(CDisplay::right + 1.5f * w, 300);
    EXPECT_FALSE(bullet->removeable());
    bullet->setLocation(CDisplay::right + 2.5f * w, 300);
    EXPECT_TRUE(bullet->removeable());
}

TEST_F(HeroTest, HomingBulletPrefersANearerBossAboveIt)
{
    archive->loadBossData();
    archive->loadBossAttackData();
    CBoss* boss = manager()->createBoss();
    ASSERT_NE(boss, nullptr);
    zen::RefPtr<CPetIntelBullet> bullet = CPetIntelBullet::create(nullptr, PET_BULLET_INTEL, 600);
    ASSERT_TRUE(bullet);
    bullet->setLocation(CDisplay::cx, 100);
    // This is the height difference alone. The monsters below are placed in proportion to it, so
    // the test does not depend on where the boss appears.
    const float bossDistance = boss->getPositionY() - 100;

    // No monster: the boss above the bullet.
    EXPECT_TRUE(bullet->readyShoot());
    EXPECT_EQ(bullet->getTarget(), boss);
    // A nearer monster wins; a farther one loses to the boss.
    CMonster* near = monsterAt(CDisplay::cx, 100 + bossDistance / 2);
    EXPECT_TRUE(bullet->readyShoot());
    EXPECT_EQ(bullet->getTarget(), near);
    near->kill(true);
    // Twice the boss distance to the side and once upwards makes about 2.24 times the boss
    // distance, so the boss is nearer.
    monsterAt(CDisplay::cx - 2 * bossDistance, 100 + bossDistance);
    EXPECT_TRUE(bullet->readyShoot());
    EXPECT_EQ(bullet->getTarget(), boss);
    // A boss below the bullet is never chosen.
    bullet->setLocation(CDisplay::cx, boss->getPositionY() + 1);
    // The far monster is still alive, so a target is found. It stands at the boss's height, one
    // unit below the bullet, which shows that the bullet's own height limits the choice of the
    // boss but not of monsters.
    EXPECT_TRUE(bullet->readyShoot());
    EXPECT_NE(bullet->getTarget(), boss);
    // Spending the bullet clears target and heading, so its next use does not start with those of
    // the last flight.
    bullet->setUsed();
    EXPECT_EQ(bullet->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(bullet->getAngle(), CPetIntelBullet::kUpAngle);
}

TEST_F(HeroTest, FreezingBulletSlowsTheMonsterOrItsRow)
{
    CMonster* hit = monsterAt(100, 500);
    CMonster* sameRow = monsterAt(300, 508);
    CMonster* otherRow = monsterAt(500, 530);
    ASSERT_TRUE(hit && sameRow && otherRow);
    zen::RefPtr<CPetCoolBullet> bullet = CPetCoolBullet::create(nullptr, PET_BULLET_COOL, 600);
    ASSERT_TRUE(bullet);
    bullet->setDamage(5);
    bullet->collideMonster(hit);
    EXPECT_FLOAT_EQ(hit->getSlowFactor(), 2.f);
    EXPECT_FLOAT_EQ(hit->getSlowRemain(), 2.f);
    // Without the ability the slowing stays with the monster that was hit, although `sameRow` is
    // just 8 units higher.
    EXPECT_FLOAT_EQ(sameRow->getSlowFactor(), 1.f);
    EXPECT_EQ(hit->getHp(), 95);
    EXPECT_TRUE(bullet->isUsed());

    // The first hit spent the bullet and hid it, so it is shown again before its second collision.
    bullet->setVisible(true);
    bullet->triggerAbility();
    ASSERT_TRUE(bullet->getArea());
    bullet->collideMonster(hit);
    EXPECT_FLOAT_EQ(sameRow->getSlowFactor(), 2.f);
    // Rows are judged by height, not by distance: 8 units apart is the same row even 200 units to
    // the side, 30 units apart is not.
    EXPECT_FLOAT_EQ(otherRow->getSlowFactor(), 1.f);
    EXPECT_EQ(sameRow->getHp(), 100); // only the hit monster takes damage
    EXPECT_EQ(hit->getHp(), 90);
    EXPECT_FALSE(bullet->getArea()); // used up, the flag goes with it
}

TEST_F(HeroTest, FreezingBulletPassesThroughTheBossAndTheDead)
{
    archive->loadBossData();
    archive->loadBossAttackData();
    manager();
    zen::RefPtr<CBoss> boss = CBoss::create();
    ASSERT_TRUE(boss);
    zen::RefPtr<CPetCoolBullet> bullet = CPetCoolBullet::create(nullptr, PET_BULLET_COOL, 600);
    bullet->collideMonster(boss);
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_FLOAT_EQ(boss->getSlowFactor(), 1.f);
    CMonster* dead = monsterAt(100, 500);
    dead->kill(true);
    bullet->collideMonster(dead);
    EXPECT_TRUE(bullet->isVisible());
    // The living monster proves that the two earlier collisions did not spend the bullet: it can
    // still freeze.
    CMonster* next = monsterAt(100, 600);
    bullet->collideMonster(next);
    EXPECT_FLOAT_EQ(next->getSlowFactor(), 2.f);
}

TEST_F(HeroTest, ExplodingBulletWithItsAbilityHitsTheRowAndFliesOn)
{
    CMonster* hit = monsterAt(100, 500);
    const float half = hit->getContentSize().height / 2;
    // The offsets come from the monster's own height, so the test holds for any picture size: one
    // unit less than half a height is inside the blast row, three half heights are outside.
    CMonster* sameRow = monsterAt(300, 500 + half - 1);
    CMonster* outside = monsterAt(500, 500 + 3 * half);
    ASSERT_TRUE(sameRow && outside);
    zen::RefPtr<CPetExplodeBullet> bullet = CPetExplodeBullet::create(nullptr, PET_BULLET_EXPLODE, 600);
    ASSERT_TRUE(bullet);
    bullet->setDamage(30);
    bullet->triggerAbility();
    bullet->collideMonster(hit);
    EXPECT_EQ(hit->getHp(), 70);
    EXPECT_EQ(sameRow->getHp(), 70);
    EXPECT_EQ(outside->getHp(), 100);
    EXPECT_TRUE(bullet->isVisible());
    bullet->collideMonster(outside); // explodes again on the next monster
    EXPECT_EQ(outside->getHp(), 70);

    zen::RefPtr<CPetExplodeBullet> plain = CPetExplodeBullet::create(nullptr, PET_BULLET_EXPLODE, 600);
    plain->setDamage(30);
    plain->collideMonster(hit);
    // The value was still 70 here, so the second explosion, centred three half heights higher, did
    // not reach the first monster. The plain bullet then takes it from 70 to 40.
    EXPECT_EQ(hit->getHp(), 40);
    EXPECT_EQ(sameRow->getHp(), 70); // without the ability only the hit monster takes it
    EXPECT_TRUE(plain->isUsed());
}

TEST_F(HeroTest, ElectricBoltStrikesALivingMonsterAtOnce)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_ELECT, false, 0));
    ASSERT_TRUE(pet);
    display->addChild(pet);
    pet->setPosition(300, 100);
    CMonster* target = monsterAt(400, 600);
    // The speed makes the lead visible. The body is placed where the monster will be one frame
    // later, 120 / 60 = 2 units lower, at y = 598, while the picture is stretched to where it
    // stands now.
    target->setSpeed(120);
    CPetElectBullet* bolt = dynamic_cast<CPetElectBullet*>(pet->getBullet());
    ASSERT_NE(bolt, nullptr);
    // Creating a body does not attach it to the object, so setPhysicsBody() has to follow before
    // the bolt can move it.
    b2Body* body = physics()->createBulletBody(bolt);
    bolt->setPhysicsBody(body);
    display->addChild(bolt, 4);
    const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    // The box has a fixed half extent in metres, not a share of the picture as for other bullets,
    // so a bolt stretched across the screen still touches just around its aim point.
    EXPECT_NEAR(std::fabs(box->m_vertices[0].x), CPetElectBullet::kBodyHalfExtent, 1e-6f);
    bolt->setLocation(300, 100);
    ASSERT_TRUE(bolt->readyShoot());

    // The bolt reaches from the pet to the target; its body waits at the aim point.
    const float length = std::sqrt(100.f * 100.f + 500.f * 500.f);
    // The bolt spans sqrt(100² + 500²), about 509.9 units, and leans about 11.3 degrees clockwise
    // from straight up. The start has to be set before readyShoot(), which measures from it.
    EXPECT_NEAR(bolt->getScaleY(), length / bolt->getContentSize().height, 1e-3f);
    EXPECT_NEAR(bolt->getRotation(), 90.f - std::atan2(500.f, 100.f) * 57.29578f, 1e-3f);
    EXPECT_NEAR(body->GetPosition().x * 128.f, 400.f, 1e-2f);
    EXPECT_NEAR(body->GetPosition().y * 128.f, 600.f - 120.f * kFrame, 1e-2f);
    EXPECT_FLOAT_EQ(bolt->getPositionX(), 300.f);
    bolt->step(kFrame, 0);
    EXPECT_FLOAT_EQ(bolt->getPositionY(), 100.f);

    bolt->setDamage(12);
    bolt->collideMonster(target);
    EXPECT_EQ(target->getHp(), 88);
    // A hit does not spend the bolt, since its animation has to play to the end. Visibility
    // decides when it goes back: the pet's next step pools a hidden bolt and resets its scale.
    EXPECT_FALSE(bolt->isUsed());
    EXPECT_FALSE(bolt->getHitEffect());
    // The bolt hides when its animation has played and is then recycled.
    EXPECT_TRUE(bolt->isVisible());
    frames(20);
    EXPECT_FALSE(bolt->isVisible());
    pet->step(kFrame);
    EXPECT_EQ(pet->getBulletPool().size(), 1u);
    EXPECT_FLOAT_EQ(bolt->getScaleX(), 1.f);

    // The recycled bolt strikes again the same way.
    ASSERT_EQ(pet->getBullet(), bolt);
    EXPECT_FLOAT_EQ(bolt->getScaleY(), 1.f);
    bolt->setLocation(300, 100);
    ASSERT_TRUE(bolt->readyShoot());
    EXPECT_TRUE(bolt->isVisible());
    frames(20);
    EXPECT_FALSE(bolt->isVisible());
}

TEST_F(HeroTest, ElectricPetRetriesEveryFrameUntilATargetComes)
{
    CPet* pet = heroWithPet(ownPet(PET_BULLET_ELECT, false, 0));
    ASSERT_NE(pet, nullptr);
    CMonster* under = monsterAt(300, 20); // below the hero's line
    ASSERT_NE(under, nullptr);
    for (int i = 0; i < 70; ++i) {
        pet->step(kFrame);
    }
    // Seventy frames are about 1.17 s, past the interval of 1 s. An attempt without a target
    // leaves the timer running and the bolt hidden, which is why the pet can try again in the next
    // frame.
    EXPECT_GE(pet->getShootTime(), pet->getShootInterval());
    for (const auto& bolt : pet->getActiveBullets()) {
        EXPECT_FALSE(bolt->isVisible());
    }
    CMonster* target = monsterAt(300, 700);
    pet->step(kFrame); // the pooled bolts come back and one strikes at once
    ASSERT_FALSE(pet->getActiveBullets().empty());
    EXPECT_TRUE(pet->getActiveBullets().back()->isVisible());
    EXPECT_FLOAT_EQ(pet->getShootTime(), 0.f);
    EXPECT_TRUE(target->isAlive());
}

TEST_F(HeroTest, ElectricAbilityFiresThreeBolts)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_ELECT, true, 0));
    ASSERT_TRUE(pet);
    display->addChild(pet);
    pet->setPosition(300, 100);
    monsterAt(100, 600);
    monsterAt(500, 600);
    pet->shootBullet();
    // Three bolts for two monsters: the number does not depend on how many targets there are, so
    // bolts may share one. For this pet the ability shows in the number of bolts, not in the
    // deadly flag.
    EXPECT_EQ(pet->getActiveBullets().size(), 3u);
    for (const auto& bolt : pet->getActiveBullets()) {
        EXPECT_TRUE(bolt->isVisible());
        EXPECT_FALSE(bolt->getDeady());
    }
}

TEST_F(HeroTest, PetTakesItsBulletsAlongWhenItGoes)
{
    zen::RefPtr<CPet> pet = CPet::creatWithId(ownPet(PET_BULLET_PLAIN1, false, 0));
    ASSERT_TRUE(pet);
    display->addChild(pet);
    pet->shootBullet();
    pet->shootBullet();
    // The first bullet is spent so that the step moves it to the pool while the second flies on.
    // The pet must clear up both lists.
    pet->getActiveBullets()[0]->setUsed();
    pet->step(kFrame); // one in flight, one pooled
    ASSERT_EQ(pet->getBulletPool().size(), 1u);
    for (const auto& list : {pet->getActiveBullets(), pet->getBulletPool()}) {
        for (const auto& bullet : list) {
            display->addChild(bullet, 4);
        }
    }
    const std::size_t withBullets = display->getChildrenCount();
    // The display, this pointer and possibly the autorelease pool hold the pet, so all three have
    // to let go before it is destroyed. The display then has three children fewer: the pet and its
    // two bullets.
    pet->removeFromParent();
    pet = nullptr;
    zen::AutoreleasePool::instance().drain();
    EXPECT_EQ(display->getChildrenCount(), withBullets - 3);
}
