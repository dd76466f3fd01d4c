/*
 * Paints one window of a tall, vertically repeating space strip into the canvas. Cloud and dust
 * noise is computed per pixel and written straight into the cairo image memory, then stars and
 * planets are drawn over it with ordinary cairo calls. Noise, stars and planets all derive from
 * one seed and are placed in strip coordinates, with the layer's offset choosing the part that is
 * visible. Two pictures therefore meet at their edges only when they share seed, width, period and
 * the other layer settings. Random numbers must be drawn in the same order whatever is visible, or
 * the pictures of a strip stop matching.
 */
#include "BackdropShape.h"

#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

using nlohmann::json;

namespace {

// Turns a lattice point and seed into a repeatable value in [0, 1). The shifts and multiplications
// spread each input bit over the word, so neighbouring points get unrelated values; the top 53
// bits, the precision of a double, are then scaled by 2^-53.
double hash2(std::int64_t x, std::int64_t y, std::uint64_t seed)
{
    std::uint64_t h = seed ^ (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

// Value noise on a lattice that wraps every `periodY` cells vertically.
double noise(double x, double y, std::int64_t periodY, std::uint64_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const std::int64_t xi = std::int64_t(fx);
    std::int64_t yi = std::int64_t(fy);
    const double tx = x - fx, ty = y - fy;
    // Smoothstep weights have zero slope at both cell edges, so neighbouring cells join without
    // visible creases.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // The remainder of a negative number is negative in C++, hence the second step: with periodY
    // 4, -1 becomes 3.
    auto wrap = [&](std::int64_t v) { return ((v % periodY) + periodY) % periodY; };
    const double a = hash2(xi, wrap(yi), seed), b = hash2(xi + 1, wrap(yi), seed);
    const double c = hash2(xi, wrap(yi + 1), seed), d = hash2(xi + 1, wrap(yi + 1), seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums octaves of noise, each with half the weight and twice the detail of the one before. The
// result repeats along Y after one period but not along x.
double fbm(double x, double Y, double period, double scale, std::uint64_t seed, int octaves)
{
    // The base lattice has a whole number of cells per period; each octave doubles it, so every octave wraps.
    const std::int64_t cells = std::max<std::int64_t>(1, std::llround(period / scale));
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // With period 1000 and scale 240 the base has round(4.17) = 4 cells of 250 px, the next
        // octave 8 cells of 125 px. Rounding to whole cells means the real cloud size can differ a
        // little from scale.
        const std::int64_t c = cells << o;
        const double unit = period / double(c);
        // A different seed per octave keeps the same lattice pattern from showing up again at half
        // size.
        sum += amp * noise(x / unit, Y / unit, c, seed + std::uint64_t(o) * 1013);
        norm += amp;
        amp *= 0.5;
    }
    // Dividing by the summed weights keeps the result between 0 and 1 for any positive number of
    // octaves.
    return sum / norm;
}

// Treats the colours as evenly spaced stops. With four colours k = 0.5 becomes 1.5, halfway
// between the second and the third.
Rgba paletteAt(const std::vector<Rgba>& pal, double k)
{
    if (pal.empty())
        return Rgba{0, 0, 0, 1};
    if (pal.size() == 1)
        return pal[0];
    k = std::clamp(k, 0.0, 1.0) * double(pal.size() - 1);
    // At k = 1 the index would be the last colour, which has no successor. Capping it one lower
    // makes the fraction 1 and gives that last colour exactly.
    const std::size_t i = std::min(pal.size() - 2, std::size_t(k));
    return ValueReader::mix(pal[i], pal[i + 1], k - double(i));
}

} // namespace

void BackdropShape::draw(Painter& p, const json& layer)
{
    const ValueReader& v = p.values();
    cairo_t* cr = p.cr();
    const int W = p.width(), H = p.height();
    const double period = v.number(layer, "period", H);
    const double offset = v.number(layer, "offset", 0);
    const double scale = v.number(layer, "scale", 240);
    const double lanes = v.number(layer, "lanes", 0.5);
    // "gas" 0-1: how much of the sky the clouds fill.
    const double gasAmount = std::clamp(v.number(layer, "gas", 0.5), 0.0, 1.0);
    // More gas means a lower threshold: 0.56 at 0, 0.41 at the default 0.5 and 0.26 at 1.
    const double threshold = 0.56 - 0.3 * gasAmount;
    const double contrast = v.number(layer, "contrast", 2.2);
    const std::uint64_t seed = p.rng(layer).next();
    std::vector<Rgba> pal;
    if (layer.contains("palette"))
        for (const json& c : layer["palette"])
            pal.push_back(v.color(c, Rgba{0, 0, 0, 1}));
    // A palette with a single colour is replaced too, since a gradient needs two.
    if (pal.size() < 2)
        pal = {Rgba{0.01, 0.01, 0.05, 1}, Rgba{0.1, 0.05, 0.25, 1}, Rgba{0.4, 0.2, 0.6, 1}, Rgba{0.8, 0.6, 1, 1}};

    cairo_surface_t* target = cairo_get_target(cr);
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty call after
    // the loop so that it notices the change.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < H; ++y) {
        // Folds the pixel's row into strip coordinates: offset 900 and y = 130 in a period of 1000
        // give row 30.
        const double Y = std::fmod(offset + y, period);
        // The stride is in bytes and may be larger than four times the width, so each row is found
        // from it.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < W; ++x) {
            const double gas = fbm(x, Y, period, scale, seed, 5);
            // The shifted x, other seed and smaller scale keep the dust from following the shapes
            // of the gas.
            const double dust = fbm(x + 977, Y, period, scale * 0.6, seed + 77, 4);
            // Gas shows above a threshold, with dark lanes cut through it.
            double k = std::clamp((gas - threshold) * contrast, 0.0, 1.0);
            k = std::pow(k, 1.4);
            // Dust below 0.45 has no effect and from 0.85 it has its full one; with lanes at 0.5
            // that halves the brightness.
            k *= 1 - lanes * std::clamp((dust - 0.45) * 2.5, 0.0, 1.0);
            // The cosine makes one full turn per period, so the glow also matches at the seam. The
            // x term tilts the band.
            const double glowBand = 0.5 + 0.5 * std::cos(2 * M_PI * Y / period + x * 0.004);
            Rgba c = paletteAt(pal, k * (0.75 + 0.25 * glowBand));
            const auto ch = [](double q) { return std::uint32_t(std::lround(std::clamp(q, 0.0, 1.0) * 255)); };
            // Writes a fully opaque pixel, replacing whatever earlier layers left there and
            // ignoring the palette's alpha. With alpha at 255, cairo's premultiplied colours equal
            // the plain ones.
            row[x] = 0xFF000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(target);

    cairo_save(cr);
    // Puts stars and planets in plain canvas pixels like the clouds, whatever transform was set;
    // the restore at the end brings that transform back.
    cairo_identity_matrix(cr);
    // Stars: placed over the whole strip, each drawn at its y and one period up and down so that stars on
    // the seams appear whole on both pictures.
    Rng rng(seed ^ 0x5151);
    // The count is for the whole strip, not the visible part: 6 per 10000 px² on 640 by 960 gives
    // 368.
    const int stars = int(v.number(layer, "stars", 6) * W * period / 10000.0);
    for (int i = 0; i < stars; ++i) {
        // All of a star's numbers are drawn before the visibility test below, so a star that is
        // off this picture still uses up its share and later stars keep their places.
        const double sx = rng.range(0, W), sy = rng.range(0, period);
        // Cubing favours small values: sizes run from 0.5 to 2.7, and about one star in eight
        // exceeds 2 and gets the cross of rays.
        const double size = std::pow(rng.uniform(), 3.0) * 2.2 + 0.5;
        const double bright = rng.range(0.35, 1.0);
        const double tint = rng.uniform();
        const Rgba sc = tint < 0.2   ? Rgba{1, 0.85, 0.7, bright}
                        : tint < 0.4 ? Rgba{0.75, 0.85, 1, bright}
                                     : Rgba{1, 1, 1, bright};
        for (int wrap = -1; wrap <= 1; ++wrap) {
            // A star at 5 in a strip of 1000 seen from offset 900 lands at -895, but one period
            // down it shows at 105.
            const double y = sy - offset + wrap * period;
            // The longest ray reaches 2.7 * 4 = 10.8 px, so a margin of 12 drops no star that
            // still touches the canvas.
            if (y < -12 || y > H + 12)
                continue;
            cairo_pattern_t* g = cairo_pattern_create_radial(sx, y, 0, sx, y, size * 2.2);
            cairo_pattern_add_color_stop_rgba(g, 0, sc.r, sc.g, sc.b, sc.a);
            cairo_pattern_add_color_stop_rgba(g, 0.35, sc.r, sc.g, sc.b, sc.a * 0.6);
            cairo_pattern_add_color_stop_rgba(g, 1, sc.r, sc.g, sc.b, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, sx, y, size * 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            if (size > 2.0) {
                cairo_set_source_rgba(cr, sc.r, sc.g, sc.b, sc.a * 0.7);
                cairo_set_line_width(cr, 0.8);
                cairo_move_to(cr, sx - size * 4, y);
                cairo_line_to(cr, sx + size * 4, y);
                cairo_move_to(cr, sx, y - size * 4);
                cairo_line_to(cr, sx, y + size * 4);
                cairo_stroke(cr);
            }
        }
    }
    // Planets and moons, shaded from the upper left, some ringed.
    const int planets = int(v.number(layer, "planets", 0));
    for (int i = 0; i < planets; ++i) {
        const double r = rng.range(18, 70);
        // Centres may come within half a radius of the side edges, so a planet can be partly cut
        // off there. Vertically each planet gets its own equal slice of the strip and stays in its
        // middle part: with four in 1000 px, the first lies between 50 and 200.
        const double px = rng.range(r * 0.5, W - r * 0.5),
                     py = (i + rng.range(0.2, 0.8)) * period / std::max(1, planets);
        const Rgba base = paletteAt(pal, rng.range(0.55, 1.0));
        const bool ringed = rng.uniform() < 0.4;
        for (int wrap = -1; wrap <= 1; ++wrap) {
            const double y = py - offset + wrap * period;
            // The margin of three radii covers the ring, whose long half-axis is 1.8 radii.
            if (y < -3 * r || y > H + 3 * r)
                continue;
            cairo_pattern_t* g = cairo_pattern_create_radial(px - r * 0.4, y - r * 0.4, r * 0.1, px, y, r);
            cairo_pattern_add_color_stop_rgba(g, 0, std::min(1.0, base.r * 1.5 + 0.2),
                                              std::min(1.0, base.g * 1.5 + 0.2), std::min(1.0, base.b * 1.5 + 0.2), 1);
            cairo_pattern_add_color_stop_rgba(g, 0.7, base.r * 0.6, base.g * 0.6, base.b * 0.6, 1);
            cairo_pattern_add_color_stop_rgba(g, 1, base.r * 0.15, base.g * 0.15, base.b * 0.2, 1);
            cairo_set_source(cr, g);
            cairo_arc(cr, px, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            if (ringed) {
                cairo_save(cr);
                cairo_translate(cr, px, y);
                cairo_rotate(cr, -0.35);
                // The unit circle becomes a flat ellipse. The transform is undone before the
                // stroke because the pen would be scaled with it; the path keeps its shape and the
                // line stays 3 px wide.
                cairo_scale(cr, r * 1.8, r * 0.45);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.45);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

} // namespace assetgen
