#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SdlSupport.h"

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
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0) {
        // A GL driver that draws with the CPU redraws and then copies the whole window each frame;
        // SDL's own rasteriser draws into the window's picture, which keeps what is not redrawn.
        SDL_RenderFlush(r->renderer_);
        const std::string gl = sdl::currentGlRenderer();
        if (sdl::isSoftwareRasteriser(gl.c_str())) {
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
            if (auto s = createForWindowSurface(window)) {
                log("The window's GL driver draws in software (%s): drawing into the window's picture.", gl.c_str());
                return s;
            }
            r->renderer_ = SDL_CreateRenderer(window, -1, flags);
            if (!r->renderer_) {
                log("Cannot create a renderer for the window: %s.", SDL_GetError());
                return nullptr;
            }
        }
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r->renderer_, &w, &h);
    r->Renderer::setFrameSize(w, h);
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
    dropBase();
    destroyTextures();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_ && !surfaceWindow_)
        SDL_FreeSurface(surface_);
}

void SdlRenderer::destroyEntry(TextureEntry& entry)
{
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    if (entry.scaled)
        SDL_DestroyTexture(entry.scaled);
    entry.texture = nullptr;
    entry.scaled = nullptr;
}

void SdlRenderer::destroyTextures()
{
    for (auto& [id, entry] : textures_)
        destroyEntry(entry);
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
    if (surfaceWindow_) {
        // SDL makes the window a new picture when its size changed; the old one goes with the
        // next SDL_GetWindowSurface, so the software renderer must move to the new one.
        if (surface_ && surface_->w == width && surface_->h == height)
            return;
        SDL_Surface* picture = SDL_GetWindowSurface(surfaceWindow_);
        if (!picture) {
            log("Cannot get the window's picture: %s.", SDL_GetError());
            return;
        }
        if (picture != surface_)
            useSurface(picture);
        return;
    }
    if (renderer_ && !surface_)
        return; // a window: its renderer follows the window by itself
    if (same && surface_)
        return;
    // Off-screen: a new target surface and a software renderer drawing into it.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!picture) {
        log("Cannot create an off-screen picture of %d x %d pixels: %s.", width, height, SDL_GetError());
        useSurface(nullptr);
        return;
    }
    if (useSurface(picture)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderFlush(renderer_);
    }
}

bool SdlRenderer::useSurface(SDL_Surface* surface)
{
    // SDL textures belong to their renderer, so the copies are made again on next use.
    flush();
    dropBase();
    baseFailed_ = false;
    destroyTextures();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_ && !surfaceWindow_)
        SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = surface;
    if (!surface_)
        return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("Cannot create the software renderer: %s.", SDL_GetError());
        if (!surfaceWindow_)
            SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    customBlend_ = probeCustomBlend();
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindowSurface(SDL_Window* window)
{
    if (!window) {
        log("Cannot make a renderer without a window.");
        return nullptr;
    }
    // SDL may back a window's picture with a GL texture; the picture is wanted here exactly
    // where GL would draw in software, so it stays a plain picture (unless the user says otherwise).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surfaceWindow_ = window;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    r->setFrameSize(w, h);
    if (!r->renderer_)
        return nullptr;
    return r;
}

