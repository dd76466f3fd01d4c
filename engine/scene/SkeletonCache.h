#pragma once
// Skeletal animation files registered by path, and their armatures by name.

#include "engine/scene/SkeletonData.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace zen {

/// The process-wide registry of ".ExportJson" files. Registering a file reads it and loads its
/// sprite sheets into the frame cache; armatures are then created by the file's armature name.
/// Registrations are counted: a file added twice needs two removals before it goes away.
class SkeletonCache {
public:
    /// The process-wide registry.
    static SkeletonCache& instance();

    /// Reads the file `path` (an asset name or path) and loads its sheets (relative to the
    /// file's folder). False (logged) when the file or one of its sheets cannot be read; then
    /// nothing stays registered. Adding a registered path again only counts it.
    bool addFileInfo(const std::string& path);
    /// Drops one registration of `path`; the last one forgets the armature and unloads its sheets.
    void removeFileInfo(const std::string& path);
    /// The data of armature `name`, or null when no registered file provides it.
    std::shared_ptr<const SkeletonData> getData(const std::string& name) const;
    /// True when armature `name` is registered.
    bool hasArmature(const std::string& name) const { return getData(name) != nullptr; }
    /// True when `path` is registered.
    bool isRegistered(const std::string& path) const { return files_.count(path) != 0; }
    /// Forgets every file and unloads every sheet they loaded.
    void clear();

private:
    struct File {
        std::shared_ptr<const SkeletonData> data;
        std::vector<std::string> sheets; // as given to the frame cache
        int uses = 0;
    };
    void unload(const File& file);

    std::unordered_map<std::string, File> files_;         // by registered path
    std::unordered_map<std::string, std::string> byName_; // armature name → path
};

} // namespace zen
