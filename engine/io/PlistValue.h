#pragma once
// One node of a property list: a dictionary, an array or a typed scalar.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zen {

/// A property-list value. Dictionaries keep their keys in insertion order.
class PlistValue {
public:
    /// What a value holds.
    enum class Type { None, Dict, Array, String, Integer, Real, Boolean };

    /// A value of type None.
    PlistValue() = default;

    /// An empty dictionary.
    static PlistValue makeDict();
    /// An empty array.
    static PlistValue makeArray();
    /// A string (also used for <date> and <data> contents).
    static PlistValue makeString(std::string s);
    /// A 64-bit integer.
    static PlistValue makeInteger(int64_t i);
    /// A double-precision real.
    static PlistValue makeReal(double d);
    /// A boolean.
    static PlistValue makeBool(bool b);

    /// The type held.
    Type type() const { return type_; }
    /// True for an empty value (nothing read yet).
    bool isNone() const { return type_ == Type::None; }
    /// True for a dictionary.
    bool isDict() const { return type_ == Type::Dict; }
    /// True for an array.
    bool isArray() const { return type_ == Type::Array; }
    /// True for a string (including <date> and <data> contents).
    bool isString() const { return type_ == Type::String; }
    /// True for an integer.
    bool isInteger() const { return type_ == Type::Integer; }
    /// True for a real.
    bool isReal() const { return type_ == Type::Real; }
    /// True for a boolean.
    bool isBool() const { return type_ == Type::Boolean; }

    /// An integer (clamped to int) or a real truncated toward zero; `def` otherwise.
    int asInt(int def = 0) const;
    /// An integer or a real truncated toward zero, as 64 bits; `def` otherwise.
    int64_t asInt64(int64_t def = 0) const;
    /// An integer or a real as a float; `def` otherwise.
    float asFloat(float def = 0.0f) const;
    /// An integer or a real as a double; `def` otherwise.
    double asDouble(double def = 0.0) const;
    /// A string's text; `def` otherwise.
    const std::string& asString(const std::string& def = emptyString()) const;
    /// A boolean; `def` otherwise.
    bool asBool(bool def = false) const;

    /// Entries of a dictionary or elements of an array; 0 for scalars.
    size_t size() const;
    /// Dictionary value for `key`, or null (missing key, or not a dictionary).
    const PlistValue* get(const std::string& key) const;
    /// Dictionary value for `key` to change in place, or null.
    PlistValue* get(const std::string& key);
    /// Element `i` of an array or value of the `i`-th dictionary entry; null when out of range.
    const PlistValue* at(size_t i) const;
    /// Element or entry value `i` to change in place, or null.
    PlistValue* at(size_t i);
    /// Key of the `i`-th dictionary entry; "" when out of range or not a dictionary.
    const std::string& keyAt(size_t i) const;

    /// Member `key` as by asInt; `def` when missing or of another type.
    int getInt(const std::string& key, int def = 0) const;
    /// Member `key` as by asFloat; `def` when missing or of another type.
    float getFloat(const std::string& key, float def = 0.0f) const;
    /// Member `key` when it is a string; `def` otherwise.
    std::string getString(const std::string& key, const std::string& def = "") const;
    /// Member `key` when it is a boolean; `def` otherwise.
    bool getBool(const std::string& key, bool def = false) const;

    /// Sets dictionary member `key` (an existing key keeps its place); false when not a dictionary.
    bool set(const std::string& key, PlistValue value);
    /// Appends to an array; false when not an array.
    bool push(PlistValue value);

    /// Same type and same contents (dictionaries compare keys in order).
    bool operator==(const PlistValue& other) const;

    /// A shared empty string, the default of asString.
    static const std::string& emptyString();

private:
    Type type_ = Type::None;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0.0;
    std::string string_;
    std::vector<std::string> keys_;                 // dictionary keys, in order
    std::vector<PlistValue> items_;                 // array elements or dictionary values
    std::unordered_map<std::string, size_t> index_; // dictionary key -> position
};

} // namespace zen
