#pragma once
// Where the game's files are: a read-only asset root with extra search folders,
// and one writable folder for saves. Used from the main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/FileLimits.h"

namespace zen {

/// File lookup, reading and atomic saving. One process-wide object (`instance()`);
/// tests may build their own.
class FileUtils {
public:
    /// The process-wide object.
    static FileUtils& instance();

    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    /// What reading a file came to.
    enum class ReadResult {
        Ok,         ///< the bytes were read
        Missing,    ///< no regular file by that name
        TooLarge,   ///< larger than the cap; nothing was read
        Unreadable, ///< there, but it could not be opened or read
    };

    /// Sets the asset root that relative names resolve against ("" = the current folder); a
    /// relative folder is made absolute against the current folder now, once.
    void setAssetRoot(const std::string& dir);
    /// The asset root, ending with '/' unless empty.
    const std::string& getAssetRoot() const { return assetRoot_; }
    /// Adds a folder searched after the root and after earlier search folders (made absolute).
    void addSearchPath(const std::string& dir);
    /// Forgets every folder added with addSearchPath (the root stays).
    void clearSearchPaths();
    /// Folders searched after the root, in search order, each ending with '/'.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// A number that changes whenever the root or the search folders change (names may then resolve anew).
    std::uint64_t getSearchGeneration() const { return searchGeneration_; }

    /// Makes `dir` the writable folder (a relative one made absolute against the current folder),
    /// creating it if missing; "" means no writable folder.
    /// Returns false (and leaves no writable folder) when it cannot be created.
    bool setWritablePath(const std::string& dir);
    /// The writable folder, ending with '/', created on first use; "" when there is none.
    const std::string& getWritablePath();
    /// The default writable folder of this desktop: $XDG_DATA_HOME/zenith-run/ or
    /// ~/.local/share/zenith-run/ ("" when neither can be found). Creates nothing.
    static std::string defaultWritablePath();

    /// Path of the first existing candidate for `name` (absolute: itself; relative: root,
    /// then search folders), or root + name when none exists.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when `name` resolves to an existing regular file.
    bool isFileExist(const std::string& name) const;
    /// True when `path` (used as given) is an existing folder.
    bool isDirectoryExist(const std::string& path) const;
    /// Creates `path` and its missing parents; true when the folder exists afterwards.
    bool createDirectory(const std::string& path);
    /// Reads the whole file that `name` resolves to into `bytes` (binary), refusing files over
    /// `maxBytes` unread; logs one line for a file too large or unreadable, none for a missing one.
    ReadResult readFile(const std::string& name, std::string& bytes, std::size_t maxBytes) const;
    /// Reads the whole file that `name` resolves to into `bytes` (binary); false (with one log
    /// line) when it is missing, unreadable or larger than `maxBytes`.
    bool getContents(const std::string& name, std::string& bytes, std::size_t maxBytes = FileLimits::kAssetFile) const;
    /// The whole file that `name` resolves to, or "" when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    /// Replaces the file at `fullPath` (used as given) with `bytes` through a temporary file
    /// in the same folder, flushed and renamed over the target; on failure the old file is
    /// untouched and no temporary file is left.
    bool writeFileAtomically(const std::string& fullPath, const std::string& bytes);
    /// Deletes the file at `path` (used as given); false when it was not removed.
    bool removeFile(const std::string& path);
    /// Removes the temporary files that an interrupted writeFileAtomically(`fullPath`) left
    /// beside it (".name.tmp-XXXXXX"); the file itself stays. Returns how many went.
    int removeStaleTemporaries(const std::string& fullPath);
    /// Renames the file at `fullPath` to `fullPath` + "." + `tag` + "-" + the UTC time
    /// (YYYYMMDD-HHMMSS, then "-2", "-3"... if taken), never replacing an existing file.
    /// Returns the new path, or "" when the file could not be moved.
    std::string moveAside(const std::string& fullPath, const std::string& tag);

    /// True for paths starting with '/'.
    static bool isAbsolutePath(const std::string& path);

private:
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::uint64_t searchGeneration_ = 0;
    std::string writablePath_;
    bool writableChosen_ = false;
};

} // namespace zen
