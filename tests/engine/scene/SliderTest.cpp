// The slider: its value and thumb, both ways of travel, and following a scroll view (including
// content that fits the view, which has no range to divide by).
#include "tests/support/LogCapture.h"
#include "tests/support/TouchSceneFixture.h"

#include "engine/render/Image.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"

#include <cmath>
#include <limits>

namespace zen {
namespace {

// Checks how a slider turns a value into a thumb position and how it takes its value from a scroll
// view. The fixture puts two tracks and a thumb into the shared frame cache, and the tests build
// sliders from those names. One group sets values directly, the other moves a view's content, runs
// a frame and reads the value back. The frames have to be in the cache before make() is called,
// because a slider whose picture cannot be found is not created.
class SliderTest : public zrtest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Texture2D* texture = Texture2D::createWithImage(Image(64, 64, Color4B{255, 255, 255, 255}));
        ASSERT_NE(texture, nullptr);
        SpriteFrameCache& cache = SpriteFrameCache::instance();
        // The tracks are 50 long, so one point of value moves the thumb by half a unit.
        cache.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 50, 10)), "track_h.png");
        cache.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 50)), "track_v.png");
        cache.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8)), "thumb.png");
    }
    void TearDown() override
    {
        // The cache is a singleton and outlives the test, so frames left here would be visible to
        // the next one.
        SpriteFrameCache::instance().removeAll();
        SceneFixture::TearDown();
    }
    Slider* make(Slider::Orientation o)
    {
        Slider* s = Slider::create(o == Slider::Orientation::Horizontal ? "track_h.png" : "track_v.png", "thumb.png",
                                   o);
        // A function that returns a value cannot use ASSERT_NE, so callers have to check for null
        // themselves.
        EXPECT_NE(s, nullptr);
        if (s)
            scene->addChild(s);
        return s;
    }
    /// A scroll view of 100 × 100 over content of `content`.
    ScrollView* view(ScrollView::Direction d, const Size& content)
    {
        // With a view of 100 × 100, the scroll range along an axis is the content's size minus
        // 100.
        ScrollView* v = ScrollView::create(Size{100.f, 100.f});
        v->setDirection(d);
        v->setContainerSize(content);
        scene->addChild(v);
        return v;
    }
};

