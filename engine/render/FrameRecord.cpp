#include "engine/render/FrameRecord.h"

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
    c.first = vertices_.size();
    c.count = 4;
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
    for (const Vec2* p : {&bl, &br, &tl, &tr})
        vertices_.push_back(Vertex{*p, {}, color});
    commands_.push_back(c);
}

void FrameRecord::drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count, const BlendFunc& blend)
{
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
    for (std::size_t i = 0; i < vertices_.size(); ++i)
        if (!sameVertex(vertices_[i], other.vertices_[i]))
            return false;
    return true;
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
