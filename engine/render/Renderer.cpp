/*
 * Holds the frame size and design mapping that backends share, and a process-wide list of live
 * renderers. A renderer joins the list when constructed and leaves it when destroyed;
 * textureDestroyed walks it so that each backend can drop its copy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zen {

namespace {
// Every renderer alive, so that a texture dying can tell all of them to free their copies.
// Never destroyed: caches holding textures are torn down at exit in no particular order.
std::vector<Renderer*>& liveRenderers()
{
    static auto* list = new std::vector<Renderer*>();
    return *list;
}
} // namespace

Renderer::Renderer()
{
    liveRenderers().push_back(this);
}

Renderer::~Renderer()
{
    auto& list = liveRenderers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::setFrameSize(int width, int height)
{
    frameWidth_ = std::max(width, 0);
    frameHeight_ = std::max(height, 0);
}

void Renderer::setDesignTransform(float scaleX, float scaleY, const Vec2& offsetPixels)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    offset_ = offsetPixels;
}

void Renderer::textureDestroyed(uint64_t id)
{
    // forgetTexture must not create or destroy a renderer, as that would change the list under
    // this loop.
    for (Renderer* r : liveRenderers())
        r->forgetTexture(id);
}

uint64_t Renderer::newTextureId()
{
    static uint64_t next = 0;
    return ++next;
}

Renderer::PixelClip Renderer::clipInPixels(const Rect& worldRect, const PixelClip* outer) const
{
    const Vec2 a = designToPixel(worldRect.origin);
    const Vec2 b = designToPixel(Vec2{worldRect.getMaxX(), worldRect.getMaxY()});
    // Edges are rounded, not the width, so rectangles sharing an edge leave no gap: 10.4 to 20.5
    // becomes 10 to 21, width 11. Min and max put the edges in order, since designToPixel turns y
    // over.
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
    int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
    int y1 = static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f));
    if (outer) {
        x0 = std::max(x0, outer->x);
        y0 = std::max(y0, outer->y);
        x1 = std::min(x1, outer->x + outer->w);
        y1 = std::min(y1, outer->y + outer->h);
    }
    // Clips that do not overlap leave x1 below x0 or y1 below y0; that size becomes 0.
    return PixelClip{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace zen
