/*
 * Box and matrix arithmetic in which points act as row vectors, so chained transforms read left to
 * right.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace zen {

// An empty rectangle still counts as a point: joining with a default Rect stretches the result to
// (0, 0).
Rect Rect::unionWith(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float radians)
{
    float cs = std::cos(radians), sn = std::sin(radians);
    return make(cs, sn, -sn, cs, 0, 0);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    // This translation passes through o's matrix: moving by 10, then scaling by 2, gives tx = 20;
    // the opposite order gives 10.
    return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx,
                tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::inverted() const
{
    float det = a * d - b * c;
    if (det == 0.f)
        return identity();
    float inv = 1.f / det;
    return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty));
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation can make any corner the extreme one: a quarter turn takes a 2 by 1 box at the
    // origin to x -1..0, y 0..2.
    Vec2 p1 = apply(Vec2{r.getMinX(), r.getMinY()});
    Vec2 p2 = apply(Vec2{r.getMaxX(), r.getMinY()});
    Vec2 p3 = apply(Vec2{r.getMinX(), r.getMaxY()});
    Vec2 p4 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace zen
