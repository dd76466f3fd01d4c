/*
 * Keeps the current main layer as both child and pointer, so pause and resume reach it.
 */
#include "game/app/CBaseScene.h"

#include "game/app/CBaseLayer.h"

CBaseScene* CBaseScene::create()
{
    return zen::createObject<CBaseScene>();
}

bool CBaseScene::init()
{
    return zen::Scene::init();
}

void CBaseScene::setMainLayer(CBaseLayer* layer)
{
    // Without this check, setting the same layer again would remove it before adding it back.
    if (m_pMainLayer == layer)
        return;
    if (m_pMainLayer)
        removeChild(m_pMainLayer, true);
    m_pMainLayer = layer;
    if (layer)
        addChild(layer);
}

void CBaseScene::onPause()
{
    if (m_pMainLayer)
        m_pMainLayer->onPause();
}

void CBaseScene::onResume()
{
    if (m_pMainLayer)
        m_pMainLayer->onResume();
}
