#include "SurfaceBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assetgen {

namespace {

// One box pass along a line of premultiplied pixels (src every `stride` pixels, dst contiguous); edges are treated as transparent so glows fade out
// instead of smearing the border.
void boxLine(const std::uint32_t* src, std::uint32_t* dst, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= count)
            return;
        const std::uint32_t p = src[std::size_t(i) * stride];
        for (int c = 0; c < 4; ++c)
            sum[c] += std::uint32_t(sign) * ((p >> (8 * c)) & 0xFF);
    };
    for (int i = -radius; i <= radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= std::min<std::uint32_t>(255, (sum[c] + window / 2) / window) << (8 * c);
        dst[i] = out;
        add(i + radius + 1, 1);
        add(i - radius, -1);
    }
}

} // namespace

void SurfaceBlur::apply(cairo_surface_t* surface, double radius)
{
    if (radius < 0.5)
        return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (!pixels || w == 0 || h == 0)
        return;
    // Three box passes of r ≈ radius / sqrt(3) each approximate a gaussian with sigma ≈ radius / 2.
    const int r = std::max(1, int(radius / 1.7 + 0.5));
    std::vector<std::uint32_t> line(std::size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = pixels + std::size_t(y) * stride;
            boxLine(row, line.data(), w, 1, r);
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(pixels + x, line.data(), h, stride, r);
            for (int y = 0; y < h; ++y)
                pixels[std::size_t(y) * stride + x] = line[std::size_t(y)];
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace assetgen
