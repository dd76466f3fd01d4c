/*
 * Places a thumb along a track according to a value, which can be taken from a scroll view's
 * offset. Changes of the value or its range go through setValue, which clamps and then moves the
 * thumb. While a view is followed, update polls it through readScroll and ignores moves below the
 * threshold; syncWithScrollView takes the same reading unconditionally.
 */
#include "engine/scene/Slider.h"

#include "engine/base/Log.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace zen {

Slider* Slider::create(const std::string& trackFrame, const std::string& thumbFrame, Orientation orientation)
{
    return createObject<Slider>(trackFrame, thumbFrame, orientation);
}

Slider::~Slider() = default;

bool Slider::init(const std::string& trackFrame, const std::string& thumbFrame, Orientation orientation)
{
    if (!Node::init())
        return false;
    Sprite* track = Sprite::createWithSpriteFrameName(trackFrame);
    Sprite* thumb = Sprite::createWithSpriteFrameName(thumbFrame);
    if (!track || !thumb) {
        log("A slider picture is missing.");
        return false;
    }
    orientation_ = orientation;
    track_ = track;
    thumb_ = thumb;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setContentSize(track->getContentSize());
    // With its corner at the origin, the track fills the content area that placeThumb measures in.
    track->setAnchorPoint(Vec2{});
    track->setPosition(Vec2{});
    addChild(track, 0);
    addChild(thumb, 1);
    placeThumb();
    return true;
}

void Slider::setValue(float value)
{
    // A NaN would put the thumb nowhere; it counts as the start.
    if (std::isnan(value))
        value = min_;
    // std::clamp needs ordered bounds, so a minimum above the maximum wins: raising it to 150
    // while the maximum is 100 gives 150.
    value_ = std::clamp(value, min_, std::max(min_, max_));
    placeThumb();
}

void Slider::setMinimumValue(float value)
{
    min_ = value;
    setValue(value_);
}

void Slider::setMaximumValue(float value)
{
    max_ = value;
    setValue(value_);
}

void Slider::setFollowLimits(float low, float high)
{
    // Sorted because readScroll passes them to std::clamp. The shown value changes only at the
    // next accepted reading.
    followLow_ = std::min(low, high);
    followHigh_ = std::max(low, high);
}

void Slider::placeThumb()
{
    if (!thumb_)
        return;
    const Size& size = getContentSize();
    float span = max_ - min_;
    // An empty range puts the thumb at the start. A vertical slider counts from the top: 25 of
    // 0–100 on a height of 200 gives y = 150.
    float share = span > 0.f ? (value_ - min_) / span : 0.f;
    if (orientation_ == Orientation::Horizontal)
        thumb_->setPosition(Vec2{size.width * share, size.height * 0.5f});
    else
        thumb_->setPosition(Vec2{size.width * 0.5f, size.height * (1.f - share)});
}

float Slider::valueForScroll(float travelled, float range, float minimum, float maximum)
{
    if (!(range > 0.f))
        return maximum;
    // Travelling 150 of 600 with limits 0 and 100 gives 25. Overscrolling can leave the limits;
    // setValue clamps it later.
    return minimum + (maximum - minimum) * travelled / range;
}

void Slider::followScrollView(ScrollView* view)
{
    followed_ = view;
    haveLastOffset_ = false;
    if (view) {
        scheduleUpdate();
        syncWithScrollView();
    } else {
        unscheduleUpdate();
    }
}

bool Slider::readScroll(float& offset, float& value) const
{
    if (!followed_)
        return false;
    const Vec2& at = followed_->getContentOffset();
    Vec2 lo = followed_->minContainerOffset();
    // For vertical content with a smallest offset of −600, an offset of −450 means 150 travelled
    // out of 600.
    float travelled, range;
    if (orientation_ == Orientation::Horizontal) {
        // Horizontal content starts at offset 0 and ends at the smallest offset.
        offset = at.x;
        range = -lo.x;
        travelled = -at.x;
    } else {
        // Vertical content starts at the smallest offset (its top in the view) and ends at 0.
        offset = at.y;
        range = -lo.y;
        travelled = at.y - lo.y;
    }
    value = std::clamp(valueForScroll(travelled, range, min_, max_), followLow_, followHigh_);
    return true;
}

void Slider::syncWithScrollView()
{
    float offset = 0.f, value = 0.f;
    if (!readScroll(offset, value))
        return;
    lastOffset_ = offset;
    haveLastOffset_ = true;
    setValue(value);
}

void Slider::update(float dt)
{
    (void)dt;
    float offset = 0.f, value = 0.f;
    if (!readScroll(offset, value))
        return;
    // The last offset is replaced only when a move is accepted, so slow drift adds up: with
    // threshold 0.01, steps of 0.004 pass on the third.
    if (haveLastOffset_ && std::fabs(offset - lastOffset_) < threshold_)
        return;
    lastOffset_ = offset;
    haveLastOffset_ = true;
    setValue(value);
}

} // namespace zen
