#pragma once
// Sprite frames by name, filled from sheet files (format: README-sheets.md beside this file).

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zen {

/// The process-wide frame cache: one namespace of frame names. A sheet loaded later replaces
/// frames of the same name; removing a sheet removes only the frames it still provides.
class SpriteFrameCache {
public:
    /// The process-wide cache.
    static SpriteFrameCache& instance();

    /// Loads the sheet `plist` (resolved through FileUtils) and its picture, entering every frame.
    /// False (logged) when the sheet or its picture cannot be read; bad frames are skipped (logged).
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Removes the frames that the sheet `plist` entered and that no later sheet replaced.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// True when a sheet of that name has been loaded and not removed.
    bool isSheetLoaded(const std::string& plist) const;

    /// The frame called `name`, or null (logged) when there is none.
    SpriteFrame* getSpriteFrame(const std::string& name) const;
    /// True when a frame called `name` exists (silent probe, for "frames until one is missing" loops).
    bool hasFrame(const std::string& name) const;
    /// Enters `frame` under `name`, replacing any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Removes the frame called `name`.
    void removeSpriteFrame(const std::string& name);
    /// Removes frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    /// Removes every frame and forgets every sheet.
    void removeAll();
    /// Number of frames.
    std::size_t size() const { return frames_.size(); }

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // resolved path of the sheet that entered it ("" when added by hand)
    };

    std::unordered_map<std::string, Entry> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_;  // sheet path → its frame names
};

} // namespace zen
