#pragma once
// Soft edges and glows: an in-place blur of a cairo picture.

#include <cairo.h>

namespace assetgen {

class SurfaceBlur {
public:
    /// Blurs an ARGB32 image surface in place with three box passes (close to a gaussian of that radius, px).
    static void apply(cairo_surface_t* surface, double radius);
};

} // namespace assetgen
