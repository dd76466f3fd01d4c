#pragma once
// The desktop's own settings, kept beside the game's files but apart from its config.json.

#include <memory>
#include <string>

#include "engine/io/JsonFwd.h"

namespace zen {

/// "desktop.json" in the writable folder: what only the desktop window has (fullscreen). Members
/// this version does not know are kept as they were when it saves.
class DesktopSettings {
public:
    /// The settings file's name in the writable folder.
    static constexpr const char* kFileName = "desktop.json";

    DesktopSettings();
    ~DesktopSettings();
    DesktopSettings(const DesktopSettings&) = delete;
    DesktopSettings& operator=(const DesktopSettings&) = delete;

    /// Reads the file; a missing file gives the defaults quietly, an unreadable one the defaults
    /// with a log line. False when the defaults were used.
    bool load();
    /// Writes the file atomically. False (logged) when it cannot be written.
    bool save() const;
    /// The file's full path ("" while there is no writable folder).
    static std::string path();

    /// Borderless fullscreen instead of a window (default false).
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }

private:
    bool fullscreen_ = false;
    std::unique_ptr<Json> kept_; ///< the file's whole object as read, so unknown members survive a save
};

} // namespace zen
