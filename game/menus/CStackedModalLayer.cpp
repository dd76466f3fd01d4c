/*
 * Keeps a shared list of the open pop-ups of this type in the order they entered, and uses it to
 * let a covered layer decline a touch.
 */
#include "game/menus/CStackedModalLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMsgBox.h"

namespace {

std::vector<CStackedModalLayer*>& stack()
{
    static std::vector<CStackedModalLayer*> layers;
    return layers;
}

} // namespace

CStackedModalLayer::~CStackedModalLayer()
{
    leaveStack();
}

void CStackedModalLayer::leaveStack()
{
    // The list holds plain pointers without owning them, hence the call from the destructor too.
    // Leaving when not listed changes nothing.
    auto& layers = stack();
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
}

void CStackedModalLayer::onEnter()
{
    CModalLayer::onEnter();
    // Removing first prevents a double entry and moves a re-entering layer to the top: A entering
    // [A, B] again gives [B, A].
    leaveStack();
    stack().push_back(this);
}

void CStackedModalLayer::onExit()
{
    leaveStack();
    CModalLayer::onExit();
}

const std::vector<CStackedModalLayer*>& CStackedModalLayer::openLayers()
{
    return stack();
}

bool CStackedModalLayer::isCovered() const
{
    const auto& layers = stack();
    if (!layers.empty() && layers.back() != this)
        return true;
    if (CPlatformUtil::sharedInstance()->isPurchasing())
        return true;
    // Message boxes close before their handlers run, so a box on screen was opened after us.
    const zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    const zen::Node* box = scene ? scene->getChildByTag(CMsgBox::kShowTag) : nullptr;
    return box && box->isVisible();
}

bool CStackedModalLayer::onTouchBegan(zen::Touch* touch)
{
    if (isCovered())
        return false;
    return CModalLayer::onTouchBegan(touch);
}
