/*
 * Gathers the pictures of an asset tree into labelled cells and paints them as a grid on one Cairo
 * surface. make() goes through the file list twice: sheets come first, since readSheet() expands a
 * plist into frames and also tells which pictures are atlases, so the second pass can leave those
 * out and take the loose pictures. The number of cells then fixes the size of the grid, and the
 * drawing loop scales each one into its place with its name below. Loaded pictures are shared by
 * their frames until the grid is done.
 */
#include "ContactSheet.h"

#include "FileSystem.h"
#include "ImageWriter.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace assetgen {

namespace {

// A cell is filled in two stages: readSheet() sets label and rectangle, make() the picture path.
// Loose pictures keep the negative size, which the drawing loop replaces with the size of the
// loaded surface.
struct Cell {
    std::string label;
    std::string picture;              // path relative to the tree
    int x = 0, y = 0, w = -1, h = -1; // rectangle in the picture; w < 0 means the whole picture
};

// Reads a zen-sheet plist: texture and frames; false when the file is not a sheet.
bool readSheet(const std::string& file, std::string& texture, std::vector<Cell>& frames)
{
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str()))
        return false;
    pugi::xml_node root = doc.child("plist").child("dict");
    std::string format;
    pugi::xml_node framesDict;
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.text().as_string();
        // By default pugixml drops whitespace between elements, so the next sibling of a key is
        // its value element rather than the line break between them.
        pugi::xml_node value = k.next_sibling();
        if (name == "format")
            format = value.text().as_string();
        else if (name == "texture")
            texture = value.text().as_string();
        else if (name == "frames")
            framesDict = value;
    }
    if (format != "zen-sheet" || !framesDict)
        return false;
    for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
        Cell c;
        c.label = k.text().as_string();
        for (pugi::xml_node f = k.next_sibling().child("key"); f; f = f.next_sibling("key")) {
            const std::string field = f.text().as_string();
            const int v = f.next_sibling().text().as_int();
            if (field == "x")
                c.x = v;
            else if (field == "y")
                c.y = v;
            else if (field == "w")
                c.w = v;
            else if (field == "h")
                c.h = v;
        }
        frames.push_back(c);
    }
    return true;
}

} // namespace

// Walks both names together and compares a digit run as one number, everything else character by
// character. Runs of equal value are skipped whole, so "hit07" and "hit7" tie and neither sorts
// first.
bool ContactSheet::naturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2])))
                ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2])))
                ++j2;
            // Seventeen digits always fit a long long, so stoll cannot throw on overflow; longer
            // runs compare by their first 17 digits.
            const long long x = std::stoll(a.substr(i, std::min<std::size_t>(i2 - i, 17)));
            const long long y = std::stoll(b.substr(j, std::min<std::size_t>(j2 - j, 17)));
            if (x != y)
                return x < y;
            i = i2;
            j = j2;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

