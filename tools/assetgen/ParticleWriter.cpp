/*
 * Turns a manifest entry into a particle plist. Two tables hold the numeric and colour settings
 * with their fallbacks, and the text is built by walking them in order, so a sparse emitter still
 * yields a complete file. Building checks the texture first, then writes that text below the
 * output root.
 */
#include "ParticleWriter.h"

#include "FileSystem.h"
#include "PlistWriter.h"

#include <array>

namespace assetgen {

using nlohmann::json;

namespace {

// The array order is the order of keys in the file. The size in the type must match the list: a
// larger one would leave entries with null key names.
const std::array<std::pair<const char*, double>, 24> kReals = {{
    {"duration", -1},       {"emissionRate", 0},       {"life", 1},          {"lifeVar", 0},
    {"angle", 90},          {"angleVar", 0},           {"speed", 0},         {"speedVar", 0},
    {"gravityX", 0},        {"gravityY", 0},           {"radialAccel", 0},   {"radialAccelVar", 0},
    {"tangentialAccel", 0}, {"tangentialAccelVar", 0}, {"startSize", 16},    {"startSizeVar", 0},
    {"endSize", -1},        {"endSizeVar", 0},         {"startSpin", 0},     {"startSpinVar", 0},
    {"endSpin", 0},         {"endSpinVar", 0},         {"sourcePosVarX", 0}, {"sourcePosVarY", 0},
}};

const std::array<std::pair<const char*, std::array<double, 4>>, 4> kColors = {{
    {"startColor", {1, 1, 1, 1}},
    {"startColorVar", {0, 0, 0, 0}},
    {"endColor", {1, 1, 1, 0}},
    {"endColorVar", {0, 0, 0, 0}},
}};

} // namespace

std::string ParticleWriter::text(const json& entry)
{
    // A missing emitter becomes an empty object, so the lookups below all take their fallbacks.
    const json e = entry.value("emitter", json::object());
    PlistWriter plist;
    plist.key("format");
    plist.string("zen-particle");
    plist.key("version");
    plist.integer(1);
    plist.key("texture");
    plist.string(entry.value("texture", std::string()));
    plist.key("maxParticles");
    plist.integer(e.value("maxParticles", 50));
    for (const auto& [key, fallback] : kReals) {
        plist.key(key);
        // The contains test must come first, because indexing a const json with an absent key is
        // undefined. A value of another type, such as the string "5", also takes the fallback.
        plist.real(e.contains(key) && e[key].is_number() ? e[key].get<double>() : fallback);
    }
    for (const auto& [key, fallback] : kColors) {
        plist.key(key);
        plist.beginArray();
        // A colour counts as a whole or not at all: [1, 0, 0] has three parts, so all four numbers
        // come from the fallback.
        for (int i = 0; i < 4; ++i)
            plist.real(e.contains(key) && e[key].is_array() && e[key].size() == 4 ? e[key][std::size_t(i)].get<double>()
                                                                                  : fallback[std::size_t(i)]);
        plist.endArray();
    }
    plist.key("blend");
    plist.string(e.value("blend", std::string("additive")));
    plist.key("positionType");
    plist.string(e.value("positionType", std::string("free")));
    return plist.finish();
}

bool ParticleWriter::build(const json& entry, const std::string& outRoot, std::string& error)
{
    // A missing or non-string path throws here instead of returning false.
    const std::string path = entry.at("path").get<std::string>();
    if (entry.value("texture", std::string()).empty()) {
        error = "particle " + path + " has no texture";
        return false;
    }
    if (!FileSystem::writeText(FileSystem::join(outRoot, path), text(entry))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace assetgen
