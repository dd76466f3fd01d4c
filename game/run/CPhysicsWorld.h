#pragma once
// The run's collision world: a layer of the game scene that owns the Box2D world, its
// contact listener, the wave trigger line and the two side walls, and builds the bodies of
// every kind of game object.

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/scene/CBaseMVCLayer.h"

class b2Body;
class b2World;
class CContactListener;
class CPhysicsObject;

/// Collision category bits of the run's fixtures.
enum PhysicsCategory : uint16_t {
    CATEGORY_PLAYER = 2,         ///< the hero
    CATEGORY_PLAYER_BULLET = 4,  ///< hero and pet bullets
    CATEGORY_BOSS_BULLET = 8,    ///< boss bullets
    CATEGORY_MONSTER = 32,       ///< monsters and the boss
    CATEGORY_MISSILE = 64,       ///< missiles
    CATEGORY_ARTICLE = 128,      ///< collectible articles
    CATEGORY_WAVE_TRIGGER = 256, ///< the wave trigger line
    CATEGORY_WALL = 512,         ///< the side walls
};

/// Collision masks: which categories each category may touch.
enum PhysicsMask : uint16_t {
    MASK_PLAYER = 232,        ///< boss bullet, monster, missile, article
    MASK_PLAYER_BULLET = 104, ///< boss bullet, monster, missile
    MASK_BOSS_BULLET = 6,     ///< player, player bullet
    MASK_MONSTER = 262,       ///< player, player bullet, wave trigger
    MASK_MISSILE = 262,       ///< player, player bullet, wave trigger
    MASK_ARTICLE = 514,       ///< player, wall
    MASK_WAVE_TRIGGER = 96,   ///< monster, missile
    MASK_WALL = 128,          ///< article
};

/// The collision world of a run. Nothing is moved by it except the articles; it reports
/// contacts to its CContactListener. Bodies are created at the world origin with the game
/// object as user data; the owner attaches them (`setPhysicsBody`) and places the object.
class CPhysicsWorld : public CBaseMVCLayer {
public:
    /// A body farther than this (metres, along either axis) from the origin is parked: the world
    /// is a few metres across, and pooled objects wait some 16 million metres away.
    static constexpr float kParkedBeyondMetres = 1048576.f;

    /// Builds the layer and its world. Autoreleased; null on failure.
    static CPhysicsWorld* create();
    /// Detaches every object from its body, then deletes the world and the listener.
    ~CPhysicsWorld() override;
    /// Layer building, then initWorld().
    bool init() override;

    /// Creates the world (gravity (0, -10) m/s², no sleeping), the listener, the wave trigger and the walls.
    bool initWorld();
    /// One world step of dt seconds (frame interval x time scale), 10 velocity and 10 position iterations.
    /// Bodies parked far outside the world sleep through it (restParkedBodies).
    void updateWorld(float dt);
    /// Puts to sleep every body farther than kParkedBeyondMetres from the origin (where pooled
    /// objects are parked between uses) and wakes every other one.
    void restParkedBodies();
    /// The Box2D world (owned), or null before initWorld.
    b2World* getWorld() const { return m_pWorld.get(); }
    /// The contact listener (owned), or null before initWorld.
    CContactListener* getContactListener() const { return m_pContactListener.get(); }
    /// The wave trigger body, or null before initWorld.
    b2Body* getWaveTriggerBody() const { return m_pWaveTrigger; }
    /// True while updateWorld runs (the world is locked: no body may be created or destroyed).
    bool isStepping() const { return m_bStepping; }

    /// Hero body: box 0.2·s·w by 0.2·s·h half-extents, category 2 / mask 232. Null without object or world.
    b2Body* createPlayerBody(CPhysicsObject* object);
    /// Hero or pet bullet body: box 0.3·s·w by 0.3·s·h centred on the sprite's centre, 4 / 104.
    b2Body* createBulletBody(CPhysicsObject* object);
    /// Boss bullet body: box 0.45·s·w by 0.45·s·h, 8 / 6.
    b2Body* createBossBulletBody(CPhysicsObject* object);
    /// Monster or boss body: circle of radius s·w·0.35 (boss: 0.25), 32 / 262.
    b2Body* createMonsterBody(CPhysicsObject* object, bool isBoss);
    /// Missile body: box 0.35·s·w by 0.4·s·h, 64 / 262.
    b2Body* createMissileBody(CPhysicsObject* object);
    /// Article body: circle of radius 0.4·s·w, gravity scale = global articleGravity, 128 / 514.
    b2Body* createArticleBody(CPhysicsObject* object);
    /// The wave trigger line (one per world; a second call returns the first body), 256 / 96.
    b2Body* createWaveTriggerBody();

    /// Replaces the box of the body's first fixture: half-extents and centre in design units.
    static void setBoxShape(b2Body* body, float halfWidth, float halfHeight, const zen::Vec2& centre = zen::Vec2{});
    /// Sets the radius (design units) of the body's first fixture when it is a circle.
    static void setCircleRadius(b2Body* body, float radius);

protected:
    CPhysicsWorld();

private:
    /// False (logged) without an object or a world, or while the world steps.
    bool canCreateBody(const CPhysicsObject* object) const;
    /// A dynamic body with the mover settings and one fixture of the given shape and filter.
    b2Body* createMoverBody(CPhysicsObject* object, const void* shape, uint16_t category, uint16_t mask,
                            float gravityScale);

    std::unique_ptr<b2World> m_pWorld;
    std::unique_ptr<CContactListener> m_pContactListener;
    b2Body* m_pWaveTrigger = nullptr;
    bool m_bStepping = false;
};
