#pragma once
// Field readers shared by the data table loaders. Every reader is total: a missing key
// or a value of the wrong kind gives the default, numbers are clamped to their type,
// so hostile files cannot cause overflow or huge allocations beyond their own size.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class TableReader {
public:
    /// An integer field: a JSON number (fractions truncated toward zero, clamped to int); else def.
    static int readInt(const nlohmann::json& row, const char* key, int def);
    /// A float field: a JSON number clamped to the float range; else def.
    static float readFloat(const nlohmann::json& row, const char* key, float def);
    /// A "boolean" field: an integer field whose value 1 means true.
    static bool readBool(const nlohmann::json& row, const char* key, bool def);
    /// A string field: a JSON string; else def.
    static std::string readString(const nlohmann::json& row, const char* key, const char* def);
    /// An id list: a JSON number (a list of one) or "a,b,c" (atoi pieces); else empty.
    static std::vector<int> readIdList(const nlohmann::json& row, const char* key);
    /// A pair list "a,b;c,d" (atoi numbers, a missing number 0); else empty.
    static std::vector<std::pair<int, int>> readPairList(const nlohmann::json& row, const char* key);

    /// An integer from a JSON value: numbers truncated and clamped to int; else def.
    static int intOf(const nlohmann::json& value, int def);
    /// C atoi with saturation instead of overflow: spaces, a sign, digits; anything else ends it.
    static int atoiPiece(std::string_view text);
    /// Splits text at every separator; an empty text gives no pieces, empty pieces are kept.
    static std::vector<std::string_view> split(std::string_view text, char separator);
};
