/*
 * Derives visibility from progress alone, and restores the captured visibility at the end or on a
 * stop.
 */
#include "engine/actions/Blink.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace zen {

Blink* Blink::create(float duration, unsigned times)
{
    return createObject<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times)
{
    if (times == 0) {
        log("A blink needs at least one blink.");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    times_ = times;
    return true;
}

Blink* Blink::clone() const
{
    return create(duration_, times_);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop()
{
    // The base stop unbinds the target, so visibility is restored first.
    if (target_)
        target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!target_)
        return;
    if (t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is past the half at 0.25 and shown.
    float slice = 1.f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m >= slice * 0.5f);
}

} // namespace zen
