#pragma once
// Path and file helpers for the generator (forward slashes, paths relative to an asset root).

#include <string>
#include <vector>

namespace assetgen {

class FileSystem {
public:
    /// a + "/" + b (b alone when a is empty).
    static std::string join(const std::string& a, const std::string& b);
    /// The folder part of a path ("" for a bare name).
    static std::string parent(const std::string& path);
    /// The file name without folder and extension.
    static std::string stem(const std::string& path);
    /// The extension with its dot, lower case ("" when none).
    static std::string extension(const std::string& path);
    /// Creates the folders above a file path; false when that fails.
    static bool makeParents(const std::string& filePath);
    /// Writes text to a file, replacing it; false when that fails.
    static bool writeText(const std::string& path, const std::string& text);
    /// Reads a whole file; false when it cannot be read.
    static bool readText(const std::string& path, std::string& out);
    /// Every regular file under root, as paths relative to root, sorted.
    static std::vector<std::string> listFiles(const std::string& root);
    /// True when the path names an existing regular file.
    static bool exists(const std::string& path);
};

} // namespace assetgen