bool ContactSheet::make(const std::string& assetsDir, const std::string& out, const std::string& filter,
                        std::string& error, int cell)
{
    const std::vector<std::string> files = FileSystem::listFiles(assetsDir);
    std::vector<Cell> cells;
    std::set<std::string> textures;
    for (const std::string& f : files) {
        if (FileSystem::extension(f) != ".plist")
            continue;
        std::string texture;
        std::vector<Cell> frames;
        if (!readSheet(FileSystem::join(assetsDir, f), texture, frames))
            continue;
        const std::string picture = FileSystem::join(FileSystem::parent(f), texture);
        // Recorded before the filter is applied, so an atlas does not reappear as a loose picture
        // when none of its frames match. The second pass compares strings, so this path must be
        // spelled as listFiles() spells it.
        textures.insert(picture);
        std::sort(frames.begin(), frames.end(),
                  [](const Cell& a, const Cell& b) { return naturalLess(a.label, b.label); });
        for (Cell& c : frames) {
            c.picture = picture;
            if (filter.empty() || c.label.find(filter) != std::string::npos || f.find(filter) != std::string::npos)
                cells.push_back(c);
        }
    }
    for (const std::string& f : files) {
        const std::string ext = FileSystem::extension(f);
        if ((ext != ".png" && ext != ".webp") || textures.count(f))
            continue;
        if (!filter.empty() && f.find(filter) == std::string::npos)
            continue;
        Cell c;
        c.label = f;
        c.picture = f;
        cells.push_back(c);
    }
    if (cells.empty()) {
        error = "no pictures under " + assetsDir;
        return false;
    }

    // With the default 150 the picture area is 130 high and a row takes 152; 1800 / 150 allows 12
    // columns, so 30 cells need (30 + 11) / 12 = 3 rows and an 1800 x 456 sheet. Cells wider than
    // 1800 still get one column.
    const int cellW = std::max(60, cell), imageH = cellW - 20, labelH = 22;
    const int columns = std::max(1, std::min(int(cells.size()), 1800 / cellW));
    const int rows = int((cells.size() + columns - 1) / columns);
    const int W = columns * cellW, H = rows * (imageH + labelH);
    // Cairo image surfaces cannot exceed 32767 pixels a side, so the height is refused before one
    // is created.
    if (H > 32000) {
        error = "too many pictures for one sheet; use a filter";
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.07, 0.07, 0.09);
    cairo_paint(cr);
    std::map<std::string, cairo_surface_t*> loaded;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const double x0 = double(i % columns) * cellW, y0 = double(i / columns) * (imageH + labelH);
        // A faint checker marks the cell so transparent and additive art both show.
        for (int cy = 0; cy < imageH; cy += 10)
            for (int cx = 0; cx < cellW - 4; cx += 10) {
                const bool dark = ((cx / 10) + (cy / 10)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.12 : 0.16, dark ? 0.12 : 0.16, dark ? 0.15 : 0.19);
                cairo_rectangle(cr, x0 + 2 + cx, y0 + 2 + cy, 10, 10);
                cairo_fill(cr);
            }
        auto it = loaded.find(c.picture);
        // A failed load is cached too, as a null, so it is not retried; its cells keep just the
        // checker and the label.
        if (it == loaded.end())
            it = loaded.emplace(c.picture, ImageWriter::load(FileSystem::join(assetsDir, c.picture))).first;
        cairo_surface_t* img = it->second;
        if (img) {
            const int iw = c.w < 0 ? cairo_image_surface_get_width(img) : c.w;
            const int ih = c.h < 0 ? cairo_image_surface_get_height(img) : c.h;
            // Shrinks to fit but never enlarges: in a 150 cell a 300 x 100 frame gets min(1, 142 /
            // 300, 124 / 100) = 0.47. The max(1, ...) avoids dividing by an empty size.
            const double k = std::min({1.0, double(cellW - 8) / std::max(1, iw), double(imageH - 6) / std::max(1, ih)});
            const double dx = x0 + (cellW - iw * k) / 2, dy = y0 + (imageH - ih * k) / 2;
            cairo_save(cr);
            // The clip keeps neighbouring atlas frames out, and the source offset puts the frame's
            // corner at the drawing origin. Without the restore the next cells would inherit clip
            // and scale.
            cairo_rectangle(cr, dx, dy, iw * k, ih * k);
            cairo_clip(cr);
            cairo_translate(cr, dx, dy);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, -c.x, -c.y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        std::string label = c.label;
        const auto slash = label.rfind('/');
        if (slash != std::string::npos && slash + 1 < label.size())
            label = label.substr(slash + 1);
        double size = 11;
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, label.c_str(), &e);
        // A 288 pixel name in a 150 cell drops from size 11 to 11 * 144 / 288 = 5.5. It is
        // measured again because centring needs the new extents.
        if (e.width > cellW - 6) {
            size *= (cellW - 6) / e.width;
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, label.c_str(), &e);
        }
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.85);
        cairo_move_to(cr, x0 + (cellW - e.width) / 2 - e.x_bearing, y0 + imageH + 15);
        cairo_show_text(cr, label.c_str());
    }
    for (auto& [name, s] : loaded)
        if (s)
            cairo_surface_destroy(s);
    cairo_destroy(cr);
    const bool ok = FileSystem::makeParents(out) && ImageWriter::save(sheet, out);
    cairo_surface_destroy(sheet);
    if (!ok)
        error = "cannot write " + out;
    return ok;
}

} // namespace assetgen
