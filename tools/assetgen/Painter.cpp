/*
 * Draws JSON layer descriptions with Cairo. drawLayers walks a list, drawLayer applies visibility,
 * transforms, copies and effects, and drawShape picks the drawing code, which for a group leads
 * back to drawLayers. The shared state is m_cr: drawLayer points it at an offscreen context while
 * a layer with effects is drawn, so shape code has to use the current one. Basic shapes build a
 * path, set a paint through setPaint and then fill or stroke it.
 */
#include "Painter.h"

#include "BackdropShape.h"
#include "BossShape.h"
#include "CreatureShape.h"
#include "EffectShapes.h"
#include "ItemShapes.h"
#include "ShipShape.h"
#include "SurfaceBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace assetgen {

using nlohmann::json;

namespace {

constexpr double kDeg = M_PI / 180.0;

cairo_operator_t blendOperator(const std::string& name)
{
    if (name == "add")
        return CAIRO_OPERATOR_ADD;
    if (name == "screen")
        return CAIRO_OPERATOR_SCREEN;
    if (name == "multiply")
        return CAIRO_OPERATOR_MULTIPLY;
    // The layer shows only where the target already has coverage, and the target stays beneath it.
    if (name == "atop")
        return CAIRO_OPERATOR_ATOP;
    // Only the layer's coverage counts here; its colour has no effect.
    if (name == "erase")
        return CAIRO_OPERATOR_DEST_OUT;
    // Unlike "atop", this replaces the target: at full alpha the layer survives where the target
    // had coverage, and everything else there is cleared.
    if (name == "inside")
        return CAIRO_OPERATOR_IN;
    return CAIRO_OPERATOR_OVER;
}

// Replaces the colour of every pixel with c, keeping its coverage (premultiplied ARGB32).
void recolor(cairo_surface_t* s, const Rgba& c)
{
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, since Cairo may pad them beyond w pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The colour channels must be scaled by the new alpha because the format is
            // premultiplied. Coverage 128 with c.a 0.5 gives an alpha byte of 64, and a full red
            // then also becomes 64.
            const double a = (row[x] >> 24) / 255.0 * c.a;
            const auto ch = [&](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255.0)); };
            row[x] = (std::uint32_t(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

// The caller owns the copy and must destroy it. The SOURCE operator takes the pixels over as they
// are, transparency included.
cairo_surface_t* copySurface(cairo_surface_t* src)
{
    const int w = cairo_image_surface_get_width(src);
    const int h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

// The context is only stored, with no reference taken, so it must outlive its use by the Painter.
Painter::Painter(cairo_t* cr, int width, int height, const ValueReader& values, std::uint64_t seed)
    : m_cr(cr), m_width(width), m_height(height), m_values(values), m_seed(seed)
{
}

// Every call returns a fresh generator at its start, so drawing the same layer twice, as "mirror"
// and "repeat" do, can repeat the same random numbers.
Rng Painter::rng(const json& layer) const
{
    // A layer that names its seed draws the same on every asset that uses that seed (the two halves of a
    // backdrop strip must); otherwise the asset's own seed decides.
    if (layer.is_object() && layer.contains("seed")) {
        const double s = m_values.number(layer, "seed", 0);
        // Seeds are rounded to whole numbers, so 1 and 1.2 draw alike. The unsigned product wraps
        // by definition and moves neighbouring seeds far apart; the added constant keeps seed 0
        // from passing 0 to Rng.
        return Rng(std::uint64_t(std::llround(s)) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull);
    }
    return Rng(m_seed);
}

void Painter::setColor(const Rgba& c)
{
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
}

// Returns false and leaves the current source alone when the key is missing, null or not a usable
// colour. Callers rely on this to choose a default or to skip painting.
bool Painter::setPaint(const json& layer, const char* key)
{
    if (!layer.is_object())
        return false;
    auto it = layer.find(key);
    if (it == layer.end() || it->is_null())
        return false;
    const json& paint = *it;
    if (paint.is_object() && (paint.contains("linear") || paint.contains("radial"))) {
        cairo_pattern_t* pattern = nullptr;
        if (paint.contains("linear")) {
            const json& l = paint["linear"];
            pattern = cairo_pattern_create_linear(m_values.number(l[0], 0), m_values.number(l[1], 0),
                                                  m_values.number(l[2], 0), m_values.number(l[3], 0));
        } else {
            // Three numbers are x, y and radius, starting from the centre point; four are x, y,
            // inner and outer radius; otherwise six are read, as two complete circles.
            const json& r = paint["radial"];
            if (r.size() == 3)
                pattern = cairo_pattern_create_radial(m_values.number(r[0], 0), m_values.number(r[1], 0), 0,
                                                      m_values.number(r[0], 0), m_values.number(r[1], 0),
                                                      m_values.number(r[2], 1));
            else if (r.size() == 4)
                pattern = cairo_pattern_create_radial(m_values.number(r[0], 0), m_values.number(r[1], 0),
                                                      m_values.number(r[2], 0), m_values.number(r[0], 0),
                                                      m_values.number(r[1], 0), m_values.number(r[3], 1));
            else
                pattern = cairo_pattern_create_radial(m_values.number(r[0], 0), m_values.number(r[1], 0),
                                                      m_values.number(r[2], 0), m_values.number(r[3], 0),
                                                      m_values.number(r[4], 0), m_values.number(r[5], 1));
        }
        if (paint.contains("stops"))
            for (const json& stop : paint["stops"]) {
                // A stop is a pair of position and colour.
                const Rgba c = m_values.color(stop[1], Rgba{});
                cairo_pattern_add_color_stop_rgba(pattern, m_values.number(stop[0], 0), c.r, c.g, c.b, c.a);
            }
        if (ValueReader::text(paint, "extend", "pad") == "repeat")
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        else if (ValueReader::text(paint, "extend", "pad") == "reflect")
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
        else
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Cairo fixes the pattern to the transform in force at this call, so gradient coordinates
        // are in the same space as the shape's points.
        cairo_set_source(m_cr, pattern);
        // The context holds its own reference by now; this only drops ours.
        cairo_pattern_destroy(pattern);
        return true;
    }
    // The fallback's alpha of -1 is a marker for "no colour", which lets it be told from a fully
    // transparent one.
    const Rgba c = m_values.color(paint, Rgba{0, 0, 0, -1});
    if (c.a < 0)
        return false;
    setColor(c);
    return true;
}

// Paints the current path and leaves no path behind. White is used only when both keys are absent:
// a layer with "fill": null and no stroke draws nothing.
void Painter::fillAndStroke(const json& layer)
{
    const bool hasFill = layer.contains("fill");
    const bool hasStroke = layer.contains("stroke");
    if (!hasFill && !hasStroke) {
        setColor({1, 1, 1, 1});
        cairo_fill(m_cr);
        return;
    }
    if (hasFill && setPaint(layer, "fill")) {
        // The path must survive the fill if the stroke is to follow it.
        if (hasStroke)
            cairo_fill_preserve(m_cr);
        else
            cairo_fill(m_cr);
    }
    if (hasStroke && setPaint(layer, "stroke")) {
        cairo_set_line_width(m_cr, m_values.number(layer, "width", 2));
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(m_cr);
    }
    // When a paint was unusable the path is still there, and it would otherwise join the next
    // shape's path.
    cairo_new_path(m_cr);
}

// Returns x and y flattened into one list. Entries that are not pairs are dropped, so later points
// move up.
std::vector<double> Painter::points(const json& pts) const
{
    std::vector<double> out;
    if (!pts.is_array())
        return out;
    for (const json& p : pts)
        if (p.is_array() && p.size() == 2) {
            out.push_back(m_values.number(p[0], 0));
            out.push_back(m_values.number(p[1], 0));
        }
    return out;
}

// Fewer than two points add nothing to the path, and smoothing needs at least three; two are
// joined by a straight line.
void Painter::polygonPath(const json& pts, bool smooth, bool closed)
{
    const std::vector<double> p = points(pts);
    const std::size_t n = p.size() / 2;
    if (n < 2)
        return;
    cairo_new_sub_path(m_cr);
    if (!smooth || n < 3) {
        cairo_move_to(m_cr, p[0], p[1]);
        for (std::size_t i = 1; i < n; ++i)
            cairo_line_to(m_cr, p[2 * i], p[2 * i + 1]);
        if (closed)
            cairo_close_path(m_cr);
        return;
    }
    // Catmull-Rom through the points, as cubic Béziers.
    auto at = [&](long i) {
        const long m = long(n);
        // A closed curve takes its neighbours from round the corner. The second modulo is needed
        // because -1 % 4 is -1 in C++; adding 4 gives index 3. An open curve repeats its end
        // points instead.
        if (closed)
            i = ((i % m) + m) % m;
        else
            i = std::clamp(i, 0L, m - 1);
        return std::array<double, 2>{p[2 * std::size_t(i)], p[2 * std::size_t(i) + 1]};
    };
    cairo_move_to(m_cr, p[0], p[1]);
    // A closed curve has one segment more, from the last point back to the first.
    const long segments = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const auto p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Each control point lies a sixth of the distance between the point's two neighbours away
        // from it. With (0,0), (6,0) and (12,6) the curve leaves (6,0) through (8,1), in the
        // direction it arrived, so there is no kink.
        cairo_curve_to(m_cr, p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6, p2[0] - (p3[0] - p1[0]) / 6,
                       p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1]);
    }
    if (closed)
        cairo_close_path(m_cr);
}

// Cairo applies the last call to the points first: they are moved so that the origin is at zero,
// scaled, rotated, moved back and finally translated. The translation is therefore neither scaled
// nor rotated by this layer.
void Painter::applyTransform(const json& layer)
{
    const auto t = m_values.point(layer, "translate", {0, 0});
    cairo_translate(m_cr, t[0], t[1]);
    const bool pivots = layer.contains("rotate") || layer.contains("scale") || layer.contains("skew");
    if (!pivots)
        return;
    const auto o = m_values.point(layer, "origin", {m_width / 2.0, m_height / 2.0});
    cairo_translate(m_cr, o[0], o[1]);
    cairo_rotate(m_cr, m_values.number(layer, "rotate", 0) * kDeg);
    if (layer.contains("scale")) {
        const json& s = layer["scale"];
        if (s.is_array() && s.size() == 2)
            cairo_scale(m_cr, m_values.number(s[0], 1), m_values.number(s[1], 1));
        else {
            const double k = m_values.number(s, 1);
            cairo_scale(m_cr, k, k);
        }
    }
    cairo_translate(m_cr, -o[0], -o[1]);
}

// Array order is painting order, so later layers cover earlier ones.
void Painter::drawLayers(const json& layers)
{
    if (!layers.is_array())
        return;
    for (const json& layer : layers)
        drawLayer(layer);
}

void Painter::drawLayer(const json& layer)
{
    if (!layer.is_object())
        return;
    if (m_values.number(layer, "visible", 1) <= 0)
        return;
    const double alpha = std::clamp(m_values.number(layer, "alpha", 1), 0.0, 1.0);
    if (alpha <= 0)
        return;
    const std::string blend = ValueReader::text(layer, "blend", "over");
    const bool glow = layer.contains("glow");
    const bool shadow = layer.contains("shadow");
    const double blur = m_values.number(layer, "blur", 0);
    // Effects need the finished pixels of the layer. Alpha below 1 also goes this way, so that
    // overlapping parts of one layer fade as a unit and do not show through each other.
    const bool offscreen = glow || shadow || blur > 0 || blend != "over" || alpha < 1;

    // The shape code reaches its context through m_cr, so the member is swapped for the duration
    // and must be put back before the layer is composited.
    auto drawInto = [&](cairo_t* target) {
        cairo_t* saved = m_cr;
        m_cr = target;
        cairo_save(m_cr);
        applyTransform(layer);
        const int copies = int(m_values.number(layer, "repeat", 1));
        // Copies are spread over the full circle by default: six are 60 degrees apart. The test
        // keeps a repeat of 0 from dividing by zero.
        const double step = m_values.number(layer, "repeatRotate", copies > 0 ? 360.0 / copies : 0);
        const auto o = m_values.point(layer, "origin", {m_width / 2.0, m_height / 2.0});
        // At least one copy is drawn, even for a repeat of 0.
        for (int i = 0; i < std::max(1, copies); ++i) {
            cairo_save(m_cr);
            if (i > 0) {
                cairo_translate(m_cr, o[0], o[1]);
                cairo_rotate(m_cr, step * i * kDeg);
                cairo_translate(m_cr, -o[0], -o[1]);
            }
            drawShape(layer);
            if (layer.contains("mirror")) {
                // Symmetric drawings: the same shape reflected about the vertical line x = mirror.
                const double mx = m_values.number(layer, "mirror", m_width / 2.0);
                // Together these map x to 2 * mx - x: with mx 50, a point at 30 lands at 70. The
                // restore below undoes it before the next copy.
                cairo_translate(m_cr, 2 * mx, 0);
                cairo_scale(m_cr, -1, 1);
                drawShape(layer);
            }
            cairo_restore(m_cr);
        }
        cairo_restore(m_cr);
        m_cr = saved;
    };

    if (!offscreen) {
        drawInto(m_cr);
        return;
    }

    cairo_surface_t* layerSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    cairo_t* lcr = cairo_create(layerSurface);
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    // The offscreen context takes over the current transform, so a layer inside a moved or rotated
    // group lands on the same pixels as if drawn directly.
    cairo_set_matrix(lcr, &m);
    drawInto(lcr);
    cairo_destroy(lcr);
    // The blur comes before the copies below, so shadow and glow start from the blurred shape.
    if (blur > 0)
        SurfaceBlur::apply(layerSurface, blur);

    cairo_save(m_cr);
    // The offscreen pixels are already in their final place; painting them under the old matrix
    // would transform them twice.
    cairo_identity_matrix(m_cr);
    if (shadow) {
        const json& s = layer["shadow"];
        cairo_surface_t* shade = copySurface(layerSurface);
        recolor(shade, m_values.color(s, "color", Rgba{0, 0, 0, 0.6}));
        SurfaceBlur::apply(shade, m_values.number(s, "radius", 4));
        // With the identity matrix, the offsets are in target pixels and do not turn with the
        // layer.
        cairo_set_source_surface(m_cr, shade, m_values.number(s, "dx", 0), m_values.number(s, "dy", 3));
        cairo_paint_with_alpha(m_cr, alpha);
        cairo_surface_destroy(shade);
    }
    if (glow) {
        const json& g = layer["glow"];
        cairo_surface_t* halo = copySurface(layerSurface);
        // Without a colour the halo keeps the layer's own colours.
        if (g.contains("color"))
            recolor(halo, m_values.color(g, "color", Rgba{1, 1, 1, 1}));
        SurfaceBlur::apply(halo, m_values.number(g, "radius", 6));
        const double strength = m_values.number(g, "strength", 1);
        cairo_set_operator(m_cr,
                           ValueReader::text(g, "blend", "over") == "add" ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(m_cr, halo, 0, 0);
        // Strength above 1 is reached by painting repeatedly: 2.5 means two full passes and one at
        // 0.5, each times the layer's alpha.
        for (double left = strength; left > 0; left -= 1)
            cairo_paint_with_alpha(m_cr, std::min(1.0, left) * alpha);
        cairo_surface_destroy(halo);
    }
    // The blend mode applies to the layer alone; this also replaces the operator the glow may have
    // set. Coming last puts the layer above its shadow and glow.
    cairo_set_operator(m_cr, blendOperator(blend));
    cairo_set_source_surface(m_cr, layerSurface, 0, 0);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
    cairo_surface_destroy(layerSurface);
}

// Text is turned into a path, so it can be outlined and filled with gradients like other shapes.
void Painter::drawText(const json& layer)
{
    const std::string text = ValueReader::text(layer, "text", "");
    if (text.empty())
        return;
    const std::string font = ValueReader::text(layer, "font", "bold");
    const bool arial = font.rfind("arial", 0) == 0;
    const bool bold = font.find("bold") != std::string::npos;
    cairo_select_font_face(m_cr, arial ? "Liberation Sans" : "DejaVu Sans",
                           ValueReader::text(layer, "slant", "") == "italic" ? CAIRO_FONT_SLANT_ITALIC
                                                                             : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = m_values.number(layer, "size", 24);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    // The cell variant measures with the face and size selected above, so it can only branch off
    // after them.
    if (layer.contains("cellFill")) {
        drawCellGlyph(layer, text, size);
        return;
    }
    const double fit = m_values.number(layer, "fit", 0);
    const double fitHeight = m_values.number(layer, "fitHeight", 0);
    double k = 1;
    // Text is only ever shrunk. At 200 by 60 with fit 100 and fitHeight 24, k is first 0.5; the
    // height of 30 is still too much, so k becomes 24 / 60 = 0.4, which also satisfies the width.
    if (fit > 0 && ext.width > fit)
        k = fit / ext.width;
    if (fitHeight > 0 && ext.height * k > fitHeight)
        k = fitHeight / ext.height;
    if (k < 1) {
        size *= k;
        cairo_set_font_size(m_cr, size);
        cairo_text_extents(m_cr, text.c_str(), &ext);
    }
    const auto c = m_values.point(layer, "c", {m_width / 2.0, m_height / 2.0});
    const std::string align = ValueReader::text(layer, "align", "center");
    // The ink, not the pen position, is centred. With x_bearing 2, width 20 and centre 50 the pen
    // goes to 38, and the ink covers 40 to 60.
    double x = c[0] - (ext.x_bearing + ext.width / 2);
    if (align == "left")
        x = c[0] - ext.x_bearing;
    else if (align == "right")
        x = c[0] - (ext.x_bearing + ext.width);
    double y = c[1] - (ext.y_bearing + ext.height / 2);
    if (m_values.number(layer, "baseline", 0) > 0) {
        // Glyph cells of one font share a baseline: centre the font's box, not each glyph's ink.
        cairo_font_extents_t fe;
        cairo_font_extents(m_cr, &fe);
        y = c[1] + (fe.ascent - fe.descent) / 2 - fe.descent * 0.15;
    }
    cairo_move_to(m_cr, x, y);
    cairo_text_path(m_cr, text.c_str());
    if (layer.contains("outline")) {
        const json& o = layer["outline"];
        setColor(m_values.color(o, "color", Rgba{0, 0, 0, 1}));
        // Half of a stroke falls inside the glyph, where the fill then covers it; doubling leaves
        // the requested width visible outside.
        cairo_set_line_width(m_cr, m_values.number(o, "width", 3) * 2);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_cr);
    }
    if (!setPaint(layer, "fill"))
        setColor({1, 1, 1, 1});
    cairo_fill(m_cr);
}

// Expects the font face and size already set on m_cr, with size equal to the current font size,
// because the reference characters are measured before rescaling.
void Painter::drawCellGlyph(const json& layer, const std::string& text, double size)
{
    // A glyph of a fixed-width font. One scale for the whole font, taken from its reference
    // characters (the digits): their ink spans the cell's height and the widest of them its
    // width, so figures read large and close instead of small and far apart. Every glyph
    // shares the reference's baseline; a wider one (an "m") is narrowed to its cell.
    const json& cell = layer["cellFill"];
    const double roomW = cell.value("w", double(m_width)), roomH = cell.value("h", double(m_height));
    // Without "ref" the text is its own reference, and different texts then get different scales.
    const std::string ref = cell.value("ref", text);
    double top = 0, bottom = 0, widest = 0;
    bool any = false;
    for (char ch : ref) {
        const char one[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(m_cr, one, &e);
        // Characters without ink, such as a space, would distort the measured box.
        if (e.width <= 0 || e.height <= 0)
            continue;
        // The first inked character sets both limits; starting from 0 would pull the baseline into
        // the box.
        top = any ? std::min(top, e.y_bearing) : e.y_bearing;
        bottom = any ? std::max(bottom, e.y_bearing + e.height) : e.y_bearing + e.height;
        widest = std::max(widest, e.width);
        any = true;
    }
    if (!any || roomW <= 0 || roomH <= 0)
        return;
    // Reference ink from -14 to 0 in a cell 28 high gives ky 2, so a size of 20 becomes 40.
    const double ky = roomH / (bottom - top);
    size *= ky;
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    // widest was measured at the old size, hence the ky. Ink 10 wide is now 20, and a cell of 30
    // gives kx 1.5. A glyph 40 wide at the new size would reach 60, so its kx drops to 30 / 40 =
    // 0.75.
    double kx = roomW / (widest * ky);
    if (ext.width * kx > roomW && ext.width > 0)
        kx = roomW / ext.width;
    const auto c = m_values.point(layer, "c", {m_width / 2.0, m_height / 2.0});
    // The path is built under the horizontal stretch and stroked without it, so the outline
    // keeps one width all round.
    cairo_save(m_cr);
    cairo_translate(m_cr, c[0], 0);
    cairo_scale(m_cr, kx, 1);
    // The baseline depends on the reference box alone. In the example with centre 50 it is 50 - 14
    // + 28 = 64, and the ink fills 36 to 64.
    cairo_move_to(m_cr, -(ext.x_bearing + ext.width / 2), c[1] - roomH / 2 - top * ky);
    cairo_text_path(m_cr, text.c_str());
    cairo_restore(m_cr);
    if (layer.contains("outline")) {
        const json& o = layer["outline"];
        setColor(m_values.color(o, "color", Rgba{0, 0, 0, 1}));
        cairo_set_line_width(m_cr, m_values.number(o, "width", 3) * 2);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_cr);
    }
    if (!setPaint(layer, "fill"))
        setColor({1, 1, 1, 1});
    cairo_fill(m_cr);
}

// Receives the names drawShape does not know itself; a name unknown here too is reported and draws
// nothing.
void Painter::drawBasic(const std::string& shape, const json& layer)
{
    const auto c = m_values.point(layer, "c", {m_width / 2.0, m_height / 2.0});
    if (shape == "circle") {
        cairo_arc(m_cr, c[0], c[1], std::max(0.0, m_values.number(layer, "r", 10)), 0, 2 * M_PI);
        fillAndStroke(layer);
    } else if (shape == "ellipse") {
        cairo_save(m_cr);
        cairo_translate(m_cr, c[0], c[1]);
        // A scale of zero cannot be inverted and would put the Cairo context into an error state
        // that stops all further drawing.
        cairo_scale(m_cr, std::max(0.01, m_values.number(layer, "rx", 10)),
                    std::max(0.01, m_values.number(layer, "ry", 10)));
        cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring before painting keeps the stroke evenly wide; the path is not part of the
        // saved state and survives.
        cairo_restore(m_cr);
        fillAndStroke(layer);
    } else if (shape == "ring" || shape == "arc") {
        const double a0 = m_values.number(layer, "a0", 0) * kDeg;
        const double a1 = m_values.number(layer, "a1", 360) * kDeg;
        cairo_arc(m_cr, c[0], c[1], std::max(0.0, m_values.number(layer, "r", 10)), a0, a1);
        // A ring or arc is a stroked line even when only "fill" is given; that paint then colours
        // the line.
        if (!setPaint(layer, "stroke") && !setPaint(layer, "fill"))
            setColor({1, 1, 1, 1});
        cairo_set_line_width(m_cr, m_values.number(layer, "width", 3));
        cairo_set_line_cap(m_cr, ValueReader::text(layer, "cap", "round") == "butt" ? CAIRO_LINE_CAP_BUTT
                                                                                    : CAIRO_LINE_CAP_ROUND);
        cairo_stroke(m_cr);
    } else if (shape == "rect") {
        const double x = m_values.number(layer, "x", 0), y = m_values.number(layer, "y", 0);
        const double w = m_values.number(layer, "w", m_width), h = m_values.number(layer, "h", m_height);
        // The radius is capped at half the shorter side: 8 on a 40 by 10 rectangle becomes 5.
        const double r = std::min({m_values.number(layer, "radius", 0), w / 2, h / 2});
        if (r <= 0)
            cairo_rectangle(m_cr, x, y, w, h);
        else {
            cairo_new_sub_path(m_cr);
            // The corners run clockwise from the top right, as y points down; Cairo joins each arc
            // to the next with a straight line, which makes the sides.
            cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(m_cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
            cairo_close_path(m_cr);
        }
        fillAndStroke(layer);
    } else if (shape == "polygon") {
        polygonPath(layer.value("points", json::array()), m_values.number(layer, "smooth", 0) > 0, true);
        fillAndStroke(layer);
    } else if (shape == "line") {
        polygonPath(layer.value("points", json::array()), m_values.number(layer, "smooth", 0) > 0,
                    m_values.number(layer, "closed", 0) > 0);
        if (!setPaint(layer, "stroke") && !setPaint(layer, "fill"))
            setColor({1, 1, 1, 1});
        cairo_set_line_width(m_cr, m_values.number(layer, "width", 3));
        cairo_set_line_cap(m_cr, ValueReader::text(layer, "cap", "round") == "butt" ? CAIRO_LINE_CAP_BUTT
                                                                                    : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m_cr);
    } else if (shape == "star") {
        const int n = std::max(2, int(m_values.number(layer, "n", 5)));
        const double r1 = m_values.number(layer, "r", 20), r2 = m_values.number(layer, "r2", r1 * 0.45);
        const double rot = m_values.number(layer, "rot", -90) * kDeg;
        cairo_new_sub_path(m_cr);
        // Outer and inner corners alternate at steps of 180 / n degrees, 36 for five points. The
        // default rotation of -90 points the first tip upwards.
        for (int i = 0; i < 2 * n; ++i) {
            const double a = rot + M_PI * i / n;
            const double r = (i % 2 == 0) ? r1 : r2;
            cairo_line_to(m_cr, c[0] + r * std::cos(a), c[1] + r * std::sin(a));
        }
        cairo_close_path(m_cr);
        fillAndStroke(layer);
    } else if (shape == "fill") {
        // Only "x" switches to a partial area; without it "y", "w" and "h" are ignored and the
        // whole picture is covered.
        if (layer.contains("x"))
            cairo_rectangle(m_cr, m_values.number(layer, "x", 0), m_values.number(layer, "y", 0),
                            m_values.number(layer, "w", m_width), m_values.number(layer, "h", m_height));
        else
            cairo_rectangle(m_cr, 0, 0, m_width, m_height);
        fillAndStroke(layer);
    } else if (shape == "text") {
        drawText(layer);
    } else if (shape == "group") {
        // The children are drawn under the group's transform and, if it has effects, into its
        // offscreen surface, so these act on the group as a whole.
        drawLayers(layer.value("layers", json::array()));
    } else {
        std::fprintf(stderr, "assetgen: unknown shape \"%s\"\n", shape.c_str());
    }
}

// A layer without "shape" counts as a group, so "layers" alone is enough. Transform, copies and
// effects are already set up by drawLayer, which the shapes called here depend on.
void Painter::drawShape(const json& layer)
{
    const std::string shape = ValueReader::text(layer, "shape", "group");
    if (shape == "ship")
        ShipShape::draw(*this, layer);
    else if (shape == "creature")
        CreatureShape::draw(*this, layer);
    else if (shape == "boss")
        BossShape::draw(*this, layer);
    else if (shape == "burst")
        EffectShapes::burst(*this, layer);
    else if (shape == "sparks")
        EffectShapes::sparks(*this, layer);
    else if (shape == "bolt")
        EffectShapes::bolt(*this, layer);
    else if (shape == "flame")
        EffectShapes::flame(*this, layer);
    else if (shape == "beam")
        EffectShapes::beam(*this, layer);
    else if (shape == "glowdot")
        EffectShapes::glowdot(*this, layer);
    else if (shape == "rays")
        EffectShapes::rays(*this, layer);
    else if (shape == "gem")
        ItemShapes::gem(*this, layer);
    else if (shape == "coin")
        ItemShapes::coin(*this, layer);
    else if (shape == "button")
        ItemShapes::button(*this, layer);
    else if (shape == "bubble")
        ItemShapes::bubble(*this, layer);
    else if (shape == "backdrop")
        BackdropShape::draw(*this, layer);
    else
        drawBasic(shape, layer);
}

} // namespace assetgen
