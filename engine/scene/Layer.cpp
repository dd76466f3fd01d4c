/*
 * A node that fills the window and can receive touches and key presses. The enabled flags,
 * priority and swallowing are remembered at all times, but the setters change the dispatchers only
 * while the layer is running; onEnter() registers according to the flags and onExit() takes the
 * layer out again.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"

namespace zen {

Layer::Layer()
{
    ignoreAnchor_ = true;
    anchor_ = Vec2{0.5f, 0.5f};
}

Layer::~Layer()
{
    // Normally done on exit; a layer that dies without exiting must not stay registered.
    Director* d = Director::getInstance();
    // The dispatchers were given this object's own address, so it has to be withdrawn before the
    // memory goes.
    d->getTouchDispatcher()->removeDelegate(this);
    d->getKeypadDispatcher()->removeDelegate(this);
}

Layer* Layer::create()
{
    Layer* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init()
{
    if (!Node::init())
        return false;
    // Takes the window size at this moment; nothing here updates the layer if that size changes
    // later.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterFromTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::reregisterTouches()
{
    // Priority and swallowing are handed over at registration, so a change needs a removal and a
    // new entry. A layer that is not running can wait, since onEnter() passes the current values.
    if (running_ && touchEnabled_) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool on)
{
    if (touchEnabled_ == on)
        return;
    // Stored before the running check, so a layer switched on while off stage is registered when
    // it enters.
    touchEnabled_ = on;
    if (!running_)
        return;
    if (on)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void Layer::setTouchPriority(int priority)
{
    if (touchPriority_ == priority)
        return;
    touchPriority_ = priority;
    reregisterTouches();
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (swallowsTouches_ == swallows)
        return;
    swallowsTouches_ = swallows;
    reregisterTouches();
}

void Layer::setKeypadEnabled(bool on)
{
    if (keypadEnabled_ == on)
        return;
    // As with touches, the flag is kept even when the layer is not running, and onEnter() acts on
    // it.
    keypadEnabled_ = on;
    if (!running_)
        return;
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (on)
        k->addDelegate(this);
    else
        k->removeDelegate(this);
}

void Layer::onEnter()
{
    if (touchEnabled_)
        registerWithTouchDispatcher();
    if (keypadEnabled_)
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    // Tests the same flags as onEnter(). Switching input off while running has already removed the
    // layer, so there is nothing left to undo for it here.
    if (touchEnabled_)
        unregisterFromTouchDispatcher();
    if (keypadEnabled_)
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

} // namespace zen
