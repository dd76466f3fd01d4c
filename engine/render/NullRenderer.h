#pragma once
// A renderer that draws nothing and counts what it was asked to draw (tests, benchmarks, --no-render).

#include "engine/render/Renderer.h"

#include <cstddef>

namespace zen {

/// Draws nothing; counts calls per kind, for this frame and in total.
class NullRenderer : public Renderer {
public:
    /// Call counts of one kind of drawing.
    struct Counts {
        std::size_t quads = 0;       ///< drawQuad calls
        std::size_t solidQuads = 0;  ///< drawSolidQuad calls
        std::size_t fans = 0;        ///< drawTriangleFan calls
        std::size_t fanVertices = 0; ///< vertices passed to drawTriangleFan
        std::size_t clipPushes = 0;  ///< pushClipRect calls
        std::size_t clipPops = 0;    ///< popClipRect calls
        /// Every draw call of any kind.
        std::size_t draws() const { return quads + solidQuads + fans; }
    };

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) override;
    void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::normal()) override;
    void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                         const BlendFunc& blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;

    /// Counts since the last beginFrame.
    const Counts& frameCounts() const { return frame_; }
    /// Counts since construction (or resetTotals).
    const Counts& totalCounts() const { return total_; }
    /// Frames begun since construction.
    std::size_t framesBegun() const { return framesBegun_; }
    /// Frames ended since construction.
    std::size_t framesEnded() const { return framesEnded_; }
    /// Current depth of the clip stack.
    int clipDepth() const { return clipDepth_; }
    /// Zeroes the totals and the frame counters.
    void resetTotals();

private:
    Counts frame_, total_;
    std::size_t framesBegun_ = 0, framesEnded_ = 0;
    int clipDepth_ = 0;
};

} // namespace zen
