#pragma once
// Where an installed game keeps its files, found from the executable's own location.

#include <string>

namespace zen {

/// The installed layout under a prefix: bin/zenith-run, share/zenith-run/assets,
/// share/applications/zenith-run.desktop, share/icons/hicolor/256x256/apps/zenith-run.png.
class InstallLayout {
public:
    /// The asset folder relative to the executable's folder when installed.
    static std::string installedAssetsFromExecutable();
    /// The installed asset folder beside the running executable when there is one, else `fallback`
    /// (the build tree's assets for a game run where it was built).
    static std::string assetRoot(const std::string& fallback);
    /// The asset folder an executable in `exeDir` would use when installed ("" when it has none).
    static std::string assetRootBeside(const std::string& exeDir);
};

} // namespace zen
