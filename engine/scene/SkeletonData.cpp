/*
 * Turns parsed JSON into the bones and movements of one armature, and samples a bone's pose at a
 * given frame. fromJson() checks the header, reads the bones, verifies their names and parents,
 * and has orderBones() put parents before children; only then does it read movements, since their
 * tracks are stored by bone index. Keys leave fromJson() sorted by frame with their pictures
 * filled in, and SkeletonTrack::sample() depends on both.
 */
#include "engine/scene/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zen {

namespace {

float number(const Json& obj, const char* key, float def)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number())
        return def;
    double d = it->get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : def;
}

std::string text(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Puts every parent before its children (keeping file order otherwise); false on a loop.
bool orderBones(std::vector<SkeletonBone>& bones)
{
    // fromJson() has already checked that names are unique and parents exist, so the at() calls
    // below find their entries.
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < bones.size(); ++i)
        byName[bones[i].name] = i;

    std::vector<SkeletonBone> ordered;
    ordered.reserve(bones.size());
    std::vector<int> state(bones.size(), 0); // 0 new, 1 being placed, 2 placed
    std::unordered_map<std::string, int> placedIndex;

    // Iterative depth-first placement: walk up to the first unplaced ancestor, place downward.
    for (std::size_t start = 0; start < bones.size(); ++start) {
        std::vector<std::size_t> chain;
        std::size_t cur = start;
        // The walk stops at a root or at a bone already placed. Meeting a bone in state 1 means
        // this same walk has passed it, which is a loop; a bone that is its own parent is caught
        // this way too.
        while (state[cur] == 0) {
            state[cur] = 1;
            chain.push_back(cur);
            const std::string& parent = bones[cur].parent;
            if (parent.empty())
                break;
            std::size_t p = byName.at(parent);
            if (state[p] == 1)
                return false;
            cur = p;
        }
        // The chain runs from child to ancestor, so it is placed backwards. For a file listing
        // hand, arm, body, each the child of the next, the first walk collects all three and
        // places body at 0, arm at 1 and hand at 2.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            SkeletonBone b = bones[*it];
            b.parentIndex = b.parent.empty() ? -1 : placedIndex.at(b.parent);
            placedIndex[b.name] = static_cast<int>(ordered.size());
            ordered.push_back(std::move(b));
            state[*it] = 2;
        }
    }
    bones = std::move(ordered);
    return true;
}

} // namespace

SkeletonPose SkeletonTrack::sample(float frame, const std::string& rest) const
{
    SkeletonPose pose;
    // The pose only points at its picture name, in rest or in a key, so it is valid no longer than
    // rest and this track; passing a temporary as rest would leave the pointer dangling.
    pose.frame = &rest;
    if (keys.empty())
        return pose;

    auto fromKey = [&pose](const SkeletonKey& k) {
        pose.position = k.position;
        pose.rotation = k.rotation;
        pose.scaleX = k.scaleX;
        pose.scaleY = k.scaleY;
        pose.alpha = k.alpha;
        pose.frame = &k.picture;
    };
    if (frame <= keys.front().frame) {
        fromKey(keys.front());
        return pose;
    }
    if (frame >= keys.back().frame) {
        fromKey(keys.back());
        return pose;
    }
    // First key after `frame`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const SkeletonKey& k) { return f < k.frame; });
    // After the two returns above, frame lies strictly between the first and last key, so next has
    // a key before it and is not the end. Of several keys on one frame the last starts the
    // segment: with keys at 5, 10, 10 and 20, frame 12 blends from the second 10.
    const SkeletonKey& b = *next;
    const SkeletonKey& a = *(next - 1);
    float span = b.frame - a.frame;
    float t = span > 0.f ? (frame - a.frame) / span : 0.f;
    pose.position = {lerp(a.position.x, b.position.x, t), lerp(a.position.y, b.position.y, t)};
    // Angles blend as plain numbers, not by the shorter way round: halfway from 350 to 10 the
    // rotation is 180.
    pose.rotation = lerp(a.rotation, b.rotation, t);
    pose.scaleX = lerp(a.scaleX, b.scaleX, t);
    pose.scaleY = lerp(a.scaleY, b.scaleY, t);
    pose.alpha = lerp(a.alpha, b.alpha, t);
    // Pictures do not blend: the one from a stays until b's frame is reached.
    pose.frame = &a.picture;
    return pose;
}

int SkeletonData::boneIndex(const std::string& boneName) const
{
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName)
            return static_cast<int>(i);
    return -1;
}

int SkeletonData::movementIndex(const std::string& movementName) const
{
    for (std::size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName)
            return static_cast<int>(i);
    return -1;
}

