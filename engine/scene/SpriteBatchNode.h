#pragma once
// A node whose children are sprites of one texture, drawn one after another in child order.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

class Sprite;

/// Holds sprites that all use one texture, so they draw back to back (renderers merge them into
/// one submission). Adding anything else is refused with a log line.
class SpriteBatchNode : public Node {
public:
    /// A batch of the picture file `name` (through the texture cache), with room for `capacity`
    /// children reserved; null (logged) when the picture cannot be read.
    static SpriteBatchNode* create(const std::string& name, unsigned capacity = 29);
    /// A batch of `texture`; null (logged) without one.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);

    /// The shared texture.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Adds `child` when it is a sprite of this batch's texture; otherwise logs and ignores it.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

private:
    SpriteBatchNode() = default;

    RefPtr<Texture2D> texture_;
};

} // namespace zen
