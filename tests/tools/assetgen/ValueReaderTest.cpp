// Recipe values change over an animation's frames as their form says.

#include "ValueReader.h"

#include <gtest/gtest.h>

using assetgen::FrameContext;
using assetgen::Rgba;
using assetgen::ValueReader;
using nlohmann::json;

namespace {

// The value is JSON text, index is the zero-based frame and count the number of frames in the
// animation.
struct NumberCase {
    const char* value;
    int index, count;
    double expected;
};

TEST(Values, NumbersFollowTheirFrame)
{
    // Anim and keys run over index / (count - 1): frame 2 of 5 is 0.5, giving 5, or 2.5 and 7.5
    // with quadratic easing. Keys at 0.25 lie halfway from 1 to 3, giving 2. Osc is centre and
    // amplitude over index / count, so frame 1 of 4 is the crest, 5 + 2. Frame lists wrap: index 4
    // of three values takes the second. Text is no number and gives the fallback -1.
    const NumberCase cases[] = {
        {"7", 3, 5, 7},
        {R"({"anim": [0, 10]})", 0, 5, 0},
        {R"({"anim": [0, 10]})", 4, 5, 10},
        {R"({"anim": [0, 10]})", 2, 5, 5},
        {R"({"anim": [0, 10], "ease": "in"})", 2, 5, 2.5},
        {R"({"anim": [0, 10], "ease": "out"})", 2, 5, 7.5},
        {R"({"osc": [5, 2]})", 0, 4, 5},
        {R"({"osc": [5, 2]})", 1, 4, 7},
        {R"({"osc": [5, 2]})", 3, 4, 3},
        {R"({"keys": [[0, 1], [0.5, 3], [1, 0]]})", 1, 5, 2},
        {R"({"keys": [[0, 1], [0.5, 3], [1, 0]]})", 3, 5, 1.5},
        {R"({"frame": [4, 8, 6]})", 4, 6, 8},
        {R"("text")", 0, 1, -1},
    };
    for (const NumberCase& c : cases) {
        FrameContext f;
        f.index = c.index;
        f.count = c.count;
        EXPECT_NEAR(ValueReader(f).number(json::parse(c.value), -1), c.expected, 1e-9)
            << c.value << " at frame " << c.index;
    }
}

TEST(Values, ColoursParseAndBlend)
{
    Rgba c;
    // Eight digits carry alpha in the last pair: 80 is 128 and 40 is 64, out of 255.
    ASSERT_TRUE(ValueReader::parseHex("#ff800040", c));
    EXPECT_NEAR(c.r, 1.0, 1e-9);
    EXPECT_NEAR(c.g, 128 / 255.0, 1e-9);
    EXPECT_NEAR(c.a, 64 / 255.0, 1e-9);
    // Refused in turn: a wrong number of digits, a missing "#", and digits that are not
    // hexadecimal.
    EXPECT_FALSE(ValueReader::parseHex("#ff80", c));
    EXPECT_FALSE(ValueReader::parseHex("ff8000", c));
    EXPECT_FALSE(ValueReader::parseHex("#gg8000", c));
    FrameContext f;
    f.index = 1;
    f.count = 3;
    const Rgba mid = ValueReader(f).color(json::parse(R"({"anim": ["#000000", "#ffffff"]})"), Rgba{});
    EXPECT_NEAR(mid.r, 0.5, 1e-9);
    // A string that is no colour gives the caller's fallback unchanged.
    const Rgba bad = ValueReader(f).color(json("#nothex"), Rgba{0.1, 0.2, 0.3, 0.4});
    EXPECT_NEAR(bad.b, 0.3, 1e-9);
}

} // namespace
