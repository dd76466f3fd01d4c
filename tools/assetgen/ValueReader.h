#pragma once
// Reads recipe values (numbers, colours, points, paints) that may change from frame to frame.

#include "FrameContext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace assetgen {

/// RGBA colour, each channel 0-1, not premultiplied.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

class ValueReader {
public:
    /// A reader for one frame of one recipe.
    explicit ValueReader(const FrameContext& frame) : m_frame(frame) {}

    /// The frame being drawn.
    const FrameContext& frame() const { return m_frame; }

    /// A number: a plain number, {"anim":[a,b],"ease":...} over the one-shot progress,
    /// {"osc":[mid,amp],"cycles":n,"phase":p} over the loop, {"keys":[[t,v]...]} or {"frame":[v0,v1...]}.
    double number(const nlohmann::json& value, double fallback) const;
    /// The number under a key of an object, or the fallback when the key is missing.
    double number(const nlohmann::json& object, const char* key, double fallback) const;
    /// A point [x, y] under a key (each coordinate may animate).
    std::array<double, 2> point(const nlohmann::json& object, const char* key, std::array<double, 2> fallback) const;
    /// A colour: "#rrggbb", "#rrggbbaa", [r,g,b,a] in 0-1, or animated like numbers.
    Rgba color(const nlohmann::json& value, Rgba fallback) const;
    /// The colour under a key.
    Rgba color(const nlohmann::json& object, const char* key, Rgba fallback) const;
    /// A text under a key.
    static std::string text(const nlohmann::json& object, const char* key, const std::string& fallback);

    /// Parses "#rrggbb" or "#rrggbbaa"; false when the text is not a colour.
    static bool parseHex(const std::string& text, Rgba& out);
    /// Mixes two colours, 0 gives a, 1 gives b.
    static Rgba mix(const Rgba& a, const Rgba& b, double k);

private:
    double ease(const nlohmann::json& value, double t) const;
    FrameContext m_frame;
};

} // namespace assetgen
