#pragma once
// The generated asset tree as the checks see it: every file, every sprite frame of every sheet, and the
// number ranges that fill the game's name patterns.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetcheck {

/// One printf number slot of a name pattern: either a list of values or "frames 1, 2, 3 … of an animation".
struct Slot {
    std::vector<int> values; ///< the numbers to try (empty for an animation)
    bool animation = false;  ///< frames counted from 1 until one is missing; at least two must exist
};

class AssetTree {
public:
    /// Reads the tree under root (files, and the frames of every "zen-sheet" plist).
    explicit AssetTree(const std::string& root);

    /// True when name is a file of the tree, a frame of some sheet, or (for names the game joins to a
    /// folder) the last part of some file's path.
    bool has(const std::string& name) const;
    /// Relative paths of every file.
    const std::set<std::string>& files() const { return m_files; }
    /// Frame name → sheet plist that defines it.
    const std::map<std::string, std::string>& frames() const { return m_frames; }
    /// The tree's root folder.
    const std::string& root() const { return m_root; }

    /// The number slots of a pattern from the table of the game's patterns; empty when the pattern is
    /// unknown. The ranges that depend on the data tables are read from the tree's game/data files.
    std::vector<Slot> slotsFor(const std::string& pattern) const;
    /// Names missing from the tree when the pattern is expanded over its slots (an animation slot needs
    /// frames 1 and 2 for every value of the other slots). Unknown patterns pass when some expansion with
    /// numbers 0 to 3 exists.
    std::vector<std::string> missingExpansions(const std::string& pattern) const;

    /// Replaces the first "%d" or "%0Nd" of a pattern with a number.
    static std::string fill(const std::string& pattern, int value);
    /// Number of "%d"-like slots in a pattern ("%%" is a literal percent sign).
    static int slotCount(const std::string& pattern);
    /// True for text the game only ever joins to other text ("_%d.png", "%d.png", "_hover.png").
    static bool isPiece(const std::string& name);

private:
    std::vector<int> dataIds(const std::string& table, const char* key, std::vector<int> fallback) const;
    std::string m_root;
    std::set<std::string> m_files;
    std::set<std::string> m_baseNames;
    std::map<std::string, std::string> m_frames;
};

#ifdef ZR_ASSET_DIR
/// The tree the build generated, read once for every check of a test executable.
inline const AssetTree& generatedTree()
{
    static const AssetTree tree(ZR_ASSET_DIR);
    return tree;
}
#endif

} // namespace assetcheck
