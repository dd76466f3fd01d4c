/*
 * Walks C++ source text once from left to right, telling comments, character literals, raw strings
 * and ordinary strings apart by their opening characters, and gathers the contents of the strings.
 * A second pass over that list keeps those that end like an asset file and contain no space.
 * Neither step keeps state between calls.
 */
#include "SourceLiterals.h"

#include <cctype>

namespace assetcheck {

std::vector<std::string> SourceLiterals::scan(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'') {
            // A character literal ('"', '\''); digit separators (1'000) never precede a quote here.
            ++i;
            while (i < n && s[i] != '\'' && s[i] != '\n') {
                // The backslash and the character after it are passed together, so an escaped
                // quote does not end the literal.
                if (s[i] == '\\')
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            const std::size_t open = s.find('(', i + 2);
            if (open == std::string::npos)
                break;
            // For R"d(abc)d" the closing mark is )d", so abc is taken, and quotes or a bare )
            // inside the text do not end it.
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = s.find(close, open + 1);
            out.push_back(s.substr(open + 1, (end == std::string::npos ? n : end) - open - 1));
            i = end == std::string::npos ? n : end + close.size();
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < n && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < n) {
                    const char e = s[i + 1];
                    lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                    continue;
                }
                if (s[i] == '\n')
                    break;
                lit += s[i++];
            }
            ++i;
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> SourceLiterals::assetNames(const std::string& source)
{
    static const char* const extensions[] = {".png", ".webp", ".plist", ".ogg", ".ExportJson", ".json", ".conf"};
    std::vector<std::string> out;
    for (const std::string& lit : scan(source))
        for (const char* ext : extensions) {
            const std::string e(ext);
            // The strict size test keeps a bare ".png" out and the subtraction from wrapping below
            // zero.
            if (lit.size() > e.size() && lit.compare(lit.size() - e.size(), e.size(), e) == 0 &&
                lit.find(' ') == std::string::npos) {
                out.push_back(lit);
                break;
            }
        }
    return out;
}

} // namespace assetcheck
