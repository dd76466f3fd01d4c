#pragma once
// The frame interval the tests step the game with.

namespace zrtest {

/// One frame interval of the game, seconds.
inline constexpr float kFrame = 1.f / 60.f;

} // namespace zrtest
