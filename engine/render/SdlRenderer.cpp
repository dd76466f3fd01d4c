#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zen {

struct SdlRenderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

// GL blend factor → SDL blend factor; false when SDL has no such factor.
bool toSdlFactor(uint32_t gl, SDL_BlendFactor& out)
{
    switch (gl) {
    case kBlendZero:
        out = SDL_BLENDFACTOR_ZERO;
        return true;
    case kBlendOne:
        out = SDL_BLENDFACTOR_ONE;
        return true;
    case kBlendSrcColor:
        out = SDL_BLENDFACTOR_SRC_COLOR;
        return true;
    case kBlendOneMinusSrcColor:
        out = SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        return true;
    case kBlendSrcAlpha:
        out = SDL_BLENDFACTOR_SRC_ALPHA;
        return true;
    case kBlendOneMinusSrcAlpha:
        out = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        return true;
    case kBlendDstAlpha:
        out = SDL_BLENDFACTOR_DST_ALPHA;
        return true;
    case kBlendOneMinusDstAlpha:
        out = SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        return true;
    case kBlendDstColor:
        out = SDL_BLENDFACTOR_DST_COLOR;
        return true;
    case kBlendOneMinusDstColor:
        out = SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        return true;
    default:
        return false;
    }
}

// The built-in SDL mode that draws `b` exactly, or SDL_BLENDMODE_INVALID.
SDL_BlendMode exactBuiltIn(const BlendFunc& b)
{
    if (b == BlendFunc::normal())
        return SDL_BLENDMODE_BLEND;
    if (b == BlendFunc::additive())
        return SDL_BLENDMODE_ADD;
    if (b == BlendFunc::opaque())
        return SDL_BLENDMODE_NONE;
    if (b == BlendFunc{kBlendDstColor, kBlendZero} || b == BlendFunc{kBlendZero, kBlendSrcColor})
        return SDL_BLENDMODE_MOD;
    if (b == BlendFunc{kBlendDstColor, kBlendOneMinusSrcAlpha})
        return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_INVALID;
}

// The built-in mode closest to `b` when custom modes are not available: anything that adds the
// destination unchanged is additive, anything else blends over.
SDL_BlendMode nearestBuiltIn(const BlendFunc& b)
{
    SDL_BlendMode exact = exactBuiltIn(b);
    if (exact != SDL_BLENDMODE_INVALID)
        return exact;
    if (b.dst == kBlendOne)
        return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color4B& c)
{
    return SDL_Color{c.r, c.g, c.b, c.a};
}

} // namespace

