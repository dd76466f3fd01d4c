#pragma once
// The largest files the game agrees to read, in one place. A file above its cap is refused
// before any of it is read, so a stray or hostile file costs neither time nor memory.

#include <cstddef>

namespace zen {

/// Byte caps for the files read through FileUtils.
struct FileLimits {
    /// The player's own files in the writable folder (archive, configuration).
    static constexpr std::size_t kSaveFile = 4u << 20;
    /// Any asset text file: data tables, translations, plists, sheets, particles, skeletons, fonts.
    static constexpr std::size_t kAssetFile = 8u << 20;
    /// One-line files such as a kept device id.
    static constexpr std::size_t kTinyFile = 4u << 10;
};

} // namespace zen
