/*
 * Keeps two maps: files by path, each with its data, loaded sheets and use count, and armature
 * names leading to a path. addFileInfo() enters a file only after its JSON and all its sheets have
 * loaded; removeFileInfo() undoes that at the last use, and getData() goes from name to path to
 * data.
 */
#include "engine/scene/SkeletonCache.h"

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/scene/SpriteFrameCache.h"

namespace zen {

SkeletonCache& SkeletonCache::instance()
{
    static SkeletonCache cache;
    return cache;
}

bool SkeletonCache::addFileInfo(const std::string& path)
{
    auto it = files_.find(path);
    if (it != files_.end()) {
        ++it->second.uses;
        return true;
    }

    Json root;
    if (!readJsonFile(path, root)) {
        log("Cannot read skeleton file %s.", path.c_str());
        return false;
    }
    auto data = std::make_shared<SkeletonData>();
    if (!SkeletonData::fromJson(root, *data)) {
        log("Skeleton file %s is not usable.", path.c_str());
        return false;
    }

    // Sheets are named relative to the skeleton file: for "ui/hero.ExportJson" the folder is
    // "ui/", and without a slash it stays empty.
    std::size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    File file;
    for (const std::string& sheet : data->sheets) {
        std::string sheetPath = folder + sheet;
        if (!SpriteFrameCache::instance().addSpriteFramesWithFile(sheetPath)) {
            log("Skeleton file %s cannot load its sheet %s.", path.c_str(), sheet.c_str());
            // Here file lists just the sheets loaded so far, so if the third fails the first two
            // are released.
            unload(file);
            return false;
        }
        file.sheets.push_back(sheetPath);
    }

    auto named = byName_.find(data->name);
    if (named != byName_.end() && named->second != path)
        log("Skeleton file %s replaces armature %s of %s.", path.c_str(), data->name.c_str(), named->second.c_str());
    byName_[data->name] = path;
    // This moves data away, so its name has to be used before this line.
    file.data = std::move(data);
    file.uses = 1;
    files_.emplace(path, std::move(file));
    return true;
}

void SkeletonCache::removeFileInfo(const std::string& path)
{
    auto it = files_.find(path);
    if (it == files_.end())
        return;
    if (--it->second.uses > 0)
        return;

    // The name may by now lead to a file added later; then the entry is not this file's to erase.
    auto named = byName_.find(it->second.data->name);
    if (named != byName_.end() && named->second == path)
        byName_.erase(named);
    unload(it->second);
    files_.erase(it);
}

std::shared_ptr<const SkeletonData> SkeletonCache::getData(const std::string& name) const
{
    auto named = byName_.find(name);
    if (named == byName_.end())
        return nullptr;
    auto it = files_.find(named->second);
    return it == files_.end() ? nullptr : it->second.data;
}

void SkeletonCache::clear()
{
    for (auto& entry : files_)
        unload(entry.second);
    files_.clear();
    byName_.clear();
}

void SkeletonCache::unload(const File& file)
{
    for (const std::string& sheet : file.sheets)
        SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
}

} // namespace zen
