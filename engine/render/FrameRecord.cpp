/*
 * Keeps a frame's draw calls as a list of commands plus one shared vertex array, so that two
 * frames can be compared and one can be drawn later. beginFrame empties both, then the draw and
 * clip calls append to them in call order, each draw naming its vertices by start index and count.
 * Two records are compared as a whole or by their common beginning, and areaFrom bounds what the
 * remaining commands may touch. replayInto issues the same calls on another renderer.
 */
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zen {

FrameRecord::FrameRecord()
{
    // Room for a busy frame up front; a busier one grows the buffers once and keeps the room.
    commands_.reserve(1024);
    vertices_.reserve(4096);
}

void FrameRecord::beginFrame()
{
    commands_.clear();
    vertices_.clear();
}

void FrameRecord::drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend)
{
    Command c;
    c.kind = Command::Kind::Quad;
    c.texture = texture;
    c.blend = blend;
    // Taken before the corners are added, so it names the first of them: with 8 vertices stored,
    // this quad gets first 8 and count 4. An index stays valid when the vector grows and moves its
    // storage; a pointer would not.
    c.first = vertices_.size();
    c.count = 4;
    // replayInto rebuilds the quad from v[0] to v[3] in this same order, so the two must change
    // together.
    vertices_.push_back(quad.bl);
    vertices_.push_back(quad.br);
    vertices_.push_back(quad.tl);
    vertices_.push_back(quad.tr);
    commands_.push_back(c);
}

void FrameRecord::drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                                const BlendFunc& blend)
{
    Command c;
    c.kind = Command::Kind::SolidQuad;
    c.blend = blend;
    c.first = vertices_.size();
    c.count = 4;
    // Every corner carries the same colour, which is why replayInto can take it from v[0] alone.
    // The texture keeps its default value, and the comparisons skip it for this kind.
    for (const Vec2* p : {&bl, &br, &tl, &tr})
        vertices_.push_back(Vertex{*p, {}, color});
    commands_.push_back(c);
}

void FrameRecord::drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count, const BlendFunc& blend)
{
    // Fewer than three points make no triangle. Dropping the call here also keeps it from making
    // two equal pictures compare as different.
    if (!vertices || count < 3)
        return;
    Command c;
    c.kind = Command::Kind::Fan;
    c.texture = texture;
    c.blend = blend;
    c.first = vertices_.size();
    c.count = static_cast<std::size_t>(count);
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.push_back(c);
}

void FrameRecord::pushClipRect(const Rect& worldRect)
{
    Command c;
    c.kind = Command::Kind::PushClip;
    c.clip = worldRect;
    commands_.push_back(c);
}

void FrameRecord::popClipRect()
{
    Command c;
    c.kind = Command::Kind::PopClip;
    commands_.push_back(c);
}

bool FrameRecord::sameTexture(const TextureView& a, const TextureView& b)
{
    // The pixel pointer is left out: a texture is its id, and its pixels change only with its version.
    return a.id == b.id && a.version == b.version && a.width == b.width && a.height == b.height && a.params == b.params;
}

bool FrameRecord::sameVertex(const Vertex& a, const Vertex& b)
{
    return a.pos == b.pos && a.uv == b.uv && a.color == b.color;
}

bool FrameRecord::sameDrawingAs(const FrameRecord& other) const
{
    if (clearColor_ != other.clearColor_ || commands_.size() != other.commands_.size() ||
        vertices_.size() != other.vertices_.size())
        return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& a = commands_[i];
        const Command& b = other.commands_[i];
        if (a.kind != b.kind || a.blend != b.blend || a.first != b.first || a.count != b.count)
            return false;
        if ((a.kind == Command::Kind::Quad || a.kind == Command::Kind::Fan) && !sameTexture(a.texture, b.texture))
            return false;
        if (a.kind == Command::Kind::PushClip && a.clip != b.clip)
            return false;
    }
    // Every pair of commands has the same first and count by now, so the two arrays can be
    // compared straight through without going back to the commands.
    for (std::size_t i = 0; i < vertices_.size(); ++i)
        if (!sameVertex(vertices_[i], other.vertices_[i]))
            return false;
    return true;
}

