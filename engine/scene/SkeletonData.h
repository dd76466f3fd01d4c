#pragma once
// A skeletal animation as read from a ".ExportJson" file (see README-skeleton.md): bones with
// their pictures, and movements made of keyframed tracks per bone.

#include "engine/base/Geometry.h"
#include "engine/io/JsonFwd.h"

#include <string>
#include <vector>

namespace zen {

/// One bone: a picture placed relative to its parent bone.
struct SkeletonBone {
    std::string name;      ///< unique within the file
    std::string parent;    ///< parent bone's name; "" for a root bone
    int parentIndex = -1;  ///< index of the parent in SkeletonData::bones; −1 for a root bone
    std::string frame;     ///< sprite frame shown when no key names one
    int z = 0;             ///< drawing order among the armature's bones
    bool additive = false; ///< drawn with source alpha / one
};

/// The pose of a bone at one instant, relative to its parent.
struct SkeletonPose {
    Vec2 position;        ///< design units
    float rotation = 0.f; ///< degrees clockwise
    float scaleX = 1.f;
    float scaleY = 1.f;
    float alpha = 255.f;                ///< 0–255
    const std::string* frame = nullptr; ///< sprite frame to show (never null once sampled)
};

/// One keyframe of a bone's track.
struct SkeletonKey {
    float frame = 0.f;    ///< frame number of the key
    Vec2 position;        ///< design units, relative to the parent bone
    float rotation = 0.f; ///< degrees clockwise
    float scaleX = 1.f;
    float scaleY = 1.f;
    float alpha = 255.f; ///< 0–255
    std::string picture; ///< frame shown from this key on: its own swap, or the one in force
};

/// The keys of one bone within a movement, sorted by frame.
struct SkeletonTrack {
    std::vector<SkeletonKey> keys;

    /// The pose at `frame`: the first key before it, the last key after it, a linear blend of
    /// the two surrounding keys in between (the picture swaps at a key, it does not blend).
    /// `rest` is the bone's picture for a track without keys.
    SkeletonPose sample(float frame, const std::string& rest) const;
};

/// One named animation of the armature.
struct SkeletonMovement {
    std::string name;
    float duration = 0.f;              ///< length in frames
    bool loop = false;                 ///< starts over at the end instead of stopping
    std::vector<SkeletonTrack> tracks; ///< one per bone, in bone order (empty = rest pose)
};

/// A whole ".ExportJson" file.
struct SkeletonData {
    std::string name;                ///< the armature name
    std::vector<std::string> sheets; ///< sprite sheets, relative to the file's folder
    float fps = 60.f;                ///< frames per second of the movements
    std::vector<SkeletonBone> bones; ///< parents come before their children
    std::vector<SkeletonMovement> movements;

    /// Index of the bone `name`, or −1.
    int boneIndex(const std::string& name) const;
    /// Index of the movement `name`, or −1.
    int movementIndex(const std::string& name) const;

    /// Reads a "zen-skeleton" JSON tree. Returns false (and logs why) when it is not a usable
    /// animation: wrong format or version, no name, a bone without a name, a repeated bone,
    /// a missing parent or a parent loop.
    static bool fromJson(const Json& root, SkeletonData& out);
};

} // namespace zen
