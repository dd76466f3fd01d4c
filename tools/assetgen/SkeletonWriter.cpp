/*
 * Turns one manifest entry into a skeleton JSON file, filling in defaults for values the entry
 * leaves out. Bones are read first and their names gathered in a set; parent links and movement
 * tracks are then checked against that set. The result is built whole in memory and written as the
 * last step, so a failed check leaves nothing written.
 */
#include "SkeletonWriter.h"

#include "FileSystem.h"

#include <set>

namespace assetgen {

using nlohmann::json;

bool SkeletonWriter::build(const json& entry, const std::string& outRoot, std::string& error)
{
    // The path is required: at() throws when it is missing, rather than returning false with a
    // message.
    const std::string path = entry.at("path").get<std::string>();
    json out = json::object();
    out["format"] = "zen-skeleton";
    out["version"] = 1;
    out["name"] = FileSystem::stem(path);
    out["sheets"] = entry.value("sheets", json::array());
    out["fps"] = entry.value("fps", 60);
    std::set<std::string> bones;
    json boneList = json::array();
    for (const json& b : entry.value("bones", json::array())) {
        json bone = {{"name", b.value("name", std::string())},
                     {"parent", b.value("parent", std::string())},
                     {"frame", b.value("frame", std::string())},
                     {"z", b.value("z", 0)},
                     {"blend", b.value("blend", std::string("normal"))}};
        if (bone["name"].get<std::string>().empty() || bone["frame"].get<std::string>().empty()) {
            error = "a bone of " + path + " has no name or frame";
            return false;
        }
        bones.insert(bone["name"].get<std::string>());
        boneList.push_back(bone);
    }
    // Parents are checked in a second pass, once the set is complete, so a child may be listed
    // before its parent.
    for (const json& b : boneList) {
        const std::string parent = b["parent"].get<std::string>();
        if (!parent.empty() && !bones.count(parent)) {
            error = "bone " + b["name"].get<std::string>() + " of " + path + " has an unknown parent";
            return false;
        }
    }
    out["bones"] = boneList;
    json movements = json::array();
    for (const json& m : entry.value("movements", json::array())) {
        json mv = {{"name", m.value("name", std::string("play"))},
                   {"duration", m.value("duration", 60)},
                   {"loop", m.value("loop", false)},
                   {"tracks", json::object()}};
        // Copied into a named value because begin() and end() must come from the same object, and
        // value() returns a new one at each call.
        const json tracks = m.value("tracks", json::object());
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            if (!bones.count(it.key())) {
                error = "a track of " + path + " names the unknown bone " + it.key();
                return false;
            }
            json keys = json::array();
            for (const json& k : it.value()) {
                json key = {{"f", k.value("f", 0)},          {"x", k.value("x", 0.0)},   {"y", k.value("y", 0.0)},
                            {"rot", k.value("rot", 0.0)},    {"sx", k.value("sx", 1.0)}, {"sy", k.value("sy", 1.0)},
                            {"alpha", k.value("alpha", 255)}};
                // Copied only when present, so a key without a frame stays distinguishable in the
                // output.
                if (k.contains("frame"))
                    key["frame"] = k["frame"];
                keys.push_back(key);
            }
            mv["tracks"][it.key()] = keys;
        }
        movements.push_back(mv);
    }
    out["movements"] = movements;
    if (!FileSystem::writeText(FileSystem::join(outRoot, path), out.dump(1) + "\n")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace assetgen
