/*
 * Draws a symmetric boss ship seen from above, back to front: side nacelles, a silhouette chosen
 * by "variant", the hull, plates, cannons, and last the eye with its brows. Later parts cover the
 * inner ends of earlier ones, so the order of the blocks shapes the picture. Most parts build a
 * path and pass it to one shared routine that shades and outlines it. Positions are fractions of
 * the canvas size, mirrored by a side factor of -1 or 1, and a single pulse value drives all the
 * animated lights.
 */
#include "BossShape.h"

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
// White takes the colour's own alpha, so mixing changes the brightness and not the opacity.
Rgba lighten(const Rgba& c, double k)
{
    return ValueReader::mix(c, Rgba{1, 1, 1, c.a}, k);
}
// k is the share of black: 0.6 leaves 40 percent of each channel, turning 0.7 into 0.28.
Rgba darken(const Rgba& c, double k)
{
    return ValueReader::mix(c, Rgba{0, 0, 0, c.a}, k);
}

// Shades and outlines the current path, which the caller must have built. The centre and radius
// merely place the gradient and need not match the shape. The final stroke clears the path, so the
// next shape starts empty.
void armour(cairo_t* cr, double cx, double cy, double r, const Rgba& light, const Rgba& main, const Rgba& dark)
{
    // The inner circle sits up and to the left of the centre, which puts the highlight there and
    // gives all parts the same light direction.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.5, r * 0.05, cx, cy, r * 1.2);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, main.r, main.g, main.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    // Keeps the path after filling, because the stroke below needs it for the outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRgba(cr, darken(dark, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A closed symmetric outline about x = cx from right-half points given top to bottom.
void symmetric(cairo_t* cr, double cx, const std::vector<std::array<double, 2>>& half)
{
    cairo_new_path(cr);
    for (const auto& q : half)
        cairo_line_to(cr, cx + q[0], q[1]);
    // Walks the same points backwards on the left, so the outline runs down one side and up the
    // other without crossing itself. Points on the axis, with x = 0, simply occur twice.
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, cx - (*it)[0], (*it)[1]);
    cairo_close_path(cr);
}

} // namespace

