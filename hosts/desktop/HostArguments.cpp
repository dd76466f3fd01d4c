/*
 * Turns the argument list into a flag map and a list of positional words, then checks the host's
 * own flags and works out the picture size. The first pass uses HostFlags to tell whether a flag
 * takes a value, so it knows whether the next argument belongs to it. The second pass waits until
 * the whole list is read, because some rules compare two flags that may come in either order. A
 * failure sets the error text and returns at once, which leaves later results unset.
 */
#include "hosts/desktop/HostArguments.h"

#include <cstdlib>

#include "hosts/desktop/HostFlags.h"

namespace zen {

namespace {

// The whole string must be used up: "12" passes, "12x" stops at the x and fails, and `out` is then
// left untouched. strtol accepts a leading sign, so callers that need a positive number test for
// it.
bool wholeNumber(const std::string& s, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    out = v;
    return true;
}

} // namespace

bool HostArguments::parse(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse(args);
}

bool HostArguments::parse(const std::vector<std::string>& args)
{
    values_.clear();
    positional_.clear();
    error_.clear();
    help_ = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h") {
            help_ = true;
            continue;
        }
        // A lone "-", a lone "--" and an empty string count as positional words; "--" does not end
        // the flags.
        if (a.size() < 2 || a[0] != '-' || a == "--") {
            positional_.push_back(a);
            continue;
        }
        // Anything else that looks like a flag must be one of the table's: a mistyped flag must
        // not start the game on the player's own data folder.
        if (a.size() < 3 || a[1] != '-') {
            error_ = "Unknown flag " + a + ".";
            return false;
        }
        // Only the first '=' splits, so "--record=a=b" gives the name "record" and the value
        // "a=b".
        std::string name = a.substr(2), value;
        const std::size_t eq = name.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const HostFlag* flag = HostFlags::find(name);
        if (!flag) {
            error_ = "Unknown flag --" + name + ".";
            return false;
        }
        if (!flag->value && inlineValue) {
            error_ = "--" + name + " takes no value.";
            return false;
        }
        if (flag->value && !inlineValue) {
            // In "--frames --headless" the second word is not taken as the value, so the first
            // reports a missing one. A single dash is taken, as in "--frames -5", which the range
            // check below then refuses.
            if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0) {
                error_ = "--" + name + " needs a value (" + flag->value + ").";
                return false;
            }
            value = args[++i];
        }
        // A flag given twice keeps its last value.
        values_[name] = value;
    }
    help_ = help_ || has("help");
    if (help_)
        return true;

    // The host's own flags must make sense.
    frames_ = 0;
    // Zero is refused because `frames()` uses it for "no limit".
    if (has("frames") && (!wholeNumber(get("frames"), frames_) || frames_ <= 0)) {
        error_ = "--frames needs a positive whole number of frames.";
        return false;
    }
    screenshot_ = get("screenshot");
    if (has("screenshot") && screenshot_.empty()) {
        error_ = "--screenshot needs a file name.";
        return false;
    }
    if (!screenshot_.empty() && noRender()) {
        error_ = "--screenshot needs drawing, so it cannot go with --no-render.";
        return false;
    }
    if (noRender() && !headless()) {
        error_ = "--no-render works only with --headless.";
        return false;
    }
    if (has("renderer") && renderer() != "gl" && renderer() != "sdl") {
        error_ = "--renderer needs sdl or gl.";
        return false;
    }
    for (const char* dirFlag : {"data-dir", "assets"})
        if (has(dirFlag) && get(dirFlag).empty()) {
            error_ = std::string("--") + dirFlag + " needs a folder.";
            return false;
        }
    // Phones are portrait: a 480 × 720 window, or a 640 × 960 picture (design units 1:1) off-screen.
    width_ = headless() ? 640 : 480;
    height_ = headless() ? 960 : 720;
    if (has("size")) {
        std::string s = get("size");
        std::size_t x = s.find('x');
        long w = 0, h = 0;
        // The upper bound also keeps the casts to int below in range.
        if (x == std::string::npos || !wholeNumber(s.substr(0, x), w) || !wholeNumber(s.substr(x + 1), h) || w <= 0 ||
            h <= 0 || w > 16384 || h > 16384) {
            error_ = "--size needs WIDTHxHEIGHT in pixels, such as 480x720.";
            return false;
        }
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
    }
    return true;
}

std::string HostArguments::get(const std::string& name, const std::string& def) const
{
    auto it = values_.find(name);
    return it == values_.end() ? def : it->second;
}

long HostArguments::getInt(const std::string& name, long def) const
{
    // An absent flag reads as "", which is no number, so `def` covers that case too.
    long v = 0;
    return wholeNumber(get(name), v) ? v : def;
}

} // namespace zen
