/*
 * Splits and joins paths as plain text and wraps the disk work in calls that report by return
 * value. Path splitting looks only for forward slashes and never touches the disk. Writing creates
 * the folders first, so callers need not prepare them.
 */
#include "FileSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace assetgen {

namespace fs = std::filesystem;

std::string FileSystem::join(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}

std::string FileSystem::parent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Only the last dot counts: "a/b.tar.gz" gives "b.tar", and a name like ".list" gives an empty
// stem.
std::string FileSystem::stem(const std::string& path)
{
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileSystem::extension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "v1.2/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    // Takes unsigned char because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool FileSystem::makeParents(const std::string& filePath)
{
    const fs::path folder = fs::path(filePath).parent_path();
    if (folder.empty())
        return true;
    // The error code form does not throw on a file system error, and folders that already exist
    // count as success.
    std::error_code ec;
    fs::create_directories(folder, ec);
    return !ec;
}

bool FileSystem::writeText(const std::string& path, const std::string& text)
{
    if (!makeParents(path))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

bool FileSystem::readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::vector<std::string> FileSystem::listFiles(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A root that cannot be opened gives an empty list.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file())
            out.push_back(fs::relative(it->path(), root).generic_string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool FileSystem::exists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace assetgen
