/*
 * Builds a sprite sheet in stages: frame groups are expanded to names, each frame is rendered to
 * its own surface, the rectangles are packed, and the surfaces are copied into one picture
 * described by a plist. Rendered surfaces and packed rectangles are matched by index, so both
 * lists must keep the same order. The error text doubles as the stop signal and must be empty on
 * entry.
 */
#include "SheetBuilder.h"

#include "FileSystem.h"
#include "ImageWriter.h"
#include "PlistWriter.h"
#include "RecipeRenderer.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace assetgen {

using nlohmann::json;

// Only the first %d is replaced, and numbering starts at "first": "ship_%d" with first 3 and count
// 2 gives ship_3 and ship_4. Without %d there is one name, whatever the count says.
std::vector<std::string> SheetBuilder::frameNames(const json& group)
{
    const std::string pattern = group.value("name", std::string());
    const int count = group.value("count", 1);
    std::vector<std::string> names;
    const auto at = pattern.find("%d");
    if (at == std::string::npos) {
        names.push_back(pattern);
        return names;
    }
    const int first = group.value("first", 1);
    for (int i = 0; i < count; ++i)
        names.push_back(pattern.substr(0, at) + std::to_string(first + i) + pattern.substr(at + 2));
    return names;
}

// Fills rows from left to right. With padding 2 and maxWidth 40, a 20×30 frame lands at (2, 2); a
// 20×10 frame would need 24 + 20 + 2 = 46, so it opens a row at y = 2 + 30 + 2 = 34. The picture
// becomes 24×46.
void SheetBuilder::pack(std::vector<Placed>& frames, int padding, int maxWidth, int& width, int& height)
{
    // Pointers are sorted instead of the frames, so the caller's indices stay valid.
    std::vector<Placed*> order;
    for (Placed& f : frames)
        order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
        if (a->h != b->h)
            return a->h > b->h;
        return a->name < b->name;
    });
    int x = padding, y = padding, shelf = 0;
    width = 0;
    for (Placed* f : order) {
        // The second test lets a frame that is too wide stay on an empty shelf instead of opening
        // another one.
        if (x + f->w + padding > maxWidth && x > padding) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        f->x = x;
        f->y = y;
        x += f->w + padding;
        shelf = std::max(shelf, f->h);
        // x already includes the right-hand padding, so the width is what the rows really use, not
        // maxWidth.
        width = std::max(width, x);
    }
    height = y + shelf + padding;
    width = std::max(width, 1);
    height = std::max(height, 1);
}

bool SheetBuilder::build(const json& entry, const std::string& outRoot, std::string& error)
{
    const std::string path = entry.at("path").get<std::string>();
    const std::string folder = FileSystem::parent(path);
    std::string texture = entry.value("texture", FileSystem::stem(path) + ".png");
    const int padding = entry.value("padding", 2);

    struct Rendered {
        Placed place;
        cairo_surface_t* surface = nullptr;
    };
    std::vector<Rendered> rendered;
    std::map<std::string, int> seen;
    for (const json& group : entry.value("frames", json::array())) {
        if (!group.contains("size") || !group["size"].is_array() || group["size"].size() != 2) {
            error = "a frame group of " + path + " has no size";
            break;
        }
        const int w = group["size"][0].get<int>(), h = group["size"][1].get<int>();
        const std::vector<std::string> names = frameNames(group);
        // Every frame of a group shares the group's seed, so random details stay put while the animation runs.
        const std::uint64_t seed = Rng::hash(path + "|" + group.value("name", std::string()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Names are plist keys, so a repeat is refused across all groups of the sheet. This
            // break leaves the inner loop; the error check after it leaves the outer one.
            if (seen.count(names[i])) {
                error = "frame " + names[i] + " appears twice in " + path;
                break;
            }
            seen[names[i]] = 1;
            FrameContext frame;
            // The index counts from 0 within the group, even when "first" starts the names
            // elsewhere.
            frame.index = int(i);
            frame.count = int(names.size());
            Rendered r;
            r.place = {names[i], 0, 0, w, h};
            r.surface = RecipeRenderer::render(group, w, h, frame, seed);
            rendered.push_back(r);
        }
        if (!error.empty())
            break;
    }
    if (error.empty() && rendered.empty())
        error = "sheet " + path + " has no frames";
    bool ok = error.empty();
    if (ok) {
        std::vector<Placed> places;
        long area = 0;
        int widest = 1;
        for (const Rendered& r : rendered) {
            places.push_back(r.place);
            area += long(r.place.w + padding) * (r.place.h + padding);
            // Padding on both sides is counted so the widest frame fits a row of its own.
            widest = std::max(widest, r.place.w + 2 * padding);
        }
        // Aims for a roughly square sheet with some slack. Four 62×62 frames with padding 2 cover
        // 16384 pixels, so the limit is int(128 * 1.15) + 1 = 148, which packs them two by two
        // into 130×130. The 2048 cap gives way only to a wider single frame.
        const int maxWidth = std::max(widest, std::min(2048, int(std::sqrt(double(area)) * 1.15) + 1));
        int W = 0, H = 0;
        pack(places, padding, maxWidth, W, H);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cairo_t* cr = cairo_create(sheet);
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            cairo_set_source_surface(cr, rendered[i].surface, places[i].x, places[i].y);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        // The picture path includes the plist's folder, while the plist stores the texture name
        // without it.
        const std::string picture = FileSystem::join(outRoot, FileSystem::join(folder, texture));
        ok = FileSystem::makeParents(picture) && ImageWriter::save(sheet, picture, entry.value("quality", -1));
        cairo_surface_destroy(sheet);

        PlistWriter plist;
        plist.key("format");
        plist.string("zen-sheet");
        plist.key("version");
        plist.integer(1);
        plist.key("texture");
        plist.string(texture);
        plist.key("frames");
        plist.beginDict();
        for (const Placed& p : places) {
            plist.key(p.name);
            plist.beginDict();
            plist.key("x");
            plist.integer(p.x);
            plist.key("y");
            plist.integer(p.y);
            plist.key("w");
            plist.integer(p.w);
            plist.key("h");
            plist.integer(p.h);
            plist.endDict();
        }
        plist.endDict();
        // The plist is written only after the picture was saved, so a failed save does not produce
        // a plist pointing at it.
        ok = ok && FileSystem::writeText(FileSystem::join(outRoot, path), plist.finish());
        if (!ok && error.empty())
            error = "cannot write " + path;
    }
    // Runs after errors too, releasing the surfaces rendered before the loop stopped.
    for (Rendered& r : rendered)
        cairo_surface_destroy(r.surface);
    return ok;
}

} // namespace assetgen
