#pragma once
// Writes XML property lists: a root dictionary of strings, integers, reals, arrays and nested dictionaries.

#include <string>
#include <vector>

namespace assetgen {

class PlistWriter {
public:
    /// Starts the document with its root dictionary open.
    PlistWriter();
    /// Writes "<key>name</key>".
    void key(const std::string& name);
    /// Writes a string value.
    void string(const std::string& value);
    /// Writes an integer value.
    void integer(long long value);
    /// Writes a real value (shortest text that reads back the same double).
    void real(double value);
    /// Opens a nested dictionary (after a key or inside an array).
    void beginDict();
    /// Closes the innermost dictionary.
    void endDict();
    /// Opens an array.
    void beginArray();
    /// Closes the innermost array.
    void endArray();
    /// Closes the root and returns the whole document.
    std::string finish();

    /// Escapes &, <, > and quotes for XML text.
    static std::string escape(const std::string& text);

private:
    void indent();
    std::string m_out;
    int m_depth = 1;
};

} // namespace assetgen
