// Labels: fixed-width bitmap fonts and TrueType text.
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

namespace {

// A font picture of `cells` glyphs of 4 × 6 pixels; glyph i is filled with red = 10 × (i + 1).
Image fontPicture(int cells)
{
    Image img(cells * 4, 6);
    // The red value has to fit in a byte, which holds up to 25 cells (250); a 26th would wrap to
    // 4. The largest picture used here has 17 cells, ending at 170.
    for (int i = 0; i < cells; ++i)
        img.fillRect(i * 4, 0, 4, 6, Color4B{static_cast<uint8_t>(10 * (i + 1)), 0, 0, 255});
    return img;
}

// Glyph cell shown by quad `q` of a label whose picture has `cells` cells.
int cellOf(const Quad& q, int cells)
{
    // The left texture coordinate is the cell index divided by the cell count. Adding one half
    // before the cast rounds to the nearest cell, so 3/17 × 17 coming out as 2.9999 still gives 3.
    return static_cast<int>(q.tl.uv.x * cells + 0.5f);
}

} // namespace

using LabelFixedWidthTest = SpriteTest;

TEST_F(LabelFixedWidthTest, ContentSizeIsCharactersTimesGlyphWidthByGlyphHeight)
{
    picture("game/ui/hud_score.png", fontPicture(12));
    LabelFixedWidth* l = LabelFixedWidth::create("0", "game/ui/hud_score.png", 4, 6, '0');
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize(), Size(4, 6));
    // The glyph count comes from the picture, not from the string: 48 pixels across at 4 per
    // glyph.
    EXPECT_EQ(l->getGlyphCount(), 12);
    l->setString("12345");
    EXPECT_EQ(l->getString(), "12345");
    EXPECT_EQ(l->getContentSize(), Size(20, 6));
    // An empty string loses its width but keeps the glyph height, unlike a TrueType label, which
    // shrinks to 0 × 0.
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 6));
    EXPECT_TRUE(l->getGlyphQuads().empty());
}

TEST_F(LabelFixedWidthTest, GlyphCellsFollowCharacterOrderFromTheFirstCharacter)
{
    picture("digits.png", fontPicture(12)); // '0'..'9', ':', ';'
    picture("white.png", fontPicture(17));  // '.', '/', '0'..'9', ':', ';', '<', '=', '>'
    struct Case {
        const char* text;
        const char* font;
        char first;
        int cells;
        std::vector<int> glyphs;
    };
    // A cell is the character code minus the code of the first character. From '.' (46), '<' (60)
    // is cell 14 and '7' (55) is cell 9; "1.5" gives 3, 0 and 7 because '/' takes cell 1.
    const Case cases[] = {
        {"09", "digits.png", '0', 12, {0, 9}},
        {":;", "digits.png", '0', 12, {10, 11}},
        {"<=>7", "white.png", '.', 17, {14, 15, 16, 9}},
        {"1.5", "white.png", '.', 17, {3, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelFixedWidth* l = LabelFixedWidth::create(c.text, c.font, 4, 6, c.first);
        ASSERT_TRUE(l);
        // Stops here on a size mismatch, since the loop below indexes the quads by the expected
        // count.
        ASSERT_EQ(l->getGlyphQuads().size(), c.glyphs.size());
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_EQ(cellOf(l->getGlyphQuads()[i], c.cells), c.glyphs[i]) << i;
            EXPECT_EQ(l->getGlyphQuads()[i].bl.pos.x, 4.f * i);
        }
    }
}

TEST_F(LabelFixedWidthTest, CharactersWithoutAGlyphStayBlankButTakeTheirPlace)
{
    picture("digits.png", fontPicture(12));
    // With '0' (48) first and 12 cells, the space (32) lies below the range and 'A' is 17, beyond
    // the last cell 11. Neither gets a quad, but all four characters count towards the width of
    // 16.
    LabelFixedWidth* l = LabelFixedWidth::create(" :5A", "digits.png", 4, 6, '0');
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize(), Size(16, 6));
    // Once blanks are skipped, a quad's index is no longer its character's index: quad 0 belongs
    // to character 1.
    ASSERT_EQ(l->getGlyphQuads().size(), 2u);
    EXPECT_EQ(l->getGlyphQuads()[0].bl.pos.x, 4.f); // ':' after the blank space
    EXPECT_EQ(l->getGlyphQuads()[1].bl.pos.x, 8.f);
}

TEST_F(LabelFixedWidthTest, DrawsEachCharactersCell)
{
    picture("digits.png", fontPicture(12));
    LabelFixedWidth* l = LabelFixedWidth::create("9:", "digits.png", 4, 6, '0');
    // Nearest filtering keeps each enlarged cell one flat colour. Blending would mix neighbouring
    // reds and spoil the exact comparisons below.
    l->getTexture()->setFilter(TextureFilter::Nearest);
    l->setAnchorPoint(Vec2{0, 0});
    l->setScale(8.f); // 64 × 48
    l->setColor(Color3B{255, 255, 255});
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    auto r = SdlRenderer::createOffscreen(64, 64);
    Image img = drawFrame(*r, root);
    // Rows count from the top of the image, while the label stands on the bottom edge and fills
    // rows 16 to 63. Each character is 32 pixels wide, so columns 16 and 48 are the middles of the
    // two.
    EXPECT_PIXEL(img, 16, 40, (Color4B{100, 0, 0, 255})); // '9': cell 9
    EXPECT_PIXEL(img, 48, 40, (Color4B{110, 0, 0, 255})); // ':': cell 10
    EXPECT_PIXEL(img, 16, 8, kBlack);                     // above the 48-unit-tall label
}

