/*
 * Ties a node to one texture and refuses children that are not sprites showing it, so each sprite
 * matches the batch at the moment addChild accepts it.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace zen {

SpriteBatchNode* SpriteBatchNode::create(const std::string& name, unsigned capacity)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    return t ? createWithTexture(t, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity)
{
    if (!texture) {
        log("Cannot make a sprite batch without a texture.");
        return nullptr;
    }
    auto* b = new SpriteBatchNode();
    // Until autorelease the new object belongs to this function alone, so a failed init can delete
    // it directly.
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->texture_ = texture;
    b->children_.reserve(capacity);
    b->autorelease();
    return b;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("A sprite batch takes only sprites.");
        return;
    }
    // Compared by pointer: a sprite whose texture is a different object is refused, even if the
    // picture is the same.
    if (sprite->getTexture() != texture_.get()) {
        log("A sprite batch takes only sprites of its own texture.");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

} // namespace zen
