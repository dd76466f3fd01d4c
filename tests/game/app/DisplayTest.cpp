// Screen metrics: the visible rectangle in design units on screens of several shapes.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/app/CDisplay.h"
#include "tests/support/GlobalGuard.h"

namespace {

// One row of the table. The expected height follows from the width being fixed at 640 units: 640 *
// frameHeight / frameWidth, so a 720 x 1280 window shows 1137.78 units. The name becomes the
// test's suffix, so it has to be unique and hold only letters, digits and underscores.
struct ScreenCase {
    const char* name;
    float frameWidth, frameHeight;
    float visibleHeight; // design units
};

class DisplayMetrics : public zrtest::GuardedTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The director is shared by the whole process; without the reset the last frame size would
    // leak into the next test.
    void TearDown() override { zen::Director::getInstance()->reset(); }
};

TEST_P(DisplayMetrics, VisibleRectangleIs640WideAndFollowsTheAspectRatio)
{
    const ScreenCase& c = GetParam();
    zen::Director* director = zen::Director::getInstance();
    director->reset();
    director->setFrameSize(zen::Size{c.frameWidth, c.frameHeight});
    director->setDesignResolutionSize(640.f, 960.f, zen::ResolutionPolicy::FixedWidth);
    // Comes last, because the metrics are worked out from the frame and design sizes set just
    // above.
    CDisplay::init();

    EXPECT_FLOAT_EQ(CDisplay::width, 640.f);
    EXPECT_NEAR(CDisplay::height, c.visibleHeight, 0.01f);
    // The design rectangle sits centred in what the screen shows.
    EXPECT_NEAR(CDisplay::bottom, (960.f - c.visibleHeight) * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(CDisplay::left, 0.f);
    EXPECT_FLOAT_EQ(CDisplay::right, CDisplay::left + CDisplay::width);
    EXPECT_FLOAT_EQ(CDisplay::top, CDisplay::bottom + CDisplay::height);
    EXPECT_FLOAT_EQ(CDisplay::cx, 320.f);
    EXPECT_FLOAT_EQ(CDisplay::cy, CDisplay::bottom + CDisplay::height * 0.5f);
    // The centre does not depend on the height: the tablet shows 853.33 units, so bottom is 53.33,
    // and adding half the height, 426.67, gives 480. On a tall phone bottom is negative and the
    // sum is the same.
    EXPECT_NEAR(CDisplay::cy, 480.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayMetrics,
                         ::testing::Values(ScreenCase{"two_by_three", 640.f, 960.f, 960.f},
                                           ScreenCase{"hd_nine_by_sixteen", 720.f, 1280.f, 640.f * 1280.f / 720.f},
                                           ScreenCase{"tall_phone", 1080.f, 2400.f, 640.f * 2400.f / 1080.f},
                                           ScreenCase{"tablet_three_by_four", 1536.f, 2048.f, 640.f * 2048.f / 1536.f},
                                           ScreenCase{"small_window", 320.f, 480.f, 960.f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
