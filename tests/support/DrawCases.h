#pragma once
// Renderer tests: textures over images the test keeps, axis-aligned quads, tiny pictures, and
// comparing two frames pixel by pixel.

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/Pixels.h"

#include <utility>

namespace zrtest {

/// A texture over an image kept by the test; renderers are told when it goes away.
struct TestTexture {
    zen::Image image;
    zen::TextureView view;
    explicit TestTexture(zen::Image img, zen::TextureParams params = {}) : image(std::move(img))
    {
        view.id = zen::Renderer::newTextureId();
        view.width = image.width();
        view.height = image.height();
        view.pixels = image.data();
        view.params = params;
    }
    ~TestTexture() { zen::Renderer::textureDestroyed(view.id); }
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;
    /// Replaces the pixels and bumps the version, as a texture object does.
    void replace(zen::Image img)
    {
        image = std::move(img);
        view.width = image.width();
        view.height = image.height();
        view.pixels = image.data();
        ++view.version;
    }
};

/// An axis-aligned quad from (x0, y0) to (x1, y1) in design units with texture rectangle
/// [u0, u1] × [v0, v1] (v0 at the top).
inline zen::Quad rectQuad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
                          float v1 = 1, zen::Color4B color = kWhite)
{
    zen::Quad q;
    q.bl = zen::Vertex{{x0, y0}, {u0, v1}, color};
    q.br = zen::Vertex{{x1, y0}, {u1, v1}, color};
    q.tl = zen::Vertex{{x0, y1}, {u0, v0}, color};
    q.tr = zen::Vertex{{x1, y1}, {u1, v0}, color};
    return q;
}

/// Nearest sampling with the given wraps.
inline zen::TextureParams nearest(zen::TextureWrap s = zen::TextureWrap::Clamp,
                                  zen::TextureWrap t = zen::TextureWrap::Clamp)
{
    return zen::TextureParams{zen::TextureFilter::Nearest, s, t};
}

/// Four texels in a row: red, green, blue, white.
inline zen::Image fourColumns()
{
    zen::Image img(4, 1);
    img.setPixel(0, 0, kRed);
    img.setPixel(1, 0, kGreen);
    img.setPixel(2, 0, kBlue);
    img.setPixel(3, 0, kWhite);
    return img;
}

/// Two by two texels: red top-left, green top-right, blue bottom-left, white bottom-right.
inline zen::Image fourCorners()
{
    zen::Image img(2, 2);
    img.setPixel(0, 0, kRed);
    img.setPixel(1, 0, kGreen);
    img.setPixel(0, 1, kBlue);
    img.setPixel(1, 1, kWhite);
    return img;
}

/// Pixels of two equally sized pictures that differ by more than `tol` in some channel (every
/// pixel when the sizes differ).
inline int differingPixels(const zen::Image& a, const zen::Image& b, int tol)
{
    if (a.width() != b.width() || a.height() != b.height())
        return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += near(a.pixel(x, y), b.pixel(x, y), tol) ? 0 : 1;
    return n;
}

/// Pixels of `a` that differ by more than `tol` from every pixel of `b` around the same place (the
/// 3 x 3 block): two scalers that sample a fraction of a pixel apart draw the same picture, while a
/// missing or wrongly coloured part still counts whole. Every pixel when the sizes differ.
inline int differingPixelsBeyondNeighbours(const zen::Image& a, const zen::Image& b, int tol)
{
    if (a.width() != b.width() || a.height() != b.height())
        return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx >= 0 && by >= 0 && bx < b.width() && by < b.height())
                        matched = near(a.pixel(x, y), b.pixel(bx, by), tol);
                }
            n += matched ? 0 : 1;
        }
    return n;
}

} // namespace zrtest
