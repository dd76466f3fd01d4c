#include "hosts/desktop/InstallLayout.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#ifndef ZR_INSTALLED_ASSETS
#define ZR_INSTALLED_ASSETS "../share/zenith-run/assets"
#endif

namespace zen {

std::string InstallLayout::installedAssetsFromExecutable()
{
    return ZR_INSTALLED_ASSETS;
}

std::string InstallLayout::assetRootBeside(const std::string& exeDir)
{
    if (exeDir.empty())
        return std::string();
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::path(exeDir) / installedAssetsFromExecutable();
    if (!std::filesystem::is_directory(dir, error))
        return std::string();
    // A tidy path for messages; the folder exists, so canonical cannot fail for want of it.
    const std::filesystem::path tidy = std::filesystem::weakly_canonical(dir, error);
    return (error ? dir : tidy).string();
}

std::string InstallLayout::assetRoot(const std::string& fallback)
{
    // The executable's folder, not the working folder: the game starts from anywhere.
    std::string exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    }
    const std::string installed = assetRootBeside(exeDir);
    return installed.empty() ? fallback : installed;
}

} // namespace zen
