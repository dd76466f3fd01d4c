#pragma once
// Saves and loads pictures: PNG through cairo, WebP through libwebp.

#include <cairo.h>

#include <string>

namespace assetgen {

class ImageWriter {
public:
    /// Writes an ARGB32 surface to path; the extension picks PNG or WebP. WebP is lossless unless quality
    /// (0-100) is given; false (with a message on stderr) when the file cannot be written.
    static bool save(cairo_surface_t* surface, const std::string& path, int quality = -1);
    /// Loads a PNG or WebP file into a new ARGB32 surface; null when it cannot be read.
    static cairo_surface_t* load(const std::string& path);
    /// True when every pixel of the surface is fully opaque.
    static bool opaque(cairo_surface_t* surface);
};

} // namespace assetgen
