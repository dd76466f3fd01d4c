#pragma once
// Collectibles and controls: faceted gems, minted coins, glassy prop bubbles and bevelled buttons.

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class ItemShapes {
public:
    /// Faceted gem: "c", "r", "color", "cut" ("hex", "round", "square", "drop", "diamond").
    static void gem(Painter& p, const nlohmann::json& layer);
    /// Coin: "c", "r", "color" (metal), "dark", "symbol" (text on the face, default a star), "spin" (0-1 squash).
    static void coin(Painter& p, const nlohmann::json& layer);
    /// Glass bubble around a prop icon: "c", "r", "color".
    static void bubble(Painter& p, const nlohmann::json& layer);
    /// Bevelled push button: "x", "y", "w", "h", "radius", "color", "dark", "light", "pressed" (0/1).
    static void button(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
