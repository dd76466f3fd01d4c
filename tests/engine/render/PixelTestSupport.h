#pragma once
// Helpers for drawing tests: a temporary folder, log capture, pictures and colour comparison.

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zen {
inline void PrintTo(const Color4B& c, std::ostream* os)
{
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace zen

namespace zentest {

/// A fresh folder under the system's temporary folder, removed with its contents at the end.
struct TempDir {
    std::string path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zr-render-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

/// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture()
    {
        zen::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { zen::setLogSink(nullptr); }
    bool contains(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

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

} // namespace zentest

#define EXPECT_PIXEL(img, x, y, color) \
    EXPECT_PRED3(zentest::near, (img).pixel((x), (y)), (color), 2) << "at (" << (x) << ", " << (y) << ")"
