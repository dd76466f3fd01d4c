#pragma once
// Fills the placeholders of localised texts without handing translations to printf.

#include <initializer_list>
#include <string>

/// Texts such as "Pay %s for %s diamonds?" come from the translation table; a translation is
/// data, so it is never used as a printf format. Each "%s" or "%d" takes the next argument in
/// order, "%%" is one '%', anything else is kept as written.
class CTextFormat {
public:
    /// `pattern` with its placeholders replaced by `args` in order (missing arguments: empty).
    static std::string format(const std::string& pattern, std::initializer_list<std::string> args);
    /// The localised text of `key` with its placeholders replaced by `args`.
    static std::string local(const char* key, std::initializer_list<std::string> args = {});

private:
    CTextFormat() = delete;
};
