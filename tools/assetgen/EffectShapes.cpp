/*
 * Turns one JSON layer into light and fire drawn on the painter's cairo context. Each public
 * method reads its parameters through the painter's ValueReader with a default for each, then
 * fills or strokes gradients that mostly run out to zero alpha. The methods share the cairo
 * context: only flame saves and restores it in full, so line caps, widths and sources set by the
 * others stay behind for the next layer. Where a shape is random, the generator comes from the
 * layer, and the order of the draws decides the picture, so adding or moving a draw changes
 * existing art.
 */
#include "EffectShapes.h"

#include "Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

using nlohmann::json;

namespace {

constexpr double kDeg = M_PI / 180.0;

// The alpha falls in two steps, to 85% of outer's at 55% of the radius and to zero at r, so the
// filled circle shows no rim. The context holds its own reference to the pattern, so destroying it
// after the fill only gives up ours.
void radialBlob(cairo_t* cr, double x, double y, double r, const Rgba& inner, const Rgba& outer)
{
    // Radii of 0.2 or less, negative ones included, draw nothing.
    if (r <= 0.2)
        return;
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, outer.r, outer.g, outer.b, outer.a * 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Multiplies the alpha instead of replacing it, so a colour the recipe made transparent stays
// transparent at any fade.
Rgba withAlpha(Rgba c, double a)
{
    c.a *= a;
    return c;
}

} // namespace

void EffectShapes::glowdot(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r = v.number(layer, "r", std::min(p.width(), p.height()) / 2.0);
    const Rgba col = v.color(layer, "color", Rgba{1, 1, 1, 1});
    // Stopping at 0.95 keeps 1 - core above zero; the falloff loop divides by it.
    const double core = std::clamp(v.number(layer, "core", 0.25), 0.0, 0.95);
    const double falloff = v.number(layer, "falloff", 2.0);
    cairo_pattern_t* g = cairo_pattern_create_radial(c[0], c[1], 0, c[0], c[1], r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, col.a);
    cairo_pattern_add_color_stop_rgba(g, core, col.r, col.g, col.b, col.a);
    // A few stops of (1 - d)^falloff give a soft edge without a visible rim.
    for (int i = 1; i <= 6; ++i) {
        // The distance is measured from the edge of the core, not from the centre. With core 0.25
        // and falloff 2, i = 3 gives d = 0.625 and k = 0.5 squared = 0.25; i = 6 lands on the rim
        // with k = 0. A falloff of 0 would keep k at 1 and leave a hard edge.
        const double d = core + (1 - core) * i / 6.0;
        const double k = std::pow(1 - (d - core) / (1 - core), falloff);
        cairo_pattern_add_color_stop_rgba(g, d, col.r, col.g, col.b, col.a * k);
    }
    cairo_set_source(p.cr(), g);
    cairo_arc(p.cr(), c[0], c[1], r, 0, 2 * M_PI);
    cairo_fill(p.cr());
    cairo_pattern_destroy(g);
}

// Each frame is computed from t alone, with no state kept between frames. The number and order of
// the random draws do not depend on t, so with the same seed a puff or spark keeps its direction
// and speed while the blast grows. Later parts paint over earlier ones: fireball, puffs, ring,
// sparks.
void EffectShapes::burst(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double R = v.number(layer, "r", std::min(p.width(), p.height()) / 2.0);
    // The clamp matters for the pow below, which gives NaN for a negative base once t passes 1. A
    // single-frame animation has t = 0, the very start of the blast.
    const double t = std::clamp(v.number(layer, "t", v.frame().t()), 0.0, 1.0);
    const Rgba core = v.color(layer, "core", Rgba{1, 1, 0.85, 1});
    const Rgba mid = v.color(layer, "mid", Rgba{1, 0.6, 0.15, 1});
    const Rgba edge = v.color(layer, "edge", Rgba{0.9, 0.2, 0.05, 1});
    const Rgba smoke = v.color(layer, "smoke", Rgba{0.25, 0.12, 0.08, 0.0});
    const int puffs = int(v.number(layer, "puffs", 9));
    const int nSparks = int(v.number(layer, "sparks", 12));
    Rng rng = p.rng(layer);

    // At t = 0.5 grow is already about 0.78, as 0.5 to the power 2.2 is about 0.22.
    const double grow = 1 - std::pow(1 - t, 2.2);             // fast start, slow finish
    // The fade holds at 1 until t is about 0.23 and ends at 0.15, so the puffs never vanish
    // completely.
    const double fade = std::clamp(1.25 - t * 1.1, 0.0, 1.0); // bright for the first third, a faint wisp at the end
    // Fireball: big and white-hot at the start, cooling and thinning out.
    const double flash = std::max(0.0, 1 - t * 1.6);
    // The flash reaches zero at t = 0.625, and from then on only the puffs carry the fire.
    if (flash > 0)
        radialBlob(cr, c[0], c[1], R * (0.5 + 0.35 * grow),
                   withAlpha(ValueReader::mix(mid, Rgba{1, 1, 1, 1}, flash), flash),
                   withAlpha(ValueReader::mix(edge, core, flash), flash * 0.9));
    // Fire puffs drifting outwards; their colours cool from core to edge as the blast ages.
    for (int i = 0; i < puffs; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double dist = R * rng.range(0.08, 0.5) * grow;
        const double pr = R * rng.range(0.3, 0.5) * (0.7 + 0.5 * grow);
        // Puffs cool at their own pace: at t = 0.6 a factor of 0.9 leaves heat 0.46, while 1.5
        // leaves 0.1.
        const double heat = std::clamp(1 - t * rng.range(0.9, 1.5), 0.0, 1.0);
        // A ramp in two halves that meet at mid when heat is 0.5. Heat 0.75 is halfway from mid to
        // core, heat 0.25 halfway from edge to mid.
        const Rgba inner = heat > 0.5 ? ValueReader::mix(mid, core, (heat - 0.5) * 2)
                                      : ValueReader::mix(edge, mid, heat * 2);
        const Rgba outer = ValueReader::mix(smoke, edge, heat);
        radialBlob(cr, c[0] + std::cos(a) * dist, c[1] + std::sin(a) * dist, pr, withAlpha(inner, fade),
                   withAlpha(outer, fade * 0.9));
    }
    // Shock ring.
    if (v.number(layer, "ring", 1) > 0 && t > 0.02) {
        // The ring travels from 0.25 R to 0.97 R, so it stays within the full radius. Its alpha
        // reaches zero at t of about 0.77, before it stops growing.
        const double rr = R * (0.25 + 0.72 * grow);
        const double ringAlpha = std::clamp(1 - t * 1.3, 0.0, 1.0);
        cairo_set_line_width(cr, std::max(1.0, R * 0.05 * (1 - t)));
        cairo_set_source_rgba(cr, core.r, core.g, core.b, ringAlpha * 0.55);
        cairo_arc(cr, c[0], c[1], rr, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // Sparks flying out, each a short streak.
    for (int i = 0; i < nSparks; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double speed = rng.range(0.55, 1.0);
        // Sparks start together at 0.15 R and spread by speed; only one with speed 1 reaches R.
        const double d = R * (0.15 + 0.85 * grow * speed);
        const double len = R * 0.16 * (1 - t) + 1.5;
        // Fast sparks die first: at the end one with speed 1 is gone, while one with speed 0.55
        // still has alpha 0.44.
        const double sa = std::clamp(1.1 - t * speed * 1.2, 0.0, 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(1.0, R * 0.035));
        cairo_set_source_rgba(cr, core.r, core.g, core.b, sa);
        cairo_move_to(cr, c[0] + std::cos(a) * d, c[1] + std::sin(a) * d);
        // The tail points back to the centre. It shrinks to 1.5 units rather than to nothing, so a
        // late spark is still a short streak.
        cairo_line_to(cr, c[0] + std::cos(a) * (d - len), c[1] + std::sin(a) * (d - len));
        cairo_stroke(cr);
    }
}

// Spaces the streaks evenly round the centre, then varies the angle, length and width of each.
void EffectShapes::sparks(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const int n = int(v.number(layer, "n", 8));
    const double r0 = v.number(layer, "r0", 4), r1 = v.number(layer, "r1", 20);
    const double width = v.number(layer, "width", 2);
    const double jitter = v.number(layer, "jitter", 0.3);
    const Rgba col = v.color(layer, "color", Rgba{1, 1, 1, 1});
    Rng rng = p.rng(layer);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < n; ++i) {
        // The jitter is in radians. With 8 streaks the step is about 0.79, so the default of 0.3
        // to either side cannot make neighbours change places; more streaks or a larger jitter
        // can.
        const double a = 2 * M_PI * i / n + rng.range(-jitter, jitter);
        const double k = rng.range(0.7, 1.0);
        // A linear gradient follows one direction, so each streak needs its own, with the same end
        // points as the stroke below. Otherwise the white root and the transparent tip would miss
        // the ends of the line.
        cairo_pattern_t* g = cairo_pattern_create_linear(c[0] + std::cos(a) * r0, c[1] + std::sin(a) * r0,
                                                         c[0] + std::cos(a) * r1 * k, c[1] + std::sin(a) * r1 * k);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, col.a);
        cairo_pattern_add_color_stop_rgba(g, 0.4, col.r, col.g, col.b, col.a);
        cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, width * rng.range(0.7, 1.2));
        cairo_move_to(cr, c[0] + std::cos(a) * r0, c[1] + std::sin(a) * r0);
        cairo_line_to(cr, c[0] + std::cos(a) * r1 * k, c[1] + std::sin(a) * r1 * k);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }
}

