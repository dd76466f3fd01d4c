#pragma once
// A reference-counted string, for passing text as an object (notifications, user objects).

#include "engine/base/Ref.h"

#include <string>

namespace zen {

/// An immutable string held by a Ref.
class String : public Ref {
public:
    /// A new string object holding `text`. Autoreleased.
    static String* create(const std::string& text);
    /// What create does before autoreleasing.
    bool init(const std::string& text);

    /// The text as a C string (valid while this object lives).
    const char* getCString() const { return text_.c_str(); }
    /// The text.
    const std::string& str() const { return text_; }
    /// Length in bytes.
    std::size_t length() const { return text_.size(); }
    /// True when the text equals `other`.
    bool isEqual(const std::string& other) const { return text_ == other; }

private:
    std::string text_;
};

} // namespace zen
