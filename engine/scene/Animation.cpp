/*
 * Builds and copies lists of timed sprite frames. Both createWithSpriteFrames() and clone() start
 * from create(), so each new animation is autoreleased and must be retained by whoever wants to
 * keep it.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/TextureCache.h"

namespace zen {

Animation* Animation::create(float delayPerUnit, unsigned loops)
{
    auto* a = new Animation();
    a->delayPerUnit_ = delayPerUnit;
    // Goes through the setter so that a count of 0 becomes 1.
    a->setLoops(loops);
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* a = create(delayPerUnit, loops);
    a->frames_.reserve(frames.size());
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits)
{
    if (frame)
        frames_.push_back(AnimationFrame{frame, delayUnits});
}

bool Animation::addSpriteFrameWithFileName(const std::string& name)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    if (!t)
        return false;
    addSpriteFrame(SpriteFrame::create(
        t, Rect(0.f, 0.f, static_cast<float>(t->getPixelWidth()), static_cast<float>(t->getPixelHeight()))));
    return true;
}

float Animation::getTotalDelayUnits() const
{
    // Frames of 1, 2 and 1 units give 4; at 0.1 seconds per unit, getDuration() then returns 0.4.
    float total = 0.f;
    for (const AnimationFrame& f : frames_)
        total += f.delayUnits;
    return total;
}

Animation* Animation::clone() const
{
    Animation* a = create(delayPerUnit_, loops_);
    // Copies the entries but not the sprite frames they point to: adding a frame to the copy
    // leaves the original's list alone.
    a->frames_ = frames_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

} // namespace zen
