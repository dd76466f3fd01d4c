/*
 * Moves pictures between cairo surfaces in memory and PNG or WebP files on disk. PNG goes straight
 * through cairo, while WebP needs a pixel conversion each way, because cairo stores colour already
 * multiplied by alpha in 32-bit words and libwebp works on plain RGBA bytes. The file name's
 * extension selects the route for both saving and loading. No state is kept between calls: saving
 * leaves the surface with the caller, and loading hands over a new one that the caller must
 * destroy.
 */
#include "ImageWriter.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace assetgen {

namespace {

// The comparison is case-sensitive, so ".PNG" does not match ".png". The length test has to come
// first, since the unsigned subtraction would wrap for a string shorter than the suffix.
bool endsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// cairo keeps native-endian premultiplied ARGB; WebP wants straight RGBA bytes.
std::vector<std::uint8_t> toRgba(cairo_surface_t* surface)
{
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by stride, which may be wider than w * 4 bytes; the output is packed
        // without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Divides the alpha back out, rounding to nearest: a stored 64 at alpha 128 becomes
            // (16320 + 64) / 128 = 128. Alpha 0 is left out to avoid dividing by zero, and alpha
            // 255 needs no change.
            if (a > 0 && a < 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            std::uint8_t* o = &out[(std::size_t(y) * w + x) * 4];
            o[0] = std::uint8_t(r);
            o[1] = std::uint8_t(g);
            o[2] = std::uint8_t(b);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

} // namespace

// Stops at the first pixel whose top byte, the alpha in ARGB32, is not 255. A surface without
// pixels counts as opaque.
bool ImageWriter::opaque(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

bool ImageWriter::save(cairo_surface_t* surface, const std::string& path, int quality)
{
    if (endsWith(path, ".png")) {
        if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }
    if (!endsWith(path, ".webp")) {
        std::fprintf(stderr, "assetgen: %s is neither .png nor .webp\n", path.c_str());
        return false;
    }
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const std::vector<std::uint8_t> rgba = toRgba(surface);
    std::uint8_t* encoded = nullptr;
    std::size_t size = 0;
    // Any negative quality means lossless. Both encoders allocate the buffer themselves, so it
    // must be released with WebPFree on each way out, and both report failure as size 0.
    if (quality < 0)
        size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &encoded);
    else
        size = WebPEncodeRGBA(rgba.data(), w, h, w * 4, float(quality), &encoded);
    if (size == 0 || !encoded) {
        std::fprintf(stderr, "assetgen: cannot encode %s\n", path.c_str());
        WebPFree(encoded);
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(encoded), std::streamsize(size));
    WebPFree(encoded);
    // A stream that could not be opened ignores the write and stays failed, so this test catches a
    // bad path as well.
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

cairo_surface_t* ImageWriter::load(const std::string& path)
{
    if (endsWith(path, ".png")) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // On failure cairo returns an error surface rather than null, so the status is what tells,
        // and that surface is still released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32)
            return s;
        // Opaque PNGs come back as RGB24; redraw them so every caller sees ARGB32.
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                           cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return argb;
    }
    // Every name that does not end in .png is handed to the WebP decoder, which decides by content
    // and returns null if it cannot decode it.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
    if (!rgba)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            const unsigned a = p[3];
            // Multiplies colour by alpha and truncates: 200 at alpha 128 is stored as 100, which
            // saving turns back into 199.
            row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    WebPFree(rgba);
    // Tells cairo that the pixels were changed behind its back, so that it drops anything cached
    // from before.
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace assetgen
