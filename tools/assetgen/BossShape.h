#pragma once
// A stage boss filling its canvas: an armoured carapace with a glowing core, side engines and three cannons
// along its lower edge, dressed by element ("fire", "water", "electric", "dark").

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class BossShape {
public:
    /// Draws a boss over the whole canvas: "variant", colours "main", "dark", "light", "accent", "core".
    static void draw(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
