// Contacts between real game objects in the run's world: each category pair makes its call,
// under its condition, and nothing else.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/RefPtr.h"
#include "game/run/CArticle.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "tests/support/RunWorldFixture.h"

using namespace zrtest;

namespace {

// Drives real contacts through a CPhysicsWorld and reads the outcome back from the game objects
// and the shared manager. The helpers build an object, give it a body of its category and place
// it; the tests then overlap objects at one point and advance the world, because a contact is
// reported only while the world steps. The fixture holds references to the objects and the world,
// and tear-down lets go of the objects first.
class ContactDispatch : public zrtest::RunWorldTest {
public:
    void SetUp() override
    {
        RunWorldTest::SetUp();
        world_ = CPhysicsWorld::create();
        ASSERT_NE(world_.get(), nullptr);
        manager()->reset();
    }
    void TearDown() override
    {
        // The objects go while the world still exists: a body dies with its world, and an object
        // released later would hold a pointer to a destroyed one.
        objects_.clear();
        world_ = nullptr;
        RunWorldTest::TearDown();
    }

    /// Keeps `object` alive for the test, gives it the body `make` builds and puts it at (x, y).
    template <class T>
    T* place(T* object, b2Body* (CPhysicsWorld::*make)(CPhysicsObject*), float x, float y)
    {
        EXPECT_NE(object, nullptr);
        objects_.emplace_back(object);
        // The body has to be there before setLocation, which moves it along with the object;
        // otherwise it would stay where it was built and touch nothing at (x, y).
        object->setPhysicsBody((world_.get()->*make)(object));
        object->setLocation(x, y);
        return object;
    }
    // createMonsterBody takes a second argument, so it does not fit the member pointer of place()
    // and the same steps are written out here.
    CMonster* monster(float x, float y)
    {
        CMonster* m = CMonster::createWithId(1);
        EXPECT_NE(m, nullptr);
        objects_.emplace_back(m);
        m->setPhysicsBody(world_->createMonsterBody(m, false));
        m->setLocation(x, y);
        return m;
    }
    // The damage of 5 is what the tests subtract from hp. A plain bullet is visible and a skill
    // bullet hidden, so a hit by the latter shows that its skill flag counts and not its
    // visibility.
    CBullet* bullet(float x, float y, bool skill)
    {
        CBullet* b = place(CBullet::create(1, 1, 1000), &CPhysicsWorld::createBulletBody, x, y);
        b->setDamage(5);
        b->setIsSkill(skill);
        b->setVisible(!skill);
        return b;
    }
    /// A hero past its start-up protection (its revive timer starts inside the protected window).
    CPlayer* player(float x, float y)
    {
        CPlayer* hero = place(CPlayer::create(), &CPhysicsWorld::createPlayerBody, x, y);
        hero->step(0.5f);
        hero->setLocation(x, y);
        return hero;
    }
    CMissile* missile(float x, float y) { return place(CMissile::create(), &CPhysicsWorld::createMissileBody, x, y); }
    CBossBullet* bossBullet(float x, float y)
    {
        return place(CBossBullet::create(), &CPhysicsWorld::createBossBulletBody, x, y);
    }
    CArticle* coin(float x, float y)
    {
        CArticle* a = place(CArticle::createWithType(ARTICLE_COIN), &CPhysicsWorld::createArticleBody, x, y);
        // Without gravity the coin cannot fall away from its spot during the steps.
        a->getPhysicsBody()->SetGravityScale(0);
        return a;
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            world_->updateWorld(1.f / 60.f);
        }
    }

    zen::RefPtr<CPhysicsWorld> world_;
    std::vector<zen::RefPtr<CPhysicsObject>> objects_;
};

} // namespace

TEST_F(ContactDispatch, BulletDamagesALivingMonsterOnceAndIsUsedUp)
{
    CMonster* m = monster(300, 600);
    const int hp = m->getHp();
    CBullet* b = bullet(300, 600, false);
    // Three frames of overlap must still cost 5 and not 15, because the first hit uses the bullet
    // up.
    step(3);
    EXPECT_EQ(m->getHp(), hp - 5);
    EXPECT_TRUE(b->isUsed());
}

TEST_F(ContactDispatch, UsedBulletOrDeadMonsterMeansNoDamage)
{
    CMonster* m = monster(300, 600);
    const int hp = m->getHp();
    CBullet* used = bullet(300, 600, false);
    used->setVisible(false);
    step();
    EXPECT_EQ(m->getHp(), hp);

    // The second pair stands 200 units to the side so that the first pair cannot touch it. Here
    // the bullet must also stay unused: a dead monster does not consume it.
    CMonster* dead = monster(100, 600);
    dead->setVisible(false);
    const int deadHp = dead->getHp();
    CBullet* b = bullet(100, 600, false);
    step();
    EXPECT_EQ(dead->getHp(), deadHp);
    EXPECT_FALSE(b->isUsed());
}

TEST_F(ContactDispatch, SkillBulletDamagesEveryMonsterItTouchesAndStays)
{
    CMonster* first = monster(300, 500);
    CMonster* second = monster(300, 700);
    const int hp = first->getHp();
    CBullet* beam = bullet(300, 400, true);
    // Moves the beam up in 21 stops 20 units apart, with one frame at each, so that it meets the
    // monster at 500 and then the one at 700 instead of jumping over them.
    for (float y = 400; y <= 800; y += 20) {
        beam->setLocation(300, y);
        step();
    }
    EXPECT_LT(first->getHp(), hp);
    EXPECT_LT(second->getHp(), hp);
    EXPECT_TRUE(beam->getIsSkill());
}

