#pragma once
// The game's JSON tree and the few typed look-ups the data loaders need.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/JsonFwd.h"

namespace zen {

/// Parses `text` into `out`; false (with a log line, `out` untouched) on a parse error.
bool parseJson(const std::string& text, Json& out);
/// Reads the file `name` (through FileUtils) and parses it into `out`; false when unreadable or malformed.
bool readJsonFile(const std::string& name, Json& out);

/// Member `key` of `obj` as an int: a JSON integer (clamped to the int range), a JSON float
/// truncated toward zero; `def` when missing, of another type, or `obj` is not an object.
int jsonGetInt(const Json& obj, const char* key, int def);
/// Member `key` of `obj` as a float when it is any JSON number; `def` otherwise.
float jsonGetFloat(const Json& obj, const char* key, float def);
/// Member `key` of `obj` when it is a JSON string; `def` otherwise.
std::string jsonGetString(const Json& obj, const char* key, const std::string& def);
/// True when `obj` is an object with a member `key`.
bool jsonHasMember(const Json& obj, const char* key);
/// True when `value` is a JSON integer (signed or unsigned), not a float.
bool jsonIsInteger(const Json& value);

} // namespace zen
