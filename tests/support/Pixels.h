#pragma once
// Pictures in tests: colour printing and comparison, PNG writing, whole-frame drawing.

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

namespace zen {
inline void PrintTo(const Color4B& c, std::ostream* os)
{
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace zen

namespace zrtest {

/// Writes `image` as PNG at `path`; fails the test when it cannot.
inline std::string writePng(const std::string& path, const zen::Image& image)
{
    EXPECT_TRUE(image.savePng(path)) << path;
    return path;
}

/// True when every channel of `a` is within `tol` of `b`.
inline bool near(const zen::Color4B& a, const zen::Color4B& b, int tol = 2)
{
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

constexpr zen::Color4B kRed{255, 0, 0, 255};
constexpr zen::Color4B kGreen{0, 255, 0, 255};
constexpr zen::Color4B kBlue{0, 0, 255, 255};
constexpr zen::Color4B kWhite{255, 255, 255, 255};
constexpr zen::Color4B kBlack{0, 0, 0, 255};

/// Draws `root` as a whole frame into `r` and returns the picture.
inline zen::Image drawFrame(zen::SdlRenderer& r, zen::Node* root)
{
    r.beginFrame();
    root->visit(r, zen::AffineTransform::identity());
    r.endFrame();
    zen::Image img;
    r.readPixels(img);
    return img;
}

/// A picture split into a left and a right half of two colours.
inline zen::Image halves(int w, int h, zen::Color4B left, zen::Color4B right)
{
    zen::Image img(w, h, left);
    img.fillRect(w / 2, 0, w - w / 2, h, right);
    return img;
}

/// Writes `image` as a PNG at `path` whose compressed pixels are spoiled: every chunk is whole, so
/// the file passes the checks made before decoding, and then fails to decode.
inline std::string writeBrokenPng(const std::string& path, const zen::Image& image)
{
    writePng(path, image);
    std::string bytes = slurp(path);
    const std::size_t idat = bytes.find("IDAT");
    EXPECT_NE(idat, std::string::npos) << path;
    if (idat != std::string::npos && idat + 8 < bytes.size())
        for (std::size_t i = idat + 4; i < idat + 8; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

} // namespace zrtest

#define EXPECT_PIXEL(img, x, y, color)                                                                                 \
    EXPECT_PRED3(zrtest::near, (img).pixel((x), (y)), (color), 2) << "at (" << (x) << ", " << (y) << ")"
