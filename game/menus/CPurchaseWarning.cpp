/*
 * Carries a sale type across a warning box, so that its ok button can open the matching purchase
 * screen.
 */
#include "game/menus/CPurchaseWarning.h"

#include "game/menus/CPurchaseLayer.h"

CPurchaseWarning* CPurchaseWarning::create(SaleType type)
{
    return zen::createObject<CPurchaseWarning>(type);
}

bool CPurchaseWarning::init(SaleType type)
{
    m_eType = type;
    return true;
}

void CPurchaseWarning::onOk(zen::Ref*)
{
    CPurchaseLayer::show(m_eType, false);
}
