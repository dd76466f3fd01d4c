#pragma once
// A fresh temporary folder for one test, and whole-file reading.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zrtest {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zr-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempDir()
    {
        if (path_.empty())
            return;
        std::error_code ec;
        // A test may have taken the rights away to provoke a failure.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing '/' ("" when it could not be made).
    const std::string& path() const { return path_; }
    /// path() + "/" + rel.
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }
    std::string operator/(const std::string& rel) const { return file(rel); }
    /// Writes `bytes` to `rel`, creating parent folders; returns the full path.
    std::string write(const std::string& rel, const std::string& bytes) const
    {
        const std::string full = file(rel);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    /// Names of the entries directly inside `rel` ("" = the folder itself).
    std::vector<std::string> entries(const std::string& rel = "") const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(rel.empty() ? path_ : file(rel)))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

/// Makes `dir` the current folder for one scope and goes back to the old one at the end.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDir()
    {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::filesystem::path old_;
};

/// Makes `path` a file of `size` bytes that takes no room on disk (it reads as zeros, after
/// `head` at its start); true on success.
inline bool makeSparseFile(const std::string& path, long long size, const std::string& head = "")
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = head.empty() || ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
    ok = ::ftruncate(fd, size) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

/// The bytes of a whole file, "" when it is missing.
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace zrtest
