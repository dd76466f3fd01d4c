/*
 * Owns the Box2D world of a run, steps it and builds a body for each kind of game object. init()
 * creates the world, the listener, the wave trigger and the walls; after that each create function
 * checks canCreateBody(), sizes a shape from the sprite's picture and scale, and hands it to
 * createMoverBody(). The new body points to its object through the user data, but the caller still
 * has to attach it to the object. updateWorld() first settles which bodies sleep and then steps,
 * and no body may be created during that step.
 */
#include "game/run/CPhysicsWorld.h"

#include <box2d/box2d.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CContactListener.h"
#include "game/run/CMonster.h"
#include "game/run/CPhysicsObject.h"

namespace {

constexpr float kUnit = CPhysicsObject::kMetresPerUnit;

// Every place a pooled object is parked lies beyond the line past which bodies sleep.
static_assert(-CBullet::kParkedCoordinate * kUnit > CPhysicsWorld::kParkedBeyondMetres);
// In design units the line lies at 1048576 x 128 = 134217728. A parking coordinate nearer than
// that would leave its pooled bodies awake in every step.
static_assert(CBossBullet::kParkedCoordinate * kUnit > CPhysicsWorld::kParkedBeyondMetres);
static_assert(CMonster::kParkedMetres > CPhysicsWorld::kParkedBeyondMetres);

// Null for the walls and the wave trigger, whose definitions set no user data, and for a body
// whose object has died and cleared the pointer. Callers must test the result.
CPhysicsObject* objectOf(b2Body* body)
{
    return reinterpret_cast<CPhysicsObject*>(body->GetUserData().pointer);
}

} // namespace

CPhysicsWorld::CPhysicsWorld() = default;

CPhysicsWorld* CPhysicsWorld::create()
{
    auto* layer = new CPhysicsWorld();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CPhysicsWorld::~CPhysicsWorld()
{
    // Objects may outlive the world. Each one drops its body pointer here, before the bodies are
    // freed, because its own destructor would otherwise write into freed memory.
    if (m_pWorld) {
        for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
            if (CPhysicsObject* object = objectOf(body)) {
                object->setPhysicsBody(nullptr);
            }
            body->GetUserData().pointer = 0;
        }
    }
    // The world calls into the listener while it tears down, so it goes first.
    m_pWorld.reset();
    m_pContactListener.reset();
}

bool CPhysicsWorld::init()
{
    if (!CBaseMVCLayer::init()) {
        return false;
    }
    return initWorld();
}

bool CPhysicsWorld::initWorld()
{
    if (m_pWorld) {
        return true;
    }
    m_pWorld = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    // The solver never rests a body by itself with this setting. An explicit SetAwake(false) still
    // works, so restParkedBodies() alone decides who sleeps, by position.
    m_pWorld->SetAllowSleeping(false);
    m_pContactListener = std::make_unique<CContactListener>();
    m_pWorld->SetContactListener(m_pContactListener.get());
    if (!createWaveTriggerBody()) {
        return false;
    }

    b2BodyDef wallDef;
    wallDef.type = b2_staticBody;
    wallDef.position.Set(0.f, 0.f);
    const float wallXs[2] = {0.f, CDisplay::width * kUnit};
    for (float x : wallXs) {
        // Both wall bodies stand at the origin and the edge's own points carry the x position. The
        // edges reach from y = 0 to twice the display height, so articles above the display are
        // still held in.
        b2Body* wall = m_pWorld->CreateBody(&wallDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(x, 0.f), b2Vec2(x, 2.f * CDisplay::height * kUnit));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.density = 1.f;
        fixture.friction = 0.f;
        fixture.restitution = 0.f;
        fixture.filter.categoryBits = CATEGORY_WALL;
        fixture.filter.maskBits = MASK_WALL;
        wall->CreateFixture(&fixture);
    }
    return true;
}

void CPhysicsWorld::updateWorld(float dt)
{
    if (!m_pWorld) {
        return;
    }
    // Must come before the step: an object taken from a pool since the last step is still asleep,
    // and would miss this step's movement and contacts if it were not woken now.
    restParkedBodies();
    m_bStepping = true;
    m_pWorld->Step(dt, 10, 10);
    m_bStepping = false;
}

