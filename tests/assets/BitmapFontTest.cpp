// Every bitmap-font picture has the glyph size its labels use, one row of cells from the first character.

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct FontCase {
    const char* picture;
    int glyphWidth, glyphHeight;
    char first;
    int glyphs; // '0'-'9' then the two cells after '9' (':' and ';')
};

// The labels of the HUD, the score pop-ups, the boss warning, the hub's badges and person info.
const FontCase kFonts[] = {
    {"game/ui/hud_score.png", 30, 38, '0', 12},
    {"game/ui/hud_distance.png", 28, 40, '0', 12},
    {"game/ui/hud_gold.png", 26, 36, '0', 12},
    {"game/ui/prop_num.png", 19, 29, '0', 12},
    {"game/ui/distance_prompt.png", 28, 30, '0', 12},
    {"game/ui/boss_score.png", 32, 36, '0', 12},
    {"game/ui/score_num.png", 18, 26, '0', 12},
    {"game/ui/score_num_mult.png", 20, 28, '0', 12},
    {"game/effect/boss_warning_lv.png", 28, 30, '0', 12},
    {"ui/rankList/msgFnt.png", 12, 16, '0', 12},
    {"ui/personInfo/bulletNumFnt.png", 27, 36, '0', 12},
    {"ui/personInfo/numberFnt.png", 14, 16, '0', 12},
    // '0'-'9', ':', ';' and the level prefix "<=>".
    {"ui/personInfo/infoFnt.png", 15, 18, '0', 15},
    // The closing screen's figures: '.', '/', the digits, ':', ';' and "<=>".
    {"ui/closing/whiteDigital.png", 15, 18, '.', 17},
    {"ui/closing/blueDigital.png", 15, 18, '0', 12},
};

class BitmapFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(BitmapFont, HasOneRowOfGlyphCellsThatAllShowAGlyph)
{
    const FontCase& f = GetParam();
    zen::Image picture;
    ASSERT_TRUE(picture.loadFile(std::string(ZR_ASSET_DIR) + "/" + f.picture)) << f.picture;
    EXPECT_EQ(picture.width(), f.glyphs * f.glyphWidth);
    EXPECT_EQ(picture.height(), f.glyphHeight);
    for (int cell = 0; cell < picture.width() / f.glyphWidth; ++cell) {
        int ink = 0;
        int touchesNeighbour = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < f.glyphWidth; ++x)
                ink += picture.pixel(cell * f.glyphWidth + x, y).a > 128 ? 1 : 0;
            // Glyphs stay inside their cells, or neighbours would bleed into each other in a label.
            touchesNeighbour += picture.pixel(cell * f.glyphWidth, y).a > 200 ? 1 : 0;
        }
        EXPECT_GT(ink, f.glyphWidth * f.glyphHeight / 30)
            << "cell " << cell << " ('" << char(f.first + cell) << "') is empty";
        EXPECT_LT(touchesNeighbour, f.glyphHeight / 3) << "cell " << cell << " runs into the previous cell";
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, BitmapFont, ::testing::ValuesIn(kFonts), [](const auto& info) {
    std::string name = info.param.picture;
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    return name;
});

TEST_P(BitmapFont, DigitsFillTheirCells)
{
    // Figures read as large, close digits: together the digits' ink (outline included) spans
    // the cell's height, and the widest digit its width, but for a hair at each side.
    const FontCase& f = GetParam();
    zen::Image picture;
    ASSERT_TRUE(picture.loadFile(std::string(ZR_ASSET_DIR) + "/" + f.picture)) << f.picture;
    int top = f.glyphHeight, bottom = -1, widest = 0;
    for (int digit = 0; digit < 10; ++digit) {
        const int cell = '0' - f.first + digit;
        int left = f.glyphWidth, right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < f.glyphWidth; ++x)
                if (picture.pixel(cell * f.glyphWidth + x, y).a > 100) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        widest = std::max(widest, right - left + 1);
    }
    // The cell the ink may leave free per direction: the hair at each side and the soft edges.
    const double slack = 3.5;
    EXPECT_GE(bottom - top + 1, f.glyphHeight - slack) << "the digits are short for their cells";
    EXPECT_GE(widest, f.glyphWidth - slack) << "the digits leave wide gaps between them";
}

TEST(BitmapFonts, DigitGlyphsDifferFromEachOther)
{
    // Distinct glyphs: a font drawn with the same picture in every cell would read "0000".
    zen::Image picture;
    ASSERT_TRUE(picture.loadFile(std::string(ZR_ASSET_DIR) + "/game/ui/hud_score.png"));
    const int w = 30;
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            int differ = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < w; ++x)
                    differ += std::abs(int(picture.pixel(a * w + x, y).a) - int(picture.pixel(b * w + x, y).a)) > 100
                                  ? 1
                                  : 0;
            EXPECT_GT(differ, 20) << "digits " << a << " and " << b << " look the same";
        }
}

} // namespace
