#pragma once
// What every fuzz target shares: a quiet engine with a fixed clock, and a private scratch folder
// where an input is written as the file the game would read, so that the real loader reads it.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace zrfuzz {

/// Stops a target at once: a broken promise of the code under test counts as a crash.
inline void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

/// The input as a byte string.
inline std::string bytesOf(const uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Log lines go nowhere and the clock stands still, so a run is quiet and reproducible.
inline void quietEngine()
{
    static zen::ManualClock clock;
    zen::setClockSource(&clock);
    zen::setLogSink([](const std::string&) {});
}

/// A folder of this process (in memory when /dev/shm exists), emptied between inputs and removed
/// at exit. It serves as the asset root or the writable folder of the loader under test.
class Scratch {
public:
    static Scratch& instance()
    {
        static Scratch scratch;
        return scratch;
    }

    /// The folder, without a trailing '/'.
    const std::string& path() const { return path_; }

    /// Writes `bytes` to `rel` inside the folder, creating parent folders; the full path.
    std::string write(const std::string& rel, const std::string& bytes) const
    {
        const std::filesystem::path full = std::filesystem::path(path_) / rel;
        std::error_code ec;
        std::filesystem::create_directories(full.parent_path(), ec);
        std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        return full.string();
    }

    /// Removes everything inside the folder (loaders may leave copies or temporary files).
    void clear() const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    Scratch()
    {
        std::error_code ec;
        const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path(ec);
        removeStale(base);
        std::string pattern = (base / ("zr-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }

    // A run that crashed or was killed leaves its folder behind, so each run removes the folders of
    // runs whose process is gone (the folder name carries the process id).
    static void removeStale(const std::filesystem::path& base)
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("zr-fuzz-", 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
    }

    std::string path_;
};

/// Makes the scratch folder the asset root, searched alone.
inline void useScratchAsAssets()
{
    zen::FileUtils::instance().clearSearchPaths();
    zen::FileUtils::instance().setAssetRoot(Scratch::instance().path());
}

/// The generated asset tree: $ZR_FUZZ_ASSETS, else the build tree's own.
inline std::string generatedAssets()
{
    const char* dir = std::getenv("ZR_FUZZ_ASSETS");
    return dir && *dir ? dir : ZR_ASSET_DIR;
}

/// The scratch folder as the asset root, with the generated asset tree searched after it: an input
/// written under a shipped name shadows that file, and what it names comes from the real tree.
inline void useScratchOverAssets()
{
    useScratchAsAssets();
    zen::FileUtils::instance().addSearchPath(generatedAssets());
}

/// Folder (relative to the generated tree, ending with '/') of the files there with that extension, by
/// file name (one of them when several folders hold the name).
inline std::map<std::string, std::string> shippedFolders(const std::string& extension)
{
    std::map<std::string, std::string> found;
    const std::filesystem::path root = generatedAssets();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == extension)
            found.emplace(it->path().filename().string(),
                          std::filesystem::relative(it->path().parent_path(), root).string() + "/");
    }
    return found;
}

/// Files an input names (the picture of a sheet, the sheets of a skeleton) stand for one file this
/// target made, linked under the asked name in the asked folder, so that real files reach their
/// contents. The number of links stays bounded: past the bound every link goes again.
class StandIns {
public:
    /// Links will stand for `original` (a full path).
    explicit StandIns(std::string original) : original_(std::move(original)) {}
    ~StandIns() { removeAll(); }
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    /// Makes `folder`/`name` exist when `name` is a plain file name. True when a new link was made;
    /// when the bound was reached first, every earlier link is gone and `dropped` is set.
    bool provide(const std::string& folder, const std::string& name, bool& dropped)
    {
        dropped = false;
        if (name.empty() || name.size() > 64 || name.find('/') != std::string::npos || name == "." || name == "..")
            return false;
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        std::error_code ec;
        if (std::filesystem::exists(target, ec))
            return false;
        if (links_.size() >= 64) {
            removeAll();
            dropped = true;
        }
        std::filesystem::create_directories(target.parent_path(), ec);
        std::filesystem::create_hard_link(original_, target, ec);
        if (ec)
            return false;
        links_.push_back(target.string());
        return true;
    }

    /// Removes every link made so far.
    void removeAll()
    {
        std::error_code ec;
        for (const std::string& link : links_)
            std::filesystem::remove(link, ec);
        links_.clear();
    }

private:
    std::string original_;
    std::vector<std::string> links_;
};

} // namespace zrfuzz
