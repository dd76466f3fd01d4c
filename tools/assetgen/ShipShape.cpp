/*
 * Draws a ship in one of three variants, in local coordinates with the origin at the ship's centre
 * and the nose towards negative y. Colours and animation values are read from the layer, then the
 * context is moved and scaled, and parts are painted from back to front, starting with the engine
 * flames. The helpers share the context's current path: one step builds a path, the next fills or
 * strokes it and leaves it empty. Keep that order, or leftover segments join the next part.
 */
#include "ShipShape.h"

#include "EffectShapes.h"
#include "Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

using nlohmann::json;

namespace {

using Pts = std::vector<std::array<double, 2>>;

void setRgba(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// A closed shape from right-half points (top to bottom), mirrored to the left half.
void symmetricPath(cairo_t* cr, const Pts& half)
{
    // Clearing the path makes the first line_to act as a move_to.
    cairo_new_path(cr);
    for (const auto& q : half)
        cairo_line_to(cr, q[0], q[1]);
    // Walking back up in reverse keeps the outline running round the shape: after (8, 38) comes
    // (-8, 38), which forms a flat tail edge.
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, -(*it)[0], (*it)[1]);
    cairo_close_path(cr);
}

void polyPath(cairo_t* cr, const Pts& pts)
{
    cairo_new_path(cr);
    for (const auto& q : pts)
        cairo_line_to(cr, q[0], q[1]);
    cairo_close_path(cr);
}

Pts mirrored(const Pts& pts)
{
    Pts out;
    for (const auto& q : pts)
        out.push_back({-q[0], q[1]});
    return out;
}

// Metal shading across the hull: light on the left, main in the middle, dark on the right.
void hullFill(cairo_t* cr, const Rgba& light, const Rgba& main, const Rgba& dark, double halfWidth, const Rgba& outline)
{
    // The gradient is centred on x = 0 of the ship, not on the part being filled. A right wing
    // therefore gets the middle to dark end and a left wing the light end, as if lit from one
    // side.
    cairo_pattern_t* g = cairo_pattern_create_linear(-halfWidth, -halfWidth * 0.3, halfWidth, halfWidth * 0.3);
    // The stops use alpha 1, so a translucent hull colour still fills opaquely; the outline keeps
    // its own alpha.
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, main.r, main.g, main.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    // The path is preserved for the outline, and the stroke below then clears it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgba(cr, outline);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Needs an empty path on entry, because an arc is joined by a line to any existing current point.
void canopy(cairo_t* cr, double x, double y, double rx, double ry, const Rgba& col)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before painting keeps the ellipse but not the scale, so the outline has an even
    // width all round.
    cairo_restore(cr);
    // The bright centre sits up and to the left. For a canopy at (0, -20) with radii 5.5 and 11 it
    // is at (-1.65, -24.4).
    cairo_pattern_t* g = cairo_pattern_create_radial(x - rx * 0.3, y - ry * 0.4, 0, x, y, ry * 1.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, col.r, col.g, col.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r * 0.3, col.g * 0.3, col.b * 0.3, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Positions and lengths are in ship units. Angle 90 points down the canvas, away from the nose.
void engineFlame(Painter& p, double x, double y, double len, double width, const Rgba& col)
{
    // Reuse the flame shape in the ship's local frame.
    json f = {{"shape", "flame"},
              {"c", {x, y}},
              {"angle", 90},
              {"len", len},
              {"width", width},
              {"core", {1.0, 1.0, 0.95, 1.0}},
              {"mid", {col.r, col.g, col.b, 1.0}},
              {"outer", {col.r * 0.6, col.g * 0.5, col.b, 0.9}}};
    EffectShapes::flame(p, f);
}

// Strokes an open line through the points; nothing is closed or filled.
void stripe(cairo_t* cr, const Pts& pts, const Rgba& col, double width)
{
    cairo_new_path(cr);
    for (const auto& q : pts)
        cairo_line_to(cr, q[0], q[1]);
    setRgba(cr, col);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace

void ShipShape::draw(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double s = v.number(layer, "s", 1);
    const std::string variant = ValueReader::text(layer, "variant", "arrow");
    const Rgba main = v.color(layer, "main", Rgba{0.2, 0.5, 0.95, 1});
    // The default shades derive from one another: dark and light from main, outline from dark. A
    // layer that sets only "main" gets a matching set, and main has to be read first.
    const Rgba dark = v.color(layer, "dark", ValueReader::mix(main, Rgba{0, 0, 0.1, 1}, 0.6));
    const Rgba light = v.color(layer, "light", ValueReader::mix(main, Rgba{1, 1, 1, 1}, 0.55));
    const Rgba accent = v.color(layer, "accent", Rgba{1, 0.85, 0.2, 1});
    const Rgba glass = v.color(layer, "canopy", Rgba{0.3, 0.9, 1, 1});
    const Rgba flameCol = v.color(layer, "flame", Rgba{0.4, 0.8, 1, 1});
    const Rgba outline = ValueReader::mix(dark, Rgba{0, 0, 0, 1}, 0.6);
    // The clamp bounds the flame length: the arrow's main flame runs from 18 to 18 + 24 * 1.5 =
    // 54, and is 32.4 at the default. Flap has no such limit.
    const double thrust = std::clamp(v.number(layer, "thrust", 0.6), 0.0, 1.5);
    const double flap = v.number(layer, "flap", 0);

    cairo_save(cr);
    cairo_translate(cr, c[0], c[1]);
    // Strokes are scaled as well, so at s = 2 a 2.2 outline is drawn 4.4 units wide.
    cairo_scale(cr, s, s);

    // Any name other than "angel" or "delta" ends in the last branch and draws the arrow.
    if (variant == "angel") {
        // Twin small engines under feathered wings.
        engineFlame(p, -8, 38, 14 + 16 * thrust, 9, flameCol);
        engineFlame(p, 8, 38, 14 + 16 * thrust, 9, flameCol);
        // Three feathers a side, sweeping up and out; the wing beat lifts their tips.
        for (int side = -1; side <= 1; side += 2) {
            // Counting down paints feather 0 last, on top of the others.
            for (int i = 2; i >= 0; --i) {
                // Higher feathers numbers swing further while the root points stay fixed. At flap
                // 1 the tip of feather 2 rises by 12, from (36, -4) to (36, -16), and that of
                // feather 0 by 6.
                const double lift = flap * (6 + 3 * i);
                Pts f = {{9, -6.0 + i * 9},
                         {26, -22.0 + i * 10 - lift * 0.6},
                         {50.0 - i * 7, -34.0 + i * 15 - lift},
                         {44.0 - i * 7, -20.0 + i * 15 - lift * 0.8},
                         {30, -6.0 + i * 12 - lift * 0.3},
                         {10, 8.0 + i * 9}};
                if (side < 0)
                    f = mirrored(f);
                polyPath(cr, f);
                const Rgba fc = ValueReader::mix(light, main, i * 0.35);
                hullFill(cr, fc, ValueReader::mix(fc, main, 0.5), ValueReader::mix(main, dark, 0.4 + 0.2 * i), 50,
                         outline);
            }
        }
        // Slender body with a heart-shaped canopy.
        cairo_save(cr);
        // The unit circle becomes an ellipse centred at y = -2.1, reaching from -44.1 to 39.9.
        cairo_scale(cr, 12, 42);
        cairo_arc(cr, 0, -0.05, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        hullFill(cr, light, main, dark, 12, outline);
        stripe(cr, {{0, -38}, {0, 30}}, accent, 2.5);
        canopy(cr, 0, -16, 6.5, 11, glass);
        // Halo ring over the nose.
        cairo_save(cr);
        cairo_translate(cr, 0, -44);
        cairo_scale(cr, 13, 4.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgba(cr, accent);
        cairo_set_line_width(cr, 2.8);
        cairo_stroke(cr);
    } else if (variant == "delta") {
        engineFlame(p, 0, 38, 16 + 20 * thrust, 12, flameCol);
        engineFlame(p, -31, 37, 10 + 14 * thrust, 8, flameCol);
        engineFlame(p, 31, 37, 10 + 14 * thrust, 8, flameCol);
        // Positive flap moves the wing tips down here, opposite to the angel's feathers; nose and
        // tail points stay put.
        const double tip = flap * 3;
        symmetricPath(cr, {{0, -52}, {10, -28}, {24, -2 + tip}, {50, 26 + tip}, {46, 32 + tip}, {14, 30}, {8, 38}});
        hullFill(cr, light, main, dark, 50, outline);
        // Side pods.
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            // The pod's lower edge lands at 14 + 22 = 36, just above its flame at y = 37.
            cairo_translate(cr, side * 31, 14);
            cairo_new_path(cr);
            cairo_move_to(cr, -6, 22);
            cairo_line_to(cr, -6, -10);
            cairo_curve_to(cr, -6, -24, 6, -24, 6, -10);
            cairo_line_to(cr, 6, 22);
            cairo_close_path(cr);
            // Back in ship coordinates, the shared gradient shades the pods differently: the left
            // pod's centre falls near 0.19 along it and the right one's near 0.90.
            cairo_restore(cr);
            hullFill(cr, ValueReader::mix(accent, Rgba{1, 1, 1, 1}, 0.3), accent, ValueReader::mix(accent, dark, 0.6),
                     40, outline);
        }
        // Canards and panel stripes.
        for (int side = -1; side <= 1; side += 2) {
            // Multiplying x by side mirrors the points in place, so no mirrored copy is needed.
            Pts canard = {{side * 9.0, -30}, {side * 22.0, -24}, {side * 20.0, -20}, {side * 9.0, -22}};
            polyPath(cr, canard);
            hullFill(cr, light, main, dark, 22, outline);
            stripe(cr, {{side * 11.0, 2}, {side * 23.0, 16}}, accent, 2.2);
        }
        canopy(cr, 0, -18, 6, 12, glass);
    } else {
        // "arrow": a swept fighter with twin tail fins and one big engine.
        engineFlame(p, 0, 40, 18 + 24 * thrust, 13, flameCol);
        const double tip = flap * 3;
        // Wings.
        for (int side = -1; side <= 1; side += 2) {
            // Only the two outer points move with flap. The stripe's end and the tip light add the
            // same offset, or they would drift off the wing.
            Pts wing = {{8, -8}, {48, 20 + tip}, {47, 30 + tip}, {10, 22}};
            if (side < 0)
                wing = mirrored(wing);
            polyPath(cr, wing);
            hullFill(cr, light, main, dark, 48, outline);
            stripe(cr, side > 0 ? Pts{{14, 6}, {44, 24 + tip}} : Pts{{-14, 6}, {-44, 24 + tip}}, accent, 3);
            // Wing-tip light.
            cairo_arc(cr, side * 46.0, 26 + tip, 2.6, 0, 2 * M_PI);
            setRgba(cr, accent);
            cairo_fill(cr);
        }
        // Tail fins.
        for (int side = -1; side <= 1; side += 2) {
            Pts fin = {{6, 20}, {20, 36}, {19, 44}, {6, 38}};
            if (side < 0)
                fin = mirrored(fin);
            polyPath(cr, fin);
            hullFill(cr, light, main, dark, 20, outline);
        }
        // Fuselage.
        symmetricPath(cr, {{0, -56}, {5, -40}, {9, -18}, {10, 12}, {8, 36}, {6, 42}});
        // The fuselage is painted after wings and fins to cover their inner edges.
        hullFill(cr, light, main, dark, 10, outline);
        stripe(cr, {{0, -50}, {0, -34}}, accent, 2.5);
        canopy(cr, 0, -20, 5.5, 11, glass);
        // Gun barrels on the wing roots.
        for (int side = -1; side <= 1; side += 2) {
            // Subtracting half the width centres the barrels on x = ±15, so the right one spans
            // 13.4 to 16.6.
            cairo_rectangle(cr, side * 15.0 - 1.6, -10, 3.2, 12);
            setRgba(cr, outline);
            cairo_fill(cr);
        }
    }
    // Undoes the move and scale so that later layers start from the caller's coordinates.
    cairo_restore(cr);
}

} // namespace assetgen
