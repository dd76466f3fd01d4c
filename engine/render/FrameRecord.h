#pragma once
// One frame's drawing kept as data: to tell whether a frame draws exactly what the one before it
// drew, and to hand it on to the renderer that really draws.

#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace zen {

/// Records the commands of one frame instead of drawing them. The director visits the scene into a
/// record, compares it with the previous frame's and replays it into the real renderer only when
/// something differs, so a scene that did not change is not drawn again. Records compare what a
/// renderer would draw: texture identity and version (not the pixel pointer), vertices, colours,
/// blend functions, clips and the clear colour. Steady frames allocate nothing: the buffers keep
/// their room from frame to frame.
class FrameRecord : public Renderer {
public:
    FrameRecord();

    /// Forgets the commands (keeping their room); the clear colour comes from setClearColor.
    void beginFrame() override;
    void endFrame() override {}
    void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) override;
    void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::normal()) override;
    void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                         const BlendFunc& blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;

    /// True when `other` holds exactly the same drawing.
    bool sameDrawingAs(const FrameRecord& other) const;
    /// How many commands this frame begins with that are exactly those `before` begins with; 0
    /// when the clear colours differ (the clear comes before every command).
    std::size_t leadingSameCommands(const FrameRecord& before) const;
    /// The pixels of `target` (its size and design transform) that the commands from index `first`
    /// on may touch, in this frame or in `before`: their bounds (a clip's whole rectangle), a pixel
    /// to spare on each side, cut to the target.
    PixelClip areaFrom(std::size_t first, const FrameRecord& before, const Renderer& target) const;
    /// Draws the recorded frame into `target`: beginFrame, every command in order, endFrame (the
    /// target clears with its own clear colour, which the record took from it). Texture pixels are read from where they were when recorded, so
    /// replay before anything they belong to may go away.
    void replayInto(Renderer& target) const;
    /// Commands recorded since beginFrame.
    std::size_t commandCount() const { return commands_.size(); }
    /// Exchanges contents with `other` (buffers included, so nothing is allocated).
    void swap(FrameRecord& other) noexcept;

private:
    struct Command {
        enum class Kind : unsigned char { Quad, SolidQuad, Fan, PushClip, PopClip };
        Kind kind = Kind::Quad;
        TextureView texture;              ///< Quad and Fan
        BlendFunc blend;                  ///< every draw
        std::size_t first = 0, count = 0; ///< the command's vertices in vertices_
        Rect clip;                        ///< PushClip
    };
    static bool sameTexture(const TextureView& a, const TextureView& b);
    static bool sameVertex(const Vertex& a, const Vertex& b);
    bool sameCommand(const Command& a, const FrameRecord& other, const Command& b) const;

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
};

} // namespace zen
