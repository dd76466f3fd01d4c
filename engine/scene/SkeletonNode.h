#pragma once
// An armature on screen: one sprite per bone, posed from the playing movement.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/SkeletonPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace zen {

class Sprite;

/// A skeletal animation node made by armature name from the files registered with
/// SkeletonCache. Each bone is drawn as a sprite (a child at the bone's z), placed, turned,
/// scaled and faded by its track; a child bone inherits its parent's position, rotation and
/// scale (rotations add, scales multiply). Before the first play the bones show the first
/// frame of the first movement.
class SkeletonNode : public Node {
public:
    /// The armature `name`; null (logged) when no registered file provides it.
    static SkeletonNode* create(const std::string& name);
    bool init(const std::string& name);

    /// The animation component: play, pause, progress, completion callback.
    SkeletonPlayer* getAnimation() const { return player_.get(); }
    /// The armature's name.
    const std::string& getArmatureName() const { return data_->name; }
    /// The sprite of bone `name`, or null.
    Sprite* getBoneSprite(const std::string& name) const;
    /// Name of the sprite frame bone `name` shows now ("" for an unknown bone).
    const std::string& getBoneFrameName(const std::string& name) const;

    /// Advances the animation by `dt` seconds and poses the bones; when a non-looping movement
    /// ends the completion callback runs after the last frame is posed.
    void update(float dt) override;
    /// Poses the bones for the player's current frame.
    void applyPose();
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void visitWithoutDrawing() override;

protected:
    SkeletonNode() = default;
    template <class T, class... Args>
    friend T* createObject(Args&&... args);

private:
    struct Bone {
        RefPtr<Sprite> sprite;
        std::string frameName; // frame shown now (also when it could not be found)
    };
    struct Placed {
        Vec2 position;
        float rotation = 0.f;
        float scaleX = 1.f, scaleY = 1.f;
    };

    std::shared_ptr<const SkeletonData> data_;
    RefPtr<SkeletonPlayer> player_;
    std::vector<Bone> bones_;
    std::vector<Placed> placed_; // scratch, one per bone, so posing never allocates
    int posedMovement_ = -2;
    float posedFrame_ = -1.f;
};

} // namespace zen
