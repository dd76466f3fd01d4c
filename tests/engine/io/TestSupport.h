#pragma once
// Small helpers for the io tests: a temporary folder and a log catcher.

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zen::test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zr-io-XXXXXX").string();
        if (::mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    /// The folder, without a trailing '/'.
    const std::string& path() const { return path_; }
    /// path() + "/" + rel.
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
    /// Writes `bytes` to `rel`, creating parent folders.
    std::string write(const std::string& rel, const std::string& bytes) const
    {
        std::string full = *this / rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    /// Names of the entries directly inside `rel` ("" = the folder itself).
    std::vector<std::string> entries(const std::string& rel = "") const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(rel.empty() ? path_ : *this / rel))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

/// Reads a whole file, "" when missing.
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Collects log lines while alive.
class LogCatcher {
public:
    LogCatcher() { setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogCatcher() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

} // namespace zen::test
