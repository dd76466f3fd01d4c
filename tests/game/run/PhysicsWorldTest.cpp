// The run's world: body kinds with their shapes and filters, the trigger line and walls,
// contacts that are reported but never resolved, and teardown.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CBullet.h"
#include "game/run/CContactListener.h"
#include "game/run/CMonster.h"
#include "game/run/CPhysicsWorld.h"
#include "tests/support/RunGeometry.h"
#include "tests/support/GlobalGuard.h"

using namespace zrtest;

namespace {

// Builds each kind of body in a fresh physics world and checks its shape, collision filter and
// movement, then steps the world to see how bodies touch, bounce, sleep and wake. Sizes and places
// are given in design units and turned into Box2D metres by this factor, so 128 units are 1 m.
// Objects and bodies are made separately and joined with setPhysicsBody(), after which
// setLocation() moves both. Tests that change the global configuration or swap the contact
// listener rely on these being put back before the next use.
constexpr float kUnit = 1.f / 128.f;

class PhysicsWorldTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zrtest::useDesignScreen();
        // The configuration is global and some tests change its article gravity, so it is saved
        // here and put back in TearDown().
        saved_ = CArchiveUtil::GlobalConfig;
        world_ = CPhysicsWorld::create();
        ASSERT_NE(world_.get(), nullptr);
    }
    void TearDown() override
    {
        world_ = nullptr;
        zen::AutoreleasePool::instance().drain();
        CArchiveUtil::GlobalConfig = saved_;
        GuardedTest::TearDown();
    }

    b2World& world() { return *world_->getWorld(); }
    void stepFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            world_->updateWorld(1.f / 60.f);
        }
    }

    GlobalConfigData saved_;
    zen::RefPtr<CPhysicsWorld> world_;
};

// The run's listener, counting the touches it is told of.
struct PhysicsBeginCounter : CContactListener {
    int begins = 0;
    void BeginContact(b2Contact* c) override
    {
        ++begins;
        // The call is passed on, so the game's own handling of a touch still runs while it is
        // counted.
        CContactListener::BeginContact(c);
    }
};

struct BodyCase {
    const char* name;
    // A plain function pointer takes lambdas without captures, so world and object are handed in
    // as arguments.
    b2Body* (*make)(CPhysicsWorld&, CPhysicsObject*);
    uint16_t category, mask;
    b2Shape::Type shape;
    float a, b; // expected half-extents (box) or radius and 0 (circle), design units
    float gravityScale;
};

} // namespace

TEST_F(PhysicsWorldTest, EachBodyKindHasItsShapeFilterAndMoverSettings)
{
    // This has to be set before the article body is made, since its gravity scale is taken from
    // here. The other kinds expect 0 and float whatever the world's gravity is.
    CArchiveUtil::GlobalConfig.articleGravity = 0.75f;
    // Content 100 x 60 at scale 2: the formulas use s·w and s·h.
    const BodyCase cases[] = {
        {"player", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createPlayerBody(o); }, CATEGORY_PLAYER,
         MASK_PLAYER, b2Shape::e_polygon, 0.2f * 200, 0.2f * 120, 0.f},
        {"bullet", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createBulletBody(o); }, CATEGORY_PLAYER_BULLET,
         MASK_PLAYER_BULLET, b2Shape::e_polygon, 0.3f * 200, 0.3f * 120, 0.f},
        {"boss bullet", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createBossBulletBody(o); },
         CATEGORY_BOSS_BULLET, MASK_BOSS_BULLET, b2Shape::e_polygon, 0.45f * 200, 0.45f * 120, 0.f},
        {"monster", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createMonsterBody(o, false); }, CATEGORY_MONSTER,
         MASK_MONSTER, b2Shape::e_circle, 0.35f * 200, 0, 0.f},
        {"boss", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createMonsterBody(o, true); }, CATEGORY_MONSTER,
         MASK_MONSTER, b2Shape::e_circle, 0.25f * 200, 0, 0.f},
        {"missile", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createMissileBody(o); }, CATEGORY_MISSILE,
         MASK_MISSILE, b2Shape::e_polygon, 0.35f * 200, 0.4f * 120, 0.f},
        {"article", [](CPhysicsWorld& w, CPhysicsObject* o) { return w.createArticleBody(o); }, CATEGORY_ARTICLE,
         MASK_ARTICLE, b2Shape::e_circle, 0.4f * 200, 0, 0.75f},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPhysicsObject* object = zrtest::sizedObject(100, 60);
        object->setScale(2.f);
        b2Body* body = c.make(*world_, object);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(zrtest::userObject(body), object);
        EXPECT_EQ(object->getPhysicsBody(), nullptr) << "the owner attaches the body";
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->IsFixedRotation());
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), 1.f);
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.f);
        EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale);
        EXPECT_FLOAT_EQ(body->GetPosition().x, 0.f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 0.f);

        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        // A single fixture per body matters to the shape helpers, which refit the first one.
        EXPECT_EQ(fixture->GetNext(), nullptr);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, c.category);
        EXPECT_EQ(fixture->GetFilterData().maskBits, c.mask);
        EXPECT_FALSE(fixture->IsSensor());
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.f);
        ASSERT_EQ(fixture->GetType(), c.shape);
        if (c.shape == b2Shape::e_circle) {
            auto* circle = static_cast<b2CircleShape*>(fixture->GetShape());
            // A monster's radius is 0.35 x 200 = 70 units, about 0.547 m, while a boss gets the
            // smaller share of 0.25, or 50 units. The height of 60 plays no part in circles.
            EXPECT_NEAR(circle->m_radius, c.a * kUnit, 1e-5);
            EXPECT_NEAR(circle->m_p.x, 0.f, 1e-6);
        } else {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
            // Box2D adds a thin skin around polygons when it computes their bounds, so it is taken
            // off before comparing. For the player 0.2 x 200 = 40 units remain, or 0.3125 m.
            const float skin = b2_polygonRadius;
            EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) / 2 - skin, c.a * kUnit, 1e-5);
            EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) / 2 - skin, c.b * kUnit, 1e-5);
        }
    }
}