// Builds one jagged path by pushing points sideways off the straight line, strokes it several
// times from wide and faint to thin and bright, then adds short side branches.
void EffectShapes::bolt(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto a = v.point(layer, "from", {p.width() / 2.0, 0});
    const auto b = v.point(layer, "to", {p.width() / 2.0, double(p.height())});
    // Two segments are the least that leave an inner point for a branch to start from.
    const int segments = std::max(2, int(v.number(layer, "segments", 10)));
    const double jitter = v.number(layer, "jitter", 8);
    const double width = v.number(layer, "width", 4);
    const Rgba glow = v.color(layer, "color", Rgba{0.5, 0.7, 1, 1});
    const Rgba core = v.color(layer, "core", Rgba{1, 1, 1, 1});
    const int branches = int(v.number(layer, "branches", 2));
    // The frame index joins the seed so every frame of a bolt animation flickers differently.
    Rng rng(p.rng(layer).next() + std::uint64_t(v.frame().index) * 7919);

    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len = std::hypot(dx, dy);
    // Unit vector at right angles to the bolt. When both ends coincide it is zero, which avoids
    // dividing by a zero length.
    const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    std::vector<std::array<double, 2>> pts;
    for (int i = 0; i <= segments; ++i) {
        const double k = double(i) / segments;
        // The ends stay exactly on "from" and "to". Between them the sine widens the swing towards
        // the middle: with jitter 8 and 10 segments the limit is about 3.5 at the first inner
        // point and 11.2 halfway.
        const double off = (i == 0 || i == segments) ? 0 : rng.range(-jitter, jitter) * std::sin(M_PI * k) * 1.4;
        pts.push_back({a[0] + dx * k + nx * off, a[1] + dy * k + ny * off});
    }
    // Stroking clears cairo's current path, so each pass lays the points down again. The path must
    // hold at least one point.
    auto strokePath = [&](const std::vector<std::array<double, 2>>& path, double w, const Rgba& c) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, w);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_move_to(cr, path[0][0], path[0][1]);
        for (std::size_t i = 1; i < path.size(); ++i)
            cairo_line_to(cr, path[i][0], path[i][1]);
        cairo_stroke(cr);
    };
    // Widest first, so the core ends up on top: width 4 gives strokes of 12.8, 7.2 and 2.8.
    strokePath(pts, width * 3.2, withAlpha(glow, 0.25));
    strokePath(pts, width * 1.8, withAlpha(glow, 0.6));
    strokePath(pts, width * 0.7, core);
    for (int i = 0; i < branches; ++i) {
        // Counting from 1 keeps branches off the starting point, and the bound of segments - 1 is
        // meant for the inner points alone.
        const std::size_t at = 1 + std::size_t(rng.below(segments - 1));
        std::vector<std::array<double, 2>> br{pts[at]};
        // The side is picked once per branch, so its three steps lean the same way instead of
        // folding back over the bolt.
        const double side = rng.uniform() < 0.5 ? -1 : 1;
        double x = pts[at][0], y = pts[at][1];
        for (int s = 0; s < 3; ++s) {
            // Each step goes 0.8 of a segment along the bolt and 0.6 to 1.4 times the jitter
            // sideways. x and y take separate draws, so the slope wavers.
            x += dx / segments * 0.8 + nx * side * jitter * rng.range(0.6, 1.4);
            y += dy / segments * 0.8 + ny * side * jitter * rng.range(0.6, 1.4);
            br.push_back({x, y});
        }
        strokePath(br, width * 1.2, withAlpha(glow, 0.45));
        strokePath(br, width * 0.4, withAlpha(core, 0.9));
    }
}

