#pragma once
// A picture in memory: RGBA bytes with straight alpha, decoded from PNG/WebP files by SDL2_image.

#include "engine/base/Color.h"
#include "engine/render/PixelAllocator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zen {

/// A width × height picture, 4 bytes per pixel (r, g, b, a; straight alpha), top row first.
class Image {
public:
    Image() = default;
    /// A picture of `width` × `height` pixels filled with `fill`.
    Image(int width, int height, const Color4B& fill = Color4B{0, 0, 0, 0});

    /// Decodes a PNG or WebP picture file (other formats are refused). False and a log line on failure.
    bool loadFile(const std::string& path);
    /// loadFile without the log line, for decoding on worker threads: several may run at once once
    /// startDecoding() has been called on the main thread.
    bool loadFileQuietly(const std::string& path);
    /// The size that the header of the PNG or WebP picture file at `path` gives, for a file that
    /// passes the checks loadFile makes before decoding; false, quietly, for any other file and for
    /// animated WebP.
    static bool readHeaderSize(const std::string& path, int& width, int& height);
    /// Starts the picture decoders (loadFile does it by itself); main thread only.
    static void startDecoding();
    /// Frees what decoding kept for the calling thread (SDL's error text); a worker thread that
    /// called loadFileQuietly calls it before it ends.
    static void finishDecodingThread();
    /// Decodes a PNG or WebP picture held in memory (other formats are refused). False and a log line on failure.
    bool loadMemory(const void* data, std::size_t size);
    /// Writes the picture as a PNG file. False and a log line on failure.
    bool savePng(const std::string& path) const;

    /// Width in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }
    /// True when the picture has no pixels.
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// The pixel bytes, width × height × 4.
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    /// Number of pixel bytes.
    std::size_t byteSize() const { return pixels_.size(); }

    /// The pixel at column x, row y (row 0 is the top); transparent black outside the picture.
    Color4B pixel(int x, int y) const;
    /// Sets the pixel at column x, row y (row 0 is the top); ignored outside the picture.
    void setPixel(int x, int y, const Color4B& c);
    /// Sets every pixel to `c`.
    void fill(const Color4B& c);
    /// Fills the rectangle of columns [x, x + w) and rows [y, y + h) (row 0 is the top), clipped.
    void fillRect(int x, int y, int w, int h, const Color4B& c);
    /// Changes the size; the contents become `fill`.
    void reset(int width, int height, const Color4B& fill = Color4B{0, 0, 0, 0});

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> pixels_;
};

} // namespace zen
