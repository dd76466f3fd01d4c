#pragma once
// One-time start-up of the SDL libraries the drawing code uses (internal to engine/render and hosts).

namespace zen::sdl {

/// Starts SDL2_image for PNG and WebP once; later calls do nothing.
void initImageLibrary();
/// Starts SDL2_ttf once; false (logged once) when it cannot start.
bool initFontLibrary();
/// True when `glRenderer` (a GL_RENDERER string) names one of Mesa's software rasterisers
/// (llvmpipe, softpipe, swrast), which draw with the CPU: no GPU stands behind the context.
bool isSoftwareRasteriser(const char* glRenderer);
/// GL_RENDERER of the GL context current now, or "" when there is none.
const char* currentGlRenderer();

} // namespace zen::sdl
