#pragma once
// The desktop host's command line: the flags the host reads itself and a map of the rest for the
// application.

#include <map>
#include <string>
#include <vector>

namespace zen {

/// Parsed command line. Every flag must be one of HostFlags' table: "--name value" or
/// "--name=value" for a flag that takes a value, a bare "--name" for one that does not; every
/// flag given (host or not) is in the map, with "" for a bare one. "-h" is --help. Arguments that
/// follow no flag are positional. Host flags: --headless, --no-render, --frames N, --screenshot
/// FILE, --data-dir DIR, --assets DIR, --size WxH, --no-vsync, --unpaced, --renderer sdl|gl.
class HostArguments {
public:
    /// Parses argv[1..argc). Returns false with a one-sentence reason in `error()` when a flag is
    /// unknown, lacks its value or a host flag is malformed.
    bool parse(int argc, const char* const* argv);
    /// Parses a list of arguments (without the program name).
    bool parse(const std::vector<std::string>& args);
    /// Why parsing failed ("" when it did not).
    const std::string& error() const { return error_; }

    /// True when --help or -h was given: print the usage and do nothing else.
    bool helpRequested() const { return help_; }
    /// True when the flag `name` (without the dashes) was given.
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    /// The flag's value, or `def` when it was not given.
    std::string get(const std::string& name, const std::string& def = "") const;
    /// The flag's value as an integer, or `def` when it was not given or is not a whole number.
    long getInt(const std::string& name, long def = 0) const;
    /// Every flag and its value.
    const std::map<std::string, std::string>& all() const { return values_; }
    /// Arguments that follow no flag, in order.
    const std::vector<std::string>& positional() const { return positional_; }

    // ---- the host's own flags --------------------------------------------------
    /// No window: draw off-screen (or not at all with --no-render).
    bool headless() const { return has("headless"); }
    /// With --headless: draw nothing (null renderer).
    bool noRender() const { return has("no-render"); }
    /// Frames to run before quitting (0: until the application or the user ends it).
    long frames() const { return frames_; }
    /// Where to save a PNG of the last frame ("" for none).
    const std::string& screenshot() const { return screenshot_; }
    /// Writable folder given with --data-dir ("" for the default).
    std::string dataDir() const { return get("data-dir"); }
    /// Asset root given with --assets ("" for the built-in default).
    std::string assetsDir() const { return get("assets"); }
    /// Window (or off-screen picture) width in pixels.
    int width() const { return width_; }
    /// Window (or off-screen picture) height in pixels.
    int height() const { return height_; }
    /// False with --no-vsync.
    bool vsync() const { return !has("no-vsync"); }
    /// With --unpaced a window runs as fast as it can and every frame is exactly one interval
    /// long, as headless runs are (for QA walks in a real window).
    bool unpaced() const { return has("unpaced"); }
    /// The window's renderer asked for: "gl" (the default, where built; without a GPU the host draws
    /// with SDL unless GL is asked for by name) or "sdl"; headless runs draw off-screen.
    std::string renderer() const { return get("renderer", "gl"); }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
    std::string error_;
    bool help_ = false;
    long frames_ = 0;
    std::string screenshot_;
    int width_ = 0, height_ = 0;
};

} // namespace zen
