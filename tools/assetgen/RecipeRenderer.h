#pragma once
// Renders one drawing recipe (a list of layers on a canvas of a given size) for one frame.

#include "FrameContext.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace assetgen {

class RecipeRenderer {
public:
    /// A new ARGB32 surface of w × h with the recipe's "background" (optional paint) and "layers" drawn for
    /// the frame; the caller destroys it.
    static cairo_surface_t* render(const nlohmann::json& recipe, int width, int height, const FrameContext& frame,
                                   std::uint64_t seed);
};

} // namespace assetgen
