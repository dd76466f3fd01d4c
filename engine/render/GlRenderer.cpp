/*
 * Turns draw calls into OpenGL ES 2 batches, one glDrawElements for each run of quads and fans
 * that share a texture and a blend function. beginFrame builds the GL objects if needed and sets
 * the frame's state. Each draw then gets a texture name from textureFor, makes room with batchFor
 * and appends vertices and indices, which flush sends to GL. Whatever pending vertices depend on,
 * such as the clip or a texture's pixels, may change only after a flush. endFrame sends the last
 * batch, takes a requested capture and calls the present callback.
 */
#include "engine/render/GlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace zen {

namespace {

// Attribute slots, bound before linking so that every context gets the same ones.
constexpr GLuint kAttribPos = 0;
constexpr GLuint kAttribUv = 1;
constexpr GLuint kAttribColor = 2;

// Indices are 16 bits wide (all ES 2 offers without an extension): a batch holds at most this
// many vertices.
constexpr std::size_t kMaxBatchVertices = 65535;

// Positions arrive in frame pixels (y up); the scale maps them to clip space.
const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos * u_scale - 1.0, 0.0, 1.0);
}
)";

// Desktop GL's GLSL 1.10 knows no precision statements; ES requires one for floats.
const char* const kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

bool isPowerOfTwo(int n)
{
    // A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, while 96 & 95 is 64.
    // Zero would pass the bit test too, hence the first condition.
    return n > 0 && (n & (n - 1)) == 0;
}

