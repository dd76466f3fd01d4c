// Sprite and body move together; the body never outlives its object's pointer.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/run/CPhysicsWorld.h"
#include "tests/support/RunGeometry.h"
#include "tests/support/GlobalGuard.h"

using namespace zrtest;

namespace {

// Checks that an object's sprite and its Box2D body agree on place and angle, at 128 design units
// to the metre and with opposite senses of rotation. Each test starts with a 64 x 64 object joined
// to a monster body. Changes run from object to body through the setters and syncPhysicsBody(),
// and back through syncDisplay(). The world owns the body, so `body_` is valid only while `world_`
// lives.
class PhysicsObjectTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zrtest::useDesignScreen();
        world_ = CPhysicsWorld::create();
        object_ = zrtest::sizedObject(64, 64);
        body_ = world_->createMonsterBody(object_, false);
        object_->setPhysicsBody(body_);
    }
    void TearDown() override
    {
        object_ = nullptr;
        world_ = nullptr;
        // The drain destroys what the pool still holds before the base class finishes its own
        // teardown.
        zen::AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }

    zen::RefPtr<CPhysicsWorld> world_;
    zen::RefPtr<CPhysicsObject> object_;
    b2Body* body_ = nullptr;
};

} // namespace

TEST_F(PhysicsObjectTest, SetLocationMovesSpriteAndBodyKeepingTheAngle)
{
    body_->SetTransform(b2Vec2(0, 0), 0.5f);
    object_->setLocation(256.f, 384.f);
    EXPECT_EQ(object_->getPosition(), (zen::Vec2{256.f, 384.f}));
    // 256 / 128 = 2 m and 384 / 128 = 3 m.
    EXPECT_FLOAT_EQ(body_->GetPosition().x, 2.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().y, 3.f);
    EXPECT_FLOAT_EQ(body_->GetAngle(), 0.5f);
    object_->setLocation(zen::Vec2{-128.f, 64.f});
    EXPECT_FLOAT_EQ(body_->GetPosition().x, -1.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().y, 0.5f);
}

TEST_F(PhysicsObjectTest, RotationIsClockwiseDegreesOnTheSpriteAndCounterClockwiseRadiansOnTheBody)
{
    object_->setLocation(128.f, 128.f);
    object_->setRotation(90.f);
    EXPECT_FLOAT_EQ(object_->getRotation(), 90.f);
    EXPECT_NEAR(body_->GetAngle(), -1.5707963f, 1e-6);
    EXPECT_FLOAT_EQ(body_->GetPosition().x, 1.f);

    body_->SetTransform(b2Vec2(3.f, -2.f), 0.25f);
    object_->syncDisplay();
    EXPECT_FLOAT_EQ(object_->getPositionX(), 384.f);
    EXPECT_FLOAT_EQ(object_->getPositionY(), -256.f);
    // 0.25 rad counter-clockwise on the body is about -14.3 degrees on the sprite.
    EXPECT_NEAR(object_->getRotation(), -0.25f * 57.29578f, 1e-4);

    // A sprite moved on its own is brought back in line by syncPhysicsBody.
    object_->zen::Node::setPosition(zen::Vec2{64.f, 32.f});
    // The qualified call above moved the sprite without telling the body, which still stood at (3,
    // -2).
    object_->syncPhysicsBody();
    EXPECT_FLOAT_EQ(body_->GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(body_->GetPosition().y, 0.25f);
    EXPECT_NEAR(body_->GetAngle(), 0.25f, 1e-5);
}

TEST_F(PhysicsObjectTest, WithoutBodyOnlyTheSpriteMoves)
{
    zen::RefPtr<CPhysicsObject> free = zrtest::sizedObject(10, 10);
    free->setLocation(5.f, 6.f);
    free->setRotation(30.f);
    free->syncDisplay();
    free->syncPhysicsBody();
    EXPECT_EQ(free->getPosition(), (zen::Vec2{5.f, 6.f}));
    EXPECT_FLOAT_EQ(free->getRotation(), 30.f);
}

TEST_F(PhysicsObjectTest, DestroyedObjectLeavesNoPointerInItsBody)
{
    ASSERT_EQ(zrtest::userObject(body_), object_.get());
    object_ = nullptr;
    zen::AutoreleasePool::instance().drain();
    EXPECT_EQ(body_->GetUserData().pointer, 0u);
    // The count is the world's own three bodies, the trigger and two walls, plus the monster body.
    EXPECT_EQ(world_->getWorld()->GetBodyCount(), 4) << "the body itself waits for its owner";
}