void CPhysicsWorld::restParkedBodies()
{
    if (!m_pWorld) {
        return;
    }
    // Every awake body is an island of its own in Box2D's solver, and each island costs a few
    // clock reads for the world's profile; the pools park most of a run's bodies. A parked body
    // touches nothing and stands still (its velocity is zero; sleeping zeroes it anyway), so it
    // may sleep; it wakes before the first step after it is placed back into the world.
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        const b2Vec2& p = body->GetPosition();
        const bool parked = p.x > kParkedBeyondMetres || p.x < -kParkedBeyondMetres || p.y > kParkedBeyondMetres ||
                            p.y < -kParkedBeyondMetres;
        // Equal values mean the state is wrong: parked and awake goes to sleep, placed and asleep
        // wakes up. Bodies already in the right state are left untouched, so their sleep data is
        // not reset every frame.
        if (parked == body->IsAwake()) {
            body->SetAwake(!parked);
        }
    }
}

bool CPhysicsWorld::canCreateBody(const CPhysicsObject* object) const
{
    if (!object || !m_pWorld) {
        zen::log("Cannot create a body without an object or a world.");
        return false;
    }
    // Box2D locks the world during its step and its callbacks; run objects that need a body
    // there must wait for the object manager's step.
    return ZEN_ASSERT(!m_pWorld->IsLocked(), "A body cannot be created while the world steps.");
}

b2Body* CPhysicsWorld::createMoverBody(CPhysicsObject* object, const void* shape, uint16_t category, uint16_t mask,
                                       float gravityScale)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.f, 0.f);
    def.fixedRotation = true;
    def.angularDamping = 1.0f;
    def.linearDamping = 0.f;
    def.gravityScale = gravityScale;
    // Set in the definition so that the object can be found from the body from its first contact
    // on.
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
    b2Body* body = m_pWorld->CreateBody(&def);

    b2FixtureDef fixture;
    fixture.shape = static_cast<const b2Shape*>(shape);
    fixture.density = 1.f;
    fixture.friction = 0.f;
    fixture.restitution = 0.f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    // CreateFixture copies the shape, so the callers can build theirs on the stack.
    body->CreateFixture(&fixture);
    return body;
}

b2Body* CPhysicsWorld::createPlayerBody(CPhysicsObject* object)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    const zen::Size& size = object->getContentSize();
    const float s = object->getScale();
    b2PolygonShape box;
    // SetAsBox takes half-extents. A picture 128 wide at scale 1 gives 0.2 x 128 / 128 = 0.2, a
    // box 0.4 metres wide, which is 40 percent of the picture. CPlayer replaces this box when a
    // sprint starts or ends.
    box.SetAsBox(0.2f * s * size.width * kUnit, 0.2f * s * size.height * kUnit);
    return createMoverBody(object, &box, CATEGORY_PLAYER, MASK_PLAYER, 0.f);
}

b2Body* CPhysicsWorld::createBulletBody(CPhysicsObject* object)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    const zen::Size& size = object->getContentSize();
    const zen::Vec2& anchor = object->getAnchorPoint();
    const float s = object->getScale();
    // The box sits on the picture's centre even when the anchor is elsewhere (bolts anchor at the bottom).
    const b2Vec2 centre((0.5f - anchor.x) * size.width * kUnit, (0.5f - anchor.y) * size.height * kUnit);
    b2PolygonShape box;
    box.SetAsBox(0.3f * s * size.width * kUnit, 0.3f * s * size.height * kUnit, centre, 0.f);
    return createMoverBody(object, &box, CATEGORY_PLAYER_BULLET, MASK_PLAYER_BULLET, 0.f);
}

b2Body* CPhysicsWorld::createBossBulletBody(CPhysicsObject* object)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    const zen::Size& size = object->getContentSize();
    const float s = object->getScale();
    b2PolygonShape box;
    box.SetAsBox(0.45f * s * size.width * kUnit, 0.45f * s * size.height * kUnit);
    return createMoverBody(object, &box, CATEGORY_BOSS_BULLET, MASK_BOSS_BULLET, 0.f);
}

