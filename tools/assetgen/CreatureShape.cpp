/*
 * Paints one animated creature from a JSON layer straight onto the painter's Cairo context. draw()
 * reads the settings and the loop phase, then works from back to front: wings, tentacles or limbs,
 * horns, spikes, body, markings and face, so later parts cover the roots of earlier ones. Helpers
 * such as horn() and mouth() build a path around a given point and use it up by filling and
 * stroking, while smoothClosed() leaves its path for bodyFill() to paint. The current path is
 * shared through the context, so a step must use up its own before the next one starts.
 */
#include "CreatureShape.h"

#include "Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

using nlohmann::json;

namespace {

void setRgba(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

Rgba lighten(const Rgba& c, double k)
{
    return ValueReader::mix(c, Rgba{1, 1, 1, c.a}, k);
}
Rgba darken(const Rgba& c, double k)
{
    return ValueReader::mix(c, Rgba{0, 0, 0, c.a}, k);
}

// Fill the current path with a lit-from-the-upper-left body gradient and a dark outline.
void bodyFill(cairo_t* cr, double x, double y, double r, const Rgba& light, const Rgba& main, const Rgba& dark)
{
    // The inner circle sits 0.35 r left of and 0.4 r above the centre, which makes the highlight.
    // x, y and r only place the light and set the outline width, so they need not match the path:
    // horns pass their base and length.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r * 1.15);
    // The stops ignore the colours' alpha, so bodies are filled opaque and hide the roots of the
    // parts drawn behind them.
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, main.r, main.g, main.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgba(cr, darken(dark, 0.55));
    cairo_set_line_width(cr, std::max(2.0, r * 0.07));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Draws a closed Catmull-Rom curve as Bezier pieces, one per point, passing through each point.
// The handles are a sixth of the distance between a point's two neighbours, on both sides of it,
// so pieces join without a kink: neighbours at 0 and 60 give handles of 10. p must not be empty,
// since p[0] is read at once.
void smoothClosed(cairo_t* cr, const std::vector<std::array<double, 2>>& p)
{
    const std::size_t n = p.size();
    cairo_new_path(cr);
    cairo_move_to(cr, p[0][0], p[0][1]);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p0 = p[(i + n - 1) % n];
        const auto& p1 = p[i];
        const auto& p2 = p[(i + 1) % n];
        const auto& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6, p2[0] - (p3[0] - p1[0]) / 6,
                       p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1]);
    }
    cairo_close_path(cr);
}

