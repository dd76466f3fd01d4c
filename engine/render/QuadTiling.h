#pragma once
// Cuts a textured quad so that every piece reads texture coordinates inside [0, 1]: backends that
// cannot wrap by themselves draw repeating and clamped textures through it.

#include "engine/render/Renderer.h"

namespace zen {

/// The pieces of a quad after cutting; fixed storage so that drawing never allocates.
struct QuadPieces {
    static constexpr int kMaxPieces = 1024; ///< more pieces than this: the quad is clamped instead
    Quad pieces[kMaxPieces];                ///< the pieces, in row order
    int count = 0;                          ///< pieces used
};

/// Cuts `quad` for a texture of `texWidth` × `texHeight` pixels sampled with `params`:
/// a repeating axis is cut at every whole period (each piece reads the picture once), a clamped
/// axis at the picture's edges (beyond them a piece reads the edge texel). Quads whose texture
/// coordinates already lie in [0, 1] come back whole; quads whose texture coordinates are not
/// aligned with their sides (or that would need too many pieces) come back with clamped coordinates.
void cutQuadForWrap(const Quad& quad, const TextureParams& params, int texWidth, int texHeight, QuadPieces& out);

} // namespace zen
