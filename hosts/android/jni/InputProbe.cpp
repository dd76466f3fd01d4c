/*
 * Logs touches and the back and menu keys as text lines while registered with both dispatchers.
 * Calling start and stop repeatedly is harmless, since one flag guards both, and destruction stops
 * the probe too. The lines pile up across sessions and stay readable after stop, until clear
 * empties them.
 */
#include "InputProbe.h"

#include <climits>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

InputProbe::~InputProbe()
{
    stop();
}

void InputProbe::start()
{
    // A second registration would be undone by no matching call, as stop runs its removals once.
    if (m_bWatching)
        return;
    zen::Director* director = zen::Director::getInstance();
    // The most urgent priority and no swallowing: the probe sees each touch first and hides
    // nothing from the screens.
    director->getTouchDispatcher()->addTargetedDelegate(this, INT_MIN, false);
    director->getKeypadDispatcher()->addDelegate(this);
    m_bWatching = true;
}

void InputProbe::stop()
{
    if (!m_bWatching)
        return;
    zen::Director* director = zen::Director::getInstance();
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
    m_bWatching = false;
}

std::string InputProbe::events() const
{
    std::string out;
    for (const std::string& line : m_vEvents)
        out += line + "\n";
    return out;
}

bool InputProbe::onTouchBegan(zen::Touch* touch)
{
    record("began", touch);
    // Claims the touch so that its later phases are recorded too.
    return true;
}

void InputProbe::onTouchMoved(zen::Touch* touch)
{
    record("moved", touch);
}

void InputProbe::onTouchEnded(zen::Touch* touch)
{
    record("ended", touch);
}

void InputProbe::onTouchCancelled(zen::Touch* touch)
{
    record("cancelled", touch);
}

void InputProbe::keyBackClicked()
{
    m_vEvents.emplace_back("back");
}

void InputProbe::keyMenuClicked()
{
    m_vEvents.emplace_back("menu");
}

void InputProbe::record(const char* phase, const zen::Touch* touch)
{
    // Longer text would be cut at 95 characters plus the terminator, never written past the
    // buffer.
    char line[96];
    const zen::Vec2& at = touch->getLocation();
    std::snprintf(line, sizeof line, "%s %d %.1f %.1f", phase, touch->getId(), static_cast<double>(at.x),
                  static_cast<double>(at.y));
    m_vEvents.emplace_back(line);
}
