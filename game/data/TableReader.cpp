/*
 * Turns loosely typed JSON fields into plain C++ values without failing on bad input. Each keyed
 * reader looks its key up through one helper, then checks the kind of value and falls back to a
 * default or an empty list. Integers pass through intOf, while lists packed into strings are cut
 * by split and converted piece by piece with atoiPiece.
 */
#include "game/data/TableReader.h"

#include <cfloat>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

// The pointer refers into row and is valid only as long as row is. A key holding JSON null still
// gives a non-null pointer; the callers' kind checks then turn it into the default.
const nlohmann::json* field(const nlohmann::json& row, const char* key)
{
    if (!row.is_object())
        return nullptr;
    auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

} // namespace

int TableReader::intOf(const nlohmann::json& value, int def)
{
    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // int64_t range would come out wrong in the branch below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        return v > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v > INT_MAX)
            return INT_MAX;
        if (v < INT_MIN)
            return INT_MIN;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        // Data files may write 3.0 for an integer; truncate as the C conversion would,
        // but never convert a value the int cannot hold (that would be undefined).
        const double v = value.get<double>();
        // The bounds lie just outside the int range, so 2147483647.5 still truncates to INT_MAX.
        // The negated comparison also catches NaN, which would pass a plain >= test and reach the
        // cast.
        if (!(v < 2147483648.0))
            return INT_MAX;
        if (!(v > -2147483649.0))
            return INT_MIN;
        return static_cast<int>(v);
    }
    return def;
}

int TableReader::readInt(const nlohmann::json& row, const char* key, int def)
{
    const nlohmann::json* v = field(row, key);
    return v ? intOf(*v, def) : def;
}

float TableReader::readFloat(const nlohmann::json& row, const char* key, float def)
{
    const nlohmann::json* v = field(row, key);
    if (!v || !v->is_number())
        return def;
    const double d = v->get<double>();
    // Converting a double beyond the float range is undefined, so both ends are clamped before the
    // cast.
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

bool TableReader::readBool(const nlohmann::json& row, const char* key, bool def)
{
    // Only 1 counts as true: 2 gives false and 1.9 truncates to true. A JSON true or false is not
    // a number, so it yields def.
    return readInt(row, key, def ? 1 : 0) == 1;
}

// def must not be null, because it is converted to a std::string.
std::string TableReader::readString(const nlohmann::json& row, const char* key, const char* def)
{
    const nlohmann::json* v = field(row, key);
    if (!v || !v->is_string())
        return def;
    return v->get_ref<const std::string&>();
}

int TableReader::atoiPiece(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT_MAX so that "-2147483648" keeps its exact value; a positive
        // number at the cap is lowered to INT_MAX below.
        if (value > static_cast<int64_t>(INT_MAX) + 1)
            value = static_cast<int64_t>(INT_MAX) + 1; // keep saturating, never overflow
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The pieces are views into text, so the caller must keep its characters alive while using them.
std::vector<std::string_view> TableReader::split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<int> TableReader::readIdList(const nlohmann::json& row, const char* key)
{
    std::vector<int> ids;
    const nlohmann::json* v = field(row, key);
    if (!v)
        return ids;
    if (v->is_number()) {
        ids.push_back(intOf(*v, 0));
    } else if (v->is_string()) {
        // Empty pieces become id 0: "3,,5" gives 3, 0, 5.
        for (std::string_view piece : split(v->get_ref<const std::string&>(), ','))
            ids.push_back(atoiPiece(piece));
    }
    return ids;
}

std::vector<std::pair<int, int>> TableReader::readPairList(const nlohmann::json& row, const char* key)
{
    std::vector<std::pair<int, int>> pairs;
    const nlohmann::json* v = field(row, key);
    if (!v || !v->is_string())
        return pairs;
    for (std::string_view piece : split(v->get_ref<const std::string&>(), ';')) {
        const std::size_t comma = piece.find(',');
        // Without a comma, substr(0, npos) takes the whole piece, so "5,10;7" gives (5, 10) and
        // (7, 0). A trailing ';' adds a (0, 0) pair.
        const int first = atoiPiece(piece.substr(0, comma));
        const int second = comma == std::string_view::npos ? 0 : atoiPiece(piece.substr(comma + 1));
        pairs.emplace_back(first, second);
    }
    return pairs;
}
