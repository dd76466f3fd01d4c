#pragma once
// Every command-line flag the desktop executable knows, the host's and the game's, in one table:
// a new flag is one added row.

#include <span>
#include <string>
#include <string_view>

namespace zen {

/// One known flag.
struct HostFlag {
    const char* name;  ///< without the dashes, such as "frames"
    const char* value; ///< what its value is, such as "N"; null for a flag that takes none
    const char* usage; ///< one line for the usage text
};

/// The table of known flags and the usage text made from it.
class HostFlags {
public:
    /// Every known flag, in the order the usage text lists them.
    static std::span<const HostFlag> all();
    /// The flag `name` (without the dashes), or null when it is not known.
    static const HostFlag* find(std::string_view name);
    /// The usage text: a first line and one line per flag, each ending with a newline.
    static std::string usage();
};

} // namespace zen
