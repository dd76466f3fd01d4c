/*
 * Splits a quad into pieces over which wrapping becomes a plain shift or a constant, so a piece
 * can be drawn with its coordinates as they stand. Cuts are found as parameters from 0 to 1 along
 * the bottom and left sides, and the cells of the resulting grid get bilinearly mixed positions
 * and colours. Quads already inside the unit square pass unchanged, while unaligned ones and those
 * needing too many pieces become a single piece with clamped corners.
 */
#include "engine/render/QuadTiling.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {

// Tolerance for rounding in texture coordinates: 1.000005 still counts as inside and causes no
// cut.
constexpr float kEps = 1e-5f;
constexpr int kMaxCuts = 256;

bool inUnit(float v)
{
    return v >= -kEps && v <= 1.f + kEps;
}

float clampUnit(float v)
{
    return std::min(std::max(v, 0.f), 1.f);
}

// Parameter values in [0, 1] along one side where the coordinate running from `a` to `b` crosses
// a cut; returns the count (start and end included), or -1 when there are too many.
int cutsAlong(float a, float b, TextureWrap wrap, float* cuts)
{
    // Works upwards from the lower end, whichever way the side runs. A repeating side from 0.5 to
    // 2.5 gives 0, 0.25, 0.75 and 1.
    int n = 0;
    cuts[n++] = 0.f;
    float lo = std::min(a, b), hi = std::max(a, b);
    if (hi - lo > kEps) {
        if (wrap == TextureWrap::Repeat) {
            for (float k = std::floor(lo) + 1.f; k < hi - kEps; k += 1.f) {
                // The first whole number can coincide with the start, as when lo is 0.999995; a
                // cut there would make an empty segment.
                if (k <= lo + kEps)
                    continue;
                // Keeps one slot for the closing 1.
                if (n >= kMaxCuts - 1)
                    return -1;
                cuts[n++] = (k - a) / (b - a);
            }
        } else {
            for (float k : {0.f, 1.f})
                if (k > lo + kEps && k < hi - kEps)
                    cuts[n++] = (k - a) / (b - a);
        }
    }
    cuts[n++] = 1.f;
    // A flipped side finds its cuts in falling order: from 2.5 to 0.5, k = 1 gives 0.75 and k = 2
    // gives 0.25.
    std::sort(cuts, cuts + n);
    return n;
}

// Texture coordinate at parameter s of the segment [s0, s1] along a side running from a to b.
float coordAt(float a, float b, float s, float mid, TextureWrap wrap, int texels)
{
    float v = a + (b - a) * s;
    // The segment's middle picks the period, so the piece from 1 to 2 ends at 1 and does not fall
    // back to 0.
    if (wrap == TextureWrap::Repeat)
        return v - std::floor(mid);
    // Beyond a clamped edge every texel reads the edge texel's centre.
    float half = texels > 0 ? 0.5f / static_cast<float>(texels) : 0.f;
    // The whole segment gets one coordinate: with 64 texels, 1/128 below the picture and 127/128
    // above it.
    if (mid < 0.f)
        return half;
    if (mid > 1.f)
        return 1.f - half;
    return clampUnit(v);
}

Vec2 lerp2(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, float s, float t)
{
    return bl * ((1 - s) * (1 - t)) + br * (s * (1 - t)) + tl * ((1 - s) * t) + tr * (s * t);
}

Color4B lerpColor(const Quad& q, float s, float t)
{
    auto ch = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        float v = a * (1 - s) * (1 - t) + b * s * (1 - t) + c * (1 - s) * t + d * s * t;
        return static_cast<uint8_t>(std::lround(std::min(std::max(v, 0.f), 255.f)));
    };
    return Color4B{ch(q.bl.color.r, q.br.color.r, q.tl.color.r, q.tr.color.r),
                   ch(q.bl.color.g, q.br.color.g, q.tl.color.g, q.tr.color.g),
                   ch(q.bl.color.b, q.br.color.b, q.tl.color.b, q.tr.color.b),
                   ch(q.bl.color.a, q.br.color.a, q.tl.color.a, q.tr.color.a)};
}

void clampWhole(const Quad& quad, QuadPieces& out)
{
    Quad q = quad;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
        v->uv = {clampUnit(v->uv.x), clampUnit(v->uv.y)};
    out.pieces[0] = q;
    out.count = 1;
}

} // namespace

void cutQuadForWrap(const Quad& quad, const TextureParams& params, int texWidth, int texHeight, QuadPieces& out)
{
    out.count = 0;
    bool inside = true;
    for (const Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
        inside = inside && inUnit(v->uv.x) && inUnit(v->uv.y);
    if (inside) {
        out.pieces[0] = quad;
        out.count = 1;
        return;
    }
    // Cutting needs u to change only along the bottom/top sides and v only along the left/right
    // sides (sprites, flipped or not); anything else is clamped corner by corner.
    const Vec2 &a = quad.bl.uv, &b = quad.br.uv, &c = quad.tl.uv, &d = quad.tr.uv;
    bool aligned = std::fabs(a.y - b.y) < kEps && std::fabs(c.y - d.y) < kEps && std::fabs(a.x - c.x) < kEps &&
                   std::fabs(b.x - d.x) < kEps;
    if (!aligned) {
        clampWhole(quad, out);
        return;
    }
    // The corners of `quad` are read again for each piece, so it must not lie inside `out.pieces`.
    float su[kMaxCuts], tv[kMaxCuts];
    int ns = cutsAlong(a.x, b.x, params.wrapS, su);
    int nt = cutsAlong(a.y, c.y, params.wrapT, tv);
    // 33 by 32 segments would make 1056 pieces, beyond the array's 1024, so the limit is tested
    // before any piece is written.
    if (ns < 0 || nt < 0 || (ns - 1) * (nt - 1) > QuadPieces::kMaxPieces) {
        static bool told = false;
        if (!told) {
            told = true;
            log("A repeating texture needs too many pieces; it is clamped instead.");
        }
        clampWhole(quad, out);
        return;
    }
    for (int j = 0; j + 1 < nt; ++j) {
        float t0 = tv[j], t1 = tv[j + 1];
        // Slivers are dropped, so fewer pieces than the product tested above may come out.
        if (t1 - t0 < kEps)
            continue;
        float vMid = a.y + (c.y - a.y) * (t0 + t1) * 0.5f;
        for (int i = 0; i + 1 < ns; ++i) {
            float s0 = su[i], s1 = su[i + 1];
            if (s1 - s0 < kEps)
                continue;
            float uMid = a.x + (b.x - a.x) * (s0 + s1) * 0.5f;
            Quad& p = out.pieces[out.count++];
            const float ss[4] = {s0, s1, s0, s1};
            const float ts[4] = {t0, t0, t1, t1};
            Vertex* corners[4] = {&p.bl, &p.br, &p.tl, &p.tr};
            for (int k = 0; k < 4; ++k) {
                Vertex& v = *corners[k];
                v.pos = lerp2(quad.bl.pos, quad.br.pos, quad.tl.pos, quad.tr.pos, ss[k], ts[k]);
                v.uv = {coordAt(a.x, b.x, ss[k], uMid, params.wrapS, texWidth),
                        coordAt(a.y, c.y, ts[k], vMid, params.wrapT, texHeight)};
                v.color = lerpColor(quad, ss[k], ts[k]);
            }
        }
    }
}

} // namespace zen
