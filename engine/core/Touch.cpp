/*
 * Creates touches and tracks their positions.
 */
#include "engine/core/Touch.h"

namespace zen {

Touch* Touch::create(int id, const Vec2& location)
{
    return createObject<Touch>(id, location);
}

bool Touch::init(int id, const Vec2& location)
{
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

void Touch::moveTo(const Vec2& location)
{
    // Saved before the overwrite, or getDelta would always be zero.
    previous_ = location_;
    location_ = location;
}

} // namespace zen