void SdlRenderer::outputSize(int& width, int& height) const
{
    width = height = 0;
    if (surfaceWindow_)
        SDL_GetWindowSizeInPixels(surfaceWindow_, &width, &height);
    else if (surface_) {
        width = surface_->w;
        height = surface_->h;
    } else if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void SdlRenderer::forgetTexture(uint64_t id)
{
    auto it = textures_.find(id);
    if (it == textures_.end())
        return;
    if (it->second.texture == batchTexture_ || (it->second.scaled && it->second.scaled == batchTexture_))
        flush();
    destroyEntry(it->second);
    textures_.erase(it);
}

bool SdlRenderer::ensureBase()
{
    if (baseFailed_ || !surface_)
        return false;
    int w = 0, h = 0;
    if (base_ && SDL_QueryTexture(base_, nullptr, nullptr, &w, &h) == 0 && w == surface_->w && h == surface_->h)
        return true;
    dropBase();
    // The target's own format, so that drawing into the base gives the pixels drawing into the
    // target gives, and putting it back is a plain copy.
    base_ = SDL_CreateTexture(renderer_, surface_->format->format, SDL_TEXTUREACCESS_TARGET, surface_->w, surface_->h);
    if (!base_) {
        log("Cannot keep a picture of the frame's base: %s.", SDL_GetError());
        baseFailed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::dropBase()
{
    if (base_)
        SDL_DestroyTexture(base_);
    base_ = nullptr;
    setBaseCommands(0);
}

void SdlRenderer::beginFrame()
{
    if (!renderer_)
        return;
    const NextFrame asked = takeNextFrame();
    batchTexture_ = nullptr;
    batchBlend_ = -1;
    batch_->vertices.clear();
    batch_->indices.clear();
    clips_.clear();
    clipEmpty_ = false;
    submissions_ = 0;
    command_ = 0;
    frameBase_ = 0;
    frameMode_ = NextFrame::Whole;
    drawnWhole_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clear waits for the first drawing: a full-screen opaque backdrop makes it needless.
    clearPending_ = true;
    if (asked == NextFrame::ReuseBase && base_ && baseCommands() > 0) {
        // Only the area where the rest of this frame or of the last one draws is put back; drawn
        // whole, unclipped, the rest touches nothing outside it, so every pixel comes out as in a
        // whole redraw (a clip would not do: SDL's scaler samples a clipped picture differently).
        const PixelClip& a = reuseArea();
        const int x0 = std::clamp(a.x, 0, frameWidth_), y0 = std::clamp(a.y, 0, frameHeight_);
        const int x1 = std::clamp(a.x + a.w, x0, frameWidth_), y1 = std::clamp(a.y + a.h, y0, frameHeight_);
        drawnArea_ = PixelClip{x0, y0, x1 - x0, y1 - y0};
        if (drawnArea_.w > 0 && drawnArea_.h > 0) {
            const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(renderer_, base_, &r, &r);
        }
        frameMode_ = NextFrame::ReuseBase;
        frameBase_ = baseCommands();
        drawnWhole_ = false;
        clearPending_ = false; // the base holds the clear
        ++partFrames_;
        return;
    }
    if (asked == NextFrame::BuildBase && nextBaseCommands() > 0 && ensureBase()) {
        setBaseCommands(0); // until finished
        frameMode_ = NextFrame::BuildBase;
        frameBase_ = nextBaseCommands();
        SDL_SetRenderTarget(renderer_, base_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    setBaseCommands(0); // a whole frame leaves no base that the director could count on
}

bool SdlRenderer::inBase()
{
    const std::size_t i = command_++;
    if (frameMode_ == NextFrame::BuildBase && i == frameBase_)
        finishBase();
    return frameMode_ == NextFrame::ReuseBase && i < frameBase_;
}

void SdlRenderer::finishBase()
{
    clearIfPending();
    flush();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, base_, nullptr, nullptr);
    applyClip(); // the clip in force goes on for the commands after the base
    setBaseCommands(frameBase_);
    frameMode_ = NextFrame::Whole;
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
    if (frameMode_ == NextFrame::BuildBase)
        finishBase(); // the base is the whole frame
    clearIfPending();
    flush();
    submissionsLast_ = submissions_;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        captureRequested_ = false; // the picture itself is what a capture reads
        if (surfaceWindow_) {
            // The window's picture keeps what was drawn: only the part redrawn goes to the screen.
            const SDL_Rect r{drawnArea_.x, drawnArea_.y, drawnArea_.w, drawnArea_.h};
            if (drawnWhole_)
                SDL_UpdateWindowSurface(surfaceWindow_);
            else if (r.w > 0 && r.h > 0)
                SDL_UpdateWindowSurfaceRects(surfaceWindow_, &r, 1);
        }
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
        // A window's picture has the display's format; pictures are RGBA.
        const bool ok = SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, out.data(), surface_->w * 4) == 0;
        SDL_UnlockSurface(surface_);
        return ok;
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
        if (e.texture == batchTexture_ || (e.scaled && e.scaled == batchTexture_))
            flush();
        destroyEntry(e);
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

SDL_Texture* SdlRenderer::prescaledFor(const TextureView& view, TextureEntry& entry, const Quad& quad, SDL_FRect& at)
{
    // SDL's software renderer scales a picture drawn scaled again in every frame: a whole
    // backdrop at the window's scale cost a third of a frame in play. Scaled once, it is copied.
    // SDL scales a copy that reaches past the target's edge by scaling the whole picture into a
    // picture of the copy's size and copying that: the same pixels as the picture scaled here.
    constexpr int kMinPixels = 256 * 256; // smaller pictures are cheap to scale each time
    if (view.width * view.height < kMinPixels || view.params.filter != TextureFilter::Linear ||
        view.params.wrapS != TextureWrap::Clamp || view.params.wrapT != TextureWrap::Clamp)
        return nullptr;
    const Vec2 bl = designToPixel(quad.bl.pos), br = designToPixel(quad.br.pos);
    const Vec2 tl = designToPixel(quad.tl.pos), tr = designToPixel(quad.tr.pos);
    // The whole picture, upright, unturned and unflipped.
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || !(br.x > bl.x) || !(bl.y > tl.y))
        return nullptr;
    if (quad.tl.uv != Vec2{0.f, 0.f} || quad.tr.uv != Vec2{1.f, 0.f} || quad.bl.uv != Vec2{0.f, 1.f} ||
        quad.br.uv != Vec2{1.f, 1.f})
        return nullptr;
    // Only at the size the design scale gives a picture drawn unscaled: a picture whose scale
    // changes from frame to frame is never scaled anew for each.
    const float w = br.x - bl.x, h = bl.y - tl.y;
    if (std::fabs(w - static_cast<float>(view.width) * scaleX_) > 0.01f ||
        std::fabs(h - static_cast<float>(view.height) * scaleY_) > 0.01f)
        return nullptr;
    const int sw = static_cast<int>(w), sh = static_cast<int>(h);
    if (sw < 1 || sh < 1 || (sw == view.width && sh == view.height))
        return nullptr;
    if (entry.scaled && (entry.scaledWidth != sw || entry.scaledHeight != sh || entry.scaledVersion != view.version)) {
        if (entry.scaled == batchTexture_)
            flush();
        SDL_DestroyTexture(entry.scaled);
        entry.scaled = nullptr;
    }
    if (!entry.scaled) {
        const uint8_t* pixels = pixelsForCopy(view);
        if (!pixels)
            return nullptr;
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), view.width, view.height,
                                                                32, view.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = nullptr;
        if (whole && scaled && SDL_SoftStretchLinear(whole, nullptr, scaled, nullptr) == 0) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
            if (t)
                SDL_UpdateTexture(t, nullptr, scaled->pixels, scaled->pitch);
        }
        if (whole)
            SDL_FreeSurface(whole);
        if (scaled)
            SDL_FreeSurface(scaled);
        pixelsCopied(view);
        if (!t)
            return nullptr; // scaled in every frame, as before
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        entry.scaled = t;
        entry.scaledWidth = sw;
        entry.scaledHeight = sh;
        entry.scaledVersion = view.version;
    }
    // Whole pixels, as SDL places a copy: the scaled picture then lands where SDL put it.
    at = SDL_FRect{static_cast<float>(static_cast<int>(tl.x)), static_cast<float>(static_cast<int>(tl.y)),
                   static_cast<float>(sw), static_cast<float>(sh)};
    return entry.scaled;
}

void SdlRenderer::drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend)
{
    if (!renderer_ || inBase() || clipEmpty_)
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
    SDL_FRect at;
    if (SDL_Texture* scaled = prescaledFor(texture, *entry, quad, at)) {
        batchFor(scaled, mode);
        const int base = static_cast<int>(batch_->vertices.size());
        const SDL_FPoint corners[4] = {
            {at.x, at.y + at.h}, {at.x + at.w, at.y + at.h}, {at.x, at.y}, {at.x + at.w, at.y}};
        const Vertex* vs[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        for (int i = 0; i < 4; ++i)
            batch_->vertices.push_back(
                SDL_Vertex{corners[i], toSdl(vs[i]->color), SDL_FPoint{vs[i]->uv.x, vs[i]->uv.y}});
        const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
        batch_->indices.insert(batch_->indices.end(), idx, idx + 6);
        return;
    }
    batchFor(tex, mode);
    cutQuadForWrap(quad, texture.params, texture.width, texture.height, pieces_);
    for (int i = 0; i < pieces_.count; ++i)
        appendQuad(pieces_.pieces[i]);
}

void SdlRenderer::drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                                const BlendFunc& blend)
{
    if (!renderer_ || inBase() || clipEmpty_)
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
    if (!renderer_ || inBase() || clipEmpty_ || !vertices || count < 3)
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
    inBase(); // a clip of the base's still holds for what follows it
    clearIfPending();
    flush();
    clips_.push_back(clipInPixels(worldRect, clips_.empty() ? nullptr : &clips_.back()));
    applyClip();
}

void SdlRenderer::popClipRect()
{
    if (!renderer_)
        return;
    inBase();
    if (clips_.empty())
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
