/*
 * Builds autoreleased text objects; init always succeeds, so create never returns null.
 */
#include "engine/base/String.h"

namespace zen {

String* String::create(const std::string& text)
{
    return createObject<String>(text);
}

bool String::init(const std::string& text)
{
    text_ = text;
    return true;
}

} // namespace zen
