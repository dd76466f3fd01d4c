/*
 * Runs a clock, counted in the file's frames, over one chosen movement, either wrapping it or
 * halting it at the duration. An end is reported in two steps: advance returns true once, and the
 * caller runs notifyComplete when its own work is done. Paused, stopped and complete are separate
 * flags; one is enough to halt the clock, and starting a movement clears all three.
 */
#include "engine/scene/SkeletonPlayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace zen {

SkeletonPlayer* SkeletonPlayer::create(std::shared_ptr<const SkeletonData> data)
{
    return createObject<SkeletonPlayer>(std::move(data));
}

bool SkeletonPlayer::init(std::shared_ptr<const SkeletonData> data)
{
    // Refusing null here lets the other methods use data_ unchecked.
    if (!data)
        return false;
    data_ = std::move(data);
    return true;
}

bool SkeletonPlayer::play(const std::string& name)
{
    int index = data_->movementIndex(name);
    if (index < 0) {
        log("Armature %s has no movement %s.", data_->name.c_str(), name.c_str());
        return false;
    }
    return playWithIndex(index);
}

bool SkeletonPlayer::playWithIndex(int index)
{
    // A rejected index leaves the current movement running untouched.
    if (index < 0 || index >= getMovementCount()) {
        log("Armature %s has no movement %d.", data_->name.c_str(), index);
        return false;
    }
    movement_ = index;
    frame_ = 0.f;
    complete_ = false;
    stopped_ = false;
    paused_ = false;
    return true;
}

void SkeletonPlayer::stop()
{
    // resume() does not clear this flag; only starting a movement does.
    stopped_ = true;
}

void SkeletonPlayer::pause()
{
    paused_ = true;
}

void SkeletonPlayer::resume()
{
    paused_ = false;
}

const std::string& SkeletonPlayer::getCurrentMovementName() const
{
    static const std::string none;
    const SkeletonMovement* m = currentMovement();
    return m ? m->name : none;
}

const SkeletonMovement* SkeletonPlayer::currentMovement() const
{
    return movement_ >= 0 ? &data_->movements[static_cast<std::size_t>(movement_)] : nullptr;
}

float SkeletonPlayer::getProgress() const
{
    const SkeletonMovement* m = currentMovement();
    if (!m)
        return 0.f;
    // A movement without length would divide by zero, so it jumps from 0 to 1 on completion.
    if (m->duration <= 0.f)
        return complete_ ? 1.f : 0.f;
    float p = frame_ / m->duration;
    return p < 0.f ? 0.f : (p > 1.f ? 1.f : p);
}

void SkeletonPlayer::setCompletionCallback(Ref* target, SelCallFuncN selector)
{
    target_ = target;
    selector_ = target ? selector : nullptr;
}

bool SkeletonPlayer::advance(float dt)
{
    const SkeletonMovement* m = currentMovement();
    if (!m || complete_ || stopped_ || paused_ || dt <= 0.f)
        return false;

    // At 60 fps and speed 2, 0.5 s adds 60 frames. From 0 with a duration of 45, a loop wraps to
    // 15, while a single run is held at 45 and completes.
    frame_ += dt * data_->fps * speedScale_;
    if (m->loop) {
        // A looping movement of no length stays on its only frame.
        frame_ = m->duration > 0.f ? std::fmod(frame_, m->duration) : 0.f;
        return false;
    }
    if (frame_ >= m->duration) {
        frame_ = m->duration;
        complete_ = true;
        return true;
    }
    return false;
}

void SkeletonPlayer::notifyComplete(Node* owner)
{
    if (!target_ || !selector_)
        return;
    // The callback may drop the last reference to the armature (and so to this player).
    RefPtr<Ref> keepTarget(target_);
    RefPtr<SkeletonPlayer> keepSelf(this);
    (target_->*selector_)(owner);
}

} // namespace zen