SdlRenderer::SdlRenderer() : batch_(std::make_unique<Batch>())
{
    // Room for a busy frame up front, so steady frames do not grow the buffers.
    batch_->vertices.reserve(8192);
    batch_->indices.reserve(12288);
    clips_.reserve(16);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync)
{
    if (!window) {
        log("Cannot make a renderer without a window.");
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_)
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        log("Cannot create a renderer for the window: %s.", SDL_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r->renderer_, &w, &h);
    r->Renderer::setFrameSize(w, h);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        r->maxTextureWidth_ = info.max_texture_width;
        r->maxTextureHeight_ = info.max_texture_height;
    }
    r->customBlend_ = r->probeCustomBlend();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0) {
        log("Cannot make an off-screen renderer of %d x %d pixels.", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->setFrameSize(width, height);
    if (!r->renderer_)
        return nullptr;
    return r;
}

SdlRenderer::~SdlRenderer()
{
    destroyTextures();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

void SdlRenderer::destroyTextures()
{
    for (auto& [id, entry] : textures_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    textures_.clear();
}

bool SdlRenderer::probeCustomBlend()
{
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t)
        return false;
    SDL_BlendMode premul = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    bool ok = SDL_SetTextureBlendMode(t, premul) == 0;
    SDL_DestroyTexture(t);
    SDL_ClearError();
    return ok;
}

void SdlRenderer::setFrameSize(int width, int height)
{
    bool same = width == frameWidth_ && height == frameHeight_;
    Renderer::setFrameSize(width, height);
    if (renderer_ && !surface_)
        return; // a window: its renderer follows the window by itself
    if (same && surface_)
        return;
    // Off-screen: a new target surface and a software renderer drawing into it. SDL textures
    // belong to their renderer, so the copies are made again on next use.
    flush();
    destroyTextures();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log("Cannot create an off-screen picture of %d x %d pixels: %s.", width, height, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("Cannot create the software renderer: %s.", SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    customBlend_ = probeCustomBlend();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::forgetTexture(uint64_t id)
{
    auto it = textures_.find(id);
    if (it == textures_.end())
        return;
    if (it->second.texture == batchTexture_)
        flush();
    if (it->second.texture)
        SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlRenderer::beginFrame()
{
    if (!renderer_)
        return;
    batchTexture_ = nullptr;
    batchBlend_ = -1;
    batch_->vertices.clear();
    batch_->indices.clear();
    clips_.clear();
    clipEmpty_ = false;
    submissions_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clear waits for the first drawing: a full-screen opaque backdrop makes it needless.
    clearPending_ = true;
}

void SdlRenderer::clearIfPending()
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame()
{
    if (!renderer_)
        return;
    clearIfPending();
    flush();
    submissionsLast_ = submissions_;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    if (captureRequested_) {
        captureRequested_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        auto img = std::make_unique<Image>(w, h);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (w > 0 && h > 0 && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img->data(), w * 4) == 0)
            captured_ = std::move(img);
        else
            log("Cannot read the window's pixels: %s.", SDL_GetError());
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::readPixels(Image& out)
{
    if (surface_) {
        clearIfPending();
        flush();
        SDL_RenderFlush(renderer_);
        out.reset(surface_->w, surface_->h);
        SDL_LockSurface(surface_);
        for (int y = 0; y < surface_->h; ++y)
            std::memcpy(out.data() + static_cast<std::size_t>(y) * surface_->w * 4,
                        static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch,
                        static_cast<std::size_t>(surface_->w) * 4);
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (captured_) {
        out = *captured_;
        return true;
    }
    return false;
}

bool SdlRenderer::savePng(const std::string& path)
{
    Image img;
    if (!readPixels(img)) {
        log("No frame has been kept to save as %s.", path.c_str());
        return false;
    }
    return img.savePng(path);
}

namespace {

// True when every texel of the `view`-sized picture `pixels` has alpha 255.
bool allOpaque(const TextureView& view, const uint8_t* pixels)
{
    const std::size_t n = static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height);
    for (std::size_t i = 0; i < n; ++i)
        if (pixels[i * 4 + 3] != 255)
            return false;
    return true;
}

} // namespace

SDL_Texture* SdlRenderer::textureFor(const TextureView& view, TextureEntry** entry)
{
    if (!drawable(view))
        return nullptr;
    TextureEntry& e = textures_[view.id];
    bool resized = e.texture && (e.width != view.width || e.height != view.height);
    if (resized) {
        if (e.texture == batchTexture_)
            flush();
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        if ((maxTextureWidth_ > 0 && view.width > maxTextureWidth_) ||
            (maxTextureHeight_ > 0 && view.height > maxTextureHeight_)) {
            log("A texture of %d x %d pixels is larger than this renderer allows.", view.width, view.height);
            textures_.erase(view.id);
            return nullptr;
        }
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, view.width,
                                      view.height);
        if (!e.texture) {
            log("Cannot create a texture: %s.", SDL_GetError());
            textures_.erase(view.id);
            return nullptr;
        }
        e.width = view.width;
        e.height = view.height;
        e.version = view.version + 1; // forces the upload below
        e.paramsSet = false;
    }
    if (e.version != view.version) {
        if (e.texture == batchTexture_)
            flush();
        const uint8_t* pixels = pixelsForCopy(view);
        if (!pixels) {
            SDL_DestroyTexture(e.texture);
            textures_.erase(view.id);
            return nullptr;
        }
        SDL_UpdateTexture(e.texture, nullptr, pixels, view.width * 4);
        e.version = view.version;
        e.opaque = allOpaque(view, pixels);
        pixelsCopied(view);
    }
    if (!e.paramsSet || e.params.filter != view.params.filter) {
        if (e.texture == batchTexture_)
            flush();
        SDL_SetTextureScaleMode(e.texture, view.params.filter == TextureFilter::Linear ? SDL_ScaleModeLinear
                                                                                       : SDL_ScaleModeNearest);
    }
    e.params = view.params;
    e.paramsSet = true;
    if (entry)
        *entry = &e;
    return e.texture;
}

int SdlRenderer::blendModeFor(const BlendFunc& blend) const
{
    SDL_BlendMode exact = exactBuiltIn(blend);
    if (exact != SDL_BLENDMODE_INVALID)
        return static_cast<int>(exact);
    SDL_BlendFactor s, d;
    if (customBlend_ && toSdlFactor(blend.src, s) && toSdlFactor(blend.dst, d))
        return static_cast<int>(SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD));
    return static_cast<int>(nearestBuiltIn(blend));
}

int SdlRenderer::quadBlendMode(const TextureEntry& entry, const Quad& quad, const BlendFunc& blend) const
{
    // Source alpha 1 makes the normal and premultiplied functions a plain copy; skipping the blend
    // spares reading every covered pixel back, which software rasterisers feel most.
    const bool copies = blend == BlendFunc::normal() || blend == BlendFunc::premultiplied();
    if (copies && entry.opaque && quad.bl.color.a == 255 && quad.br.color.a == 255 && quad.tl.color.a == 255 &&
        quad.tr.color.a == 255)
        return static_cast<int>(SDL_BLENDMODE_NONE);
    return blendModeFor(blend);
}

bool SdlRenderer::coversFrame(const Quad& quad) const
{
    const Vec2 bl = designToPixel(quad.bl.pos), br = designToPixel(quad.br.pos);
    const Vec2 tl = designToPixel(quad.tl.pos), tr = designToPixel(quad.tr.pos);
    // Sides along the target's edges (no turn, no shear), then the box must hold the whole target.
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x)
        return false;
    const float x0 = std::min(bl.x, br.x), x1 = std::max(bl.x, br.x);
    const float y0 = std::min(bl.y, tl.y), y1 = std::max(bl.y, tl.y);
    return x0 <= 0.f && y0 <= 0.f && x1 >= static_cast<float>(frameWidth_) && y1 >= static_cast<float>(frameHeight_);
}

void SdlRenderer::batchFor(SDL_Texture* texture, int blendMode)
{
    if (texture == batchTexture_ && blendMode == batchBlend_ && !batch_->vertices.empty())
        return;
    flush();
    batchTexture_ = texture;
    batchBlend_ = blendMode;
}

void SdlRenderer::flush()
{
    if (!renderer_ || batch_->vertices.empty()) {
        batch_->vertices.clear();
        batch_->indices.clear();
        return;
    }
    auto mode = static_cast<SDL_BlendMode>(batchBlend_);
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, batchTexture_, batch_->vertices.data(), static_cast<int>(batch_->vertices.size()),
                           batch_->indices.data(), static_cast<int>(batch_->indices.size())) != 0) {
        static bool told = false;
        if (!told) {
            told = true;
            log("SDL could not draw a batch: %s.", SDL_GetError());
        }
    }
    ++submissions_;
    batch_->vertices.clear();
    batch_->indices.clear();
}

void SdlRenderer::appendQuad(const Quad& q)
{
    int base = static_cast<int>(batch_->vertices.size());
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        Vec2 p = designToPixel(v->pos);
        batch_->vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(v->color), SDL_FPoint{v->uv.x, v->uv.y}});
    }
    const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    batch_->indices.insert(batch_->indices.end(), idx, idx + 6);
}

