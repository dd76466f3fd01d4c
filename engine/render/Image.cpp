#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/render/SdlSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#if defined(ZR_HAVE_LIBWEBP)
#include <webp/decode.h>
#endif

namespace zen {

namespace {

// Copies the rows of an RGBA32 surface into `out`. `out` is filled by copying, never cleared first:
// zeroing a big sheet's bytes only to overwrite them cost as much as the copy.
void copyRgbaRows(const SDL_Surface* rgba, std::vector<uint8_t, PixelAllocator<uint8_t>>& out)
{
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    out.clear();
    if (static_cast<std::size_t>(rgba->pitch) == row) {
        out.assign(src, src + row * static_cast<std::size_t>(rgba->h));
        return;
    }
    out.reserve(row * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* line = src + static_cast<std::size_t>(y) * rgba->pitch;
        out.insert(out.end(), line, line + row);
    }
}

// Copies an SDL surface of any format into `out` as RGBA bytes. PNG and WebP pictures with alpha
// come decoded as RGBA32 already and are copied as they are: a converted copy in between would be
// a third picture in memory while the picture is decoded, and as slow as the copy.
bool copySurface(SDL_Surface* surface, int& w, int& h, std::vector<uint8_t, PixelAllocator<uint8_t>>& out)
{
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(surface) && !SDL_MUSTLOCK(surface)) {
        w = surface->w;
        h = surface->h;
        copyRgbaRows(surface, out);
        return true;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    w = rgba->w;
    h = rgba->h;
    SDL_LockSurface(rgba);
    copyRgbaRows(rgba, out);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Why SDL_image must not be handed these bytes, or null. The game's pictures are PNG and WebP, and
// SDL_image's other readers met with damaged files ask for terabytes (XCF), lose memory (SVG) or
// return empty pictures, so they are never reached. And SDL_image ignores short reads of a PNG: a
// chunk that claims more bytes than the file holds makes libpng read the same stale bytes again and
// again (an ancillary chunk whose checksum then fails is skipped and "read" again forever), so every
// chunk up to the end marker must lie inside the file. `readAt(offset, out, n)` reads n bytes.
template <typename ReadAt>
const char* refusal(uint64_t size, ReadAt&& readAt)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[12];
    if (size < sizeof head || !readAt(0, head, sizeof head))
        return "it is neither PNG nor WebP";
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
        return nullptr;
    if (std::memcmp(head, kPng, sizeof kPng) != 0)
        return "it is neither PNG nor WebP";
    for (uint64_t at = sizeof kPng; at < size;) {
        if (size - at < 8 || !readAt(at, head, 8))
            return "a part of it runs past the end";
        const uint64_t length = (uint64_t{head[0]} << 24) | (uint64_t{head[1]} << 16) | (uint64_t{head[2]} << 8) |
                                head[3];
        const uint64_t end = at + 8 + length + 4; // header, data, checksum
        if (end > size)
            return "a part of it runs past the end";
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return nullptr;
        at = end;
    }
    return nullptr;
}

const char* refusalInMemory(const void* data, std::size_t size)
{
    return refusal(size, [data](uint64_t at, unsigned char* out, std::size_t n) {
        std::memcpy(out, static_cast<const unsigned char*>(data) + at, n);
        return true;
    });
}

// refusal() of the file at `path`; the file's first 32 bytes go to `head` when `head` is given
// (zeroes when it is shorter).
const char* refusalInFile(const std::string& path, unsigned char (*head)[32] = nullptr)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr; // SDL_image says that it cannot read it
    const std::streamoff size = in.tellg();
    auto readAt = [&in](uint64_t at, unsigned char* out, std::size_t n) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
    };
    if (head) {
        std::memset(*head, 0, sizeof *head);
        readAt(0, *head, sizeof *head);
    }
    return refusal(size < 0 ? 0 : static_cast<uint64_t>(size), readAt);
}

#if defined(ZR_HAVE_LIBWEBP)

bool isWebp(const void* data, std::size_t size)
{
    const auto* b = static_cast<const unsigned char*>(data);
    return size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0;
}

// A WebP picture decoded by libwebp straight into `out`, RGBA: the same pixels SDL_image gives (it
// calls the same decoder), without its surface and the copy out of it. A backdrop's first decode
// took 9-12 ms that way and takes about 6 ms this way, on the first run frame's path.
bool decodeWebp(const void* data, std::size_t size, int& w, int& h, std::vector<uint8_t, PixelAllocator<uint8_t>>& out)
{
    int width = 0, height = 0;
    if (!WebPGetInfo(static_cast<const uint8_t*>(data), size, &width, &height) || width <= 0 || height <= 0)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    out.resize(row * static_cast<std::size_t>(height)); // every byte is written by the decoder
    if (!WebPDecodeRGBAInto(static_cast<const uint8_t*>(data), size, out.data(), out.size(), static_cast<int>(row))) {
        out.clear();
        return false;
    }
    w = width;
    h = height;
    return true;
}

