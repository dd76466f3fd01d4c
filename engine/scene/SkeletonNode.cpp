/*
 * Builds one child sprite per bone and poses them all from the player's current movement and
 * frame. An update advances the player, poses the bones and only then reports the end, so a
 * completion callback finds the last frame on the sprites. applyPose records the movement and
 * frame it posed; the visit functions compare that record with the player and pose again if it has
 * moved since. bones_, placed_, data_->bones and a movement's tracks share one index.
 */
#include "engine/scene/SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>

namespace zen {

SkeletonNode* SkeletonNode::create(const std::string& name)
{
    return createObject<SkeletonNode>(name);
}

bool SkeletonNode::init(const std::string& name)
{
    if (!Node::init())
        return false;
    data_ = SkeletonCache::instance().getData(name);
    if (!data_) {
        log("No skeleton file provides the armature %s.", name.c_str());
        return false;
    }
    player_ = SkeletonPlayer::create(data_);
    if (!player_)
        return false;

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    // Both arrays get their length only here; applyPose indexes them by bone without checks.
    bones_.resize(data_->bones.size());
    placed_.resize(data_->bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const SkeletonBone& def = data_->bones[i];
        Sprite* s = nullptr;
        if (!def.frame.empty() && frames.hasFrame(def.frame)) {
            s = Sprite::createWithSpriteFrameName(def.frame);
        } else if (!def.frame.empty()) {
            log("Armature %s misses the picture %s of bone %s.", name.c_str(), def.frame.c_str(), def.name.c_str());
        }
        // A bone whose picture is missing still moves (its children depend on it); it shows nothing.
        if (!s)
            s = Sprite::create();
        if (!s)
            return false;
        if (def.additive)
            s->setBlendFunc(BlendFunc::additive());
        bones_[i].sprite = s;
        // The wanted name is stored even if its picture was not found, so applyPose does not look
        // it up and log it again while the track still asks for it.
        bones_[i].frameName = def.frame;
        addChild(s, def.z);
    }
    scheduleUpdate();
    applyPose();
    return true;
}

Sprite* SkeletonNode::getBoneSprite(const std::string& name) const
{
    int i = data_->boneIndex(name);
    return i >= 0 ? bones_[static_cast<std::size_t>(i)].sprite.get() : nullptr;
}

const std::string& SkeletonNode::getBoneFrameName(const std::string& name) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    int i = data_->boneIndex(name);
    return i >= 0 ? bones_[static_cast<std::size_t>(i)].frameName : none;
}

void SkeletonNode::update(float dt)
{
    bool ended = player_->advance(dt);
    applyPose();
    // This stays the last step: the callback may release the node, and nothing here touches a
    // member afterwards.
    if (ended)
        player_->notifyComplete(this);
}

void SkeletonNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // A play() since the last update shows its first frame right away.
    if (player_->getCurrentMovementIndex() != posedMovement_ || player_->getCurrentFrame() != posedFrame_)
        applyPose();
    Node::visit(renderer, parentToWorld);
}

void SkeletonNode::visitWithoutDrawing()
{
    if (player_->getCurrentMovementIndex() != posedMovement_ || player_->getCurrentFrame() != posedFrame_)
        applyPose();
    Node::visitWithoutDrawing();
}

void SkeletonNode::applyPose()
{
    const SkeletonMovement* movement = player_->currentMovement();
    float frame = player_->getCurrentFrame();
    // The fallback changes only the local movement and frame; the player still reports that
    // nothing was played.
    if (!movement && !data_->movements.empty()) {
        movement = &data_->movements.front();
        frame = 0.f;
    }
    // The player's own values are recorded, not the fallback's, since visit compares against the
    // player. The initial −2 matches no index the player can report.
    posedMovement_ = player_->getCurrentMovementIndex();
    posedFrame_ = player_->getCurrentFrame();

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const SkeletonBone& def = data_->bones[i];
        SkeletonPose pose;
        pose.frame = &def.frame;
        if (movement)
            pose = movement->tracks[i].sample(frame, def.frame);

        // Bones are ordered parents first, so the parent is already placed.
        Placed& out = placed_[i];
        if (def.parentIndex >= 0) {
            const Placed& parent = placed_[static_cast<std::size_t>(def.parentIndex)];
            float r = degToRad(parent.rotation);
            // The offset is scaled in the parent's axes before it is turned. With a parent at
            // (100, 50), rotation 90 and scale 2, a child offset of (10, 0) becomes (20, 0) and
            // lands at (100, 30), below the parent.
            float x = pose.position.x * parent.scaleX, y = pose.position.y * parent.scaleY;
            // Clockwise rotation of the offset by the parent's rotation.
            out.position = {parent.position.x + x * std::cos(r) + y * std::sin(r),
                            parent.position.y - x * std::sin(r) + y * std::cos(r)};
            out.rotation = parent.rotation + pose.rotation;
            out.scaleX = parent.scaleX * pose.scaleX;
            out.scaleY = parent.scaleY * pose.scaleY;
        } else {
            out.position = pose.position;
            out.rotation = pose.rotation;
            out.scaleX = pose.scaleX;
            out.scaleY = pose.scaleY;
        }

        Bone& bone = bones_[i];
        Sprite* s = bone.sprite.get();
        s->setPosition(out.position);
        s->setRotation(out.rotation);
        s->setScaleX(out.scaleX);
        s->setScaleY(out.scaleY);
        // Alpha is the bone's own; the parent's is not multiplied in. It is limited before the
        // cast because converting an out-of-range float to uint8_t is undefined: 127.6 gives 128,
        // 260 gives 255.
        float a = std::round(pose.alpha);
        s->setOpacity(static_cast<uint8_t>(a < 0.f ? 0.f : (a > 255.f ? 255.f : a)));
        // The sprite is touched only when the name changes. After a miss it keeps its previous
        // picture.
        if (*pose.frame != bone.frameName) {
            bone.frameName = *pose.frame;
            // The name is remembered even when missing, so a missing picture is looked up once.
            if (frames.hasFrame(bone.frameName))
                s->setDisplayFrame(frames.getSpriteFrame(bone.frameName));
            else
                log("Armature %s misses the picture %s.", data_->name.c_str(), bone.frameName.c_str());
        }
    }
}

} // namespace zen
