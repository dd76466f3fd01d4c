/*
 * Stores one property-list node as a type tag plus a field for each kind of content, and converts
 * on reading. The tag decides which field counts; the others keep their defaults. Numbers convert
 * between integer and real with clamping, while strings and booleans are not converted, and a
 * mismatch yields the caller's default or null. A dictionary spreads over three members that must
 * stay in step: keys and values share positions, and the index maps a key to its position.
 */
#include "engine/io/PlistValue.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace zen {

namespace {

int64_t truncToInt64(double d, int64_t def)
{
    // Out-of-range conversions are undefined, so clamp before converting.
    if (std::isnan(d))
        return def;
    d = std::trunc(d);
    // The literal rounds to 2^63, one more than INT64_MAX, so >= is needed to keep 2^63 itself out
    // of the cast. The lower bound, -2^63, is exact.
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

} // namespace

PlistValue PlistValue::makeDict()
{
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

PlistValue PlistValue::makeArray()
{
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::makeString(std::string s)
{
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t i)
{
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double d)
{
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b)
{
    PlistValue v;
    v.type_ = Type::Boolean;
    v.bool_ = b;
    return v;
}

// A function-local static is built on first use and outlives the call, so keyAt and asString can
// return references to it.
const std::string& PlistValue::emptyString()
{
    static const std::string empty;
    return empty;
}

int64_t PlistValue::asInt64(int64_t def) const
{
    if (type_ == Type::Integer)
        return int_;
    if (type_ == Type::Real)
        return truncToInt64(real_, def);
    return def;
}

int PlistValue::asInt(int def) const
{
    if (type_ != Type::Integer && type_ != Type::Real)
        return def;
    if (type_ == Type::Real && std::isnan(real_))
        return def;
    // Narrowing takes two steps: a real of 1e12 first becomes the integer 1000000000000, then
    // INT_MAX.
    int64_t i = asInt64(def);
    if (i > INT_MAX)
        return INT_MAX;
    if (i < INT_MIN)
        return INT_MIN;
    return static_cast<int>(i);
}

double PlistValue::asDouble(double def) const
{
    // Integers beyond 2^53 in magnitude may be rounded, as a double has 53 bits of precision.
    if (type_ == Type::Integer)
        return static_cast<double>(int_);
    if (type_ == Type::Real)
        return real_;
    return def;
}

float PlistValue::asFloat(float def) const
{
    // Leaving early returns def as given; an infinite default would otherwise be clamped below.
    if (type_ != Type::Integer && type_ != Type::Real)
        return def;
    // Narrowing a double beyond the float range is undefined, so clamp it.
    double d = asDouble(def);
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

// The result refers to this value's text or to def itself. A temporary passed as def dies at the
// end of the full expression, so the reference must not be kept beyond it.
const std::string& PlistValue::asString(const std::string& def) const
{
    return type_ == Type::String ? string_ : def;
}

bool PlistValue::asBool(bool def) const
{
    return type_ == Type::Boolean ? bool_ : def;
}

size_t PlistValue::size() const
{
    return (type_ == Type::Dict || type_ == Type::Array) ? items_.size() : 0;
}

const PlistValue* PlistValue::get(const std::string& key) const
{
    if (type_ != Type::Dict)
        return nullptr;
    auto it = index_.find(key);
    // The pointer leads into items_, so a later set or push that makes the vector grow leaves it
    // dangling.
    return it == index_.end() ? nullptr : &items_[it->second];
}

PlistValue* PlistValue::get(const std::string& key)
{
    // Dropping const is allowed because this object is itself not const here.
    return const_cast<PlistValue*>(static_cast<const PlistValue*>(this)->get(key));
}

const PlistValue* PlistValue::at(size_t i) const
{
    return i < size() ? &items_[i] : nullptr;
}

PlistValue* PlistValue::at(size_t i)
{
    return i < size() ? &items_[i] : nullptr;
}

const std::string& PlistValue::keyAt(size_t i) const
{
    return (type_ == Type::Dict && i < keys_.size()) ? keys_[i] : emptyString();
}

int PlistValue::getInt(const std::string& key, int def) const
{
    const PlistValue* v = get(key);
    return v ? v->asInt(def) : def;
}

float PlistValue::getFloat(const std::string& key, float def) const
{
    const PlistValue* v = get(key);
    return v ? v->asFloat(def) : def;
}

std::string PlistValue::getString(const std::string& key, const std::string& def) const
{
    const PlistValue* v = get(key);
    // Returns a copy, so unlike with asString a temporary default does no harm.
    return v && v->isString() ? v->string_ : def;
}

bool PlistValue::getBool(const std::string& key, bool def) const
{
    const PlistValue* v = get(key);
    return v ? v->asBool(def) : def;
}

bool PlistValue::set(const std::string& key, PlistValue value)
{
    if (type_ != Type::Dict)
        return false;
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Only the value changes; the key's position and index entry stay valid.
        items_[it->second] = std::move(value);
        return true;
    }
    // The current size is the position the new entry is about to take, so it must be read before
    // items_ grows: the first key gets 0, the second 1.
    index_.emplace(key, items_.size());
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return true;
}

bool PlistValue::push(PlistValue value)
{
    if (type_ != Type::Array)
        return false;
    items_.push_back(std::move(value));
    return true;
}

bool PlistValue::operator==(const PlistValue& other) const
{
    // Types are compared before contents, so integer 1 and real 1.0 differ.
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case Type::None:
        return true;
    case Type::Boolean:
        return bool_ == other.bool_;
    case Type::Integer:
        return int_ == other.int_;
    case Type::Real:
        // A NaN real is unequal even to itself, and so is any tree that holds one.
        return real_ == other.real_;
    case Type::String:
        return string_ == other.string_;
    case Type::Dict:
        // The index follows from the keys and needs no comparison.
        return keys_ == other.keys_ && items_ == other.items_;
    case Type::Array:
        return items_ == other.items_;
    }
    return false;
}

} // namespace zen
