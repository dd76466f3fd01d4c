#pragma once
// The base of every simulated sprite of a run: a sprite that may own one Box2D body and
// moves sprite and body together.

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class b2Body;

/// A sprite tied to at most one Box2D body. Positions are design units; the world uses
/// metres at 128 design units per metre. A sprite's rotation (degrees, clockwise) maps to the
/// body's angle (radians, counter-clockwise) as angle = -rotation x 0.017453292.
class CPhysicsObject : public zen::Sprite {
public:
    /// Design units per metre of the physics world.
    static constexpr float kPtmRatio = 128.f;
    /// Metres per design unit (1 / kPtmRatio).
    static constexpr float kMetresPerUnit = 0.0078125f;
    /// Radians per degree of sprite rotation.
    static constexpr float kDegToRad = 0.017453292f;
    /// Degrees of sprite rotation per radian.
    static constexpr float kRadToDeg = 57.29578f;

    /// An empty physics sprite (no texture, no body). Autoreleased; null on failure.
    static CPhysicsObject* create();
    /// A physics sprite showing the cached frame `name`; null (logged) when there is none.
    static CPhysicsObject* createWithSpriteFrameName(const std::string& name);
    /// Clears the user data of a body still attached, so the world never points at a dead object.
    ~CPhysicsObject() override;

    /// Sprite position and rotation from the body (position x 128, rotation = -angle x 57.29578); nothing without a body.
    virtual void syncDisplay();
    /// Body transform from the sprite's position (/ 128) and rotation; nothing without a body.
    virtual void syncPhysicsBody();
    /// The attached body, or null.
    virtual b2Body* getPhysicsBody() const;
    /// Attaches `body` (not owned; null detaches). The body's user data is left to the caller.
    virtual void setPhysicsBody(b2Body* body);
    /// Sprite rotation in degrees, clockwise; with a body also its angle (position kept).
    void setRotation(float degrees) override;

    /// Moves the sprite to (x, y) design units and, with a body, the body to (x/128, y/128) keeping its angle.
    void setLocation(float x, float y);
    /// setLocation with a point in design units.
    void setLocation(const zen::Vec2& p) { setLocation(p.x, p.y); }

protected:
    CPhysicsObject() = default;

    b2Body* m_pPhysicsBody = nullptr; ///< the attached body, not owned
};
