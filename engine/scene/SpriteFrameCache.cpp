/*
 * Keeps sprite frames by name, where a name may have several providers and the last in its list
 * serves it. Loading a sheet parses its plist, gets its picture from the texture cache, then
 * appends a provider for each valid frame and records the entered names under the sheet's resolved
 * path. That record lets a sheet be dropped later without searching every frame. A plist parsed
 * early by sheetPicture waits in read_ until the load of the same sheet consumes it.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/scene/TextureCache.h"

namespace zen {

namespace {

// A member that must be a whole number; false when missing or not a number.
bool wholeNumber(const PlistValue& dict, const char* key, int& out)
{
    // On failure out keeps its value; the optional sw and sh rely on this to fall back to w and h.
    const PlistValue* v = dict.get(key);
    if (!v || !(v->isInteger() || v->isReal()))
        return false;
    out = v->asInt();
    return true;
}

std::string folderOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended: "ui/a.plist" gives "ui/", and a bare
    // "a.plist" gives an empty folder.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance()
{
    static SpriteFrameCache cache;
    return cache;
}

std::string SpriteFrameCache::sheetPicture(const std::string& plist) const
{
    std::string sheetPath = FileUtils::instance().fullPathForFilename(plist);
    auto it = read_.find(sheetPath);
    if (it == read_.end()) {
        PlistValue root;
        if (!FileUtils::instance().isFileExist(sheetPath) || !readPlistFile(sheetPath, root) || !root.isDict())
            return {};
        // Reading a sheet costs about as much as decoding a small picture: the sheet is loaded next,
        // so it is read once.
        it = read_.emplace(sheetPath, std::move(root)).first;
    }
    std::string picture = it->second.getString("texture");
    return picture.empty() ? std::string() : folderOf(sheetPath) + picture;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    std::string sheetPath = FileUtils::instance().fullPathForFilename(plist);
    PlistValue root;
    if (auto it = read_.find(sheetPath); it != read_.end()) {
        // The parsed tree is moved out and its entry erased, so it serves a single load; loading
        // the sheet again reads the file anew.
        root = std::move(it->second);
        read_.erase(it);
    } else if (!readPlistFile(sheetPath, root)) {
        return false;
    }
    if (!root.isDict() || root.getString("format") != "zen-sheet" || root.getInt("version", 0) != 1) {
        log("%s is not a version 1 sprite sheet.", plist.c_str());
        return false;
    }
    std::string picture = root.getString("texture");
    if (picture.empty()) {
        log("The sprite sheet %s names no picture.", plist.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::instance().addImage(folderOf(sheetPath) + picture);
    if (!texture)
        return false;
    const PlistValue* frames = root.get("frames");
    if (!frames || !frames->isDict()) {
        log("The sprite sheet %s has no frames dictionary.", plist.c_str());
        return false;
    }

    // Loading a sheet again makes it the most recent provider of each of its names.
    std::vector<std::string>& names = sheets_[sheetPath];
    // Every failing return lies above this point, so a failed reload leaves the frames of an
    // earlier load in place.
    dropProviders(sheetPath, names);
    names.clear();
    const int texW = texture->getPixelWidth(), texH = texture->getPixelHeight();
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const std::string& name = frames->keyAt(i);
        const PlistValue* f = frames->at(i);
        int x = 0, y = 0, w = 0, h = 0;
        if (!f || !f->isDict() || !wholeNumber(*f, "x", x) || !wholeNumber(*f, "y", y) || !wholeNumber(*f, "w", w) ||
            !wholeNumber(*f, "h", h)) {
            log("Frame %s of %s lacks its rectangle; skipped.", name.c_str(), plist.c_str());
            continue;
        }
        // Compared as texW - w, which cannot overflow once w > 0: x + w can.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > texW - w || y > texH - h) {
            // A frame 16 wide in a picture 64 wide ends up here from x = 49 on, since 64 - 16 = 48
            // is the last start that fits.
            log("Frame %s of %s lies outside its picture; skipped.", name.c_str(), plist.c_str());
            continue;
        }
        // Each untrimmed size defaults to the packed one, but a value of zero or less in either
        // resets both: w 10, h 20 with sw 0, sh 30 gives 10 x 20.
        int sw = w, sh = h;
        wholeNumber(*f, "sw", sw);
        wholeNumber(*f, "sh", sh);
        if (sw <= 0 || sh <= 0) {
            sw = w;
            sh = h;
        }
        Vec2 offset{f->getFloat("ox", 0.f), f->getFloat("oy", 0.f)};
        SpriteFrame* frame = SpriteFrame::create(
            texture, Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)),
            offset, Size(static_cast<float>(sw), static_cast<float>(sh)));
        std::vector<Provider>& providers = frames_[name];
        // A sheet that names a frame twice keeps the last entry, as a later sheet would.
        if (!providers.empty() && providers.back().sheet == sheetPath)
            providers.back().frame = frame;
        else {
            providers.push_back(Provider{sheetPath, frame});
            names.push_back(name);
        }
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto sheet = sheets_.find(FileUtils::instance().fullPathForFilename(plist));
    if (sheet == sheets_.end())
        return;
    // The key and the name list are passed by reference, so the sheet's entry may go only after
    // its providers are dropped.
    dropProviders(sheet->first, sheet->second);
    sheets_.erase(sheet);
}

void SpriteFrameCache::dropProviders(const std::string& sheet, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        auto it = frames_.find(name);
        // A name recorded for the sheet may already be gone, through removeSpriteFrame or
        // removeUnusedSpriteFrames.
        if (it == frames_.end())
            continue;
        std::vector<Provider>& providers = it->second;
        // The others keep their order: with providers A, B, C, dropping C makes B serve the name,
        // while dropping A leaves C serving it.
        std::erase_if(providers, [&](const Provider& p) { return p.sheet == sheet; });
        // An emptied list must leave the map, because getSpriteFrame takes back() of whatever list
        // it finds and hasFrame tests only for the key.
        if (providers.empty())
            frames_.erase(it);
    }
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const
{
    return sheets_.count(FileUtils::instance().fullPathForFilename(plist)) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const
{
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("There is no sprite frame %s.", name.c_str());
        return nullptr;
    }
    return it->second.back().frame.get();
}

bool SpriteFrameCache::hasFrame(const std::string& name) const
{
    return frames_.count(name) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    std::vector<Provider>& providers = frames_[name];
    // A name has at most one provider added by hand. Adding another replaces it and goes to the
    // back, ahead of the sheets loaded so far.
    std::erase_if(providers, [](const Provider& p) { return p.sheet.empty(); });
    providers.push_back(Provider{std::string(), frame});
}

void SpriteFrameCache::removeSpriteFrame(const std::string& name)
{
    // The sheets that provided the name still count as loaded; loading one of them again brings
    // the name back.
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the provider's own reference. If the serving frame goes while an older
        // provider's frame is still held elsewhere, the older one serves the name from then on.
        std::erase_if(it->second, [](const Provider& p) { return p.frame->getReferenceCount() == 1; });
        if (it->second.empty())
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeAll()
{
    frames_.clear();
    sheets_.clear();
    read_.clear();
}

} // namespace zen