TEST_F(LabelFixedWidthTest, NeedsAPictureAndPositiveGlyphs)
{
    picture("digits.png", fontPicture(12));
    // Each refused create below accounts for one of the three expected log lines; capture begins
    // after the picture is set up.
    LogCapture logs;
    EXPECT_EQ(LabelFixedWidth::create("1", "missing.png", 4, 6, '0'), nullptr);
    EXPECT_EQ(LabelFixedWidth::create("1", "digits.png", 0, 6, '0'), nullptr);
    EXPECT_EQ(LabelFixedWidth::create("1", "digits.png", 4, -1, '0'), nullptr);
    EXPECT_EQ(logs.lines.size(), 3u);
}

using LabelTrueTypeTest = SpriteTest;

TEST_F(LabelTrueTypeTest, ContentSizeFollowsTheText)
{
    LabelTrueType* l = LabelTrueType::create("-1", "", 36);
    ASSERT_TRUE(l);
    Size small = l->getContentSize();
    EXPECT_GT(small.width, 0.f);
    EXPECT_GT(small.height, 20.f);
    l->setString("-1 -1 -1");
    // The long string holds three copies of "-1" plus two spaces, so its width must exceed three
    // times the short one. The height depends on the font and size, so it stays equal.
    EXPECT_GT(l->getContentSize().width, 3 * small.width);
    EXPECT_EQ(l->getContentSize().height, small.height);
    l->setFontSize(18);
    EXPECT_LT(l->getContentSize().height, small.height);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    // With no text the label must send no draw command at all, not even an empty quad.
    RecordingRenderer rec;
    rec.beginFrame();
    l->visit(rec, AffineTransform::identity());
    EXPECT_TRUE(rec.commands().empty());
}

TEST_F(LabelTrueTypeTest, ArialAndTheDefaultFontDiffer)
{
    LabelTrueType* arial = LabelTrueType::create("Zenith Run", "Arial", 22);
    LabelTrueType* other = LabelTrueType::create("Zenith Run", "Marker Felt", 22);
    ASSERT_TRUE(arial && other);
    // Text and size are the same, so only a different typeface can make the widths differ.
    EXPECT_NE(arial->getContentSize().width, other->getContentSize().width);
}

TEST_F(LabelTrueTypeTest, AWrappingWidthIsTheContentWidthAndTheTextGrowsDown)
{
    const std::string text = "The hero flies upward through endless skies";
    LabelTrueType* line = LabelTrueType::create(text, "Arial", 20);
    // A height of 0 leaves the height to the wrapped lines, while the width of 150 is fixed. The
    // content size reports the box and getTextSize the text inside it, which may be narrower.
    LabelTrueType* box = LabelTrueType::create(text, "Arial", 20, Size(150, 0), TextAlign::Center);
    ASSERT_TRUE(line && box);
    EXPECT_EQ(box->getContentSize().width, 150.f);
    EXPECT_LE(box->getTextSize().width, 150.f);
    EXPECT_GE(box->getContentSize().height, 2 * line->getContentSize().height);
    // A non-zero height fixes the box in both directions, so the content size no longer follows
    // the number of lines.
    box->setDimensions(Size(150, 200));
    EXPECT_EQ(box->getContentSize(), Size(150, 200));
}

TEST_F(LabelTrueTypeTest, AlignmentPlacesShortTextInsideItsBox)
{
    LabelTrueType* l = LabelTrueType::create("i", "", 20, Size(100, 0), TextAlign::Left);
    ASSERT_TRUE(l);
    l->setAnchorPoint(Vec2{0, 0});
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    auto r = SdlRenderer::createOffscreen(128, 32);
    // Draws a new frame on every call, so each alignment set between calls shows up in the next
    // result. Returns the first column with a bright red channel, or -1 if the frame has none.
    auto firstInkColumn = [&] {
        Image img = drawFrame(*r, root);
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y).r > 128)
                    return x;
        return -1;
    };
    EXPECT_EQ(l->getContentSize().width, 100.f);
    int left = firstInkColumn();
    l->setHorizontalAlignment(TextAlign::Center);
    int centre = firstInkColumn();
    l->setHorizontalAlignment(TextAlign::Right);
    int right = firstInkColumn();
    EXPECT_GE(left, 0);
    EXPECT_LT(left, 10);
    // The glyph is only a few pixels wide, so in a box of 100 its first column falls slightly left
    // of 50 when centred, and just short of 100 when right-aligned.
    EXPECT_NEAR(centre, 50, 6);
    EXPECT_GT(right, 88);
    EXPECT_LT(right, 100);
}

TEST_F(LabelTrueTypeTest, InkTakesTheLabelsColour)
{
    LabelTrueType* l = LabelTrueType::create("MMM", "", 40);
    ASSERT_TRUE(l);
    l->setColor(Color3B{255, 0, 0});
    l->setAnchorPoint(Vec2{0, 0});
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    auto r = SdlRenderer::createOffscreen(128, 64);
    Image img = drawFrame(*r, root);
    int red = 0, other = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color4B p = img.pixel(x, y);
            if (p.r > 200)
                ++red;
            // Softened edges are darker red and may count in neither total. Any green or blue
            // above 10 would mean the label's colour was not applied to the whole glyph.
            if (p.g > 10 || p.b > 10)
                ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
}
