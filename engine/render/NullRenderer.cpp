/*
 * Tallies each draw or clip call twice, in counts that beginFrame restarts and in totals that run
 * until resetTotals, and ignores what is drawn.
 */
#include "engine/render/NullRenderer.h"

namespace zen {

void NullRenderer::beginFrame()
{
    // The clip depth is kept: a push left open carries into the next frame.
    frame_ = Counts{};
    ++framesBegun_;
}

void NullRenderer::endFrame()
{
    ++framesEnded_;
}

void NullRenderer::drawQuad(const TextureView&, const Quad&, const BlendFunc&)
{
    ++frame_.quads;
    ++total_.quads;
}

void NullRenderer::drawSolidQuad(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4B&, const BlendFunc&)
{
    ++frame_.solidQuads;
    ++total_.solidQuads;
}

void NullRenderer::drawTriangleFan(const TextureView&, const Vertex*, int count, const BlendFunc&)
{
    ++frame_.fans;
    ++total_.fans;
    // A negative count adds 0; cast unclamped, -1 would wrap to a huge value.
    frame_.fanVertices += static_cast<std::size_t>(count > 0 ? count : 0);
    total_.fanVertices += static_cast<std::size_t>(count > 0 ? count : 0);
}

void NullRenderer::pushClipRect(const Rect&)
{
    ++frame_.clipPushes;
    ++total_.clipPushes;
    ++clipDepth_;
}

void NullRenderer::popClipRect()
{
    ++frame_.clipPops;
    ++total_.clipPops;
    // An unmatched pop is counted, but the depth stays at 0.
    if (clipDepth_ > 0)
        --clipDepth_;
}

void NullRenderer::resetTotals()
{
    frame_ = total_ = Counts{};
    framesBegun_ = framesEnded_ = 0;
    clipDepth_ = 0;
}

} // namespace zen
