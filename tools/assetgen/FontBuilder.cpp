#include "FontBuilder.h"

#include "FileSystem.h"
#include "ImageWriter.h"
#include "RecipeRenderer.h"
#include "Rng.h"

namespace assetgen {

using nlohmann::json;

bool FontBuilder::build(const json& entry, const std::string& outRoot, std::string& error)
{
    const std::string path = entry.at("path").get<std::string>();
    if (!entry.contains("glyph") || entry["glyph"].size() != 2) {
        error = "font " + path + " has no glyph size";
        return false;
    }
    const int gw = entry["glyph"][0].get<int>(), gh = entry["glyph"][1].get<int>();
    const std::string chars = entry.value("chars", std::string("0123456789:;"));
    if (chars.empty() || gw <= 0 || gh <= 0) {
        error = "font " + path + " has no glyphs";
        return false;
    }
    const json style = entry.value("style", json::object());
    // The characters whose ink sets the font's scale: its digits, or every character without any.
    std::string reference;
    for (char ch : chars)
        if (ch >= '0' && ch <= '9')
            reference += ch;
    if (reference.empty())
        reference = chars;
    const json overrides = entry.value("glyphs", json::object());
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gw * int(chars.size()), gh);
    cairo_t* cr = cairo_create(strip);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string ch(1, chars[i]);
        json recipe;
        if (overrides.contains(ch) && overrides[ch].contains("layers")) {
            recipe = overrides[ch];
        } else {
            // The default glyph: the character (or its replacement text) in the font's style, centred on a
            // shared baseline and squeezed to fit its cell.
            json text = style;
            text["shape"] = "text";
            text["text"] = overrides.contains(ch) ? overrides[ch].value("text", ch) : ch;
            text["c"] = {gw / 2.0, gh / 2.0};
            text["baseline"] = 1;
            if (!text.contains("size"))
                text["size"] = gh * 0.92;
            // The outline is stroked outside the glyph: leave room for it, and a hair between cells, so no
            // glyph touches its neighbour while the figures still fill their cells.
            const double outline = text.contains("outline") && text["outline"].is_object()
                                       ? text["outline"].value("width", 3.0)
                                       : 0.0;
            if (!text.contains("fit"))
                text["fit"] = gw - 1.5 - 2 * outline;
            if (!text.contains("fitHeight"))
                text["fitHeight"] = gh - 1.5 - 2 * outline;
            // Figures fill their cells: the digits' ink spans the room left inside the margin.
            if (text.value("cellFill", json(true)) != json(false))
                text["cellFill"] = {{"w", text["fit"]}, {"h", text["fitHeight"]}, {"ref", reference}};
            else
                text.erase("cellFill");
            recipe = {{"layers", json::array({text})}};
        }
        FrameContext frame;
        cairo_surface_t* cell = RecipeRenderer::render(recipe, gw, gh, frame, Rng::hash(path + ch));
        cairo_set_source_surface(cr, cell, double(gw) * double(i), 0);
        cairo_paint(cr);
        cairo_surface_destroy(cell);
    }
    cairo_destroy(cr);
    const std::string out = FileSystem::join(outRoot, path);
    const bool ok = FileSystem::makeParents(out) && ImageWriter::save(strip, out);
    cairo_surface_destroy(strip);
    if (!ok)
        error = "cannot write " + path;
    return ok;
}

} // namespace assetgen
