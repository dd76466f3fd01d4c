/*
 * Substitutes arguments into text patterns in one left-to-right pass; inserted text goes straight
 * to the output and is not scanned again, so a '%' inside an argument stays as it is.
 */
#include "game/menus/CTextFormat.h"

#include "game/app/CStringSet.h"

std::string CTextFormat::format(const std::string& pattern, std::initializer_list<std::string> args)
{
    std::string out;
    out.reserve(pattern.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const char kind = pattern[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
        } else if (kind == 's' || kind == 'd') {
            // With the single argument "5", "%d/%s" gives "5/": the second placeholder is dropped.
            if (next != args.end())
                out += *next++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CTextFormat::local(const char* key, std::initializer_list<std::string> args)
{
    return format(CStringSet::sharedInstance()->getLocalValue(key), args);
}