// Leaves `first` out, unlike sameDrawingAs: each side's vertices are looked up through its own
// record, so what counts is their values and not where they are stored.
bool FrameRecord::sameCommand(const Command& a, const FrameRecord& other, const Command& b) const
{
    if (a.kind != b.kind || a.blend != b.blend || a.count != b.count)
        return false;
    if ((a.kind == Command::Kind::Quad || a.kind == Command::Kind::Fan) && !sameTexture(a.texture, b.texture))
        return false;
    if (a.kind == Command::Kind::PushClip && a.clip != b.clip)
        return false;
    for (std::size_t i = 0; i < a.count; ++i)
        if (!sameVertex(vertices_[a.first + i], other.vertices_[b.first + i]))
            return false;
    return true;
}

namespace {

// The smallest box holding every point added (frame pixels).
struct PixelBox {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool empty = true;
    void add(const Vec2& p)
    {
        if (empty) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            empty = false;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
};

} // namespace

// Stops at the first difference even if later commands match again: A B C against A X C gives 1.
// When one frame merely continues the other, the result is the shorter one's length.
std::size_t FrameRecord::leadingSameCommands(const FrameRecord& before) const
{
    if (clearColor_ != before.clearColor_)
        return 0;
    const std::size_t n = std::min(commands_.size(), before.commands_.size());
    std::size_t i = 0;
    while (i < n && sameCommand(commands_[i], before, before.commands_[i]))
        ++i;
    return i;
}

Renderer::PixelClip FrameRecord::areaFrom(std::size_t first, const FrameRecord& before, const Renderer& target) const
{
    PixelBox box;
    // The earlier frame counts too, because a shape that has moved or gone leaves pixels behind
    // that must be drawn afresh.
    for (const FrameRecord* record : {this, &before}) {
        for (std::size_t i = first; i < record->commands_.size(); ++i) {
            const Command& c = record->commands_[i];
            if (c.kind == Command::Kind::PushClip) {
                box.add(target.designToPixel(c.clip.origin));
                box.add(target.designToPixel(Vec2{c.clip.getMaxX(), c.clip.getMaxY()}));
                continue;
            }
            // A PopClip has a count of 0 and so adds nothing to the box.
            for (std::size_t v = 0; v < c.count; ++v)
                box.add(target.designToPixel(record->vertices_[c.first + v].pos));
        }
    }
    if (box.empty)
        return PixelClip{};
    // A pixel to spare on each side: filtering and rounding may reach just past a shape's corners.
    const int w = target.getFrameWidth(), h = target.getFrameHeight();
    // Clamped while still a float, since converting a float beyond int's range is undefined.
    const auto edge = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(limit)));
    };
    // In a target 100 wide, a box from 10.2 to 20.5 becomes 9 to 22, a width of 13. One lying
    // wholly at 120 to 130 has both edges cut to 100 and gets width 0.
    const int x0 = edge(std::floor(box.x0) - 1.f, w), y0 = edge(std::floor(box.y0) - 1.f, h);
    const int x1 = edge(std::ceil(box.x1) + 1.f, w), y1 = edge(std::ceil(box.y1) + 1.f, h);
    return PixelClip{x0, y0, x1 - x0, y1 - y0};
}

void FrameRecord::replayInto(Renderer& target) const
{
    target.beginFrame();
    for (const Command& c : commands_) {
        const Vertex* v = vertices_.data() + c.first;
        switch (c.kind) {
        case Command::Kind::Quad:
            target.drawQuad(c.texture, Quad{v[0], v[1], v[2], v[3]}, c.blend);
            break;
        case Command::Kind::SolidQuad:
            target.drawSolidQuad(v[0].pos, v[1].pos, v[2].pos, v[3].pos, v[0].color, c.blend);
            break;
        case Command::Kind::Fan:
            target.drawTriangleFan(c.texture, v, static_cast<int>(c.count), c.blend);
            break;
        case Command::Kind::PushClip:
            target.pushClipRect(c.clip);
            break;
        case Command::Kind::PopClip:
            target.popClipRect();
            break;
        }
    }
    target.endFrame();
}

void FrameRecord::swap(FrameRecord& other) noexcept
{
    commands_.swap(other.commands_);
    vertices_.swap(other.vertices_);
    std::swap(clearColor_, other.clearColor_);
}

} // namespace zen
