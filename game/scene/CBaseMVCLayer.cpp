/*
 * On entry the dynamic_cast turns a parent that is not a CGameLayer into a null link.
 */
#include "game/scene/CBaseMVCLayer.h"

#include "game/scene/CGameLayer.h"

CBaseMVCLayer* CBaseMVCLayer::create()
{
    return zen::createObject<CBaseMVCLayer>();
}

void CBaseMVCLayer::onEnter()
{
    zen::Layer::onEnter();
    setGameLayer(dynamic_cast<CGameLayer*>(getParent()));
}

void CBaseMVCLayer::onExit()
{
    setGameLayer(nullptr);
    zen::Layer::onExit();
}
