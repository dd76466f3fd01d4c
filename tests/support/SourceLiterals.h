#pragma once
// The string literals of C++ source text, comments left out.

#include <string>
#include <vector>

namespace assetcheck {

class SourceLiterals {
public:
    /// Every string literal of the source, in order, with simple escapes (\" \\ \n \t) decoded; literals
    /// inside comments and character literals are not strings. Raw strings R"d(...)d" are read whole, and
    /// adjacent literals are not joined.
    static std::vector<std::string> scan(const std::string& source);
    /// The literals that name assets: ending in .png, .webp, .plist, .ogg, .ExportJson, .json or .conf.
    static std::vector<std::string> assetNames(const std::string& source);
};

} // namespace assetcheck
