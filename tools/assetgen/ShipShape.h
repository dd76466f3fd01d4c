#pragma once
// The heroes' craft, seen from above, nose up: "arrow" (swept fighter), "angel" (feathered wings), "delta"
// (broad wing with side pods).

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class ShipShape {
public:
    /// Draws a ship: "variant", "c" (centre), "s" (scale; 1 is about 100 × 110 px), "main", "dark", "light",
    /// "accent", "canopy", "flame" colours, "thrust" (0-1, engine flame length), "flap" (-1-1, wing beat).
    static void draw(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