TEST_F(PhysicsWorldTest, BulletBoxSitsOnThePictureCentreWhateverTheAnchor)
{
    CPhysicsObject* bolt = zrtest::sizedObject(20, 200);
    // With the anchor at the bottom middle, the body's origin lies at the foot of the picture. The
    // box has to be shifted up by half the height, or half of it would hang below the bolt.
    bolt->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    b2Body* body = world_->createBulletBody(bolt);
    ASSERT_NE(body, nullptr);
    b2AABB box;
    body->GetFixtureList()->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    const b2Vec2 centre = box.GetCenter();
    EXPECT_NEAR(centre.x, 0.f, 1e-5);
    EXPECT_NEAR(centre.y, 100.f * kUnit, 1e-5); // (0.5 - 0) x 200
}

TEST_F(PhysicsWorldTest, WorldHasGravityNoSleepingTriggerAndTwoWalls)
{
    EXPECT_FLOAT_EQ(world().GetGravity().y, -10.f);
    EXPECT_FALSE(world().GetAllowSleeping());
    // The trigger and the two walls exist as soon as the world is created; other tests count from
    // these three.
    EXPECT_EQ(world().GetBodyCount(), 3);

    b2Body* trigger = world_->getWaveTriggerBody();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(world_->createWaveTriggerBody(), trigger) << "one trigger per world";
    EXPECT_EQ(trigger->GetType(), b2_dynamicBody);
    // No game object stands behind the trigger, so code that reads a body's user pointer must
    // expect 0 here.
    EXPECT_EQ(trigger->GetUserData().pointer, 0u);
    EXPECT_FLOAT_EQ(trigger->GetGravityScale(), 0.f);
    const b2Fixture* f = trigger->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, CATEGORY_WAVE_TRIGGER);
    EXPECT_EQ(f->GetFilterData().maskBits, MASK_WAVE_TRIGGER);
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, trigger->GetTransform(), 0);
    // Its top edge is playerOffset above the visible bottom; it spans the screen's width.
    EXPECT_NEAR(box.upperBound.y / kUnit - b2_polygonRadius / kUnit, CArchiveUtil::GlobalConfig.playerOffset, 1e-2);
    // The skin widens the bounds on both sides, so it is added on the left and taken off on the
    // right.
    EXPECT_NEAR(box.lowerBound.x / kUnit + b2_polygonRadius / kUnit, 0.f, 1e-2);
    EXPECT_NEAR(box.upperBound.x / kUnit - b2_polygonRadius / kUnit, 640.f, 1e-2);

    int walls = 0;
    // The trigger is dynamic, so the static bodies in the list are just the walls.
    for (b2Body* body = world().GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_staticBody) {
            continue;
        }
        ++walls;
        const b2Fixture* wall = body->GetFixtureList();
        EXPECT_EQ(wall->GetFilterData().categoryBits, CATEGORY_WALL);
        EXPECT_EQ(wall->GetFilterData().maskBits, MASK_WALL);
        ASSERT_EQ(wall->GetType(), b2Shape::e_edge);
        auto* edge = static_cast<const b2EdgeShape*>(wall->GetShape());
        EXPECT_FLOAT_EQ(edge->m_vertex1.x, edge->m_vertex2.x);
        // Each wall is upright at x = 0 or x = 640 units, which is 5 m, and 1920 units or 15 m
        // long.
        EXPECT_TRUE(edge->m_vertex1.x == 0.f || std::fabs(edge->m_vertex1.x - 640.f * kUnit) < 1e-6);
        EXPECT_NEAR(edge->m_vertex2.y - edge->m_vertex1.y, 2 * 960.f * kUnit, 1e-5);
    }
    EXPECT_EQ(walls, 2);
}

