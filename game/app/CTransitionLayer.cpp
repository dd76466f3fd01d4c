#include "game/app/CTransitionLayer.h"

#include "game/app/CSceneManager.h"

CTransitionLayer* CTransitionLayer::create(SceneTag tag, bool record)
{
    return zen::createObject<CTransitionLayer>(tag, record);
}

bool CTransitionLayer::init(SceneTag tag, bool record)
{
    if (!zen::Scene::init())
        return false;
    m_eSceneTag = tag;
    m_bRecord = record;
    // Scheduled now, it waits (paused) until the scene is on screen, then runs at its first frame.
    scheduleOnce(&CTransitionLayer::jumpToNewScene, 0.f);
    return true;
}

void CTransitionLayer::jumpToNewScene(float)
{
    CSceneManager::sharedManager()->runSceneByTag(m_eSceneTag, m_bRecord);
}