// Draws the white, squeezed in height by open, then iris, pupil and glint unsquashed on top. There
// is no cairo_new_path here, so a leftover path would be painted along with the eye.
void eye(cairo_t* cr, double x, double y, double r, const Rgba& iris, double open)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The floor of 0.12 keeps the matrix invertible, which Cairo requires, even for open = 0.
    // Restoring before the stroke gives the outline an even width; the path survives the restore
    // because it is not part of the saved state.
    cairo_scale(cr, 1, std::max(0.12, open));
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.96, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.05, 1);
    cairo_set_line_width(cr, std::max(1.2, r * 0.18));
    cairo_stroke(cr);
    // A nearly shut eye stays a slit, as the round iris would stick out of it. draw() passes 0.15
    // on the frame with index count / 2, so index 2 of 4 or 4 of 8, and 1 otherwise.
    if (open < 0.3)
        return;
    // The iris looks down towards the hero.
    cairo_arc(cr, x, y + r * 0.28, r * 0.56, 0, 2 * M_PI);
    setRgba(cr, iris);
    cairo_fill(cr);
    cairo_arc(cr, x, y + r * 0.34, r * 0.28, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.22, y + r * 0.05, r * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// side points from the eye towards the middle of the face: 1 for a left eye, -1 for a right one.
// The outer end is 1.25 r up and the inner one 0.7 r, so the brow slopes down inwards; side 0 puts
// both ends at x and gives an upright stroke.
void angryBrow(cairo_t* cr, double x, double y, double r, int side)
{
    cairo_move_to(cr, x - side * r * 1.1, y - r * 1.25);
    cairo_line_to(cr, x + side * r * 0.9, y - r * 0.7);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.05, 1);
    cairo_set_line_width(cr, std::max(1.5, r * 0.35));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void mouth(cairo_t* cr, double x, double y, double w, bool teeth)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w * 0.5, y + w * 0.7, x + w * 0.5, y + w * 0.7, x + w, y);
    cairo_curve_to(cr, x + w * 0.4, y + w * 0.2, x - w * 0.4, y + w * 0.2, x - w, y);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.25, 0.02, 0.05, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.05, 0.0, 0.02, 1);
    cairo_set_line_width(cr, std::max(1.0, w * 0.1));
    cairo_stroke(cr);
    if (!teeth)
        return;
    cairo_set_source_rgba(cr, 1, 1, 0.95, 1);
    const int n = 4;
    for (int i = 0; i < n; ++i) {
        const double tx = x - w * 0.7 + w * 1.4 * (i + 0.5) / n;
        const double ty = y + w * 0.12;
        cairo_move_to(cr, tx - w * 0.14, ty);
        cairo_line_to(cr, tx + w * 0.14, ty);
        cairo_line_to(cr, tx, ty + w * 0.3);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void horn(cairo_t* cr, double x, double y, double len, double angle, const Rgba& col)
{
    // (dx, dy) runs along the horn and (nx, ny) across it. Since y grows downwards, an angle of
    // -pi / 2 points straight up, with dx = 0 and dy = -1.
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double nx = -dy, ny = dx;
    const double w = len * 0.28;
    cairo_new_path(cr);
    cairo_move_to(cr, x + nx * w, y + ny * w);
    cairo_curve_to(cr, x + dx * len * 0.5 + nx * w, y + dy * len * 0.5 + ny * w, x + dx * len * 0.9 + nx * w * 0.6,
                   y + dy * len * 0.9, x + dx * len, y + dy * len);
    cairo_curve_to(cr, x + dx * len * 0.6, y + dy * len * 0.6, x - nx * w * 0.2, y - ny * w, x - nx * w, y - ny * w);
    cairo_close_path(cr);
    bodyFill(cr, x, y, len, lighten(col, 0.5), col, darken(col, 0.5));
}

void wing(cairo_t* cr, double x, double y, double r, int side, double beat, const Rgba& col)
{
    // Each trailing corner takes a smaller share of lift, from 0.6 near the tip to 0.2, and the
    // two root points take none, so the wing swings about the shoulder. side mirrors the x
    // offsets.
    const double lift = beat * r * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r * 0.3);
    cairo_curve_to(cr, x + side * r * 0.6, y - r * 0.9 - lift, x + side * r * 1.3, y - r * 0.9 - lift,
                   x + side * r * 1.55, y - r * 0.45 - lift);
    cairo_line_to(cr, x + side * r * 1.3, y - r * 0.05 - lift * 0.6);
    cairo_line_to(cr, x + side * r * 1.1, y + r * 0.25 - lift * 0.4);
    cairo_line_to(cr, x + side * r * 0.8, y + r * 0.05 - lift * 0.3);
    cairo_line_to(cr, x + side * r * 0.55, y + r * 0.35 - lift * 0.2);
    cairo_line_to(cr, x, y + r * 0.2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + side * r * 1.5, y);
    const Rgba a = darken(col, 0.2), b = lighten(col, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, 0.95);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgba(cr, darken(col, 0.7));
    cairo_set_line_width(cr, std::max(1.5, r * 0.05));
    cairo_stroke(cr);
}

} // namespace