TEST_F(PhysicsWorldTest, OverlappingBodiesAreNeverPushedApart)
{
    CPhysicsObject* a = zrtest::sizedObject(80, 80);
    CPhysicsObject* b = zrtest::sizedObject(80, 80);
    CPhysicsObject* hero = zrtest::sizedObject(80, 80);
    a->setPhysicsBody(world_->createMonsterBody(a, false));
    b->setPhysicsBody(world_->createMonsterBody(b, false));
    hero->setPhysicsBody(world_->createPlayerBody(hero));
    a->setLocation(300, 500);
    b->setLocation(310, 505);
    hero->setLocation(305, 500);

    stepFrames(30);
    // Exact equality is intended. The radius of a monster is 0.35 x 80 = 28 units, so these bodies
    // overlap deeply, and any push from the solver would move them. Gravity does not act on them
    // either.
    EXPECT_EQ(a->getPhysicsBody()->GetPosition(), b2Vec2(300 * kUnit, 500 * kUnit));
    EXPECT_EQ(b->getPhysicsBody()->GetPosition(), b2Vec2(310 * kUnit, 505 * kUnit));
    EXPECT_EQ(hero->getPhysicsBody()->GetPosition(), b2Vec2(305 * kUnit, 500 * kUnit));
    EXPECT_EQ(hero->getPhysicsBody()->GetLinearVelocity(), b2Vec2(0, 0));
}

TEST_F(PhysicsWorldTest, ArticlesBounceOffTheWallsAndStayOnScreen)
{
    CArchiveUtil::GlobalConfig.articleGravity = 1.f;
    CPhysicsObject* coin = zrtest::sizedObject(40, 40);
    coin->setPhysicsBody(world_->createArticleBody(coin));
    coin->setLocation(600, 800);
    // 6 m/s is 768 units per second, or 12.8 per frame. With a radius of 16 the coin meets the
    // wall at x = 624, so it gets there within two frames. This contact is resolved, unlike those
    // between monsters and hero.
    coin->getPhysicsBody()->SetLinearVelocity(b2Vec2(6.f, 0.f)); // hurled at the right wall

    float maxX = 0;
    for (int i = 0; i < 90; ++i) {
        world_->updateWorld(1.f / 60.f);
        // The step moves the body alone. Without this copy back to the sprite, getPositionX()
        // would stay at 600 and the test would prove nothing.
        coin->syncDisplay();
        maxX = std::max(maxX, coin->getPositionX());
    }
    const float radius = 0.4f * 40;
    // One unit of tolerance allows for the slight overlap that Box2D permits in a contact.
    EXPECT_LE(maxX + radius, 640.f + 1.f);
    EXPECT_LE(coin->getPhysicsBody()->GetLinearVelocity().x, 0.f) << "the wall stopped or reflected it";
    EXPECT_LT(coin->getPositionY(), 800.f) << "gravity pulls articles";
}

TEST_F(PhysicsWorldTest, ContactsAreReportedOncePerNewTouch)
{
    PhysicsBeginCounter counter;
    // The world keeps a plain pointer to this local object, so its own listener has to be put back
    // before the test returns.
    world().SetContactListener(&counter);
    CPhysicsObject* a = zrtest::sizedObject(80, 80);
    CPhysicsObject* hero = zrtest::sizedObject(80, 80);
    a->setPhysicsBody(world_->createMonsterBody(a, false));
    hero->setPhysicsBody(world_->createPlayerBody(hero));
    a->setLocation(300, 700);
    hero->setLocation(300, 700);
    stepFrames(10);
    // Ten frames of staying in touch count as one beginning.
    EXPECT_EQ(counter.begins, 1);
    a->setLocation(100, 300);
    // The world has to be stepped while the two are apart. Otherwise it would not notice that the
    // touch had ended, and the return would not count as a new one.
    stepFrames(2);
    a->setLocation(300, 700);
    stepFrames(2);
    EXPECT_EQ(counter.begins, 2);
    world().SetContactListener(world_->getContactListener());
}

