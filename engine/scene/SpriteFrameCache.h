#pragma once
// Sprite frames by name, filled from sheet files (format: README-sheets.md beside this file).

#include "engine/base/RefPtr.h"
#include "engine/io/PlistValue.h"
#include "engine/scene/SpriteFrame.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zen {

/// The process-wide frame cache: one namespace of frame names. Several loaded sheets may provide
/// the same name: the most recently loaded of them serves it, and the name stays available while
/// any loaded sheet provides it.
class SpriteFrameCache {
public:
    /// The process-wide cache.
    static SpriteFrameCache& instance();

    /// Loads the sheet `plist` (resolved through FileUtils) and its picture, entering every frame.
    /// False (logged) when the sheet or its picture cannot be read; bad frames are skipped (logged).
    bool addSpriteFramesWithFile(const std::string& plist);
    /// The picture file that the sheet `plist` names, as addSpriteFramesWithFile loads it, or ""
    /// when the sheet is missing or names none (so pictures can be decoded ahead, all at once). The
    /// sheet read here is kept for the next addSpriteFramesWithFile of it, which then reads no file.
    std::string sheetPicture(const std::string& plist) const;
    /// Forgets the sheet `plist`: each of its names falls back to the most recently loaded remaining
    /// sheet that provides it, or disappears when none does.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// True when a sheet of that name has been loaded and not removed.
    bool isSheetLoaded(const std::string& plist) const;

    /// The frame called `name`, or null (logged) when there is none.
    SpriteFrame* getSpriteFrame(const std::string& name) const;
    /// True when a frame called `name` exists (silent probe, for "frames until one is missing" loops).
    bool hasFrame(const std::string& name) const;
    /// Enters `frame` under `name` by hand; it serves the name until a sheet providing it is loaded.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Removes the name `name` with every frame that provides it.
    void removeSpriteFrame(const std::string& name);
    /// Removes frames that nothing but the cache holds (a name goes when none of its frames is left).
    void removeUnusedSpriteFrames();
    /// Removes every frame and forgets every sheet.
    void removeAll();
    /// Number of frame names.
    std::size_t size() const { return frames_.size(); }

private:
    /// One sheet's frame for a name.
    struct Provider {
        std::string sheet; // resolved path of the sheet ("" when added by hand)
        RefPtr<SpriteFrame> frame;
    };
    /// Drops the frames that `sheet` provides for `names`; names left without a provider go.
    void dropProviders(const std::string& sheet, const std::vector<std::string>& names);

    // name → its providers, oldest load first; the last one serves the name
    std::unordered_map<std::string, std::vector<Provider>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_; // sheet path → its frame names
    mutable std::unordered_map<std::string, PlistValue> read_; // sheet path → read by sheetPicture, not loaded yet
};

} // namespace zen
