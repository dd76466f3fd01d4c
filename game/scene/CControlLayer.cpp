/*
 * Reads each touch three ways at once: its start may complete a double tap, its movement drags the
 * hero, and its end is tested as a swipe. The readings share just the start time and the armed
 * flag, and none cancels another, so a touch that dragged the hero can still end as a swipe. The
 * hero is looked up for each command, and without one the command is dropped.
 */
#include "game/scene/CControlLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "game/app/CDisplay.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"

namespace {

CPlayer* currentPlayer()
{
    return CObjectManager::sharedManager()->getPlayer();
}

} // namespace

CControlLayer* CControlLayer::create()
{
    return zen::createObject<CControlLayer>();
}

bool CControlLayer::init()
{
    if (!CBaseMVCLayer::init())
        return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void CControlLayer::registerWithTouchDispatcher()
{
    zen::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool CControlLayer::onTouchBegan(zen::Touch*)
{
    m_nBeginMicros = zen::wallMicros();
    if (m_bDoubleClick) {
        // The second tap: the pending timeout belongs to the first one and goes with it.
        m_bDoubleClick = false;
        // Left running, the old timer could disarm a third tap too early.
        unschedule(&CControlLayer::doubleClickTimeout);
        if (CPlayer* player = currentPlayer())
            player->setSkill();
    } else {
        scheduleOnce(&CControlLayer::doubleClickTimeout, kDoubleClickTime);
        m_bDoubleClick = true;
    }
    return true;
}

void CControlLayer::doubleClickTimeout(float)
{
    m_bDoubleClick = false;
}

void CControlLayer::onTouchMoved(zen::Touch* touch)
{
    CPlayer* player = currentPlayer();
    if (!player || !touch)
        return;
    player->moveHorizontal(touch->getDelta().x * kDragFactor);
}

void CControlLayer::onTouchEnded(zen::Touch* touch)
{
    if (!touch)
        return;
    const zen::Vec2 v = touch->getStartLocation() - touch->getLocation();
    const int64_t elapsedMillis = (zen::wallMicros() - m_nBeginMicros) / 1000;
    // On a screen 800 high, a swipe needs more than 120 of vertical travel in under 500 ms.
    if (!(std::fabs(v.y) > kSwipeMinFraction * CDisplay::height) || !(elapsedMillis < kSwipeMaxMillis))
        return;
    // The direction the finger moved, measured from the upward vertical: start − end points
    // down for an upward swipe, so atan2 gives −90° and a = 0.
    const float a = std::atan2(v.y, v.x) * 180.f / 3.14159265f + 90.f;
    CPlayer* player = currentPlayer();
    if (!player)
        return;
    // a runs from −90 to 270, so a downward swipe gives 180 and its band, 135 to 225, needs no
    // wrap-around. Sideways swipes give 90 or 270 and do nothing.
    if (std::fabs(a) <= kSwipeMaxAngle)
        player->setSkill();
    else if (std::fabs(a - 180.f) <= kSwipeMaxAngle)
        player->setSlowTime();
}

void CControlLayer::onTouchCancelled(zen::Touch*)
{
}
