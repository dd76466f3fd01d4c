#pragma once
// The art manifest: every JSON file of a folder, each {"assets": [...]}, with "for" loops expanded into
// concrete entries.
//
// Loops: an object with "for": {"var": "n", "from": 1, "to": 20} (or "values": [...]) stands for one copy per
// value. Inside a copy, "{n}" in strings becomes the value ("{n.key}" a field of an object value),
// {"var": "n"} (optionally with "field") becomes the value, {"pick": [...]} takes the entry at the loop
// position, {"lerp": [a, b]} moves from a to b over the loop; "by" names the loop when loops are nested.
// {"add": [...]} and {"mul": [...]} are evaluated once their operands are numbers.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

class Manifest {
public:
    /// One concrete entry and the manifest file it came from.
    struct Entry {
        nlohmann::json recipe;
        std::string file;
    };

    /// Loads every *.json under folder (sorted by name); false with reasons in errors.
    bool load(const std::string& folder, std::vector<std::string>& errors);
    /// Loads one manifest document given as text (for tests); false with reasons in errors.
    bool loadText(const std::string& text, const std::string& fileName, std::vector<std::string>& errors);
    /// Checks the entries: known kinds, unique paths, sizes, particle textures that some entry or the
    /// hand-written source tree provides.
    bool validate(const std::string& sourceAssets, std::vector<std::string>& errors) const;
    /// The expanded entries in manifest order.
    const std::vector<Entry>& entries() const { return m_entries; }

    /// Expands the loops of a JSON value (exposed for tests).
    static nlohmann::json expand(const nlohmann::json& value);

private:
    std::vector<Entry> m_entries;
};

} // namespace assetgen
