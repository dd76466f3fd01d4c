// Text to pictures with SDL2_ttf and the font names the game uses.
#include "engine/io/FileUtils.h"
#include "engine/render/TextRasterizer.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zen;
using namespace zrtest;

namespace {

// Columns that hold any ink.
int inkWidth(const Image& img)
{
    // lo starts past the last column and hi before the first, so any ink pulls both inward. Ink in
    // columns 3 to 7 gives 5; with no ink hi stays at -1 and the result is 0.
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y).a > 64) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return hi < lo ? 0 : hi - lo + 1;
}

// First column with ink.
int inkLeft(const Image& img)
{
    // Columns form the outer loop, so the first hit is the leftmost inked column whatever its row.
    // With rows outside, ink near the top would win over ink further left.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y).a > 64)
                return x;
    return -1;
}

} // namespace

TEST(TextRasterizer, FontNamesMapToTheShippedFonts)
{
    struct Case {
        const char* name;
        const char* file;
    };
    // The match is exact and case-sensitive: "arial" lands on the same fallback as an unknown or
    // empty name.
    const Case cases[] = {{"Arial", "LiberationSans-Regular.ttf"},
                          {"", "DejaVuSans.ttf"},
                          {"Helvetica", "DejaVuSans.ttf"},
                          {"arial", "DejaVuSans.ttf"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextRasterizer::fontFileFor(c.name), c.file) << c.name;
}

TEST(TextRasterizer, TheAssetTreesFontsFolderComesFirst)
{
    TempDir dir;
    // The temporary tree gets only the DejaVu file, so one lookup is answered from it and the
    // other has to go past it. The copy can throw, and here that happens before the shared root is
    // touched.
    std::filesystem::create_directories(dir.file("fonts"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.file("fonts/DejaVuSans.ttf"));
    // The asset root lives in a singleton that outlasts this test, so the old value is kept and
    // put back at the end. EXPECT checks carry on after a failure and still reach that line; an
    // ASSERT in between would return early and leave the root on the temporary folder.
    const std::string oldRoot = FileUtils::instance().getAssetRoot();
    FileUtils::instance().setAssetRoot(dir.path());
    EXPECT_EQ(TextRasterizer::instance().fontPathFor("Verdana"), dir.file("fonts/DejaVuSans.ttf"));
    // Not in the asset tree: the system folder.
    EXPECT_EQ(TextRasterizer::instance().fontPathFor("Arial"),
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    FileUtils::instance().setAssetRoot(oldRoot);
}

TEST(TextRasterizer, DrawsWhiteInkWhoseSizeFollowsTheText)
{
    auto& tr = TextRasterizer::instance();
    Image one, three, big;
    // The 0 is the wrapping width and means no wrapping, so the text stays on one line and its
    // width follows the characters.
    ASSERT_TRUE(tr.render("W", "Arial", 20, 0, TextAlign::Left, one));
    ASSERT_TRUE(tr.render("WWW", "Arial", 20, 0, TextAlign::Left, three));
    ASSERT_TRUE(tr.render("W", "Arial", 40, 0, TextAlign::Left, big));
    EXPECT_GT(three.width(), 2 * one.width());
    // Doubling the font size need not double the pixel height exactly, so one and a half times is
    // enough. The sum is in integers: a height of 23 asks for more than 34.
    EXPECT_GT(big.height(), one.height() * 3 / 2);
    EXPECT_EQ(one.height(), three.height());
    // Ink is white; only alpha varies.
    bool sawInk = false;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            Color4B p = one.pixel(x, y);
            // Only fully opaque pixels are compared, since the softened glyph edges have lower
            // alpha. sawInk keeps the test from passing on a picture where no pixel reaches 255.
            if (p.a == 255) {
                sawInk = true;
                EXPECT_EQ(p, kWhite);
            }
        }
    EXPECT_TRUE(sawInk);
}

TEST(TextRasterizer, WrapsToTheWidthAndBreaksAtNewlines)
{
    auto& tr = TextRasterizer::instance();
    Image line, wrapped, broken;
    ASSERT_TRUE(tr.render("one two three four", "", 18, 0, TextAlign::Left, line));
    ASSERT_TRUE(tr.render("one two three four", "", 18, 80, TextAlign::Left, wrapped));
    ASSERT_TRUE(tr.render("one\ntwo", "", 18, 0, TextAlign::Left, broken));
    EXPECT_LE(wrapped.width(), 80);
    EXPECT_GE(wrapped.height(), 2 * line.height());
    // Line spacing may differ a little from the line height, hence the two pixels of slack.
    EXPECT_GE(broken.height(), 2 * tr.lineHeight("", 18) - 2);
}

TEST(TextRasterizer, AlignsLinesWithinTheBlock)
{
    auto& tr = TextRasterizer::instance();
    Image left, centre, right;
    // Two lines, the second short: its ink starts further right when centred or right-aligned.
    ASSERT_TRUE(tr.render("MMMMMMMM\ni", "", 18, 0, TextAlign::Left, left));
    ASSERT_TRUE(tr.render("MMMMMMMM\ni", "", 18, 0, TextAlign::Center, centre));
    ASSERT_TRUE(tr.render("MMMMMMMM\ni", "", 18, 0, TextAlign::Right, right));
    // Cuts off the lower half so that the wide first line cannot decide the leftmost ink. An odd
    // height rounds down: of 43 rows, the last 21 are copied, starting at row 22.
    auto secondLine = [](const Image& img) {
        Image bottom(img.width(), img.height() / 2);
        for (int y = 0; y < bottom.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                bottom.setPixel(x, y, img.pixel(x, y + img.height() - bottom.height()));
        return inkLeft(bottom);
    };
    int l = secondLine(left), c = secondLine(centre), r = secondLine(right);
    EXPECT_LT(l, c);
    EXPECT_LT(c, r);
    EXPECT_GT(inkWidth(left), 0);
}

TEST(TextRasterizer, EmptyTextIsAnEmptyPicture)
{
    // Starting from a 3 × 3 picture shows that render empties its output for empty text, and still
    // reports success, rather than leaving the old picture in place.
    Image img(3, 3);
    ASSERT_TRUE(TextRasterizer::instance().render("", "Arial", 20, 0, TextAlign::Left, img));
    EXPECT_TRUE(img.empty());
}