TEST_F(ContactDispatch, OnlySkillBulletsDestroyMissilesAndBossBullets)
{
    CMissile* spared = missile(100, 600);
    CBossBullet* sparedBullet = bossBullet(500, 600);
    CBullet* plain = bullet(100, 600, false);
    CBullet* plain2 = bullet(500, 600, false);
    step();
    EXPECT_TRUE(spared->isVisible());
    EXPECT_TRUE(sparedBullet->isVisible());
    EXPECT_FALSE(plain->isUsed());
    EXPECT_FALSE(plain2->isUsed());

    // The new pairs stand clear of the plain bullets above, which are still in the world. Against
    // a missile or boss bullet a skill bullet loses its skill flag, whereas it keeps the flag
    // after hitting monsters.
    CMissile* hit = missile(300, 300);
    CBullet* beam = bullet(300, 300, true);
    step();
    EXPECT_FALSE(hit->isVisible()) << "the missile exploded";
    EXPECT_FALSE(beam->getIsSkill()) << "the skill bullet was used on it";

    CBossBullet* shot = bossBullet(300, 800);
    CBullet* beam2 = bullet(300, 800, true);
    step();
    EXPECT_FALSE(shot->isVisible());
    EXPECT_FALSE(beam2->getIsSkill());
}

TEST_F(ContactDispatch, HeroCollectsArticlesEvenWhileHit)
{
    CPlayer* hero = player(300, 200);
    CArticle* a = coin(300, 200);
    step();
    EXPECT_FALSE(a->isVisible());
    EXPECT_GT(manager()->getGold(), 0);
    EXPECT_EQ(hero->getCollectEffectIndex(), 1) << "the collect sparkle played";

    const int gold = manager()->getGold();
    hero->hit();
    ASSERT_FALSE(hero->canBeHurt());
    CArticle* late = coin(300, 200);
    step();
    EXPECT_FALSE(late->isVisible());
    EXPECT_GT(manager()->getGold(), gold);
    EXPECT_EQ(hero->getCollectEffectIndex(), 1) << "no sparkle while hit";
}

TEST_F(ContactDispatch, HeroIsHitByLivingMonstersVisibleMissilesAndBossBullets)
{
    struct Case {
        const char* name;
        std::function<void(ContactDispatch&)> make;
        bool hit;
    };
    const Case cases[] = {
        {"monster", [](ContactDispatch& t) { t.monster(300, 200); }, true},
        {"dead monster", [](ContactDispatch& t) { t.monster(300, 200)->setVisible(false); }, false},
        {"missile", [](ContactDispatch& t) { t.missile(300, 200); }, true},
        {"exploded missile", [](ContactDispatch& t) { t.missile(300, 200)->setVisible(false); }, false},
        {"boss bullet", [](ContactDispatch& t) { t.bossBullet(300, 200); }, true},
        {"hidden boss bullet", [](ContactDispatch& t) { t.bossBullet(300, 200)->setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world. Releasing the references is not enough, as autoreleased
        // objects live until the pool is drained, and a leftover enemy would hit the next case's
        // hero.
        objects_.clear();
        zen::AutoreleasePool::instance().drain(); // the last case's objects die and leave their bodies
        CPlayer* hero = player(300, 200);
        ASSERT_TRUE(hero->canBeHurt());
        c.make(*this);
        step();
        EXPECT_EQ(hero->getState() == ACTOR_STATE_HIT, c.hit);
    }
}

TEST_F(ContactDispatch, BossBulletThatHitsTheHeroIsHidden)
{
    player(300, 200);
    CBossBullet* shot = bossBullet(300, 200);
    step();
    EXPECT_FALSE(shot->isVisible());
}

TEST_F(ContactDispatch, HeroAlreadyHitIgnoresEnemies)
{
    CPlayer* hero = player(300, 200);
    hero->hit();
    ASSERT_EQ(hero->getState(), ACTOR_STATE_HIT);
    CBossBullet* shot = bossBullet(300, 200);
    CMonster* m = monster(300, 200);
    step();
    EXPECT_TRUE(shot->isVisible());
    EXPECT_TRUE(m->isAlive());
}

TEST_F(ContactDispatch, CountableObjectsCountTheWaveDownOnceAtTheTriggerLine)
{
    manager()->setWaveCountDown(5);
    CMonster* counted = monster(100, 40);
    CMonster* notCounted = monster(300, 40);
    notCounted->setCountable(false);
    CMissile* m = missile(500, 40);
    // The count goes from 5 to 3: one for the countable monster and one for the missile. Five
    // frames on the line show that a lasting contact is not counted again.
    step(5);
    EXPECT_EQ(manager()->getWaveCountDown(), 3);
    EXPECT_FALSE(counted->getCountable());
    EXPECT_FALSE(m->getCountable());

    // Leaving and touching the line again counts nothing more.
    counted->setLocation(100, 600);
    step();
    counted->setLocation(100, 40);
    step();
    EXPECT_EQ(manager()->getWaveCountDown(), 3);
}

TEST_F(ContactDispatch, BodiesThatLostTheirObjectAreIgnored)
{
    // Bodies queued for destruction keep touching things until the end of the step.
    CPlayer* hero = player(300, 200);
    CMonster* m = monster(300, 200);
    manager()->destoryBody(m);
    manager()->setWaveCountDown(5);
    // On the trigger line a countable monster that still had its body would bring the count from 5
    // to 4.
    CMonster* orphan = monster(100, 40);
    manager()->destoryBody(orphan);
    step();
    EXPECT_TRUE(hero->canBeHurt());
    EXPECT_EQ(manager()->getWaveCountDown(), 5);
}
