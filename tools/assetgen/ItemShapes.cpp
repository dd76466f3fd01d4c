/*
 * Draws gems, coins, bubbles and buttons as stacks of cairo fills and strokes on the painter's
 * context. Each shape reads its settings from the layer's JSON through the painter's ValueReader,
 * falls back to sizes taken from the canvas, and derives its lighter and darker tones from one
 * base colour. Painting runs from back to front, so the order of the steps decides what stays
 * visible, and the highlights come last. The context's current path is shared by all the steps; a
 * plain fill or stroke empties it, while the preserve variants keep it for the next step.
 */
#include "ItemShapes.h"

#include "Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

using nlohmann::json;

namespace {

// Positive k blends towards white and negative k towards black, with the size of k as the amount.
// The target takes the alpha of c, so both ends of the blend have the same opacity.
Rgba shade(const Rgba& c, double k)
{
    if (k >= 0)
        return ValueReader::mix(c, Rgba{1, 1, 1, c.a}, k);
    return ValueReader::mix(c, Rgba{0, 0, 0, c.a}, -k);
}

void setRgba(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is held between 0 and half the shorter side, so the corner arcs cannot overlap: a
    // 100 by 20 box asked for radius 30 gets 10.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc. The straight edges need no calls of their own, as each arc is joined to the one before
    // it and closing the path adds the last edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Builds a four-pointed star from curves whose two control points coincide close to the centre, at
// 0.12 r, which pulls the sides inwards and leaves thin tips at distance r.
void sparkle(cairo_t* cr, double x, double y, double r, double alpha)
{
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
    cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
    cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
    cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
    cairo_fill(cr);
}

} // namespace

void ItemShapes::gem(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r = v.number(layer, "r", std::min(p.width(), p.height()) * 0.42);
    const Rgba col = v.color(layer, "color", Rgba{0.9, 0.1, 0.2, 1});
    const std::string cut = ValueReader::text(layer, "cut", "hex");

    // Outline points of the cut, clockwise from the top, and the table (top face) as a fraction.
    std::vector<std::array<double, 2>> outline;
    // Outlines are in units of r around the centre, with y growing downwards, so an angle of -90
    // degrees is the top. "round" is really a ten-sided polygon, which gives it ten facets.
    if (cut == "round") {
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + 2 * M_PI * i / 10;
            outline.push_back({std::cos(a), std::sin(a)});
        }
    } else if (cut == "square") {
        outline = {{-0.55, -0.85}, {0.55, -0.85}, {0.85, -0.55}, {0.85, 0.55},
                   {0.55, 0.85},   {-0.55, 0.85}, {-0.85, 0.55}, {-0.85, -0.55}};
    } else if (cut == "drop") {
        outline = {{0, -1},   {0.45, -0.35}, {0.75, 0.2},  {0.55, 0.75},
                   {0, 0.95}, {-0.55, 0.75}, {-0.75, 0.2}, {-0.45, -0.35}};
    } else if (cut == "diamond") {
        outline = {{-0.5, -0.7}, {0.5, -0.7}, {0.95, -0.25}, {0, 0.95}, {-0.95, -0.25}};
    } else {
        // Serves "hex" and any unknown cut. The sixth-turn steps are narrowed to 0.92 in x, so the
        // second point lies at about (0.80, -0.5).
        for (int i = 0; i < 6; ++i) {
            const double a = -M_PI / 2 + 2 * M_PI * i / 6;
            outline.push_back({std::cos(a) * 0.92, std::sin(a)});
        }
    }
    const double table = 0.5;
    // Dark outline first so the gem stands out on any backdrop.
    cairo_new_path(cr);
    for (const auto& q : outline)
        cairo_line_to(cr, c[0] + q[0] * r, c[1] + q[1] * r);
    cairo_close_path(cr);
    setRgba(cr, shade(col, -0.65));
    cairo_set_line_width(cr, std::max(2.0, r * 0.12));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the path and the fill that follows covers its inner half, so only
    // the outer half remains as the outline: with r = 50 the pen is 6 wide and 3 stay visible.
    cairo_stroke_preserve(cr);
    setRgba(cr, col);
    cairo_fill(cr);
    // Facets between the outline and the table, lit from the upper left.
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % n];
        const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
        // Takes the edge's midpoint against a unit vector pointing up and left (0.6, 0.8). The top
        // edge of the square cut, with midpoint (0, -0.85), gets 0.68 and is blended about 0.31
        // towards white; the bottom edge gets -0.68 and is darkened equally.
        const double light = std::clamp(-(mx * 0.6 + my * 0.8), -1.0, 1.0);
        cairo_move_to(cr, c[0] + a[0] * r, c[1] + a[1] * r);
        cairo_line_to(cr, c[0] + b[0] * r, c[1] + b[1] * r);
        // The inner corners are visited in reverse order so that the quad does not cross itself.
        // Their scale and the small upward shift must match the table polygon drawn below, or gaps
        // would show between the two.
        cairo_line_to(cr, c[0] + b[0] * r * table, c[1] + b[1] * r * table - r * 0.05);
        cairo_line_to(cr, c[0] + a[0] * r * table, c[1] + a[1] * r * table - r * 0.05);
        cairo_close_path(cr);
        setRgba(cr, shade(col, light * 0.45));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    for (const auto& q : outline)
        cairo_line_to(cr, c[0] + q[0] * r * table, c[1] + q[1] * r * table - r * 0.05);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(c[0] - r * 0.5, c[1] - r * 0.5, c[0] + r * 0.5, c[1] + r * 0.5);
    const Rgba hi = shade(col, 0.55), lo = shade(col, 0.1);
    // The stops fix alpha at 1, so the table is opaque even when the gem's colour is translucent.
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    sparkle(cr, c[0] - r * 0.28, c[1] - r * 0.38, r * 0.32, 0.95);
}

