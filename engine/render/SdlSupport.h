#pragma once
// One-time start-up of the SDL libraries the drawing code uses (internal to engine/render and hosts).

namespace zen::sdl {

/// Starts SDL2_image for PNG and WebP once; later calls do nothing.
void initImageLibrary();
/// Starts SDL2_ttf once; false (logged once) when it cannot start.
bool initFontLibrary();

} // namespace zen::sdl
