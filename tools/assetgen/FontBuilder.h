#pragma once
// Fixed-width bitmap fonts: one row of glyph cells, glyph width × height each, first character first.

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

class FontBuilder {
public:
    /// Draws the font picture of a manifest entry ("glyph": [w, h], "chars", "style", per-character
    /// overrides in "glyphs") under outRoot; false with a reason in error.
    static bool build(const nlohmann::json& entry, const std::string& outRoot, std::string& error);
};

} // namespace assetgen
