/*
 * Keeps each drawing call as a DrawCommand with its own copy of the vertices, so the caller's
 * array may go once the call returns. Each override runs the NullRenderer one first, so the base
 * class sees the same calls. The list is emptied at beginFrame, so a frame must be read before the
 * next one begins.
 */
#include "engine/render/RecordingRenderer.h"

namespace zen {

void RecordingRenderer::beginFrame()
{
    NullRenderer::beginFrame();
    commands_.clear();
}

void RecordingRenderer::drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend)
{
    NullRenderer::drawQuad(texture, quad, blend);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture.id;
    c.blend = blend;
    c.vertices = {quad.bl, quad.br, quad.tl, quad.tr};
    commands_.push_back(std::move(c));
}

void RecordingRenderer::drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr,
                                      const Color4B& color, const BlendFunc& blend)
{
    NullRenderer::drawSolidQuad(bl, br, tl, tr, color, blend);
    DrawCommand c;
    c.kind = DrawCommand::Kind::SolidQuad;
    c.blend = blend;
    for (const Vec2* p : {&bl, &br, &tl, &tr})
        c.vertices.push_back(Vertex{*p, Vec2{}, color});
    commands_.push_back(std::move(c));
}

void RecordingRenderer::drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                                        const BlendFunc& blend)
{
    NullRenderer::drawTriangleFan(texture, vertices, count, blend);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fan;
    c.texture = texture.id;
    c.blend = blend;
    // A count of zero or less is still recorded, as a fan without vertices.
    if (count > 0)
        c.vertices.assign(vertices, vertices + count);
    commands_.push_back(std::move(c));
}

void RecordingRenderer::pushClipRect(const Rect& worldRect)
{
    NullRenderer::pushClipRect(worldRect);
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    // Not cut to the clips around it; a reader of nested pushes must intersect them itself.
    c.clip = worldRect;
    commands_.push_back(std::move(c));
}

void RecordingRenderer::popClipRect()
{
    NullRenderer::popClipRect();
    DrawCommand c;
    // Recorded even without a matching push, as no pairing is checked here.
    c.kind = DrawCommand::Kind::PopClip;
    commands_.push_back(std::move(c));
}

} // namespace zen
