/*
 * A base layer that takes touches and keys, offers the back key to CBackClosable before going to
 * the previous scene, and stops or restarts animation and sound together. It can also shake by
 * moving its own position around the origin, with shakeStep reading the ranges that shakeScene
 * stored.
 */
#include "game/app/CBaseLayer.h"

#include "engine/core/Director.h"
#include "game/app/CSceneManager.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CBackClosable.h"

bool CBaseLayer::init()
{
    if (!zen::Layer::init())
        return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void CBaseLayer::onEnter()
{
    zen::Layer::onEnter();
}

void CBaseLayer::keyBackClicked()
{
    if (CBackClosable::takeBackKey())
        return;
    // A layer that is not a scene's main layer (not attached) has no screen to leave.
    if (getParent())
        CSceneManager::sharedManager()->runPrevScene();
}

void CBaseLayer::keyMenuClicked()
{
}

void CBaseLayer::onPause()
{
    zen::Director::getInstance()->stopAnimation();
    CPlatformUtil::sharedInstance()->pauseSound();
}

void CBaseLayer::onResume()
{
    zen::Director::getInstance()->startAnimation();
    CPlatformUtil::sharedInstance()->resumeSound();
}

void CBaseLayer::shakeScene(float duration, unsigned count, float rangeA, float rangeB)
{
    m_fShakeRangeA = rangeA;
    m_fShakeRangeB = rangeB;
    unschedule(&CBaseLayer::shakeStep);
    setPosition(0.f, 0.f);
    // Must come before the unsigned 2 * count - 1, which would wrap to a huge repeat number for 0.
    if (count == 0)
        return;
    // 2 × count steps in all, one every duration / (2 × count).
    schedule(&CBaseLayer::shakeStep, duration / (2.f * static_cast<float>(count)), 2 * count - 1, 0.f);
}

void CBaseLayer::endShakeScene()
{
    unschedule(&CBaseLayer::shakeStep);
    setPosition(0.f, 0.f);
}

void CBaseLayer::shakeStep(float)
{
    const zen::Vec2& p = getPosition();
    // A displaced layer goes back to the origin and one at the origin is moved, so a count of 5
    // gives ten steps, five out and five back. Ranges of 3 and 2 add up to offsets between -5 and
    // 5 on each axis.
    if (p.x != 0.f || p.y != 0.f) {
        setPosition(0.f, 0.f);
        return;
    }
    const float range = m_fShakeRangeA + m_fShakeRangeB;
    // Equal bounds give the bound itself without drawing.
    const float x = range == 0.f ? range : randomFloatBetween(-range, range);
    const float y = range == 0.f ? range : randomFloatBetween(-range, range);
    setPosition(x, y);
}
