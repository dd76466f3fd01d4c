/*
 * Draws the part of a sprite that a percentage uncovers. buildLocalShape() works in fractions of
 * the sprite's quad, with (0, 0) at the bottom left, and QuadMap turns them into positions and
 * matching texture coordinates, so the picture is cut off rather than squeezed. A bar becomes one
 * quad and a radial sweep a triangle fan around the midpoint; draw() then moves the vertices to
 * the world, colours them and submits them. The setters clamp percentage, midpoint and change
 * rate, and the shape code relies on those ranges.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {

float clamp01(float v)
{
    return std::min(std::max(v, 0.f), 1.f);
}

// Maps fractions of the sprite's quad to a vertex of that quad (position and texture coordinates).
struct QuadMap {
    Quad q;
    Vertex at(float fx, float fy) const
    {
        Vertex v;
        // Built from three corners only, so the quad must be a parallelogram; (1, 1) comes out as
        // br + tl - bl. Texture coordinates use the same weights, which carries over any flip in
        // the sprite's quad.
        v.pos = q.bl.pos + (q.br.pos - q.bl.pos) * fx + (q.tl.pos - q.bl.pos) * fy;
        v.uv = q.bl.uv + (q.br.uv - q.bl.uv) * fx + (q.tl.uv - q.bl.uv) * fy;
        v.color = Color4B{255, 255, 255, 255};
        return v;
    }
};

// Where the ray from `m` in direction `d` leaves the unit square.
Vec2 exitPoint(const Vec2& m, const Vec2& d)
{
    // Keeps the smallest distance to a wall the ray is heading for: from (0.5, 0.5) along (1, 0),
    // t is 0.5 and the exit is (1, 0.5). Components close to zero are skipped, as they would
    // divide by almost nothing.
    float t = 1e9f;
    if (d.x > 1e-6f)
        t = std::min(t, (1.f - m.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.f - m.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, -m.y / d.y);
    // No wall was hit because the direction is practically zero; the result is then `m` itself.
    if (t > 1e8f)
        t = 0.f;
    return {clamp01(m.x + d.x * t), clamp01(m.y + d.y * t)};
}

// Clockwise angle from 12 o'clock of `p` seen from `m`, in [0, 2π).
float clockwiseAngle(const Vec2& m, const Vec2& p)
{
    // x comes first, unlike the usual atan2(y, x), so up is 0 and angles grow clockwise: (1, 0.5)
    // seen from the centre gives π/2.
    float a = std::atan2(p.x - m.x, p.y - m.y);
    if (a < 0.f)
        a += 2.f * kPi;
    return a;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite) {
        log("Cannot make a progress bar without a sprite.");
        return nullptr;
    }
    auto* p = new ProgressTimer();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->setAnchorPoint(Vec2{0.5f, 0.5f});
    p->setSprite(sprite);
    p->autorelease();
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (!sprite)
        return;
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent)
{
    percentage_ = std::min(std::max(percent, 0.f), 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    midpoint_ = Vec2{clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    changeRate_ = Vec2{clamp01(rate.x), clamp01(rate.y)};
}

int ProgressTimer::buildLocalShape(Vertex* out) const
{
    if (!sprite_ || !sprite_->getTexture())
        return 0;
    const float p = percentage_ / 100.f;
    QuadMap map{sprite_->getLocalQuad()};

    if (type_ == ProgressTimerType::Bar) {
        // Visible share of each axis: an axis with change rate 0 stays full.
        float fx = (1.f - changeRate_.x) + changeRate_.x * p;
        float fy = (1.f - changeRate_.y) + changeRate_.y * p;
        if (fx <= 0.f || fy <= 0.f)
            return 0;
        // The hidden share is split around the midpoint. With midpoint x 0.5 and fx 0.4, the bar
        // spans 0.3 to 0.7; midpoint 0 pins the left edge and 1 the right edge.
        float x0 = midpoint_.x * (1.f - fx), y0 = midpoint_.y * (1.f - fy);
        out[0] = map.at(x0, y0);
        out[1] = map.at(x0 + fx, y0);
        out[2] = map.at(x0, y0 + fy);
        out[3] = map.at(x0 + fx, y0 + fy);
        return 4;
    }

    if (p <= 0.f)
        return 0;
    // Counter-clockwise sweeps are clockwise sweeps of the mirrored square.
    const bool mirror = reverse_;
    // The sweep is computed in mirrored space, and place() flips x back on output. The midpoint
    // has to be mirrored as well, or it would land on the wrong side.
    auto place = [&](Vec2 f) { return map.at(mirror ? 1.f - f.x : f.x, f.y); };
    const Vec2 m{mirror ? 1.f - midpoint_.x : midpoint_.x, midpoint_.y};
    const float sweep = p * 2.f * kPi;

    int n = 0;
    out[n++] = place(m);
    out[n++] = place(Vec2{m.x, 1.f});
    // Corners in clockwise order from 12 o'clock.
    const Vec2 corners[4] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    // A corner joins the fan once the sweep has passed it. At 25 % around the centre the sweep is
    // π/2, so only (1, 1) at π/4 is added and the fan is hub, top, corner, exit point. Four
    // corners make at most 7 vertices, within the 8 that `out` holds.
    for (const Vec2& c : corners)
        if (clockwiseAngle(m, c) < sweep)
            out[n++] = place(c);
    // A full sweep ends exactly on its starting point, independent of rounding in sin and cos.
    if (p >= 1.f)
        out[n++] = place(Vec2{m.x, 1.f});
    else
        out[n++] = place(exitPoint(m, Vec2{std::sin(sweep), std::cos(sweep)}));
    return n;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!sprite_ || !sprite_->getTexture())
        return;
    Vertex v[8];
    int n = buildLocalShape(v);
    if (n == 0)
        return;
    const Color3B& own = getDisplayedColor();
    const Color3B& tint = sprite_->getColor();
    // The products are formed before the division by 255, so a factor of 255 leaves the other
    // unchanged. The casts narrow only the final result, which fits a byte again.
    const Color4B color{static_cast<uint8_t>(own.r * tint.r / 255), static_cast<uint8_t>(own.g * tint.g / 255),
                        static_cast<uint8_t>(own.b * tint.b / 255),
                        static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255)};
    for (int i = 0; i < n; ++i) {
        // `v` is a local array rebuilt for each draw, so transforming it in place does not
        // accumulate.
        v[i].pos = nodeToWorld.apply(v[i].pos);
        v[i].color = color;
    }
    const TextureView& view = sprite_->getTexture()->view();
    if (type_ == ProgressTimerType::Bar)
        renderer.drawQuad(view, Quad{v[0], v[1], v[2], v[3]}, sprite_->getBlendFunc());
    else
        renderer.drawTriangleFan(view, v, n, sprite_->getBlendFunc());
}

} // namespace zen
