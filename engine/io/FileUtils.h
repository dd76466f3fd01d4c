#pragma once
// Where the game's files are: a read-only asset root with extra search folders,
// and one writable folder for saves. Used from the main thread only.

#include <cstdint>
#include <string>
#include <vector>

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

    /// Sets the asset root that relative names resolve against ("" = the current folder).
    void setAssetRoot(const std::string& dir);
    /// The asset root, ending with '/' unless empty.
    const std::string& getAssetRoot() const { return assetRoot_; }
    /// Adds a folder searched after the root and after earlier search folders.
    void addSearchPath(const std::string& dir);
    /// Forgets every folder added with addSearchPath (the root stays).
    void clearSearchPaths();
    /// Folders searched after the root, in search order, each ending with '/'.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// A number that changes whenever the root or the search folders change (names may then resolve anew).
    std::uint64_t getSearchGeneration() const { return searchGeneration_; }

    /// Makes `dir` the writable folder, creating it if missing; "" means no writable folder.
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
    /// Reads the whole file that `name` resolves to into `bytes` (binary); false when unreadable.
    bool getContents(const std::string& name, std::string& bytes) const;
    /// The whole file that `name` resolves to, or "" when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    /// Replaces the file at `fullPath` (used as given) with `bytes` through a temporary file
    /// in the same folder, flushed and renamed over the target; on failure the old file is
    /// untouched and no temporary file is left.
    bool writeFileAtomically(const std::string& fullPath, const std::string& bytes);
    /// Deletes the file at `path` (used as given); false when it was not removed.
    bool removeFile(const std::string& path);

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
