/*
 * Scales a node relative to the scale it has when the action starts; startWithTarget saves that
 * scale and update derives every value from it, so repeated updates don't compound.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace zen {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createObject<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY)
{
    ActionInterval::initWithDuration(duration);
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}

ScaleBy* ScaleBy::clone() const
{
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t)
{
    if (!target_)
        return;
    // The start times the factor is the end scale: from 2 with factor 3, t = 0.5 gives 2 + (6 - 2)
    // * 0.5 = 4.
    target_->setScaleX(startX_ + (startX_ * factorX_ - startX_) * t);
    target_->setScaleY(startY_ + (startY_ * factorY_ - startY_) * t);
}

} // namespace zen
