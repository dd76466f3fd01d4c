#pragma once
// A track with a thumb that shows a value, optionally following a scroll view's position.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <limits>
#include <string>

namespace zen {

class ScrollView;
class Sprite;

/// A slider: a track picture with a thumb picture on it. Its content size is the track's and
/// its anchor the centre. The value runs from getMinimumValue() (thumb at the left end, or at
/// the top end of a vertical slider) to getMaximumValue() (right end, bottom end). It takes no
/// touches; it shows a value set by the game or, while it follows a scroll view, the view's
/// position: 0 % at the start of the content (left, or top), 100 % at its end.
class Slider : public Node {
public:
    /// Which way the thumb travels.
    enum class Orientation { Horizontal, Vertical };

    /// A slider of the cached frames `trackFrame` and `thumbFrame`; null (logged) when one is missing.
    static Slider* create(const std::string& trackFrame, const std::string& thumbFrame,
                          Orientation orientation = Orientation::Horizontal);
    bool init(const std::string& trackFrame, const std::string& thumbFrame, Orientation orientation);

    /// Way of travel.
    Orientation getOrientation() const { return orientation_; }
    /// The value, clamped to the minimum and maximum; moves the thumb.
    void setValue(float value);
    float getValue() const { return value_; }
    /// Lowest value (default 0); the value is clamped again.
    void setMinimumValue(float value);
    float getMinimumValue() const { return min_; }
    /// Highest value (default 100); the value is clamped again.
    void setMaximumValue(float value);
    float getMaximumValue() const { return max_; }

    /// Follows `view` (retained; null stops following): every frame in which the view's offset
    /// along the slider's axis moved by at least the threshold since the last update, the value
    /// becomes the view's position (valueForScroll), limited to the follow limits.
    void followScrollView(ScrollView* view);
    ScrollView* getFollowedScrollView() const { return followed_.get(); }
    /// Smallest offset change (design units) that moves a following slider (default 0.01).
    void setFollowThreshold(float units) { threshold_ = units; }
    /// Limits of the values a following slider takes (default the whole range).
    void setFollowLimits(float low, float high);
    /// Reads the followed view now, whatever the threshold (after a reload, for instance).
    void syncWithScrollView();

    /// The value between `minimum` and `maximum` for a content that has scrolled `travelled`
    /// design units from its start out of a scroll range of `range` (content extent − view
    /// extent). A range of 0 or less (the content fits) gives `maximum`.
    static float valueForScroll(float travelled, float range, float minimum, float maximum);

    /// The track sprite.
    Sprite* getTrack() const { return track_.get(); }
    /// The thumb sprite.
    Sprite* getThumb() const { return thumb_.get(); }

    void update(float dt) override;
    ~Slider() override;

protected:
    Slider() = default;
    template <class T, class... Args>
    friend T* createObject(Args&&... args);

private:
    void placeThumb();
    /// Offset along the axis and the view's position as a value; false without a followed view.
    bool readScroll(float& offset, float& value) const;

    Orientation orientation_ = Orientation::Horizontal;
    RefPtr<Sprite> track_;
    RefPtr<Sprite> thumb_;
    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 100.f;
    RefPtr<ScrollView> followed_;
    float threshold_ = 0.01f;
    float followLow_ = std::numeric_limits<float>::lowest();
    float followHigh_ = std::numeric_limits<float>::max();
    bool haveLastOffset_ = false;
    float lastOffset_ = 0.f;
};

} // namespace zen
