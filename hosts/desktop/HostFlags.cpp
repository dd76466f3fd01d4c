/*
 * Keeps one constant table of flags and answers from it: the whole list, a lookup by name and the
 * printed usage text. HostArguments decides through `find` what a command line may contain, so
 * adding a row both makes a flag accepted and documents it.
 */
#include "hosts/desktop/HostFlags.h"

#include <algorithm>
#include <cstring>

namespace zen {

namespace {

// The middle column steers parsing as well as the help: with null, "--name=x" is refused; with
// text, the flag must have a value. Names must be unique, since a lookup stops at the first match.
constexpr HostFlag kFlags[] = {
    {"help", nullptr, "print this text and exit (also -h)"},
    // The host.
    {"headless", nullptr, "run without a window, drawing off-screen"},
    {"no-render", nullptr, "with --headless: draw nothing at all"},
    {"frames", "N", "stop after N frames (with --autoplay: the bot's budget too)"},
    {"screenshot", "FILE", "save the last frame as a PNG"},
    {"data-dir", "DIR", "keep the archive and settings in DIR instead of the player's data folder"},
    {"assets", "DIR", "read the game's assets from DIR"},
    {"size", "WxH", "window (or off-screen picture) size in pixels, such as 480x720"},
    {"no-vsync", nullptr, "do not wait for the display's refresh"},
    {"unpaced", nullptr, "a window that runs as fast as it can, one frame interval per frame (QA)"},
    {"renderer", "sdl|gl", "the window's renderer: gl (the default where there is a GPU) or sdl; headless runs draw off-screen"},
    // The game.
    {"scene", "NAME", "open this screen instead of the splash (splash, entrance, story, hub, game, closing, ready)"},
    {"confirm", "yes|no", "answer the host's dialogs of a headless run (default no)"},
    // QA.
    {"autoplay", nullptr, "play a run with the built-in bot"},
    {"seed", "S", "with --autoplay: the seed that fixes the run"},
    {"summary", nullptr, "with --autoplay: print a JSON summary at the end"},
    {"until-closing", nullptr, "with --autoplay: play on through the declined offers and the closing screen"},
    {"autoplay-menus", nullptr, "walk every screen by tapping, one line per screen reached"},
    {"menus", nullptr, "with --autoplay: the same as --autoplay-menus"},
    {"record", "FILE", "record every input of this session to FILE for --replay"},
    {"texture-report", nullptr, "print the textures held and their bytes each time a screen settles"},
    {"replay", "FILE", "play a recorded session back and report whether it did the same (exit 3 if not)"},
};

} // namespace

std::span<const HostFlag> HostFlags::all()
{
    // The table lives as long as the program, so the span and the pointers from `find` stay valid.
    return kFlags;
}

// Compares the full name and its case, so "frame" does not find "frames".
const HostFlag* HostFlags::find(std::string_view name)
{
    const auto it = std::find_if(std::begin(kFlags), std::end(kFlags),
                                 [name](const HostFlag& flag) { return name == flag.name; });
    return it == std::end(kFlags) ? nullptr : &*it;
}

std::string HostFlags::usage()
{
    std::string text = "Usage: zenith-run [flags]\n";
    std::size_t width = 0;
    // Measures the widest "name value" pair, the 1 being the space between them: "renderer sdl|gl"
    // is 8 + 1 + 6 = 15.
    for (const HostFlag& flag : kFlags)
        width = std::max(width, std::strlen(flag.name) + (flag.value ? std::strlen(flag.value) + 1 : 0));
    for (const HostFlag& flag : kFlags) {
        std::string left = std::string("  --") + flag.name;
        if (flag.value)
            left += std::string(" ") + flag.value;
        // The 6 is the four characters of "  --" and a gap of two, so with a width of 15 the
        // descriptions start after 21 characters.
        left.resize(std::max(left.size(), width + 6), ' ');
        text += left + flag.usage + "\n";
    }
    return text;
}

} // namespace zen