// Fields missing from the layer get the defaults given here. An unknown body is not an error: it
// becomes a plain ellipse with the common eyes and mouth.
void CreatureShape::draw(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r = v.number(layer, "r", std::min(p.width(), p.height()) * 0.36);
    const std::string body = ValueReader::text(layer, "body", "blob");
    const Rgba main = v.color(layer, "main", Rgba{0.4, 0.8, 0.3, 1});
    const Rgba dark = v.color(layer, "dark", darken(main, 0.55));
    const Rgba light = v.color(layer, "light", lighten(main, 0.5));
    const Rgba iris = v.color(layer, "eye", Rgba{0.9, 0.15, 0.1, 1});
    const Rgba accent = v.color(layer, "accent", Rgba{1, 0.8, 0.2, 1});
    const int eyes = int(v.number(layer, "eyes", 2));
    const int horns = int(v.number(layer, "horns", 0));
    const bool teeth = v.number(layer, "teeth", 1) > 0;
    const bool wings = v.number(layer, "wings", 0) > 0;
    const int spikes = int(v.number(layer, "spikes", 0));
    const double wiggle = v.number(layer, "wiggle", 1);
    // Motion uses sines of ph and its whole multiples with fixed offsets, so a phase running from
    // 0 to 1 ends where it began and the loop closes. Keep new motion to whole multiples. wiggle 0
    // stills the body, but rotors, fuse spark and blink go on.
    const double ph = 2 * M_PI * v.frame().phase();
    const double beat = std::sin(ph) * wiggle;
    const double squash = 1 + 0.04 * std::sin(ph * 2) * wiggle;
    // Blink on the third frame of a loop long enough to carry it.
    const double open = (v.frame().count >= 4 && v.frame().index == v.frame().count / 2) ? 0.15 : 1.0;
    Rng rng = p.rng(layer);
    // Every creature bobs over its loop, so even the stiff bodies (eyes, skulls) move.
    const double x = c[0], y = c[1] + std::sin(ph) * r * 0.07 * wiggle;

    if (wings || body == "bat") {
        // A bat gets wings even when the layer asks for none. Their roots lie 0.6 r off centre and
        // are covered by the body later.
        wing(cr, x - r * 0.6, y, r, -1, beat, ValueReader::mix(dark, accent, 0.25));
        wing(cr, x + r * 0.6, y, r, 1, beat, ValueReader::mix(dark, accent, 0.25));
    }

    // Appendages behind the body.
    if (body == "squid" || body == "jelly") {
        const int n = body == "squid" ? 5 : 6;
        for (int i = 0; i < n; ++i) {
            const double bx = x - r * 0.7 + r * 1.4 * (i + 0.5) / n;
            cairo_new_path(cr);
            cairo_move_to(cr, bx, y - r * 0.2);
            const double sway = std::sin(ph + i * 1.3) * r * 0.25 * wiggle;
            if (body == "squid")
                cairo_curve_to(cr, bx + sway, y + r * 0.5, bx - sway, y + r * 0.9, bx + sway * 0.5, y + r * 1.35);
            else
                cairo_curve_to(cr, bx - sway, y + r * 0.4, bx + sway, y + r * 0.8, bx, y + r * 1.2);
            setRgba(cr, darken(main, 0.2));
            cairo_set_line_width(cr, body == "squid" ? r * 0.2 : r * 0.1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Stroking the same path twice, the second time lighter and half as wide, makes the
            // line look like a rounded tube.
            cairo_stroke_preserve(cr);
            setRgba(cr, lighten(main, 0.25));
            cairo_set_line_width(cr, body == "squid" ? r * 0.1 : r * 0.05);
            cairo_stroke(cr);
        }
    }
    if (body == "crab" || body == "beetle") {
        // Legs and pincers reaching down.
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 3; ++i) {
                const double ly = y - r * 0.35 + i * r * 0.35;
                // Legs on one side are about a third of a turn apart (2.1 radians), and the other
                // side is half a turn off, so opposite legs kick in opposite directions. The hip
                // does not move, only knee and foot.
                const double kick = std::sin(ph + i * 2.1 + (side > 0 ? M_PI : 0)) * r * 0.12 * wiggle;
                cairo_move_to(cr, x + side * r * 0.6, ly);
                cairo_line_to(cr, x + side * r * 1.05, ly - r * 0.15 + kick);
                cairo_line_to(cr, x + side * r * 1.2, ly + r * 0.25 + kick);
                setRgba(cr, darken(dark, 0.3));
                cairo_set_line_width(cr, r * 0.09);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
            if (body == "crab") {
                const double open2 = 0.3 + 0.2 * std::sin(ph) * wiggle;
                const double px = x + side * r * 0.7, py = y + r * 0.9;
                cairo_new_path(cr);
                cairo_arc(cr, px, py, r * 0.32, 0, 2 * M_PI);
                bodyFill(cr, px, py, r * 0.32, light, accent, dark);
                for (int j = -1; j <= 1; j += 2) {
                    cairo_new_path(cr);
                    const double a = M_PI / 2 + j * open2;
                    cairo_move_to(cr, px, py);
                    cairo_line_to(cr, px + std::cos(a) * r * 0.55 - j * r * 0.1, py + std::sin(a) * r * 0.55);
                    cairo_line_to(cr, px + std::cos(a) * r * 0.3 + j * r * 0.08, py + std::sin(a) * r * 0.3);
                    cairo_close_path(cr);
                    bodyFill(cr, px, py, r * 0.5, light, accent, dark);
                }
            } else {
                cairo_new_path(cr);
                cairo_move_to(cr, x + side * r * 0.25, y + r * 0.75);
                cairo_curve_to(cr, x + side * r * 0.5, y + r * 1.1, x + side * r * 0.2, y + r * 1.35,
                               x + side * r * 0.05, y + r * 1.3);
                cairo_curve_to(cr, x + side * r * 0.25, y + r * 1.1, x + side * r * 0.15, y + r * 0.95,
                               x + side * r * 0.05, y + r * 0.8);
                cairo_close_path(cr);
                bodyFill(cr, x, y + r, r * 0.4, light, accent, dark);
            }
        }
    }
    if (body == "drone") {
        // Rotor blades spinning over the loop.
        for (int side = -1; side <= 1; side += 2) {
            const double rx = x + side * r * 0.95, ry = y - r * 0.55;
            cairo_set_line_width(cr, r * 0.08);
            setRgba(cr, darken(dark, 0.4));
            cairo_move_to(cr, x + side * r * 0.4, y - r * 0.2);
            cairo_line_to(cr, rx, ry);
            cairo_stroke(cr);
            for (int b = 0; b < 2; ++b) {
                const double a = ph * 2 + b * M_PI;
                cairo_save(cr);
                cairo_translate(cr, rx, ry);
                cairo_scale(cr, 1, 0.35);
                cairo_move_to(cr, 0, 0);
                cairo_arc(cr, 0, 0, r * 0.5, a - 0.35, a + 0.35);
                cairo_close_path(cr);
                cairo_restore(cr);
                cairo_set_source_rgba(cr, 0.85, 0.9, 1, 0.55);
                cairo_fill(cr);
            }
            cairo_arc(cr, rx, ry, r * 0.1, 0, 2 * M_PI);
            setRgba(cr, accent);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < horns; ++i) {
        // k runs from -0.5 to 0.5; a single horn gets 0, which also avoids dividing by zero. Three
        // horns stand at -0.8, 0 and 0.8 radians from upright, and k * 0.4 turns the outer ones
        // back to 0.6.
        const double k = horns == 1 ? 0 : (double(i) / (horns - 1) - 0.5);
        const double a = -M_PI / 2 + k * 1.6;
        horn(cr, x + std::cos(a) * r * 0.75, y + std::sin(a) * r * 0.75 * squash, r * 0.55, a - k * 0.4,
             lighten(accent, 0.1));
    }
    if (spikes > 0) {
        for (int i = 0; i < spikes; ++i) {
            const double a = 2 * M_PI * (i + 0.5) / spikes + std::sin(ph) * 0.05 * wiggle;
            // The base takes 55 % of a spike's share of the circle, so gaps remain: with 8 spikes
            // the spacing is 0.785 and the base 0.432 radians.
            const double w = M_PI / spikes * 0.55;
            cairo_new_path(cr);
            cairo_move_to(cr, x + std::cos(a - w) * r * 0.9, y + std::sin(a - w) * r * 0.9);
            cairo_line_to(cr, x + std::cos(a) * r * 1.35, y + std::sin(a) * r * 1.35);
            cairo_line_to(cr, x + std::cos(a + w) * r * 0.9, y + std::sin(a + w) * r * 0.9);
            cairo_close_path(cr);
            bodyFill(cr, x, y, r * 1.3, lighten(accent, 0.4), accent, darken(accent, 0.5));
        }
    }

    // The body itself.
    std::vector<std::array<double, 2>> outline;
    const double rx = r, ry = r * squash;
    if (body == "blob" || body == "spiky") {
        for (int i = 0; i < 10; ++i) {
            const double a = 2 * M_PI * i / 10;
            // The random part gives the lumpy outline and the sine the wobble, shifted by i so
            // that points do not move in step. Points take their random numbers in order, so an
            // extra draw from rng before this loop would change the shape.
            const double k = rng.range(0.86, 1.08) + 0.05 * std::sin(ph + i) * wiggle;
            outline.push_back({x + std::cos(a) * rx * k, y + std::sin(a) * ry * k});
        }
        smoothClosed(cr, outline);
    } else if (body == "squid" || body == "jelly") {
        cairo_new_path(cr);
        const double bot = y + r * (body == "jelly" ? 0.25 : 0.45);
        cairo_move_to(cr, x - rx, bot);
        // Handles 1.2 ry up do not mean a dome that high: the curve peaks at (2 * 0.25 - 6 * 1.2)
        // / 8 = -0.84 r for a jelly without squash.
        cairo_curve_to(cr, x - rx, y - ry * 1.2, x + rx, y - ry * 1.2, x + rx, bot);
        if (body == "jelly") {
            // Runs right to left because the dome ended at the right. Six scallops of rx / 3 each
            // bring the path back to x - rx, where it began.
            for (int i = 5; i >= 0; --i) {
                const double fx = x - rx + 2 * rx * i / 6.0;
                cairo_curve_to(cr, fx + rx / 6, bot + r * 0.22, fx + rx / 12, bot + r * 0.22, fx, bot);
            }
        } else {
            cairo_curve_to(cr, x + rx * 0.6, bot + r * 0.35, x - rx * 0.6, bot + r * 0.35, x - rx, bot);
        }
        cairo_close_path(cr);
    } else if (body == "crab" || body == "beetle") {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx * (body == "crab" ? 1.1 : 0.85), ry * (body == "crab" ? 0.8 : 1.05));
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    } else if (body == "drone") {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 6 + 2 * M_PI * i / 6;
            // With no current point the first line_to acts as a move_to. Starting at 30 degrees
            // puts corners at top and bottom and upright edges at the sides.
            cairo_line_to(cr, x + std::cos(a) * rx, y + std::sin(a) * ry * 0.85);
        }
        cairo_close_path(cr);
    } else if (body == "skull") {
        cairo_new_path(cr);
        cairo_move_to(cr, x - rx * 0.95, y + ry * 0.1);
        cairo_curve_to(cr, x - rx * 1.1, y - ry * 1.3, x + rx * 1.1, y - ry * 1.3, x + rx * 0.95, y + ry * 0.1);
        cairo_curve_to(cr, x + rx * 0.8, y + ry * 0.5, x + rx * 0.6, y + ry * 0.6, x + rx * 0.5, y + ry * 0.95);
        cairo_line_to(cr, x - rx * 0.5, y + ry * 0.95);
        cairo_curve_to(cr, x - rx * 0.6, y + ry * 0.6, x - rx * 0.8, y + ry * 0.5, x - rx * 0.95, y + ry * 0.1);
        cairo_close_path(cr);
    } else {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    // Each branch above must leave a finished path and paint nothing, since this call fills and
    // outlines it.
    bodyFill(cr, x, y, r, light, main, dark);

    // Body markings.
    if (body == "beetle") {
        cairo_move_to(cr, x, y - ry * 1.0);
        cairo_line_to(cr, x, y + ry * 0.95);
        setRgba(cr, darken(dark, 0.5));
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, x + side * r * 0.42, y - r * 0.35, r * 0.14, 0, 2 * M_PI);
            setRgba(cr, accent);
            cairo_fill(cr);
        }
    } else if (body == "bomb") {
        // Hazard band, fuse and its spark.
        cairo_save(cr);
        // The clip cuts the stripes to the round body; those at i = -4 and 4 fall wholly outside
        // it. It has to be undone before the fuse, which rises above the body.
        cairo_arc(cr, x, y, r * 0.98, 0, 2 * M_PI);
        cairo_clip(cr);
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, x + i * r * 0.35 - r * 0.2, y - r * 0.85);
            cairo_line_to(cr, x + i * r * 0.35 + r * 0.0, y - r * 0.85);
            cairo_line_to(cr, x + i * r * 0.35 + r * 0.2, y - r * 0.55);
            cairo_line_to(cr, x + i * r * 0.35, y - r * 0.55);
            cairo_close_path(cr);
        }
        setRgba(cr, accent);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_move_to(cr, x + r * 0.3, y - r * 0.9);
        cairo_curve_to(cr, x + r * 0.5, y - r * 1.3, x + r * 0.8, y - r * 1.1, x + r * 0.85, y - r * 1.35);
        cairo_set_source_rgba(cr, 0.55, 0.45, 0.3, 1);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
        // Ranges from 0.4 to 1, so the glow's radius goes from 0.18 to 0.45 r, three times per
        // loop. The last stop is transparent, which fades its edge.
        const double flick = 0.7 + 0.3 * std::sin(ph * 3);
        cairo_pattern_t* g = cairo_pattern_create_radial(x + r * 0.85, y - r * 1.35, 0, x + r * 0.85, y - r * 1.35,
                                                         r * 0.45 * flick);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.8, 0.2, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.3, 0, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x + r * 0.85, y - r * 1.35, r * 0.45 * flick, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (body == "drone") {
        cairo_arc(cr, x, y, r * 0.55, 0, 2 * M_PI);
        setRgba(cr, darken(dark, 0.4));
        cairo_fill(cr);
    } else if (body == "jelly" || body == "squid") {
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, x - r * 0.45 + i * r * 0.45, y - r * 0.55 + (i == 1 ? -r * 0.1 : 0), r * 0.1, 0, 2 * M_PI);
            setRgba(cr, lighten(accent, 0.3));
            cairo_fill(cr);
        }
    }

    // Face, looking down at the hero.
    const double faceY = (body == "squid" || body == "jelly") ? y - r * 0.15 : y - r * 0.05;
    if (body == "eye") {
        eye(cr, x, y, r * 0.68, iris, open);
        // Veins.
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * M_PI * i / 5 + 0.4;
            cairo_move_to(cr, x + std::cos(a) * r * 0.66, y + std::sin(a) * r * 0.66);
            cairo_line_to(cr, x + std::cos(a + 0.2) * r * 0.45, y + std::sin(a + 0.2) * r * 0.45);
            cairo_set_source_rgba(cr, 0.8, 0.1, 0.15, 0.8);
            cairo_set_line_width(cr, r * 0.04);
            cairo_stroke(cr);
        }
    } else if (body == "drone") {
        // At wiggle 1 the lens travels 0.18 r to each side; with its 0.32 r radius and 0.1 r drop
        // it reaches 0.53 r, still inside the dark 0.55 r socket.
        const double sweep = std::sin(ph) * r * 0.18 * wiggle;
        cairo_pattern_t* g = cairo_pattern_create_radial(x + sweep, y + r * 0.1, 0, x + sweep, y + r * 0.1, r * 0.32);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.35, iris.r, iris.g, iris.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, iris.r * 0.4, iris.g * 0.4, iris.b * 0.4, 1);
        cairo_set_source(cr, g);
        cairo_arc(cr, x + sweep, y + r * 0.1, r * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        const double er = r * (eyes == 1 ? 0.38 : eyes >= 3 ? 0.2 : 0.25);
        for (int i = 0; i < std::max(1, eyes); ++i) {
            // Three eyes land at -0.42, 0 and 0.42 r. One eye or none takes the centre, which
            // avoids dividing by zero; a count of 0 still draws one eye of 0.25 r.
            const double ex = eyes <= 1 ? x : x - r * 0.42 + r * 0.84 * i / (eyes - 1);
            const double ey = faceY - (eyes >= 3 && i == eyes / 2 ? r * 0.22 : 0);
            eye(cr, ex, ey, er, iris, open);
            if (body == "bomb" || body == "skull" || horns > 0)
                angryBrow(cr, ex, ey, er, ex < x ? 1 : (ex > x ? -1 : 0));
        }
        if (body == "skull") {
            // Three slots 0.22 r apart stand in for the mouth, so the teeth setting has no effect
            // on skulls.
            for (int i = -1; i <= 1; ++i) {
                cairo_rectangle(cr, x + i * r * 0.22 - r * 0.07, y + r * 0.55, r * 0.14, r * 0.3);
            }
            cairo_set_source_rgba(cr, 0.1, 0.02, 0.05, 1);
            cairo_fill(cr);
        } else {
            mouth(cr, x, faceY + r * 0.45, r * 0.38, teeth);
        }
    }
}

} // namespace assetgen