TEST_F(PhysicsWorldTest, ParkedBodiesSleepAndWakeWhenPlacedBackIntoTheWorld)
{
    PhysicsBeginCounter counter;
    world().SetContactListener(&counter);
    CArchiveUtil::GlobalConfig.articleGravity = 1.f;
    CPhysicsObject* monster = zrtest::sizedObject(80, 80);
    CPhysicsObject* bullet = zrtest::sizedObject(20, 40);
    CPhysicsObject* coin = zrtest::sizedObject(40, 40);
    CPhysicsObject* hero = zrtest::sizedObject(80, 80);
    monster->setPhysicsBody(world_->createMonsterBody(monster, false));
    bullet->setPhysicsBody(world_->createBulletBody(bullet));
    coin->setPhysicsBody(world_->createArticleBody(coin));
    hero->setPhysicsBody(world_->createPlayerBody(hero));
    hero->setLocation(300, 700);
    // Parked the way the pools park them.
    monster->getPhysicsBody()->SetTransform(b2Vec2(-CMonster::kParkedMetres, CMonster::kParkedMetres), 0.f);
    // The monster was parked through its body, the bullet and the coin through setLocation(). Both
    // ways have to end in sleep.
    bullet->setLocation(CBullet::kParkedCoordinate, CBullet::kParkedCoordinate);
    coin->setLocation(-CMonster::kParkedMetres * 128.f, CMonster::kParkedMetres * 128.f);
    stepFrames(1);
    // Box2D's automatic sleeping is switched off in this world, so it is updateWorld() that puts
    // the parked bodies to sleep. The hero and the trigger, which are not parked, stay awake.
    EXPECT_FALSE(monster->getPhysicsBody()->IsAwake());
    EXPECT_FALSE(bullet->getPhysicsBody()->IsAwake());
    EXPECT_FALSE(coin->getPhysicsBody()->IsAwake());
    EXPECT_TRUE(hero->getPhysicsBody()->IsAwake());
    EXPECT_TRUE(world_->getWaveTriggerBody()->IsAwake());

    // Placed back, a body takes part in the very next step: it touches, and an article falls.
    monster->setLocation(300, 700);
    coin->setLocation(100, 800);
    stepFrames(1);
    EXPECT_TRUE(monster->getPhysicsBody()->IsAwake());
    // The other bodies are kept clear of the hero, so the one touch counted can only be the
    // monster's.
    EXPECT_EQ(counter.begins, 1) << "the monster placed on the hero touches it at once";
    stepFrames(10);
    coin->syncDisplay();
    EXPECT_LT(coin->getPositionY(), 800.f) << "a woken article falls again";
    EXPECT_FALSE(bullet->getPhysicsBody()->IsAwake()) << "still parked";
    world().SetContactListener(world_->getContactListener());
}

TEST_F(PhysicsWorldTest, TeardownDetachesEveryObjectFromItsBody)
{
    zen::RefPtr<CPhysicsObject> object = zrtest::sizedObject(40, 40);
    object->setPhysicsBody(world_->createMonsterBody(object, false));
    ASSERT_NE(object->getPhysicsBody(), nullptr);
    // The object is held by its own pointer and outlives the world. Its body is freed with the
    // world, so the object's pointer must be cleared, or a later setLocation() would write to
    // freed memory.
    world_ = nullptr;
    zen::AutoreleasePool::instance().drain();
    EXPECT_EQ(object->getPhysicsBody(), nullptr);
}

TEST_F(PhysicsWorldTest, NoBodyForMissingObject)
{
    EXPECT_EQ(world_->createPlayerBody(nullptr), nullptr);
    EXPECT_EQ(world_->createMonsterBody(nullptr, true), nullptr);
    // The count is unchanged, so a null object is refused before any body is added to the world.
    EXPECT_EQ(world().GetBodyCount(), 3);
}

TEST_F(PhysicsWorldTest, ShapeHelpersRefitTheFirstFixture)
{
    CPhysicsObject* hero = zrtest::sizedObject(100, 100);
    b2Body* body = world_->createPlayerBody(hero);
    // The arguments are half extents in design units: 55 and 35 become about 0.430 m and 0.273 m.
    // The new box is centred on the body, so its upper bound less the skin is the half extent.
    CPhysicsWorld::setBoxShape(body, 55, 35);
    b2AABB box;
    body->GetFixtureList()->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    EXPECT_NEAR(box.upperBound.x - b2_polygonRadius, 55 * kUnit, 1e-5);
    EXPECT_NEAR(box.upperBound.y - b2_polygonRadius, 35 * kUnit, 1e-5);

    CPhysicsObject* monster = zrtest::sizedObject(100, 100);
    b2Body* round = world_->createMonsterBody(monster, false);
    CPhysicsWorld::setCircleRadius(round, 12);
    // 12 units are 0.09375 m.
    EXPECT_NEAR(round->GetFixtureList()->GetShape()->m_radius, 12 * kUnit, 1e-6);
    CPhysicsWorld::setCircleRadius(body, 12); // a box is left alone
    // For a polygon m_radius is the skin, not a size. Writing a circle's radius there would
    // thicken the box on all sides, so the helper has to look at the shape's type first.
    EXPECT_NEAR(body->GetFixtureList()->GetShape()->m_radius, b2_polygonRadius, 1e-6);
}
