#pragma once
// A renderer that draws nothing and keeps every command of the current frame, for tests that check
// what was drawn (geometry, texture, blend function, colour) without looking at pixels.

#include "engine/render/NullRenderer.h"

#include <vector>

namespace zen {

/// One recorded drawing command.
struct DrawCommand {
    enum class Kind { Quad, SolidQuad, Fan, PushClip, PopClip };
    Kind kind = Kind::Quad;       ///< what was called
    uint64_t texture = 0;         ///< texture id (0 for solid quads and clips)
    BlendFunc blend;              ///< blend function of the draw
    std::vector<Vertex> vertices; ///< quads: bl, br, tl, tr; fans: hub first; solid quads: corners with the colour
    Rect clip;                    ///< PushClip: the rectangle asked for (design units, world space)
};

/// Counts like NullRenderer and also keeps the commands of the current frame.
class RecordingRenderer : public NullRenderer {
public:
    void beginFrame() override;
    void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) override;
    void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::normal()) override;
    void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                         const BlendFunc& blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;

    /// Commands since the last beginFrame (or clear), in call order.
    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// Forgets the recorded commands.
    void clear() { commands_.clear(); }

private:
    std::vector<DrawCommand> commands_;
};

} // namespace zen
