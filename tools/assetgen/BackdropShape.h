#pragma once
// Deep-space backdrops: nebula clouds, dust lanes, stars and planets, periodic along y so that pictures cut
// from one strip tile seamlessly top to bottom.

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class BackdropShape {
public:
    /// Fills the whole canvas (transforms are ignored): "palette" (colours from empty space to bright gas),
    /// "period" (strip height, px; default the canvas height), "offset" (this picture's y in the strip),
    /// "scale" (cloud size, px), "stars" (per 10 000 px²), "planets" (count), "seed", "lanes" (0-1 dark dust),
    /// "gas" (0-1 cloud cover), "contrast".
    static void draw(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