// Moves the origin to the base and turns the axes, so the tongue shape is written for one
// direction only. The save and restore keep that turn away from later layers.
void EffectShapes::flame(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double angle = v.number(layer, "angle", 90) * kDeg;
    const double len = v.number(layer, "len", 30);
    const double w = v.number(layer, "width", 12);
    const Rgba core = v.color(layer, "core", Rgba{1, 1, 0.9, 1});
    const Rgba mid = v.color(layer, "mid", Rgba{1, 0.7, 0.2, 1});
    const Rgba outer = v.color(layer, "outer", Rgba{1, 0.25, 0.05, 1});
    cairo_save(cr);
    cairo_translate(cr, c[0], c[1]);
    // An angle of 90 gives no rotation and the flame points down the canvas; 0 turns it by -90
    // degrees and it points right.
    cairo_rotate(cr, angle - M_PI / 2);
    // In this frame the flame starts at the origin and points towards +y.
    auto tongue = [&](double l, double hw, const Rgba& col0, const Rgba& col1) {
        if (l <= 0 || hw <= 0)
            return;
        cairo_new_path(cr);
        cairo_move_to(cr, -hw, 0);
        cairo_curve_to(cr, -hw, l * 0.35, -hw * 0.35, l * 0.7, 0, l);
        cairo_curve_to(cr, hw * 0.35, l * 0.7, hw, l * 0.35, hw, 0);
        // Closes the base with a bulge behind the origin. The curve reaches about 0.53 hw back,
        // roughly where the gradient starts.
        cairo_curve_to(cr, hw, -hw * 0.7, -hw, -hw * 0.7, -hw, 0);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -hw * 0.5, 0, l);
        cairo_pattern_add_color_stop_rgba(g, 0, col0.r, col0.g, col0.b, col0.a);
        cairo_pattern_add_color_stop_rgba(g, 0.6, col1.r, col1.g, col1.b, col1.a * 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, col1.r, col1.g, col1.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    // Three nested tongues, largest first. Each one fades into the starting colour of the one
    // beneath it, so the layers blend. The defaults give lengths of 30, 21 and 10.5 with half
    // widths of 6, 3.84 and 2.16.
    tongue(len, w / 2, mid, outer);
    tongue(len * 0.7, w * 0.32, core, mid);
    tongue(len * 0.35, w * 0.18, Rgba{1, 1, 1, core.a}, core);
    cairo_restore(cr);
}

void EffectShapes::beam(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const double x = v.number(layer, "x", p.width() / 2.0);
    const double w = v.number(layer, "w", p.width());
    const Rgba core = v.color(layer, "core", Rgba{1, 1, 1, 1});
    const Rgba col = v.color(layer, "color", Rgba{0.4, 0.8, 1, 1});
    const double h = p.height();
    // The whole beam is drawn aside and laid down through a mask that fades its first `fade` rows
    // in, so the end where it leaves the ship is soft instead of a hard line.
    const double fade = v.number(layer, "fade", 0);
    // Drawing goes to a temporary surface until the matching pop near the end; the two calls must
    // stay paired.
    cairo_push_group(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    // Position across the beam and strength there, mirrored about the middle and zero at both
    // sides.
    const double stops[][2] = {{0, 0},       {0.18, 0.15}, {0.34, 0.55}, {0.44, 0.95}, {0.5, 1},
                               {0.56, 0.95}, {0.66, 0.55}, {0.82, 0.15}, {1, 0}};
    for (const auto& s : stops) {
        const double k = s[1];
        // Only the three middle stops take in the core colour: 0.95 is mixed half and half, 1 is
        // pure core.
        const Rgba c = k > 0.9 ? ValueReader::mix(col, core, (k - 0.9) * 10) : col;
        cairo_pattern_add_color_stop_rgba(g, s[0], c.r, c.g, c.b, c.a * k);
    }
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x - w / 2, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Energy streaks: thin bright bands whose pattern repeats a whole number of times over the height,
    // so the beam tiles vertically.
    const int streaks = int(v.number(layer, "streaks", 6));
    if (streaks > 0) {
        // A loop moves the pattern by just one period, so the last frame leads into the first.
        // With a height of 60 and 6 streaks the period is 10, and phase 0.5 shifts it by 5.
        const double shift = v.frame().phase() * h / streaks;
        // Starting at -1 supplies the band that slides in at the top. A band fills 0.6 of its
        // period, so this one shows once the shift passes 0.4 of it.
        for (int i = -1; i <= streaks; ++i) {
            const double y = i * h / streaks + shift;
            cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + h / streaks * 0.6);
            cairo_pattern_add_color_stop_rgba(s, 0, core.r, core.g, core.b, 0);
            cairo_pattern_add_color_stop_rgba(s, 0.5, core.r, core.g, core.b, 0.35);
            cairo_pattern_add_color_stop_rgba(s, 1, core.r, core.g, core.b, 0);
            // Each streak fades towards its sides too, or it shows as a hard-edged rectangle.
            cairo_push_group(cr);
            cairo_set_source(cr, s);
            cairo_rectangle(cr, x - w * 0.2, y, w * 0.4, h / streaks * 0.6);
            cairo_fill(cr);
            cairo_pop_group_to_source(cr);
            cairo_pattern_t* sides = cairo_pattern_create_linear(x - w * 0.2, 0, x + w * 0.2, 0);
            cairo_pattern_add_color_stop_rgba(sides, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(sides, 0.5, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(sides, 1, 0, 0, 0, 0);
            // Paints the finished band through the alpha of the side gradient. A mask uses alpha
            // only, so the black in its stops never shows.
            cairo_mask(cr, sides);
            cairo_pattern_destroy(sides);
            cairo_pattern_destroy(s);
        }
    }
    cairo_pop_group_to_source(cr);
    // Past the last stop the gradient holds its full alpha, so rows below the fade are untouched.
    // With a fade of 20, row 10 comes out at half strength.
    if (fade > 0) {
        cairo_pattern_t* in = cairo_pattern_create_linear(0, 0, 0, fade);
        cairo_pattern_add_color_stop_rgba(in, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(in, 1, 0, 0, 0, 1);
        cairo_mask(cr, in);
        cairo_pattern_destroy(in);
    } else {
        cairo_paint(cr);
    }
}

// Gathers the rays as triangles in one path and fills it once, so rays that overlap do not get
// brighter there.
void EffectShapes::rays(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const auto c = v.point(layer, "c", {p.width() / 2.0, p.height() / 2.0});
    const double r0 = v.number(layer, "r0", 0), r1 = v.number(layer, "r1", std::min(p.width(), p.height()) / 2.0);
    const int n = std::max(1, int(v.number(layer, "n", 12)));
    const double spread = v.number(layer, "spread", 8) * kDeg;
    const double rot = v.number(layer, "rot", 0) * kDeg;
    const Rgba col = v.color(layer, "color", Rgba{1, 1, 1, 1});
    // Reaches zero alpha at r1, where the outer corners lie. The straight outer edge of a narrow
    // ray dips only slightly inside that radius, so it hardly shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(c[0], c[1], r0, c[0], c[1], r1);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, col.a);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    for (int i = 0; i < n; ++i) {
        // With 12 rays the centres are 30 degrees apart, and a spread of 8 leaves gaps of 22.
        const double a = rot + 2 * M_PI * i / n;
        cairo_move_to(cr, c[0] + std::cos(a) * r0, c[1] + std::sin(a) * r0);
        cairo_line_to(cr, c[0] + std::cos(a - spread / 2) * r1, c[1] + std::sin(a - spread / 2) * r1);
        cairo_line_to(cr, c[0] + std::cos(a + spread / 2) * r1, c[1] + std::sin(a + spread / 2) * r1);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

} // namespace assetgen
