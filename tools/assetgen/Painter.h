#pragma once
// Draws a recipe's layers onto a cairo canvas: transforms, glows, blurs, blend modes and the basic shapes.
//
// Coordinates are canvas pixels, origin top-left, y down; angles are degrees, clockwise from +x.
// Procedural shapes (ships, creatures, effects, items, backdrops) live in their own classes and are reached
// through drawShape.

#include "Rng.h"
#include "ValueReader.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace assetgen {

class Painter {
public:
    /// A painter for one canvas of w × h pixels, drawing frame values through the reader; seed makes the
    /// random parts of shapes repeatable.
    Painter(cairo_t* cr, int width, int height, const ValueReader& values, std::uint64_t seed);

    /// Draws every layer of an array in order.
    void drawLayers(const nlohmann::json& layers);
    /// Draws one layer with its transform and effects.
    void drawLayer(const nlohmann::json& layer);

    /// Sets the cairo source from a paint (colour or gradient); false when the value is missing.
    bool setPaint(const nlohmann::json& layer, const char* key);
    /// Fills and then strokes the current path with the layer's "fill", "stroke" and "width".
    void fillAndStroke(const nlohmann::json& layer);
    /// Sets a solid colour source.
    void setColor(const Rgba& c);

    /// The cairo context.
    cairo_t* cr() const { return m_cr; }
    /// Canvas width in pixels.
    int width() const { return m_width; }
    /// Canvas height in pixels.
    int height() const { return m_height; }
    /// The frame's value reader.
    const ValueReader& values() const { return m_values; }
    /// A generator for one layer: from the layer's "seed" when it has one, else from the asset's seed (never the frame).
    Rng rng(const nlohmann::json& layer) const;
    /// A path through points; smooth gives a closed Catmull-Rom curve.
    void polygonPath(const nlohmann::json& points, bool smooth, bool closed);
    /// Reads [[x,y],...] into a flat vector (x0, y0, x1, y1, ...).
    std::vector<double> points(const nlohmann::json& points) const;

private:
    void drawShape(const nlohmann::json& layer);
    void applyTransform(const nlohmann::json& layer);
    void drawText(const nlohmann::json& layer);
    /// A text layer with "cellFill" {"w", "h", "ref"}: a glyph scaled so the reference
    /// characters fill a w × h cell centred on "c".
    void drawCellGlyph(const nlohmann::json& layer, const std::string& text, double size);
    void drawBasic(const std::string& shape, const nlohmann::json& layer);

    cairo_t* m_cr;
    int m_width;
    int m_height;
    const ValueReader& m_values;
    std::uint64_t m_seed;
};

} // namespace assetgen