// decodeWebp of the file at `path`; nullopt when the file is no WebP picture (SDL_image then reads it).
std::optional<bool> decodeWebpFile(const std::string& path, int& w, int& h,
                                   std::vector<uint8_t, PixelAllocator<uint8_t>>& out)
{
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head) || !isWebp(head, sizeof head))
        return std::nullopt;
    in.seekg(0);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWebp(bytes.data(), bytes.size(), w, h, out);
}

#endif

} // namespace

Image::Image(int width, int height, const Color4B& fill)
{
    reset(width, height, fill);
}

void Image::reset(int width, int height, const Color4B& c)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    fill(c);
}

bool Image::loadFile(const std::string& path)
{
    if (const char* why = refusalInFile(path)) {
        log("Cannot read the picture %s: %s.", path.c_str(), why);
        return false;
    }
#if defined(ZR_HAVE_LIBWEBP)
    if (std::optional<bool> webp = decodeWebpFile(path, width_, height_, pixels_)) {
        if (!*webp)
            log("Cannot read the picture %s.", path.c_str());
        return *webp;
    }
#endif
    sdl::initImageLibrary();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("Cannot read the picture %s.", path.c_str());
        return false;
    }
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    if (!ok)
        log("Cannot convert the picture %s.", path.c_str());
    return ok;
}

bool Image::readHeaderSize(const std::string& path, int& width, int& height)
{
    unsigned char head[32];
    if (!std::ifstream(path, std::ios::binary) || refusalInFile(path, &head))
        return false;
    auto le = [&head](int at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | head[at + i];
        return v;
    };
    uint32_t w = 0, h = 0;
    if (head[0] == 0x89) {
        // PNG: the 8-byte signature, then the IHDR chunk: length 13, type, width, height (big-endian).
        static const unsigned char kIhdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        if (std::memcmp(head + 8, kIhdr, sizeof kIhdr) != 0)
            return false;
        w = (uint32_t{head[16]} << 24) | (uint32_t{head[17]} << 16) | (uint32_t{head[18]} << 8) | head[19];
        h = (uint32_t{head[20]} << 24) | (uint32_t{head[21]} << 16) | (uint32_t{head[22]} << 8) | head[23];
    } else if (std::memcmp(head + 12, "VP8L", 4) == 0 && head[20] == 0x2f) {
        // Lossless WebP: a signature byte, then 14 bits of width - 1 and 14 of height - 1.
        const uint32_t bits = le(21, 4);
        w = (bits & 0x3fff) + 1;
        h = ((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(head + 12, "VP8 ", 4) == 0 && head[23] == 0x9d && head[24] == 0x01 && head[25] == 0x2a) {
        // Lossy WebP: a 3-byte frame tag and a start code, then 14-bit width and height.
        w = le(26, 2) & 0x3fff;
        h = le(28, 2) & 0x3fff;
    } else if (std::memcmp(head + 12, "VP8X", 4) == 0 && (head[20] & 0x02) == 0) {
        // Extended WebP (not animated): the canvas's width - 1 and height - 1 in 24 bits each.
        w = le(24, 3) + 1;
        h = le(27, 3) + 1;
    } else {
        return false;
    }
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void Image::startDecoding()
{
    sdl::initImageLibrary();
}

void Image::finishDecodingThread()
{
    // SDL keeps each thread's error text for threads it did not start too, and frees it only here.
    SDL_TLSCleanup();
}

bool Image::loadFileQuietly(const std::string& path)
{
#if defined(ZR_HAVE_LIBWEBP)
    if (std::optional<bool> webp = decodeWebpFile(path, width_, height_, pixels_))
        return *webp;
#endif
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
        return false;
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    return ok;
}

bool Image::loadMemory(const void* data, std::size_t size)
{
    if (const char* why = refusalInMemory(data, size)) {
        log("Cannot decode a picture held in memory: %s.", why);
        return false;
    }
#if defined(ZR_HAVE_LIBWEBP)
    if (isWebp(data, size)) {
        if (!decodeWebp(data, size, width_, height_, pixels_)) {
            log("Cannot decode a picture held in memory.");
            return false;
        }
        return true;
    }
#endif
    sdl::initImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        log("Cannot decode a picture held in memory.");
        return false;
    }
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    if (!ok)
        log("Cannot convert a picture held in memory.");
    return ok;
}

bool Image::savePng(const std::string& path) const
{
    if (empty()) {
        log("Cannot save an empty picture to %s.", path.c_str());
        return false;
    }
    sdl::initImageLibrary();
    // The surface borrows our bytes; IMG_SavePNG only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("Cannot save the picture %s.", path.c_str());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("Cannot write the picture %s.", path.c_str());
        return false;
    }
    return true;
}

Color4B Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color4B{0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, const Color4B& c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fill(const Color4B& c)
{
    fillRect(0, 0, width_, height_, c);
}

void Image::fillRect(int x, int y, int w, int h, const Color4B& c)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * width_ + col) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
}

} // namespace zen
