#include "engine/render/Renderer.h"

#include <algorithm>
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
    for (Renderer* r : liveRenderers())
        r->forgetTexture(id);
}

uint64_t Renderer::newTextureId()
{
    static uint64_t next = 0;
    return ++next;
}

} // namespace zen
