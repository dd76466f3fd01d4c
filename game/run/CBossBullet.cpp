/*
 * Moves a boss bullet in a straight line and retires it once it is hidden or outside the visible
 * rectangle. CBoss sets speed, angle and place when firing, then calls tick from its own step.
 */
#include "game/run/CBossBullet.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"

CBossBullet* CBossBullet::create()
{
    auto* bullet = new CBossBullet();
    if (!bullet->init()) {
        delete bullet;
        zen::log("Boss bullet cannot be created.");
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

bool CBossBullet::init()
{
    zen::Texture2D* texture = zen::TextureCache::instance().addImage(kImage);
    if (!texture) {
        return false;
    }
    const zen::Size size = texture->getContentSize();
    if (!initWithTexture(texture, zen::Rect{0, 0, size.width, size.height})) {
        return false;
    }
    m_fSpeed = 0;
    m_fShootAngle = 0;
    m_fDamage = 0;
    return true;
}

void CBossBullet::tick(float dt)
{
    const zen::Vec2& p = getPosition();
    const bool inside = p.x >= CDisplay::left && p.x <= CDisplay::right && p.y >= CDisplay::bottom &&
                        p.y <= CDisplay::top;
    if (isVisible() && inside) {
        // Angle 0 gives sine 0 and cosine 1, so the bullet falls by dt × speed. The bounds were
        // tested before this move, so a bullet may overshoot the edge by one step and is retired
        // on the next tick.
        setLocation(p.x - dt * m_fSpeed * std::sin(m_fShootAngle), p.y - dt * m_fSpeed * std::cos(m_fShootAngle));
        return;
    }
    setVisible(false);
    // Parking every frame would move the body needlessly once it is out of the way.
    if (p.x != kParkedCoordinate || p.y != -kParkedCoordinate) {
        setLocation(kParkedCoordinate, -kParkedCoordinate);
    }
}
