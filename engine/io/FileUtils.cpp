/*
 * Finds, reads and saves the game's files on a POSIX system. A relative name is looked up under
 * the asset root and then in the search paths, and readFile loads the result under a byte cap.
 * Saves go to a temporary file beside the target, which is then renamed over it;
 * removeStaleTemporaries clears what an interrupted save leaves, and moveAside renames a file
 * without overwriting another. Folders are stored absolute with a trailing slash, so lookups
 * simply append the name. Failures are reported through return values, mostly with a log line.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zen {

namespace {

std::string withSlash(const std::string& dir)
{
    // An empty folder stays empty; adding a slash would turn it into the root of the file system.
    if (dir.empty() || dir.back() == '/')
        return dir;
    return dir + '/';
}

// A relative folder named on the command line means the current folder of that moment: it is
// pinned once here, so that later lookups never resolve it against the asset root instead.
std::string absoluteFolder(const std::string& dir)
{
    if (dir.empty() || dir[0] == '/')
        return dir;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(dir, ec);
    if (ec) {
        log("Cannot make the folder \"%s\" absolute: %s.", dir.c_str(), ec.message().c_str());
        return dir;
    }
    return full.string();
}

// The part of `path` before its last '/' ("." when there is none) and the part after it.
void splitPath(const std::string& path, std::string& dir, std::string& base)
{
    size_t slash = path.rfind('/');
    // For "/a/save" this gives "/a" and "save". For "/save" the slash is at 0 and the folder must
    // be "/", not an empty string.
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp's six replacement characters are letters and digits.
bool isTemporarySuffix(const char* s)
{
    // A shorter name fails at its terminating zero, which is no letter or digit, so nothing past
    // its end is read. "aB3xY9" passes, while "aB3xY9z" fails the final check.
    for (int i = 0; i < 6; ++i) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return s[6] == '\0';
}

// Renames without ever replacing `to`; errno EEXIST when it is taken.
bool renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean that the rename mode is unsupported. Others, EEXIST among them,
    // are final, and errno is left as it is for moveAside to read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails the same way on a taken name.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

bool exists(const std::string& path)
{
    struct stat st;
    // True for folders as well as files. stat follows symbolic links, so a dangling link counts as
    // absent.
    return ::stat(path.c_str(), &st) == 0;
}

bool writeAll(int fd, const char* data, size_t size)
{
    // write may take only part of the data: if it accepts 4096 of 10000 bytes, the next round
    // starts at byte 4096 with 5904 left. A signal before anything was written just repeats the
    // call.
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
    assetRoot_ = withSlash(absoluteFolder(dir));
    // Each change to the asset root or the search list raises this counter, as the same name may
    // now resolve to another file.
    ++searchGeneration_;
}

void FileUtils::addSearchPath(const std::string& dir)
{
    // An empty entry would make lookups relative to the current folder of the process.
    if (dir.empty()) {
        log("Ignoring an empty search path.");
        return;
    }
    searchPaths_.push_back(withSlash(absoluteFolder(dir)));
    ++searchGeneration_;
}

void FileUtils::clearSearchPaths()
{
    searchPaths_.clear();
    ++searchGeneration_;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    // Set before anything can fail: after an empty or unusable folder getWritablePath returns an
    // empty string instead of falling back to the default one.
    writableChosen_ = true;
    writablePath_.clear();
    if (dir.empty())
        return true;
    const std::string full = absoluteFolder(dir);
    if (!createDirectory(full)) {
        log("Cannot use \"%s\" as the writable folder.", dir.c_str());
        return false;
    }
    writablePath_ = withSlash(full);
    return true;
}

const std::string& FileUtils::getWritablePath()
{
    // The default is worked out on the first request only, so a folder set earlier prevents the
    // default one from being created.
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
    // Tried in order: XDG_DATA_HOME, HOME, then the user's entry in the password database. A HOME
    // of "/home/me" gives "/home/me/.local/share/zenith-run/".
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
    // Returned without checking that it exists.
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
    // With no match the path under the asset root is returned, so the caller's open fails there
    // and the log names a sensible place.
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
    // Takes the path as given, without the asset root or search paths.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder test decides, not ec, so a folder that already exists counts as success.
    if (isDirectoryExist(path))
        return true;
    log("Cannot create the folder \"%s\": %s.", path.c_str(), ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

FileUtils::ReadResult FileUtils::readFile(const std::string& name, std::string& bytes, std::size_t maxBytes) const
{
    if (name.empty())
        return ReadResult::Missing;
    const std::string path = fullPathForFilename(name);
    // Non-blocking, so that a pipe put where a file belongs cannot hang the game on open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Missing is returned without a log line, so that callers for whom absence is normal stay
        // quiet; getContents adds the message.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        log("Cannot open the file \"%s\": %s.", path.c_str(), std::strerror(errno));
        return ReadResult::Unreadable;
    }
    // Zeroed so that, if fstat fails, the S_ISDIR test below reads a defined value and yields
    // false. Asking the open descriptor rather than the path describes the very file that will be
    // read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        // Opening a folder read-only succeeds, so it is caught here and treated as if no file had
        // been found.
        if (folder)
            return ReadResult::Missing;
        log("Cannot read \"%s\": it is not a regular file.", path.c_str());
        return ReadResult::Unreadable;
    }
    // A file of exactly maxBytes is accepted. The test precedes the allocation, which is sized
    // from st_size.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        log("The file \"%s\" is too large (%lld bytes; at most %zu are read).", path.c_str(),
            static_cast<long long>(st.st_size), maxBytes);
        return ReadResult::TooLarge;
    }

    // Read at most one byte past the cap, so that a file growing under us is refused too.
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t used = 0;
    char spare[4096];
    for (;;) {
        // Once the expected size is filled, reads go to spare to find the end or some growth. With
        // 100 bytes expected and a cap of 100, a second read returning 0 ends the loop; one
        // returning 5 makes 105 and is refused.
        char* dest = used < data.size() ? data.data() + used : spare;
        const size_t room = used < data.size() ? data.size() - used : sizeof spare;
        const ssize_t n = ::read(fd, dest, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            log("Cannot read the file \"%s\": %s.", path.c_str(), std::strerror(err));
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        if (dest == spare) {
            if (used + static_cast<size_t>(n) > maxBytes) {
                ::close(fd);
                log("The file \"%s\" is too large (it grew past %zu bytes while read).", path.c_str(), maxBytes);
                return ReadResult::TooLarge;
            }
            data.append(spare, static_cast<size_t>(n));
            used += static_cast<size_t>(n);
            continue;
        }
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(used); // a file that shrank while read
    // The caller's string changes only here, so after any failure it keeps its old content.
    bytes.swap(data);
    return ReadResult::Ok;
}

bool FileUtils::getContents(const std::string& name, std::string& bytes, std::size_t maxBytes) const
{
    if (name.empty()) {
        log("Cannot read a file without a name.");
        return false;
    }
    const ReadResult result = readFile(name, bytes, maxBytes);
    if (result == ReadResult::Missing)
        log("Cannot find the file \"%s\".", name.c_str());
    return result == ReadResult::Ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::string bytes;
    // A failed read and an empty file both give an empty string; use getContents to tell them
    // apart.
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
    std::string dir, base;
    splitPath(fullPath, dir, base);

    // The temporary file sits beside the target so that rename() stays on one file system.
    std::string tmp = withSlash(dir) + "." + base + ".tmp-XXXXXX";
    // Replaces the six X characters in place, so tmp then holds the real name. For "/a/save" that
    // is "/a/.save.tmp-" plus six characters.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("Cannot save \"%s\": %s.", fullPath.c_str(), std::strerror(errno));
        return false;
    }

    // mkstemp makes the file private; keep the mode of the file being replaced instead.
    struct stat st;
    // A file with mode 0600 stays 0600 after the save; a new one gets 0644.
    mode_t mode = ::stat(fullPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    // close can report a late write error, which fails the save too; an earlier error keeps its
    // own errno.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // rename replaces the target in one step, so a reader opening it gets the whole old file or
    // the whole new one.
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
    // A file that is already absent counts as a failure and is logged.
    if (path.empty() || ::unlink(path.c_str()) != 0) {
        log("Cannot remove \"%s\": %s.", path.c_str(), path.empty() ? "no name given" : std::strerror(errno));
        return false;
    }
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& fullPath)
{
    // Must not run while the same file is being saved, since the temporary in use matches the
    // pattern as well.
    if (fullPath.empty() || fullPath.back() == '/')
        return 0;
    std::string dir, base;
    splitPath(fullPath, dir, base);
    // Exactly the names writeFileAtomically makes for this file, and nothing else.
    const std::string prefix = "." + base + ".tmp-";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return 0;
    // Names are collected first and removed after the folder is closed, so the listing does not
    // change while it is read.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0 && isTemporarySuffix(name + prefix.size()))
            stale.push_back(withSlash(dir) + name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const std::string& path : stale) {
        struct stat st;
        // lstat does not follow links, so a symbolic link with a matching name is left in place.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    if (removed > 0)
        log("Removed %d temporary file%s left by an interrupted save of \"%s\".", removed, removed == 1 ? "" : "s",
            fullPath.c_str());
    return removed;
}

std::string FileUtils::moveAside(const std::string& fullPath, const std::string& tag)
{
    const std::time_t now = static_cast<std::time_t>(wallTimeSeconds());
    std::tm utc{};
    // Stays in the name if the time cannot be converted. Otherwise the stamp is UTC, year first,
    // so names with the same tag sort by time.
    char stamp[32] = "unknown-time";
    if (::gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string stem = fullPath + "." + tag + "-" + stamp;
    for (int n = 1; n <= 1000; ++n) {
        // The first try has no number; the next ones end in "-2", "-3" and so on up to "-1000",
        // for files moved within the same second.
        const std::string target = n == 1 ? stem : stem + "-" + std::to_string(n);
        if (renameNoReplace(fullPath, target))
            return target;
        // Only a taken name is worth another try; a missing source, for example, ends the loop at
        // once.
        if (errno != EEXIST) {
            log("Cannot move \"%s\" aside: %s.", fullPath.c_str(), std::strerror(errno));
            return "";
        }
    }
    log("Cannot move \"%s\" aside: every name for it is taken.", fullPath.c_str());
    return "";
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

} // namespace zen
