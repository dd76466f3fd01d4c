#pragma once
// The run-core tests: the 640 x 960 visible screen and small helpers.

#include <box2d/box2d.h>

#include "game/app/CDisplay.h"
#include "game/run/CPhysicsObject.h"

namespace zrtest {

/// Sets the visible rectangle to the design resolution 640 x 960 at the origin.
inline void useDesignScreen()
{
    CDisplay::width = 640.f;
    CDisplay::height = 960.f;
    CDisplay::left = 0.f;
    CDisplay::right = 640.f;
    CDisplay::bottom = 0.f;
    CDisplay::top = 960.f;
    CDisplay::cx = 320.f;
    CDisplay::cy = 480.f;
}

/// An empty physics sprite of the given content size (design units).
inline CPhysicsObject* sizedObject(float w, float h)
{
    CPhysicsObject* object = CPhysicsObject::create();
    object->setContentSize(zen::Size{w, h});
    return object;
}

/// The game object a body points back at, or null.
inline CPhysicsObject* userObject(b2Body* body)
{
    return reinterpret_cast<CPhysicsObject*>(body->GetUserData().pointer);
}

} // namespace zrtest
