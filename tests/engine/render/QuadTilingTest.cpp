// Cutting quads so that repeating and clamped textures can be drawn by backends that cannot wrap.
#include "engine/render/QuadTiling.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zen;

namespace {

// Checks how a quad whose texture coordinates leave 0..1 is cut into pieces that stay within it.
// uvQuad and wrap build the input, cutQuadForWrap fills a QuadPieces, and allInside checks the
// coordinates that come out. Repeated axes are cut at every whole period and clamped ones at the
// picture's edges; turned coordinates or far too many periods leave one clamped quad.
Quad uvQuad(float u0, float v0, float u1, float v1, float w = 100, float h = 100)
{
    Quad q;
    const Color4B white{255, 255, 255, 255};
    // v0 goes to the top corners and v1 to the bottom ones, because v grows down the picture while
    // y grows upwards.
    q.bl = Vertex{{0, 0}, {u0, v1}, white};
    q.br = Vertex{{w, 0}, {u1, v1}, white};
    q.tl = Vertex{{0, h}, {u0, v0}, white};
    q.tr = Vertex{{w, h}, {u1, v0}, white};
    return q;
}

TextureParams wrap(TextureWrap s, TextureWrap t)
{
    return TextureParams{TextureFilter::Nearest, s, t};
}

// The tolerance of 1e-5 lets rounding at the cuts pass. An empty result passes too, so callers
// check the count as well.
bool allInside(const QuadPieces& p)
{
    for (int i = 0; i < p.count; ++i)
        for (const Vertex* v : {&p.pieces[i].bl, &p.pieces[i].br, &p.pieces[i].tl, &p.pieces[i].tr})
            if (v->uv.x < -1e-5f || v->uv.x > 1 + 1e-5f || v->uv.y < -1e-5f || v->uv.y > 1 + 1e-5f)
                return false;
    return true;
}

} // namespace

TEST(QuadTiling, PiecesByRangeAndWrap)
{
    struct Case {
        const char* name;
        float u0, v0, u1, v1;
        TextureWrap s, t;
        int pieces;
    };
    // A repeated axis gives one piece for each period touched: 0 to 2.5 is cut at 1 and 2, giving
    // 3. A clamped axis gives one piece for the picture and one for each side beyond it, however
    // far it reaches, so 2 repeated columns by 2 clamped rows make the 4 of the last case.
    const Case cases[] = {
        {"inside stays whole", 0, 0, 1, 1, TextureWrap::Repeat, TextureWrap::Repeat, 1},
        {"three periods across", 0, 0, 3, 1, TextureWrap::Repeat, TextureWrap::Clamp, 3},
        {"two and a half periods", 0, 0, 2.5f, 1, TextureWrap::Repeat, TextureWrap::Clamp, 3},
        {"both axes repeat", 0, 0, 2, 2, TextureWrap::Repeat, TextureWrap::Repeat, 4},
        {"clamped beyond the edge", 0, 0, 2, 1, TextureWrap::Clamp, TextureWrap::Clamp, 2},
        {"clamped on both sides", -1, 0, 2, 1, TextureWrap::Clamp, TextureWrap::Clamp, 3},
        {"flipped repeat", 2, 0, 0, 1, TextureWrap::Repeat, TextureWrap::Clamp, 2},
        {"offset repeat", 0.5f, 0, 1.5f, 1, TextureWrap::Repeat, TextureWrap::Clamp, 2},
        {"repeat across, clamp down", 0, 0, 2, 3, TextureWrap::Repeat, TextureWrap::Clamp, 4},
    };
    // One buffer serves all the cases, so each cut has to start its count afresh.
    auto pieces = std::make_unique<QuadPieces>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cutQuadForWrap(uvQuad(c.u0, c.v0, c.u1, c.v1), wrap(c.s, c.t), 4, 4, *pieces);
        EXPECT_EQ(pieces->count, c.pieces);
        EXPECT_TRUE(allInside(*pieces));
    }
}

TEST(QuadTiling, RepeatPiecesCoverTheQuadAndEachReadsThePictureOnce)
{
    auto p = std::make_unique<QuadPieces>();
    cutQuadForWrap(uvQuad(0, 0, 3, 1, 90, 10), wrap(TextureWrap::Repeat, TextureWrap::Clamp), 4, 4, *p);
    ASSERT_EQ(p->count, 3);
    // Three periods over a width of 90 give pieces 30 wide, stored from left to right, and u
    // starts again at 0 in each.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p->pieces[i].bl.pos.x, 30.f * i);
        EXPECT_FLOAT_EQ(p->pieces[i].br.pos.x, 30.f * (i + 1));
        EXPECT_NEAR(p->pieces[i].bl.uv.x, 0.f, 1e-5f);
        EXPECT_NEAR(p->pieces[i].br.uv.x, 1.f, 1e-5f);
        EXPECT_FLOAT_EQ(p->pieces[i].tl.pos.y, 10.f);
    }
}

TEST(QuadTiling, ClampedPiecesBeyondTheEdgeReadTheEdgeTexel)
{
    auto p = std::make_unique<QuadPieces>();
    // Texture rectangle twice as tall as the 4-pixel picture, clamped vertically.
    cutQuadForWrap(uvQuad(0, 0, 1, 2), wrap(TextureWrap::Clamp, TextureWrap::Clamp), 4, 4, *p);
    ASSERT_EQ(p->count, 2);
    // The lower piece (drawn first, rows of v beyond 1) reads the last row's centre throughout.
    const Quad& below = p->pieces[0];
    // v falls from 2 at y = 0 to 0 at y = 100, so it passes 1 at y = 50, where the cut lies.
    EXPECT_FLOAT_EQ(below.bl.pos.y, 0.f);
    EXPECT_FLOAT_EQ(below.tl.pos.y, 50.f);
    // Half a texel of a 4-pixel picture is 0.5 / 4 = 0.125, so the last row's centre is at 0.875.
    EXPECT_FLOAT_EQ(below.bl.uv.y, 1.f - 0.125f);
    EXPECT_FLOAT_EQ(below.tl.uv.y, 1.f - 0.125f);
    const Quad& picture = p->pieces[1];
    EXPECT_NEAR(picture.bl.uv.y, 1.f, 1e-5f);
    EXPECT_NEAR(picture.tl.uv.y, 0.f, 1e-5f);
}

TEST(QuadTiling, RotatedCoordinatesAreClampedInsteadOfCut)
{
    Quad q = uvQuad(0, 0, 2, 2);
    std::swap(q.br.uv, q.tl.uv); // texture turned a quarter: not aligned with the sides
    auto p = std::make_unique<QuadPieces>();
    cutQuadForWrap(q, wrap(TextureWrap::Repeat, TextureWrap::Repeat), 4, 4, *p);
    // After the swap u changes up the quad and v across it, so the quad stays in one piece.
    EXPECT_EQ(p->count, 1);
    EXPECT_TRUE(allInside(*p));
}

TEST(QuadTiling, TooManyPeriodsFallBackToOneClampedQuad)
{
    auto p = std::make_unique<QuadPieces>();
    cutQuadForWrap(uvQuad(0, 0, 5000, 1), wrap(TextureWrap::Repeat, TextureWrap::Clamp), 4, 4, *p);
    EXPECT_EQ(p->count, 1);
    EXPECT_TRUE(allInside(*p));
}
