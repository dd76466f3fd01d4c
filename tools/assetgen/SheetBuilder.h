#pragma once
// Sprite sheets: renders every frame of a sheet entry, packs them into one picture and writes the
// "zen-sheet" plist beside it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

class SheetBuilder {
public:
    /// One packed frame: its name and rectangle in the sheet picture (pixels, origin top-left).
    struct Placed {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
    };

    /// Builds the sheet of a manifest entry under outRoot; false with a reason in error.
    static bool build(const nlohmann::json& entry, const std::string& outRoot, std::string& error);
    /// Shelf-packs rectangles (sizes in, positions out) into a picture no wider than maxWidth; returns its
    /// width and height through the arguments. Deterministic: tallest first, then by name.
    static void pack(std::vector<Placed>& frames, int padding, int maxWidth, int& width, int& height);
    /// The frame names of a frame group: "name" with %d replaced by 1..count (or the name itself).
    static std::vector<std::string> frameNames(const nlohmann::json& group);
};

} // namespace assetgen
