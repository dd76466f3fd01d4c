#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/render/SdlSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace zen {

namespace {

// Copies an SDL surface of any format into `out` as RGBA bytes.
bool copySurface(SDL_Surface* surface, int& w, int& h, std::vector<uint8_t>& out)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    w = rgba->w;
    h = rgba->h;
    out.resize(static_cast<std::size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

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

void Image::startDecoding()
{
    sdl::initImageLibrary();
}

bool Image::loadFileQuietly(const std::string& path)
{
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
        return false;
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    return ok;
}

bool Image::loadMemory(const void* data, std::size_t size)
{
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
