/*
 * Resolves JSON values to plain numbers, points, colours and texts for the one frame held by the
 * reader. Numbers and colours are resolved recursively, so the ends of an animation or the entries
 * of a list may be animated themselves. The keyed overloads look up a member and hand it to the
 * value overloads. Missing or unrecognised forms mostly end in the caller's fallback.
 */
#include "ValueReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace assetgen {

using nlohmann::json;

double ValueReader::ease(const json& value, double t) const
{
    // The easing name sits in the same object as "anim"; an unknown name leaves t linear.
    const std::string kind = text(value, "ease", "linear");
    if (kind == "in")
        return t * t;
    if (kind == "out")
        return 1.0 - (1.0 - t) * (1.0 - t);
    if (kind == "inout")
        return t < 0.5 ? 2 * t * t : 1.0 - 2 * (1.0 - t) * (1.0 - t);
    return t;
}

double ValueReader::number(const json& value, double fallback) const
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_object())
        return fallback;
    // The forms are tried in a fixed order, anim, osc, keys, frame, and the first well-formed one
    // wins.
    if (auto it = value.find("anim"); it != value.end() && it->is_array() && it->size() == 2) {
        const double k = ease(value, m_frame.t());
        return number((*it)[0], 0) + (number((*it)[1], 0) - number((*it)[0], 0)) * k;
    }
    if (auto it = value.find("osc"); it != value.end() && it->is_array() && it->size() == 2) {
        const double cycles = number(value, "cycles", 1);
        // The shift is in turns, not radians. With [10, 4] and one cycle, a loop phase of 0.25
        // gives 14; a shift of 0.25 starts there.
        const double shift = number(value, "phase", 0);
        return number((*it)[0], 0) + number((*it)[1], 0) * std::sin(2 * M_PI * (cycles * m_frame.phase() + shift));
    }
    if (auto it = value.find("keys"); it != value.end() && it->is_array() && !it->empty()) {
        const double t = m_frame.t();
        const json& keys = *it;
        if (t <= number(keys.front()[0], 0))
            return number(keys.front()[1], fallback);
        // Keys must be in ascending time, as the first one at or after t ends the search.
        // [[0,0],[0.5,10],[1,0]] at 0.75 gives 5. Two keys at one time make a step: the earlier
        // value holds at that exact time, the later one just after.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const double t0 = number(keys[i - 1][0], 0), t1 = number(keys[i][0], 0);
            if (t <= t1) {
                const double k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
                return number(keys[i - 1][1], 0) + (number(keys[i][1], 0) - number(keys[i - 1][1], 0)) * k;
            }
        }
        return number(keys.back()[1], fallback);
    }
    // The list repeats when it is shorter than the animation: index 5 of three values takes entry
    // 2.
    if (auto it = value.find("frame"); it != value.end() && it->is_array() && !it->empty())
        return number((*it)[std::size_t(m_frame.index) % it->size()], fallback);
    return fallback;
}

double ValueReader::number(const json& object, const char* key, double fallback) const
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : number(*it, fallback);
}

std::array<double, 2> ValueReader::point(const json& object, const char* key, std::array<double, 2> fallback) const
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    // The point must be a two-element array, so animation belongs inside the coordinates, not
    // around the pair. A coordinate that cannot be read falls back on its own.
    if (it == object.end() || !it->is_array() || it->size() != 2)
        return fallback;
    return {number((*it)[0], fallback[0]), number((*it)[1], fallback[1])};
}

bool ValueReader::parseHex(const std::string& s, Rgba& out)
{
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    // Digits are checked first because strtol would accept signs and spaces and stop quietly at a
    // bad character. On failure out stays untouched.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    // Two digits map 0-255 to 0-1: "#ff800040" gives red 1, green about 0.5, blue 0 and alpha
    // about 0.25.
    auto channel = [&](std::size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0; };
    out.r = channel(1);
    out.g = channel(3);
    out.b = channel(5);
    out.a = s.size() == 9 ? channel(7) : 1.0;
    return true;
}

Rgba ValueReader::mix(const Rgba& a, const Rgba& b, double k)
{
    // k is not clamped, so values outside 0-1 extrapolate.
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Rgba ValueReader::color(const json& value, Rgba fallback) const
{
    if (value.is_string()) {
        Rgba c;
        return parseHex(value.get<std::string>(), c) ? c : fallback;
    }
    // The first channel must be a plain number to mark the array as a colour; the others may
    // animate. Channels are not clamped, and alpha defaults to 1.
    if (value.is_array() && (value.size() == 3 || value.size() == 4) && value[0].is_number())
        return {number(value[0], 0), number(value[1], 0), number(value[2], 0),
                value.size() == 4 ? number(value[3], 1) : 1.0};
    if (!value.is_object())
        return fallback;
    if (auto it = value.find("anim"); it != value.end() && it->is_array() && it->size() == 2)
        return mix(color((*it)[0], fallback), color((*it)[1], fallback), ease(value, m_frame.t()));
    // Follows the same key search as for numbers, so times must ascend here too, but blends all
    // four channels. A key colour that cannot be read becomes the fallback and still takes part in
    // the blend.
    if (auto it = value.find("keys"); it != value.end() && it->is_array() && !it->empty()) {
        const double t = m_frame.t();
        const json& keys = *it;
        if (t <= number(keys.front()[0], 0))
            return color(keys.front()[1], fallback);
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const double t0 = number(keys[i - 1][0], 0), t1 = number(keys[i][0], 0);
            if (t <= t1)
                return mix(color(keys[i - 1][1], fallback), color(keys[i][1], fallback),
                           t1 > t0 ? (t - t0) / (t1 - t0) : 1.0);
        }
        return color(keys.back()[1], fallback);
    }
    if (auto it = value.find("frame"); it != value.end() && it->is_array() && !it->empty())
        return color((*it)[std::size_t(m_frame.index) % it->size()], fallback);
    return fallback;
}

Rgba ValueReader::color(const json& object, const char* key, Rgba fallback) const
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : color(*it, fallback);
}

std::string ValueReader::text(const json& object, const char* key, const std::string& fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

} // namespace assetgen
