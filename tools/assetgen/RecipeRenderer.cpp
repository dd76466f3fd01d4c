/*
 * Draws one frame of a recipe into a new image surface, background first and layers over it, and
 * hands the surface to the caller.
 */
#include "RecipeRenderer.h"

#include "Painter.h"
#include "ValueReader.h"

namespace assetgen {

cairo_surface_t* RecipeRenderer::render(const nlohmann::json& recipe, int width, int height, const FrameContext& frame,
                                        std::uint64_t seed)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The painter keeps a reference to this reader, so it must outlive the drawing.
    ValueReader values(frame);
    Painter painter(cr, width, height, values, seed);
    if (recipe.contains("background") && painter.setPaint(recipe, "background"))
        cairo_paint(cr);
    painter.drawLayers(recipe.value("layers", nlohmann::json::array()));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

} // namespace assetgen
