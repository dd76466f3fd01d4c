#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zen {

namespace {

std::string withSlash(const std::string& dir)
{
    if (dir.empty() || dir.back() == '/')
        return dir;
    return dir + '/';
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileUtils& FileUtils::instance()
{
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoot(const std::string& dir)
{
    assetRoot_ = withSlash(dir);
    ++searchGeneration_;
}

void FileUtils::addSearchPath(const std::string& dir)
{
    if (dir.empty()) {
        log("Ignoring an empty search path.");
        return;
    }
    searchPaths_.push_back(withSlash(dir));
    ++searchGeneration_;
}

void FileUtils::clearSearchPaths()
{
    searchPaths_.clear();
    ++searchGeneration_;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    writableChosen_ = true;
    writablePath_.clear();
    if (dir.empty())
        return true;
    if (!createDirectory(dir)) {
        log("Cannot use \"%s\" as the writable folder.", dir.c_str());
        return false;
    }
    writablePath_ = withSlash(dir);
    return true;
}

const std::string& FileUtils::getWritablePath()
{
    if (!writableChosen_) {
        std::string dir = defaultWritablePath();
        if (dir.empty()) {
            // Remember the failure so the log says it once.
            writableChosen_ = true;
            log("No home folder found, so there is no writable folder.");
        } else {
            setWritablePath(dir);
        }
    }
    return writablePath_;
}

std::string FileUtils::defaultWritablePath()
{
    // The XDG base-directory rules ignore relative values.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return withSlash(xdg) + "zenith-run/";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        home = pw->pw_dir;
    if (home.empty())
        return "";
    return withSlash(home) + ".local/share/zenith-run/";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return "";
    if (isAbsolutePath(name))
        return name;
    std::string first = assetRoot_ + name;
    if (exists(first))
        return first;
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (exists(candidate))
            return candidate;
    }
    return first;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    if (name.empty())
        return false;
    struct stat st;
    return ::stat(fullPathForFilename(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (isDirectoryExist(path))
        return true;
    log("Cannot create the folder \"%s\": %s.", path.c_str(), ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::getContents(const std::string& name, std::string& bytes) const
{
    if (name.empty()) {
        log("Cannot read a file without a name.");
        return false;
    }
    std::string path = fullPathForFilename(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("Cannot find the file \"%s\".", name.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("Cannot open the file \"%s\".", path.c_str());
        return false;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("Cannot read the file \"%s\".", path.c_str());
        return false;
    }
    bytes.swap(data);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::string bytes;
    if (!getContents(name, bytes))
        return "";
    return bytes;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& bytes)
{
    if (fullPath.empty() || fullPath.back() == '/') {
        log("Cannot save to \"%s\": it names no file.", fullPath.c_str());
        return false;
    }
    size_t slash = fullPath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : fullPath.substr(0, slash));
    std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);

    // The temporary file sits beside the target so that rename() stays on one file system.
    std::string tmp = withSlash(dir) + "." + base + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("Cannot save \"%s\": %s.", fullPath.c_str(), std::strerror(errno));
        return false;
    }

    // mkstemp makes the file private; keep the mode of the file being replaced instead.
    struct stat st;
    mode_t mode = ::stat(fullPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("Cannot save \"%s\": %s.", fullPath.c_str(), std::strerror(err));
        return false;
    }

    // Make the rename itself durable; a failure here does not undo the save.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path)
{
    if (path.empty() || ::unlink(path.c_str()) != 0) {
        log("Cannot remove \"%s\": %s.", path.c_str(), path.empty() ? "no name given" : std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

} // namespace zen