void SdlRenderer::drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend)
{
    if (!renderer_ || clipEmpty_)
        return;
    TextureEntry* entry = nullptr;
    SDL_Texture* tex = textureFor(texture, &entry);
    if (!tex)
        return;
    const int mode = quadBlendMode(*entry, quad, blend);
    // An opaque picture over the whole target hides the clear: it need not be done at all. A
    // clamped picture's edge texels fill any part outside it, so its corners are what count.
    if (clearPending_ && clips_.empty() && mode == static_cast<int>(SDL_BLENDMODE_NONE) && coversFrame(quad))
        clearPending_ = false;
    clearIfPending();
    batchFor(tex, mode);
    cutQuadForWrap(quad, texture.params, texture.width, texture.height, pieces_);
    for (int i = 0; i < pieces_.count; ++i)
        appendQuad(pieces_.pieces[i]);
}

void SdlRenderer::drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                                const BlendFunc& blend)
{
    if (!renderer_ || clipEmpty_)
        return;
    clearIfPending();
    batchFor(nullptr, blendModeFor(blend));
    Quad q;
    q.bl = Vertex{bl, {}, color};
    q.br = Vertex{br, {}, color};
    q.tl = Vertex{tl, {}, color};
    q.tr = Vertex{tr, {}, color};
    appendQuad(q);
}

void SdlRenderer::drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count, const BlendFunc& blend)
{
    if (!renderer_ || clipEmpty_ || !vertices || count < 3)
        return;
    clearIfPending();
    SDL_Texture* tex = textureFor(texture);
    if (!tex)
        return;
    batchFor(tex, blendModeFor(blend));
    int base = static_cast<int>(batch_->vertices.size());
    for (int i = 0; i < count; ++i) {
        Vec2 p = designToPixel(vertices[i].pos);
        // Fans come from progress bars over one picture: clamping is all they need.
        float u = std::min(std::max(vertices[i].uv.x, 0.f), 1.f);
        float v = std::min(std::max(vertices[i].uv.y, 0.f), 1.f);
        batch_->vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(vertices[i].color), SDL_FPoint{u, v}});
    }
    for (int i = 1; i + 1 < count; ++i) {
        batch_->indices.push_back(base);
        batch_->indices.push_back(base + i);
        batch_->indices.push_back(base + i + 1);
    }
}

void SdlRenderer::pushClipRect(const Rect& worldRect)
{
    if (!renderer_)
        return;
    clearIfPending();
    flush();
    clips_.push_back(clipInPixels(worldRect, clips_.empty() ? nullptr : &clips_.back()));
    applyClip();
}

void SdlRenderer::popClipRect()
{
    if (!renderer_ || clips_.empty())
        return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip()
{
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelClip& c = clips_.back();
    // SDL treats an empty clip rectangle as "no clip", so empty clips drop draws here instead.
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    if (!clipEmpty_) {
        SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

} // namespace zen
