/*
 * Claims touches for a pop-up and forwards one finger at a time to its menu by hand. A touch the
 * menu accepts is remembered by its id, and moves, end and cancel are passed on for that id only.
 * Hiding the layer or changing the menu cancels the tracking, so that no menu item is left
 * pressed.
 */
#include "game/ui/CModalLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CSceneManager.h"

CModalLayer* CModalLayer::create()
{
    return zen::createObject<CModalLayer>();
}

CModalLayer* CModalLayer::createWithColor(const zen::Color4B& color)
{
    auto* layer = new CModalLayer();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CModalLayer::init()
{
    if (!zen::LayerColor::init())
        return false;
    setTouchEnabled(true);
    return true;
}

bool CModalLayer::initWithColor(const zen::Color4B& color)
{
    const zen::Size& win = zen::Director::getInstance()->getWinSize();
    // The three-argument overload is virtual, so a subclass's override of it also serves this
    // call.
    return initWithColor(color, win.width, win.height);
}

bool CModalLayer::initWithColor(const zen::Color4B& color, float width, float height)
{
    if (!zen::LayerColor::initWithColor(color, width, height))
        return false;
    setTouchEnabled(true);
    return true;
}

zen::Menu* CModalLayer::getModelMenu() const
{
    return m_pModelMenu.get();
}

void CModalLayer::setModelMenu(zen::Menu* menu)
{
    if (menu == m_pModelMenu.get())
        return;
    // The old menu would otherwise keep following a touch it will never hear the end of.
    cancelMenuTouch();
    m_pModelMenu = menu;
}

void CModalLayer::setVisible(bool visible)
{
    zen::LayerColor::setVisible(visible);
    // Once touches are off, the end of the followed touch may no longer arrive here, so the menu
    // has to be told now.
    if (!visible)
        cancelMenuTouch();
    setTouchEnabled(visible);
}

void CModalLayer::registerWithTouchDispatcher()
{
    zen::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kModalTouchPriority, true);
}

void CModalLayer::cancelMenuTouch()
{
    if (m_bMenuTouchActive && m_pModelMenu)
        m_pModelMenu->cancelTracking();
    m_bMenuTouchActive = false;
}

bool CModalLayer::onTouchBegan(zen::Touch* touch)
{
    // A second finger is claimed but kept from the menu: while touch 0 is followed, touch 1 is
    // swallowed, the stored id stays 0, and touch 1's moves and end are dropped.
    if (m_bMenuTouchActive)
        return true;
    if (m_pModelMenu) {
        m_bMenuTouchActive = m_pModelMenu->onTouchBegan(touch);
        if (m_bMenuTouchActive)
            m_iMenuTouchId = touch->getId();
    } else {
        zen::log("No menu assign for current modal layer, did you forget it ?");
    }
    // Claimed even when the menu refused the touch or there is no menu, so it cannot fall through
    // to what lies below.
    return true;
}

void CModalLayer::onTouchMoved(zen::Touch* touch)
{
    if (m_bMenuTouchActive && m_pModelMenu && touch->getId() == m_iMenuTouchId)
        m_pModelMenu->onTouchMoved(touch);
}

void CModalLayer::onTouchEnded(zen::Touch* touch)
{
    // Only the finger the menu follows ends its touch; a second finger lifted first must not
    // leave the menu waiting for an end it will never get.
    if (!m_bMenuTouchActive || touch->getId() != m_iMenuTouchId)
        return;
    // Cleared before the handler runs: if the handler hides the layer or sets another menu,
    // cancelMenuTouch then finds no touch to cancel.
    m_bMenuTouchActive = false;
    // The item's handler may drop the last reference to this layer or replace the menu.
    zen::RefPtr<CModalLayer> keepSelf(this);
    zen::RefPtr<zen::Menu> menu = m_pModelMenu;
    if (menu)
        menu->onTouchEnded(touch);
}

void CModalLayer::onTouchCancelled(zen::Touch* touch)
{
    if (!m_bMenuTouchActive || touch->getId() != m_iMenuTouchId)
        return;
    m_bMenuTouchActive = false;
    // The local reference keeps the menu alive through the call, even if the layer's own is
    // replaced meanwhile.
    zen::RefPtr<zen::Menu> menu = m_pModelMenu;
    if (menu)
        menu->onTouchCancelled(touch);
}

void CModalLayer::addToTop()
{
    if (getParent())
        return;
    CBaseLayer* main = CSceneManager::sharedManager()->getMainLayer();
    if (!main) {
        zen::log("No main layer to put the modal layer on.");
        return;
    }
    // Layers sharing this z-order are drawn in order of arrival, so the one added last lies on
    // top.
    main->addChild(this, kTopZOrder);
}
