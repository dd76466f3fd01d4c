/*
 * Turns JSON text into a tree and reads typed members out of it with a fallback value. Both parse
 * entry points share one helper that reports the error and hands over a tree only after a complete
 * parse. The getters share one look-up in which a missing key and a non-object look the same, so
 * bad data ends in the caller's default and not in a type exception. Nothing is kept between
 * calls.
 */
#include "engine/io/Json.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace zen {

namespace {

bool parseText(const std::string& text, Json& out, const char* source)
{
    // The exception-free parse only says "discarded"; the throwing one tells where it failed,
    // so it is used and caught here.
    try {
        // Parsing into a local keeps the caller's tree intact when parse throws halfway.
        Json parsed = Json::parse(text);
        out = std::move(parsed);
        return true;
    } catch (const Json::parse_error& e) {
        // parse_error derives from std::exception, so its handler must stand first or the byte
        // position would be lost.
        log("Cannot parse JSON %s at byte %zu.", source, e.byte);
    } catch (const std::exception&) {
        log("Cannot parse JSON %s.", source);
    }
    return false;
}

const Json* member(const Json& obj, const char* key)
{
    if (!key || !obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

} // namespace

bool parseJson(const std::string& text, Json& out)
{
    return parseText(text, out, "text");
}

bool readJsonFile(const std::string& name, Json& out)
{
    std::string bytes;
    if (!FileUtils::instance().getContents(name, bytes))
        return false;
    std::string source = "file \"" + name + "\"";
    return parseText(bytes, out, source.c_str());
}

int jsonGetInt(const Json& obj, const char* key, int def)
{
    const Json* v = member(obj, key);
    if (!v)
        return def;
    // is_number_integer is also true for unsigned values, so this test comes first; a value above
    // INT64_MAX would otherwise turn negative. 3000000000 gives INT_MAX.
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        return u > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
    }
    if (v->is_number_integer()) {
        int64_t i = v->get<int64_t>();
        if (i > INT_MAX)
            return INT_MAX;
        if (i < INT_MIN)
            return INT_MIN;
        return static_cast<int>(i);
    }
    if (v->is_number_float()) {
        // Converting an out-of-range double to int is undefined, so clamp first.
        double d = std::trunc(v->get<double>());
        // NaN would pass both range tests below and reach the undefined cast.
        if (std::isnan(d))
            return def;
        if (d >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (d <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(d);
    }
    return def;
}

float jsonGetFloat(const Json& obj, const char* key, float def)
{
    const Json* v = member(obj, key);
    if (!v || !v->is_number())
        return def;
    // Narrowing a double beyond the float range is undefined, so clamp it.
    double d = v->get<double>();
    // 1e300 becomes FLT_MAX, while NaN fails both comparisons and stays NaN.
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

std::string jsonGetString(const Json& obj, const char* key, const std::string& def)
{
    const Json* v = member(obj, key);
    if (!v || !v->is_string())
        return def;
    return v->get<std::string>();
}

bool jsonHasMember(const Json& obj, const char* key)
{
    return member(obj, key) != nullptr;
}

bool jsonIsInteger(const Json& value)
{
    return value.is_number_integer();
}

} // namespace zen