void ItemShapes::coin(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r = v.number(layer, "r", std::min(p.width(), p.height()) * 0.44);
    const Rgba metal = v.color(layer, "color", Rgba{1, 0.8, 0.2, 1});
    const Rgba dark = v.color(layer, "dark", shade(metal, -0.5));
    // A scale of zero would give cairo a matrix it cannot invert and put the context into an error
    // state, so the narrowest coin keeps 8% of its width.
    const double spin = std::clamp(v.number(layer, "spin", 1), 0.08, 1.0);
    cairo_save(cr);
    cairo_translate(cr, c[0], c[1]);
    // Everything up to the matching restore is drawn around the origin and squeezed sideways only,
    // including the gradient and the pen of the ring, which is why the ring looks thinner at its
    // left and right when the coin is turned.
    cairo_scale(cr, spin, 1);
    // Rim: the coin's edge, dark, then the bright face.
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    setRgba(cr, shade(dark, -0.35));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r * 0.9, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(-r, -r, r, r);
    const Rgba hi = shade(metal, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, metal.r, metal.g, metal.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
    setRgba(cr, shade(dark, -0.1));
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    cairo_stroke(cr);
    // Embossed symbol: dark offset copy, then the light one.
    const std::string symbol = ValueReader::text(layer, "symbol", "");
    // The inner save and restore keep the shift of the first pass from carrying over, so the light
    // copy lands centred and leaves a dark sliver at the lower right.
    for (int pass = 0; pass < 2; ++pass) {
        const double off = pass == 0 ? r * 0.05 : 0;
        cairo_save(cr);
        cairo_translate(cr, off, off);
        if (symbol.empty()) {
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart alternate between radius 0.48 r and 0.2 r, giving
                // five tips with the first at the top. The path is empty here, so the first
                // line_to only sets the starting point.
                const double a = -M_PI / 2 + M_PI * i / 5;
                const double rr = (i % 2 == 0) ? r * 0.48 : r * 0.2;
                cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
            }
            cairo_close_path(cr);
        } else {
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, r * 1.0);
            cairo_text_extents_t e;
            cairo_text_extents(cr, symbol.c_str(), &e);
            // Centres the ink rather than the advance width: with a bearing of 2 and a width of 20
            // the text starts at -12, and its ink spans -10 to 10. The same is done vertically.
            cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
            cairo_text_path(cr, symbol.c_str());
        }
        setRgba(cr, pass == 0 ? shade(dark, -0.3) : shade(metal, 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Drawn after the restore so the sparkle keeps its own shape; only its offset follows the
    // squeeze. With r = 100 and spin 0.5 it sits 21 to the left instead of 42.
    sparkle(cr, c[0] - r * 0.42 * spin, c[1] - r * 0.45, r * 0.3, 0.9);
}

void ItemShapes::bubble(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r = v.number(layer, "r", std::min(p.width(), p.height()) * 0.46);
    const Rgba col = v.color(layer, "color", Rgba{0.3, 0.7, 1, 1});
    cairo_pattern_t* g = cairo_pattern_create_radial(c[0] - r * 0.3, c[1] - r * 0.35, r * 0.1, c[0], c[1], r);
    const Rgba in = shade(col, 0.35), out = shade(col, -0.45);
    // The stops carry their own alpha and ignore that of the colour. The glass is thinnest at
    // three quarters of the gradient and densest at the edge.
    cairo_pattern_add_color_stop_rgba(g, 0, in.r, in.g, in.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.75, col.r, col.g, col.b, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, out.r, out.g, out.b, 0.95);
    cairo_set_source(cr, g);
    cairo_arc(cr, c[0], c[1], r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(1.5, r * 0.07));
    setRgba(cr, shade(col, 0.6));
    // At 0.96 r the bright rim stays inside the disc: for r = 50 the 3.5 wide line covers 46.25 to
    // 49.75.
    cairo_arc(cr, c[0], c[1], r * 0.96, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Window reflection in the upper left.
    cairo_save(cr);
    cairo_translate(cr, c[0] - r * 0.35, c[1] - r * 0.45);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.42, r * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps the tilted ellipse because cairo transforms points as they are added;
    // restoring before the fill only resets the matrix.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

void ItemShapes::button(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const double x = v.number(layer, "x", 2), y = v.number(layer, "y", 2);
    // With the default origin of 2, these sizes leave 2 units free on the left and right and 4
    // below, where the shadow reaches past the button by 2% of its height.
    const double w = v.number(layer, "w", p.width() - 4), h = v.number(layer, "h", p.height() - 6);
    const double r = v.number(layer, "radius", h * 0.3);
    const Rgba col = v.color(layer, "color", Rgba{0.2, 0.55, 0.95, 1});
    const Rgba dark = v.color(layer, "dark", shade(col, -0.55));
    const Rgba light = v.color(layer, "light", shade(col, 0.5));
    const bool pressed = v.number(layer, "pressed", 0) > 0;
    // Pressing lowers the face and thins the visible side while the bottom edge stays put. For h =
    // 100 and y = 0 the raised face covers 0 to 90 and the pressed one 6 to 96, and the side ends
    // at 100 in both.
    const double depth = pressed ? h * 0.04 : h * 0.1;
    const double top = pressed ? y + h * 0.06 : y;
    // Drop shadow and the button's side (its depth), then the face with a bevel and a highlight.
    roundedRect(cr, x + 1, y + h * 0.08, w - 2, h * 0.94, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, x, top + depth, w, h - depth - (pressed ? h * 0.06 : 0), r);
    setRgba(cr, dark);
    cairo_fill(cr);
    const double faceH = h - depth - (pressed ? h * 0.06 : 0);
    roundedRect(cr, x, top, w, faceH, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + faceH);
    // A pressed face ignores "light" and uses two darkened tones instead, so it looks turned away
    // from the light.
    const Rgba a = pressed ? shade(col, -0.15) : light, b = pressed ? shade(col, -0.3) : col;
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, b.r, b.g, b.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, shade(b, -0.2).r, shade(b, -0.2).g, shade(b, -0.2).b, 1);
    cairo_set_source(cr, g);
    // The path is kept so that the outline below follows exactly the same edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgba(cr, shade(dark, -0.3));
    cairo_set_line_width(cr, std::max(1.5, h * 0.035));
    cairo_stroke(cr);
    // Glossy highlight on the upper half of the face.
    const double inset = std::max(2.0, h * 0.07);
    roundedRect(cr, x + inset, top + inset * 0.7, w - 2 * inset, faceH * 0.42, std::max(1.0, r - inset));
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, top, 0, top + faceH * 0.5);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, pressed ? 0.18 : 0.45);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
}

} // namespace assetgen