// A horizontal thumb sits at x = value / 100 × 50, halfway up the track. A vertical one counts
// down from the top: 25 gives 50 - 12.5 = 37.5.
TEST_F(SliderTest, TheValueIsClampedAndPlacesTheThumbAlongTheTrack)
{
    struct Case {
        Slider::Orientation orientation;
        float value, shown;
        Vec2 thumb;
    };
    // NaN fails every ordered comparison, so a plain min/max clamp could let it through. The
    // expected result is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {Slider::Orientation::Horizontal, 0.f, 0.f, {0.f, 5.f}},
        {Slider::Orientation::Horizontal, 50.f, 50.f, {25.f, 5.f}},
        {Slider::Orientation::Horizontal, 130.f, 100.f, {50.f, 5.f}},
        {Slider::Orientation::Horizontal, -4.f, 0.f, {0.f, 5.f}},
        {Slider::Orientation::Horizontal, nan, 0.f, {0.f, 5.f}},
        // Vertical sliders start at the top.
        {Slider::Orientation::Vertical, 0.f, 0.f, {5.f, 50.f}},
        {Slider::Orientation::Vertical, 25.f, 25.f, {5.f, 37.5f}},
        {Slider::Orientation::Vertical, 100.f, 100.f, {5.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Slider* s = make(c.orientation);
        ASSERT_NE(s, nullptr);
        s->setValue(c.value);
        EXPECT_FLOAT_EQ(s->getValue(), c.shown);
        EXPECT_FLOAT_EQ(s->getThumb()->getPosition().x, c.thumb.x);
        EXPECT_FLOAT_EQ(s->getThumb()->getPosition().y, c.thumb.y);
    }
}

TEST_F(SliderTest, AMissingPictureMakesNoSlider)
{
    zrtest::LogCapture log;
    EXPECT_EQ(Slider::create("no_track.png", "thumb.png"), nullptr);
    EXPECT_EQ(Slider::create("track_h.png", "no_thumb.png"), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

// The value is the distance travelled as a percentage of the range: 100 of (500 - 100) gives 25.
// Where the content is no larger than the view there is no range, and 100 is expected.
TEST_F(SliderTest, AFollowingSliderShowsHowFarTheContentHasScrolled)
{
    struct Case {
        const char* name;
        Slider::Orientation orientation;
        ScrollView::Direction direction;
        Size content;
        float travelled; // from the start of the content
        float value;
    };
    const Case cases[] = {
        {"horizontal start",
         Slider::Orientation::Horizontal,
         ScrollView::Direction::Horizontal,
         {300.f, 100.f},
         0.f,
         0.f},
        {"horizontal half",
         Slider::Orientation::Horizontal,
         ScrollView::Direction::Horizontal,
         {300.f, 100.f},
         100.f,
         50.f},
        {"horizontal end",
         Slider::Orientation::Horizontal,
         ScrollView::Direction::Horizontal,
         {300.f, 100.f},
         200.f,
         100.f},
        {"vertical top", Slider::Orientation::Vertical, ScrollView::Direction::Vertical, {100.f, 500.f}, 0.f, 0.f},
        {"vertical quarter",
         Slider::Orientation::Vertical,
         ScrollView::Direction::Vertical,
         {100.f, 500.f},
         100.f,
         25.f},
        {"content that fits shows the end",
         Slider::Orientation::Horizontal,
         ScrollView::Direction::Horizontal,
         {80.f, 100.f},
         0.f,
         100.f},
        {"content as wide as the view shows the end",
         Slider::Orientation::Vertical,
         ScrollView::Direction::Vertical,
         {100.f, 100.f},
         0.f,
         100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* s = make(c.orientation);
        ScrollView* v = view(c.direction, c.content);
        ASSERT_NE(s, nullptr);
        // Horizontal content starts at offset 0 and goes negative. Vertical content starts at its
        // minimum, with the top showing, and rises towards 0, hence the opposite signs below.
        const Vec2 start = c.direction == ScrollView::Direction::Horizontal ? Vec2{0.f, 0.f} : v->minContainerOffset();
        v->setContentOffset(start);
        s->followScrollView(v);
        v->setContentOffset(c.direction == ScrollView::Direction::Horizontal ? start - Vec2{c.travelled, 0.f}
                                                                             : start + Vec2{0.f, c.travelled});
        frame(1.f / 60.f);
        EXPECT_FLOAT_EQ(s->getValue(), c.value);
        // Dividing 0 by 0 would give NaN; this check names that failure outright.
        EXPECT_FALSE(std::isnan(s->getValue()));
    }
}

TEST_F(SliderTest, FollowLimitsAndTheThresholdApplyToFollowedValues)
{
    Slider* s = make(Slider::Orientation::Horizontal);
    ScrollView* v = view(ScrollView::Direction::Horizontal, {300.f, 100.f});
    ASSERT_NE(s, nullptr);
    s->setFollowLimits(3.f, 97.f);
    s->setFollowThreshold(1.f);
    s->followScrollView(v);
    // No frame has run yet: following sets the value at once, and the 0 of the start is raised to
    // the lower limit.
    EXPECT_FLOAT_EQ(s->getValue(), 3.f);
    v->setContentOffset(Vec2{-200.f, 0.f});
    frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(s->getValue(), 97.f);
    v->setContentOffset(Vec2{-100.f, 0.f});
    frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(s->getValue(), 50.f);
    // Less than the threshold since the last change: the slider stays.
    v->setContentOffset(Vec2{-100.4f, 0.f});
    frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(s->getValue(), 50.f);
    v->setContentOffset(Vec2{-101.5f, 0.f});
    frame(1.f / 60.f);
    // The threshold counts content units, not points of value: the content moved 1.5 from the last
    // accepted offset, although the value changes by only 0.75.
    EXPECT_FLOAT_EQ(s->getValue(), 50.75f);
    // A value set by the game is not limited.
    s->followScrollView(nullptr);
    // 0 lies below the follow limit of 3 and still holds after a frame.
    s->setValue(0.f);
    frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);
}

} // namespace
} // namespace zen
