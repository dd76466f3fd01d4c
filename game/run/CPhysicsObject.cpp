/*
 * Keeps a sprite and its Box2D body in the same place by converting between design units with
 * clockwise degrees and metres with counter-clockwise radians. syncDisplay() copies the body to
 * the sprite, while syncPhysicsBody(), setRotation() and setLocation() push the sprite's values to
 * the body. The body pointer is borrowed, so whoever destroys the body first must detach it here.
 */
#include "game/run/CPhysicsObject.h"

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"

CPhysicsObject* CPhysicsObject::create()
{
    auto* object = new CPhysicsObject();
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

CPhysicsObject* CPhysicsObject::createWithSpriteFrameName(const std::string& name)
{
    zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(name);
    if (!frame) {
        return nullptr;
    }
    auto* object = new CPhysicsObject();
    if (!object->initWithSpriteFrame(frame)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

CPhysicsObject::~CPhysicsObject()
{
    // The body outlives us (it is destroyed by the manager's queue or with the world);
    // a dangling user data pointer would reach a dead object in the next contact.
    if (m_pPhysicsBody) {
        m_pPhysicsBody->GetUserData().pointer = 0;
        m_pPhysicsBody = nullptr;
    }
}

void CPhysicsObject::syncDisplay()
{
    if (!m_pPhysicsBody) {
        return;
    }
    const b2Vec2& p = m_pPhysicsBody->GetPosition();
    // The qualified base calls write the sprite alone; this class's setRotation() would send the
    // value straight back to the body.
    zen::Sprite::setPosition(zen::Vec2{p.x * kPtmRatio, p.y * kPtmRatio});
    zen::Sprite::setRotation(-m_pPhysicsBody->GetAngle() * kRadToDeg);
}

void CPhysicsObject::syncPhysicsBody()
{
    if (!m_pPhysicsBody) {
        return;
    }
    const zen::Vec2& p = getPosition();
    m_pPhysicsBody->SetTransform(b2Vec2(p.x * kMetresPerUnit, p.y * kMetresPerUnit), -getRotation() * kDegToRad);
}

b2Body* CPhysicsObject::getPhysicsBody() const
{
    return m_pPhysicsBody;
}

void CPhysicsObject::setPhysicsBody(b2Body* body)
{
    m_pPhysicsBody = body;
}

void CPhysicsObject::setRotation(float degrees)
{
    zen::Sprite::setRotation(degrees);
    syncPhysicsBody();
}

void CPhysicsObject::setLocation(float x, float y)
{
    setPosition(zen::Vec2{x, y});
    if (m_pPhysicsBody) {
        // The body takes its own angle again, so moving never turns it. For example x = 256
        // becomes 2 metres.
        m_pPhysicsBody->SetTransform(b2Vec2(x * kMetresPerUnit, y * kMetresPerUnit), m_pPhysicsBody->GetAngle());
    }
}