bool SkeletonData::fromJson(const Json& root, SkeletonData& out)
{
    if (!root.is_object() || text(root, "format") != "zen-skeleton") {
        log("Skeleton file is not a zen-skeleton file.");
        return false;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != 1) {
        log("Skeleton file has an unknown version.");
        return false;
    }

    SkeletonData d;
    d.name = text(root, "name");
    if (d.name.empty()) {
        log("Skeleton file has no armature name.");
        return false;
    }
    d.fps = number(root, "fps", 60.f);
    if (d.fps <= 0.f) {
        log("Skeleton file %s has no usable frame rate.", d.name.c_str());
        return false;
    }

    auto sheets = root.find("sheets");
    if (sheets != root.end() && sheets->is_array()) {
        for (const Json& s : *sheets)
            if (s.is_string())
                d.sheets.push_back(s.get<std::string>());
    }

    auto bones = root.find("bones");
    if (bones != root.end() && bones->is_array()) {
        for (const Json& b : *bones) {
            if (!b.is_object())
                continue;
            SkeletonBone bone;
            bone.name = text(b, "name");
            bone.parent = text(b, "parent");
            bone.frame = text(b, "frame");
            // Clamped while still a float, because converting a value outside the range of int is
            // undefined.
            bone.z = static_cast<int>(std::clamp(number(b, "z", 0.f), -1e9f, 1e9f));
            bone.additive = text(b, "blend") == "additive";
            if (bone.name.empty()) {
                log("Skeleton file %s has a bone without a name.", d.name.c_str());
                return false;
            }
            if (d.boneIndex(bone.name) >= 0) {
                log("Skeleton file %s repeats the bone %s.", d.name.c_str(), bone.name.c_str());
                return false;
            }
            d.bones.push_back(std::move(bone));
        }
    }
    // A separate pass, because a bone may name a parent listed after it in the file.
    for (const SkeletonBone& b : d.bones) {
        if (!b.parent.empty() && d.boneIndex(b.parent) < 0) {
            log("Skeleton file %s names a missing parent bone %s.", d.name.c_str(), b.parent.c_str());
            return false;
        }
    }
    if (!orderBones(d.bones)) {
        log("Skeleton file %s has a loop of parent bones.", d.name.c_str());
        return false;
    }

    auto movements = root.find("movements");
    if (movements != root.end() && movements->is_array()) {
        for (const Json& m : *movements) {
            if (!m.is_object())
                continue;
            SkeletonMovement mv;
            mv.name = text(m, "name");
            mv.duration = std::max(0.f, number(m, "duration", 0.f));
            auto loop = m.find("loop");
            mv.loop = loop != m.end() && loop->is_boolean() && loop->get<bool>();
            // One track per bone, at the bone's index. Bones that the movement does not animate
            // keep an empty track, which samples as the default pose with the rest picture.
            mv.tracks.resize(d.bones.size());
            auto tracks = m.find("tracks");
            if (tracks != m.end() && tracks->is_object()) {
                for (auto it = tracks->begin(); it != tracks->end(); ++it) {
                    int bone = d.boneIndex(it.key());
                    if (bone < 0) {
                        log("Skeleton file %s animates a missing bone %s.", d.name.c_str(), it.key().c_str());
                        continue;
                    }
                    if (!it->is_array())
                        continue;
                    std::vector<SkeletonKey>& keys = mv.tracks[static_cast<std::size_t>(bone)].keys;
                    std::vector<bool> swaps;
                    for (const Json& k : *it) {
                        if (!k.is_object())
                            continue;
                        SkeletonKey key;
                        key.frame = std::max(0.f, number(k, "f", 0.f));
                        key.position = {number(k, "x", 0.f), number(k, "y", 0.f)};
                        key.rotation = number(k, "rot", 0.f);
                        key.scaleX = number(k, "sx", 1.f);
                        key.scaleY = number(k, "sy", 1.f);
                        key.alpha = std::clamp(number(k, "alpha", 255.f), 0.f, 255.f);
                        key.picture = text(k, "frame");
                        keys.push_back(std::move(key));
                    }
                    // Stable, so keys on the same frame keep their file order, which decides the
                    // one sample() blends from.
                    std::stable_sort(keys.begin(), keys.end(),
                                     [](const SkeletonKey& a, const SkeletonKey& b) { return a.frame < b.frame; });
                    // Resolve which picture is in force at each key: its own swap, else the
                    // previous one, else the bone's picture.
                    const std::string* current = &d.bones[static_cast<std::size_t>(bone)].frame;
                    // With a bone picture p and three keys naming nothing, q and nothing, the
                    // pictures become p, q, q. This must follow the sort, as the previous key
                    // means the one earlier in time. The vector no longer grows here, so current
                    // may point into it.
                    for (SkeletonKey& key : keys) {
                        if (key.picture.empty())
                            key.picture = *current;
                        current = &key.picture;
                    }
                }
            }
            d.movements.push_back(std::move(mv));
        }
    }

    // Reached only when the checks above have passed, so a failed load leaves out as it was.
    out = std::move(d);
    return true;
}

} // namespace zen
