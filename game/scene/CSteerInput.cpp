#include "game/scene/CSteerInput.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "game/app/CBaseScene.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"

namespace {

CPlayer* movingPlayer()
{
    return CSteerInput::movingRun() ? CObjectManager::sharedManager()->getPlayer() : nullptr;
}

} // namespace

CSteerInput* CSteerInput::sharedInput()
{
    static CSteerInput input;
    return &input;
}

CGameLayer* CSteerInput::movingRun()
{
    zen::Director* director = zen::Director::getInstance();
    // A stopped frame loop (the window in the background) moves nothing either.
    if (!director->isAnimating())
        return nullptr;
    auto* scene = dynamic_cast<CBaseScene*>(director->getRunningScene());
    auto* game = scene ? dynamic_cast<CGameLayer*>(scene->getMainLayer()) : nullptr;
    return game && !game->getPauseAll() ? game : nullptr;
}

bool CSteerInput::steer(float axis)
{
    axis = std::clamp(axis, -1.f, 1.f);
    CPlayer* player = movingPlayer();
    if (!player || axis == 0.f)
        return false;
    // One configured frame interval, as the run steps, so a held key moves the hero the same
    // distance per frame whatever the real frame rate; slow time does not slow the steering,
    // just as it does not slow a finger.
    const float dt = static_cast<float>(zen::Director::getInstance()->getAnimationInterval());
    player->moveHorizontal(axis * kSteerSpeed * dt);
    return true;
}

bool CSteerInput::fireSkill()
{
    CPlayer* player = movingPlayer();
    if (!player)
        return false;
    player->setSkill();
    return true;
}

bool CSteerInput::slowTime()
{
    CPlayer* player = movingPlayer();
    if (!player)
        return false;
    player->setSlowTime();
    return true;
}

bool CSteerInput::pauseRun()
{
    CGameLayer* game = movingRun();
    if (!game)
        return false;
    game->pause();
    return true;
}