b2Body* CPhysicsWorld::createMonsterBody(CPhysicsObject* object, bool isBoss)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    b2CircleShape circle;
    // Only the width counts, whatever the picture's height. At scale 1 and 256 wide a monster gets
    // 0.35 x 256 / 128 = 0.7 metres and a boss 0.5.
    circle.m_radius = object->getScale() * object->getContentSize().width * (isBoss ? 0.25f : 0.35f) * kUnit;
    return createMoverBody(object, &circle, CATEGORY_MONSTER, MASK_MONSTER, 0.f);
}

b2Body* CPhysicsWorld::createMissileBody(CPhysicsObject* object)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    const zen::Size& size = object->getContentSize();
    const float s = object->getScale();
    b2PolygonShape box;
    box.SetAsBox(0.35f * s * size.width * kUnit, 0.4f * s * size.height * kUnit);
    return createMoverBody(object, &box, CATEGORY_MISSILE, MASK_MISSILE, 0.f);
}

b2Body* CPhysicsWorld::createArticleBody(CPhysicsObject* object)
{
    if (!canCreateBody(object)) {
        return nullptr;
    }
    b2CircleShape circle;
    circle.m_radius = 0.4f * object->getScale() * object->getContentSize().width * kUnit;
    return createMoverBody(object, &circle, CATEGORY_ARTICLE, MASK_ARTICLE, CArchiveUtil::GlobalConfig.articleGravity);
}

// The trigger is a box as large as the display, hung so low that its top edge serves as the line.
// With height 1280, cy 640 and playerOffset 200 its centre is at 200 + 640 - 1280 = -440, and half
// a height of 640 puts the top at 200.
b2Body* CPhysicsWorld::createWaveTriggerBody()
{
    if (!m_pWorld) {
        return nullptr;
    }
    if (m_pWaveTrigger) {
        return m_pWaveTrigger;
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = false;
    def.angularDamping = 0.f;
    def.linearDamping = 0.f;
    def.gravityScale = 0.f;
    // Its top edge lies playerOffset above the visible bottom.
    def.position.Set(CDisplay::width / 2.f * kUnit,
                     (static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset) + CDisplay::cy - CDisplay::height) *
                         kUnit);
    m_pWaveTrigger = m_pWorld->CreateBody(&def);

    b2PolygonShape box;
    box.SetAsBox(CDisplay::width / 2.f * kUnit, CDisplay::height / 2.f * kUnit);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.f;
    fixture.friction = 0.f;
    fixture.restitution = 0.f;
    fixture.filter.categoryBits = CATEGORY_WAVE_TRIGGER;
    fixture.filter.maskBits = MASK_WAVE_TRIGGER;
    m_pWaveTrigger->CreateFixture(&fixture);
    return m_pWaveTrigger;
}

void CPhysicsWorld::setBoxShape(b2Body* body, float halfWidth, float halfHeight, const zen::Vec2& centre)
{
    if (!body || !body->GetFixtureList()) {
        return;
    }
    b2Shape* shape = body->GetFixtureList()->GetShape();
    if (shape->GetType() != b2Shape::e_polygon) {
        return;
    }
    // The shape is changed in place, so the fixture keeps its filter and density. The sizes must
    // already include the sprite's scale, since nothing is multiplied in here but the unit
    // conversion.
    static_cast<b2PolygonShape*>(shape)->SetAsBox(halfWidth * kUnit, halfHeight * kUnit,
                                                  b2Vec2(centre.x * kUnit, centre.y * kUnit), 0.f);
    // Mass follows from area and density, so it has to be worked out again after the box changes.
    body->ResetMassData();
}

void CPhysicsWorld::setCircleRadius(b2Body* body, float radius)
{
    if (!body || !body->GetFixtureList()) {
        return;
    }
    b2Shape* shape = body->GetFixtureList()->GetShape();
    // A body with a box is left as it is, because writing m_radius there would alter the polygon's
    // skin and not its size.
    if (shape->GetType() != b2Shape::e_circle) {
        return;
    }
    shape->m_radius = radius * kUnit;
    body->ResetMassData();
}