// Returns 0 on failure, with nothing left to delete. On success the caller owns the shader.
GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    if (!shader)
        return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("The GL renderer's %s shader did not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLint wrapFor(TextureWrap wrap, bool powerOfTwo)
{
    // ES 2 repeats only power-of-two textures; other repeating textures are cut into pieces
    // that each read the picture once, and sampled clamped.
    return wrap == TextureWrap::Repeat && powerOfTwo ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

} // namespace

// drawQuad uses pieces_ without checking it, so it has to exist from the start.
GlRenderer::GlRenderer() : pieces_(std::make_unique<QuadPieces>())
{
    // Room for a busy frame up front, so steady frames do not grow the buffers.
    vertices_.reserve(8192);
    indices_.reserve(12288);
    clips_.reserve(16);
}

GlRenderer::~GlRenderer()
{
    releaseGlObjects();
}

// Each deletion is guarded by its name, so a renderer that has made nothing, or has just been
// through contextRecreated, makes no GL call here and needs no context. With program_ back at 0,
// the next beginFrame builds everything again.
void GlRenderer::releaseGlObjects()
{
    for (auto& [id, e] : textures_)
        if (e.name)
            glDeleteTextures(1, &e.name);
    textures_.clear();
    if (whiteTexture_)
        glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
    if (program_)
        glDeleteProgram(program_);
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = program_ = 0;
    batchTexture_ = 0;
    vertices_.clear();
    indices_.clear();
}

void GlRenderer::contextRecreated()
{
    // The names belonged to the lost context: deleting them now could free objects of the new one.
    textures_.clear();
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = program_ = 0;
    locScale_ = locTexture_ = -1;
    // A failure in the old context says nothing about the new one, so ensureGl gets another try.
    glFailed_ = false;
    maxTextureSize_ = 0;
    batchTexture_ = 0;
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    clipEmpty_ = false;
    // Ends a frame that was under way: its remaining draws are ignored until the next beginFrame.
    inFrame_ = false;
}

// Builds the program, buffers and white texture once and returns at once while program_ is set. A
// failure is remembered in glFailed_, so later frames neither compile nor log again until
// contextRecreated clears it.
bool GlRenderer::ensureGl()
{
    if (program_)
        return true;
    if (glFailed_)
        return false;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    GLuint program = fs ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Attribute locations take effect only at the next link, so these calls must stay ahead of
        // glLinkProgram.
        glBindAttribLocation(program, kAttribPos, "a_pos");
        glBindAttribLocation(program, kAttribUv, "a_uv");
        glBindAttribLocation(program, kAttribColor, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
            log("The GL renderer's shaders did not link: %s", info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The shaders are no longer needed by name. While attached to a linked program they are only
    // marked, and GL frees them along with it.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!program) {
        if (!vs)
            log("The GL renderer cannot draw: is a GL context current?");
        glFailed_ = true;
        return false;
    }
    program_ = program;
    locScale_ = glGetUniformLocation(program_, "u_scale");
    locTexture_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);

    // Untextured shapes sample one white texel, so they share the program and batch like sprites.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and a texture without them would sample as
    // black. There is only one level here, so a plain filter must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;
    return true;
}

void GlRenderer::beginFrame()
{
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    clipEmpty_ = false;
    batchTexture_ = 0;
    drawCalls_ = 0;
    // When the GL objects cannot be made, this stays false and the draw and clip calls of the
    // frame do nothing.
    inFrame_ = ensureGl();
    if (!inFrame_)
        return;
    glViewport(0, 0, frameWidth_, frameHeight_);
    // Must come before glClear, which obeys the scissor box: a clip left from earlier would
    // confine the clearing to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glClearColor(clearColor_.r / 255.f, clearColor_.g / 255.f, clearColor_.b / 255.f, clearColor_.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    glUniform1i(locTexture_, 0);
    // Maps 0..width to -1..1 together with the shader's - 1.0: in a frame 800 wide the scale is
    // 0.0025, so x = 400 gives 0 and x = 800 gives 1. A frame of no size gets 0 instead of a
    // division by zero.
    glUniform2f(locScale_, frameWidth_ > 0 ? 2.f / static_cast<float>(frameWidth_) : 0.f,
                frameHeight_ > 0 ? 2.f / static_cast<float>(frameHeight_) : 0.f);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::endFrame()
{
    if (inFrame_) {
        flush();
        // Read before present_ runs, because a buffer swap may leave the back buffer's contents
        // undefined. If the reading fails, the previous capture is kept; if the frame was not
        // drawn, the request waits for the next one.
        if (captureRequested_) {
            captureRequested_ = false;
            auto img = std::make_unique<Image>();
            if (readPixels(*img))
                captured_ = std::move(img);
        }
    }
    drawCallsLast_ = drawCalls_;
    inFrame_ = false;
    // Called even when nothing could be drawn. inFrame_ is already false, so draws made from
    // inside the callback are ignored.
    if (present_)
        present_();
}

bool GlRenderer::readPixels(Image& out)
{
    if (!program_ || frameWidth_ <= 0 || frameHeight_ <= 0)
        return false;
    // Draws still waiting in the batch are not in the framebuffer yet.
    flush();
    const std::size_t row = static_cast<std::size_t>(frameWidth_) * 4;
    out.reset(frameWidth_, frameHeight_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL's rows run from the bottom; pictures start at the top.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 change places, then 1 and
    // 3, and row 2 stays where it is.
    for (int y = 0; y < frameHeight_ / 2; ++y) {
        uint8_t* a = out.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = out.data() + static_cast<std::size_t>(frameHeight_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

bool GlRenderer::savePng(const std::string& path)
{
    // A kept capture goes first, even if more frames have been drawn since; it stays until another
    // requested capture replaces it.
    if (captured_)
        return captured_->savePng(path);
    Image img;
    if (!readPixels(img)) {
        log("No frame has been drawn to save as %s.", path.c_str());
        return false;
    }
    return img.savePng(path);
}

void GlRenderer::forgetTexture(uint64_t id)
{
    auto it = textures_.find(id);
    if (it == textures_.end())
        return;
    // Vertices waiting for this texture must be drawn while its name still exists.
    if (it->second.name && it->second.name == batchTexture_) {
        flush();
        batchTexture_ = 0;
    }
    if (it->second.name)
        glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

// Works on the texture bound at the moment, so the caller binds e.name first. The entry's width
// and height must be up to date as well, since they decide whether GL may repeat the texture.
void GlRenderer::applyParams(TextureEntry& e, const TextureParams& params)
{
    if (e.paramsSet && e.params == params)
        return;
    const GLint filter = params.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapFor(params.wrapS, isPowerOfTwo(e.width)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapFor(params.wrapT, isPowerOfTwo(e.height)));
    e.params = params;
    e.paramsSet = true;
}

// Returns the GL name to draw with, or 0 when the draw should be skipped. A new id starts with an
// empty entry, whose name of 0 forces an upload; later calls with the same version, size and
// parameters make no GL call. This may flush and bind another texture, so call it before batchFor,
// not between batchFor and the appending of vertices.
uint32_t GlRenderer::textureFor(const TextureView& view, bool& cutForWrap)
{
    cutForWrap = false;
    if (!drawable(view))
        return 0;
    TextureEntry& e = textures_[view.id];
    const bool samePixels = e.version == view.version && e.width == view.width && e.height == view.height;
    if (e.refused && samePixels)
        return 0;
    const bool upload = !e.name || !samePixels;
    if (upload || !e.paramsSet || e.params != view.params) {
        // The texture may be waiting in the batch with its old pixels or sampling.
        if (e.name && e.name == batchTexture_)
            flush();
        // A limit of 0 means it is not known, and then no size is refused.
        if (upload && maxTextureSize_ > 0 && (view.width > maxTextureSize_ || view.height > maxTextureSize_)) {
            log("A texture of %d x %d pixels is larger than this GL context allows.", view.width, view.height);
            if (e.name)
                glDeleteTextures(1, &e.name);
            e = TextureEntry{};
            e.refused = true;
            // The refused version and size are kept so that the test above recognises the same
            // pixels and neither tries nor logs again.
            e.version = view.version;
            e.width = view.width;
            e.height = view.height;
            return 0;
        }
        const uint8_t* pixels = upload ? pixelsForCopy(view) : nullptr;
        if (upload && !pixels) {
            if (e.name)
                glDeleteTextures(1, &e.name);
            // Without an entry, the next draw of this texture starts over and asks for the pixels
            // again. The reference e is dead after this line.
            textures_.erase(view.id);
            return 0;
        }
        // Compared before the entry takes the new size. Equal sizes let the upload reuse the
        // texture's storage and keep its parameters.
        const bool sameSize = e.name && e.width == view.width && e.height == view.height;
        if (!e.name)
            glGenTextures(1, &e.name);
        glBindTexture(GL_TEXTURE_2D, e.name);
        if (upload) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (sameSize) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, view.width, view.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                e.paramsSet = false; // a new texture, or the power-of-two rule for wrapping may have changed
            }
            e.width = view.width;
            e.height = view.height;
            e.version = view.version;
            e.refused = false;
            // Comes after the upload, when GL has its own copy and no longer reads from `pixels`.
            pixelsCopied(view);
        }
        applyParams(e, view.params);
    }
    // Each axis is judged alone: a 100 x 64 texture repeating both ways needs cutting because of
    // its width, while GL can repeat its height.
    cutForWrap = (view.params.wrapS == TextureWrap::Repeat && !isPowerOfTwo(e.width)) ||
                 (view.params.wrapT == TextureWrap::Repeat && !isPowerOfTwo(e.height));
    return e.name;
}

void GlRenderer::applyBlend(const BlendFunc& b)
{
    // The frame's alpha follows the off-screen renderer's rules, so that screenshots of both
    // agree: blending over keeps an opaque frame opaque, adding or multiplying keeps the alpha
    // below, a copy copies it, and any other function treats alpha like the colours.
    GLenum srcA = b.src, dstA = b.dst;
    // A source alpha of 0.5 over an opaque pixel gives 0.5 * 1 + 1 * (1 - 0.5) = 1. With
    // GL_SRC_ALPHA as the alpha's source factor it would drop to 0.75.
    if (b == BlendFunc::normal() || b == BlendFunc::premultiplied()) {
        srcA = GL_ONE;
        dstA = GL_ONE_MINUS_SRC_ALPHA;
    } else if (b == BlendFunc::additive() || b == BlendFunc{kBlendDstColor, kBlendZero} ||
               b == BlendFunc{kBlendZero, kBlendSrcColor} || b == BlendFunc{kBlendDstColor, kBlendOneMinusSrcAlpha}) {
        srcA = GL_ZERO;
        dstA = GL_ONE;
    }
    glBlendFuncSeparate(b.src, b.dst, srcA, dstA);
}

// Makes sure the coming vertices fit the current batch, or flushes and starts another. Call it
// right before appending: a batch holding 65532 vertices has no room for 4 more, and an index past
// the limit would wrap around in 16 bits.
void GlRenderer::batchFor(uint32_t texture, const BlendFunc& blend, std::size_t vertices, std::size_t indices)
{
    (void)indices;
    if (texture == batchTexture_ && blend == batchBlend_ && !vertices_.empty() &&
        vertices_.size() + vertices <= kMaxBatchVertices)
        return;
    // The old vertices must go out before the two fields change, since flush draws with whatever
    // texture and blend function they hold.
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void GlRenderer::flush()
{
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(kAttribPos);
    glEnableVertexAttribArray(kAttribUv);
    glEnableVertexAttribArray(kAttribColor);
    // Each pointer call ties the attribute to the buffer bound to GL_ARRAY_BUFFER at that time, so
    // the vertex buffer has to be bound first. The last argument is then a byte offset into it,
    // not an address.
    glVertexAttribPointer(kAttribPos, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : whiteTexture_);
    applyBlend(batchBlend_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void GlRenderer::appendQuad(const Quad& q)
{
    const auto base = static_cast<uint16_t>(vertices_.size());
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        // Frame pixels with y up: GL's own orientation.
        const float x = offset_.x + v->pos.x * scaleX_;
        const float y = offset_.y + v->pos.y * scaleY_;
        vertices_.push_back(GlVertex{x, y, v->uv.x, v->uv.y, v->color.r, v->color.g, v->color.b, v->color.a});
    }
    // Two triangles share the edge from br to tl: with base 8 they are 8, 9, 10 and 9, 11, 10,
    // both counter-clockwise in an upright quad.
    const uint16_t idx[6] = {base,
                             static_cast<uint16_t>(base + 1),
                             static_cast<uint16_t>(base + 2),
                             static_cast<uint16_t>(base + 1),
                             static_cast<uint16_t>(base + 3),
                             static_cast<uint16_t>(base + 2)};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void GlRenderer::drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend)
{
    if (!inFrame_ || clipEmpty_)
        return;
    bool cut = false;
    const uint32_t name = textureFor(texture, cut);
    if (!name)
        return;
    if (!cut) {
        batchFor(name, blend, 4, 6);
        appendQuad(quad);
        return;
    }
    cutQuadForWrap(quad, texture.params, texture.width, texture.height, *pieces_);
    for (int i = 0; i < pieces_->count; ++i) {
        // Asked again for every piece, because the pieces of one quad may not all fit the batch.
        batchFor(name, blend, 4, 6);
        appendQuad(pieces_->pieces[i]);
    }
}

void GlRenderer::drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                               const BlendFunc& blend)
{
    if (!inFrame_ || clipEmpty_)
        return;
    batchFor(whiteTexture_, blend, 4, 6);
    Quad q;
    // The middle of the single white texel, so the colour comes out unchanged.
    q.bl = Vertex{bl, {0.5f, 0.5f}, color};
    q.br = Vertex{br, {0.5f, 0.5f}, color};
    q.tl = Vertex{tl, {0.5f, 0.5f}, color};
    q.tr = Vertex{tr, {0.5f, 0.5f}, color};
    appendQuad(q);
}

void GlRenderer::drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count, const BlendFunc& blend)
{
    // A fan is not split across batches, so one with more vertices than a batch can hold is not
    // drawn.
    if (!inFrame_ || clipEmpty_ || !vertices || count < 3 || static_cast<std::size_t>(count) > kMaxBatchVertices)
        return;
    bool cut = false;
    const uint32_t name = textureFor(texture, cut);
    if (!name)
        return;
    batchFor(name, blend, static_cast<std::size_t>(count), static_cast<std::size_t>(count - 2) * 3);
    const auto base = static_cast<uint16_t>(vertices_.size());
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // Fans come from progress bars over one picture: clamping is all they need.
        const float u = std::min(std::max(v.uv.x, 0.f), 1.f);
        const float t = std::min(std::max(v.uv.y, 0.f), 1.f);
        vertices_.push_back(GlVertex{offset_.x + v.pos.x * scaleX_, offset_.y + v.pos.y * scaleY_, u, t, v.color.r,
                                     v.color.g, v.color.b, v.color.a});
    }
    // Every triangle starts at the first vertex: five vertices give (0,1,2), (0,2,3) and (0,3,4),
    // the (count - 2) * 3 = 9 indices announced to batchFor.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<uint16_t>(base + i));
        indices_.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void GlRenderer::pushClipRect(const Rect& worldRect)
{
    if (!inFrame_)
        return;
    // The scissor acts when GL draws, not when vertices are collected, so earlier shapes must go
    // out under the old clip.
    flush();
    clips_.push_back(clipInPixels(worldRect, clips_.empty() ? nullptr : &clips_.back()));
    applyClip();
}

void GlRenderer::popClipRect()
{
    // A pop with no clip left is ignored.
    if (!inFrame_ || clips_.empty())
        return;
    flush();
    clips_.pop_back();
    applyClip();
}

void GlRenderer::applyClip()
{
    if (clips_.empty()) {
        clipEmpty_ = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelClip& c = clips_.back();
    // An empty clip leaves the scissor as it was; the draw calls test clipEmpty_ and add nothing.
    // This also keeps negative sizes away from glScissor, which rejects them.
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    if (clipEmpty_)
        return;
    // Clips are kept in rows from the top; the scissor box counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    // In a frame 600 high, a clip at y = 50 with h = 100 has its lower edge 150 rows from the top,
    // so the box starts at row 450 from the bottom.
    glScissor(c.x, frameHeight_ - (c.y + c.h), c.w, c.h);
}

} // namespace zen
