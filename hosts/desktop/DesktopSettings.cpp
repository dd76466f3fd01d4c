/*
 * Loads and saves the desktop settings as one JSON object, kept whole in memory between the two.
 * Only the fullscreen member is interpreted; save() writes it over a copy of the rest.
 */
#include "hosts/desktop/DesktopSettings.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"

namespace zen {

DesktopSettings::DesktopSettings() : kept_(std::make_unique<Json>(Json::object()))
{
}

// Defined here because unique_ptr needs the complete Json type to delete it.
DesktopSettings::~DesktopSettings() = default;

std::string DesktopSettings::path()
{
    const std::string& dir = FileUtils::instance().getWritablePath();
    return dir.empty() ? std::string() : dir + kFileName;
}

bool DesktopSettings::load()
{
    // Resetting first means every failed load leaves the defaults, not earlier values.
    fullscreen_ = false;
    *kept_ = Json::object();
    const std::string file = path();
    FileUtils& files = FileUtils::instance();
    if (file.empty() || !files.isFileExist(file))
        return false;
    std::string text;
    Json read;
    if (!files.getContents(file, text) || !parseJson(text, read) || !read.is_object()) {
        log("The desktop settings in %s are unreadable; using the defaults.", file.c_str());
        return false;
    }
    *kept_ = std::move(read);
    const auto it = kept_->find("fullscreen");
    // A value of another type, such as 1, counts as false, and the load still succeeds.
    fullscreen_ = it != kept_->end() && it->is_boolean() && it->get<bool>();
    return true;
}

bool DesktopSettings::save() const
{
    const std::string file = path();
    Json out = *kept_;
    out["fullscreen"] = fullscreen_;
    if (file.empty() || !FileUtils::instance().writeFileAtomically(file, out.dump(2) + "\n")) {
        log("Cannot save the desktop settings.");
        return false;
    }
    return true;
}

} // namespace zen