void BossShape::draw(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const double W = p.width(), H = p.height();
    const double cx = W / 2;
    const std::string variant = ValueReader::text(layer, "variant", "fire");
    const Rgba main = v.color(layer, "main", Rgba{0.7, 0.15, 0.1, 1});
    // Dark and light default to shades of main, so a recipe can recolour the whole hull by setting
    // main alone.
    const Rgba dark = v.color(layer, "dark", darken(main, 0.6));
    const Rgba light = v.color(layer, "light", lighten(main, 0.45));
    const Rgba accent = v.color(layer, "accent", Rgba{1, 0.7, 0.1, 1});
    const Rgba core = v.color(layer, "core", Rgba{1, 0.9, 0.3, 1});
    // Swings between 0.5 and 1 as a sine of the phase, so it returns to its starting value after a
    // full cycle and the animation loops without a jump.
    const double pulse = 0.75 + 0.25 * std::sin(2 * M_PI * v.frame().phase());

    // Side engine nacelles around (0.08 W, 0.4 H) and (0.92 W, 0.4 H), where the engine trails are emitted.
    for (int side = -1; side <= 1; side += 2) {
        // For side -1 this is 0.5 W - 0.42 W = 0.08 W, for side 1 it is 0.92 W.
        const double ex = cx + side * W * 0.42;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, ex, H * 0.42);
        // Stretches a unit circle into the nacelle's ellipse. The scale is undone before armour
        // strokes the path, or the outline would be thicker one way than the other.
        cairo_scale(cr, W * 0.07, H * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        armour(cr, ex, H * 0.42, W * 0.08, lighten(dark, 0.3), dark, darken(dark, 0.5));
        cairo_arc(cr, ex, H * 0.34, W * 0.035, 0, 2 * M_PI);
        setRgba(cr, lighten(core, 0.3));
        cairo_fill(cr);
    }

    // Element-specific silhouettes behind the hull.
    if (variant == "fire") {
        // Three horns per side, rooted at 0.12, 0.21 and 0.30 W from the middle. Their tips sink
        // from 0.02 to 0.08 H going outwards, so the inner horns stand highest.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i) {
                const double bx = cx + side * W * (0.12 + 0.09 * i);
                cairo_new_path(cr);
                cairo_move_to(cr, bx - side * W * 0.04, H * 0.22);
                cairo_line_to(cr, bx + side * W * (0.07 + 0.02 * i), H * (0.02 + 0.03 * i));
                cairo_line_to(cr, bx + side * W * 0.04, H * 0.26);
                cairo_close_path(cr);
                armour(cr, bx, H * 0.15, W * 0.1, lighten(accent, 0.4), accent, darken(accent, 0.5));
            }
    } else if (variant == "water") {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * W * 0.2, H * 0.3);
            // The first curve sweeps up and out to the fin's tip, the second comes back lower down
            // to the hull; closing the path joins the two roots.
            cairo_curve_to(cr, cx + side * W * 0.35, H * 0.02, cx + side * W * 0.48, H * 0.1, cx + side * W * 0.47,
                           H * 0.2);
            cairo_curve_to(cr, cx + side * W * 0.4, H * 0.2, cx + side * W * 0.35, H * 0.3, cx + side * W * 0.3,
                           H * 0.42);
            cairo_close_path(cr);
            armour(cr, cx + side * W * 0.35, H * 0.2, W * 0.15, lighten(accent, 0.4), accent, darken(accent, 0.5));
        }
    } else if (variant == "electric") {
        // A leaning rod on each side with three flat rings stacked along it and a glowing ball at
        // its tip.
        for (int side = -1; side <= 1; side += 2) {
            const double ax = cx + side * W * 0.22;
            cairo_move_to(cr, ax, H * 0.28);
            cairo_line_to(cr, ax + side * W * 0.06, H * 0.04);
            setRgba(cr, darken(dark, 0.3));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                // The rings climb 0.06 H and move 0.018 W outwards per step, roughly following the
                // lean of the rod.
                cairo_translate(cr, ax + side * W * (0.012 + 0.018 * i), H * (0.2 - 0.06 * i));
                cairo_scale(cr, W * 0.035, H * 0.012);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                setRgba(cr, accent);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            // The constant 2 px keeps the ball visible on small canvases and when the pulse is
            // low.
            cairo_arc(cr, ax + side * W * 0.06, H * 0.04, W * 0.025 * pulse + 2, 0, 2 * M_PI);
            setRgba(cr, lighten(core, 0.5));
            cairo_fill(cr);
        }
    } else {
        // Any variant name not handled above ends up here, a misspelt one included, and gets a fan
        // of seven spikes.
        for (int i = 0; i < 7; ++i) {
            // The angles lie between pi and 2 pi, where the sine is negative; as y grows
            // downwards, the fan covers the upper half. The middle spike, i = 3, is at 1.5 pi and
            // points straight up.
            const double a = M_PI + M_PI * (i + 0.5) / 7;
            // Spikes alternate between 0.38 W and 0.43 W in length, starting and ending with a
            // short one.
            const double r0 = W * 0.25, r1 = W * (0.38 + 0.05 * (i % 2));
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a - 0.12) * r0, H * 0.45 + std::sin(a - 0.12) * r0 * 0.9);
            cairo_line_to(cr, cx + std::cos(a) * r1, H * 0.45 + std::sin(a) * r1 * 0.95);
            cairo_line_to(cr, cx + std::cos(a + 0.12) * r0, H * 0.45 + std::sin(a + 0.12) * r0 * 0.9);
            cairo_close_path(cr);
            armour(cr, cx, H * 0.3, W * 0.3, lighten(accent, 0.3), accent, darken(accent, 0.6));
        }
    }

    // Main hull.
    symmetric(cr, cx,
              {{0, H * 0.1},
               {W * 0.14, H * 0.12},
               {W * 0.27, H * 0.24},
               {W * 0.36, H * 0.4},
               {W * 0.37, H * 0.56},
               {W * 0.3, H * 0.72},
               {W * 0.18, H * 0.8},
               {W * 0.08, H * 0.86},
               {0, H * 0.88}});
    // The hull is painted over the inner ends of the nacelles and silhouettes, so those need no
    // exact joint with it.
    armour(cr, cx, H * 0.45, W * 0.37, light, main, dark);
    // Armour plates.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * W * 0.1, H * 0.2);
        cairo_line_to(cr, cx + side * W * 0.26, H * 0.3);
        cairo_line_to(cr, cx + side * W * 0.31, H * 0.5);
        cairo_line_to(cr, cx + side * W * 0.2, H * 0.45);
        cairo_close_path(cr);
        // Uses lighter shades of the hull colour, so the upper plates stand out from it; the lower
        // pair does the same with the dark colour.
        armour(cr, cx + side * W * 0.2, H * 0.3, W * 0.15, lighten(main, 0.6), lighten(main, 0.2), main);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * W * 0.22, H * 0.58);
        cairo_line_to(cr, cx + side * W * 0.32, H * 0.6);
        cairo_line_to(cr, cx + side * W * 0.24, H * 0.72);
        cairo_line_to(cr, cx + side * W * 0.12, H * 0.7);
        cairo_close_path(cr);
        armour(cr, cx + side * W * 0.22, H * 0.64, W * 0.12, lighten(dark, 0.5), lighten(dark, 0.2), dark);
    }
    // Cannons at the lower edge: (0.2 W, 0.8 H), (0.5 W, 0.9 H), (0.8 W, 0.8 H) from the top, where the boss fires.
    const double guns[3][2] = {{0.2, 0.8}, {0.5, 0.9}, {0.8, 0.8}};
    // Each pair is the muzzle, and the barrel extends 0.1 H upwards from it. Moving a pair moves
    // the cannon in the picture, so it has to stay in step with the point the shots come from.
    for (const auto& g : guns) {
        const double gx = W * g[0], gy = H * g[1];
        cairo_new_path(cr);
        cairo_rectangle(cr, gx - W * 0.025, gy - H * 0.1, W * 0.05, H * 0.1);
        armour(cr, gx, gy - H * 0.05, W * 0.05, lighten(dark, 0.4), dark, darken(dark, 0.5));
        cairo_arc(cr, gx, gy, W * 0.024, 0, 2 * M_PI);
        setRgba(cr, darken(dark, 0.7));
        cairo_fill(cr);
        // The light's radius is at most 0.013 W inside a bore of 0.024 W, so a dark rim remains at
        // full pulse.
        cairo_arc(cr, gx, gy, W * 0.013 * pulse, 0, 2 * M_PI);
        setRgba(cr, core);
        cairo_fill(cr);
    }
    // The core: a glowing eye whose light pulses over the loop.
    const double coreR = W * 0.11;
    const double cy = H * 0.46;
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, coreR * 2.1);
    // The halo's opacity moves between 0.4 and 0.8 with the pulse and fades to nothing at its
    // edge.
    cairo_pattern_add_color_stop_rgba(halo, 0, core.r, core.g, core.b, 0.8 * pulse);
    cairo_pattern_add_color_stop_rgba(halo, 1, core.r, core.g, core.b, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, coreR * 2.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // Slightly larger than the eyeball drawn next, so what remains visible is a dark socket rim.
    cairo_arc(cr, cx, cy, coreR * 1.15, 0, 2 * M_PI);
    setRgba(cr, darken(dark, 0.6));
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - coreR * 0.3, cy - coreR * 0.3, 0, cx, cy, coreR);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    // The stop moves between 0.2 and 0.4, so the white centre widens and shrinks with the pulse.
    cairo_pattern_add_color_stop_rgba(g, 0.4 * pulse, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, darken(core, 0.5).r, darken(core, 0.5).g, darken(core, 0.5).b, 1);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, coreR, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Slit pupil looking down.
    cairo_save(cr);
    // Shifted down by 0.15 radii with a half height of 0.7, the pupil ends 0.85 radii below the
    // centre and stays inside the eye.
    cairo_translate(cr, cx, cy + coreR * 0.15);
    cairo_scale(cr, coreR * 0.22, coreR * 0.7);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.05, 0, 0.02, 0.95);
    cairo_fill(cr);
    // Brow plates over the eye.
    for (int side = -1; side <= 1; side += 2) {
        // The outer corners are higher than the inner ones, at 1.45 against 1.05 radii above the
        // centre, so the brows slant down to the middle. Drawn last, they cover part of the halo
        // and the eye's upper edge.
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * coreR * 0.15, cy - coreR * 1.05);
        cairo_line_to(cr, cx + side * coreR * 1.6, cy - coreR * 1.45);
        cairo_line_to(cr, cx + side * coreR * 1.3, cy - coreR * 0.75);
        cairo_close_path(cr);
        armour(cr, cx + side * coreR, cy - coreR, coreR, lighten(accent, 0.3), accent, darken(accent, 0.5));
    }
}

} // namespace assetgen
