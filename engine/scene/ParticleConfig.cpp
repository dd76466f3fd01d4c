/*
 * Turns a parsed plist tree into a complete set of particle parameters, or refuses it with a log
 * message. The format, version and particle limit are checked first, since a tree failing those is
 * rejected outright. Optional numbers and colours go through two lenient helpers that fall back to
 * a default, while an unrecognised blend or position type fails the whole load. Everything is
 * gathered in a local config that reaches the caller only on success.
 */
#include "engine/scene/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/io/PlistValue.h"

#include <cmath>

namespace zen {

namespace {

// An effect asking for more than this is a damaged file, not an effect.
constexpr int kMostParticles = 100000;

// Returns `def` when the key is absent, holds something other than a number, or converts to NaN or
// infinity, so no non-finite value enters the config.
float number(const PlistValue& root, const char* key, float def)
{
    const PlistValue* v = root.get(key);
    if (!v || !(v->isReal() || v->isInteger()))
        return def;
    float f = v->asFloat(def);
    return std::isfinite(f) ? f : def;
}

// All or nothing: one bad channel, or an array of three entries instead of four, yields the whole
// default colour rather than a mix.
Color4F color(const PlistValue& root, const char* key, const Color4F& def)
{
    const PlistValue* v = root.get(key);
    if (!v || !v->isArray() || v->size() != 4)
        return def;
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const PlistValue* e = v->at(i);
        if (!e || !(e->isReal() || e->isInteger()) || !std::isfinite(e->asFloat()))
            return def;
        c[i] = e->asFloat();
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

bool ParticleConfig::fromPlist(const PlistValue& root, const std::string& folder, ParticleConfig& out)
{
    if (!root.isDict() || root.getString("format") != "zen-particle") {
        log("Particle file is not a zen-particle plist.");
        return false;
    }
    const PlistValue* version = root.get("version");
    if (!version || !version->isInteger() || version->asInt() != 1) {
        log("Particle file has an unknown version.");
        return false;
    }

    // Starts from the struct's own defaults, several of which are passed back below as fallbacks
    // for missing keys.
    ParticleConfig c;
    const PlistValue* maxP = root.get("maxParticles");
    if (!maxP || !(maxP->isInteger() || maxP->isReal())) {
        log("Particle file has no maxParticles.");
        return false;
    }
    // The range is checked in 64 bits, so the later narrowing to int cannot overflow.
    int64_t most = maxP->asInt64();
    if (most < 1 || most > kMostParticles) {
        log("Particle file asks for %lld particles.", static_cast<long long>(most));
        return false;
    }
    c.maxParticles = static_cast<int>(most);

    std::string texture = root.getString("texture");
    // Plain concatenation adds no separator, so the folder must already end with one; an empty
    // name stays empty instead of becoming the bare folder.
    c.texture = texture.empty() ? std::string() : folder + texture;
    c.duration = number(root, "duration", -1.f);
    c.life = number(root, "life", c.life);
    c.lifeVar = number(root, "lifeVar", 0.f);
    // Must follow maxParticles and life, which the fallback divides: 50 particles living 2 seconds
    // give 25 per second. A negative rate is replaced too, and a life of zero or less gives rate
    // 0.
    c.emissionRate = number(root, "emissionRate", 0.f);
    // A rate of 0 keeps the pool full: one particle born as one dies.
    if (c.emissionRate <= 0.f)
        c.emissionRate = c.life > 0.f ? c.maxParticles / c.life : 0.f;
    c.angle = number(root, "angle", c.angle);
    c.angleVar = number(root, "angleVar", 0.f);
    c.speed = number(root, "speed", 0.f);
    c.speedVar = number(root, "speedVar", 0.f);
    c.gravity = {number(root, "gravityX", 0.f), number(root, "gravityY", 0.f)};
    c.radialAccel = number(root, "radialAccel", 0.f);
    c.radialAccelVar = number(root, "radialAccelVar", 0.f);
    c.tangentialAccel = number(root, "tangentialAccel", 0.f);
    c.tangentialAccelVar = number(root, "tangentialAccelVar", 0.f);
    c.startSize = number(root, "startSize", 0.f);
    c.startSizeVar = number(root, "startSizeVar", 0.f);
    c.endSize = number(root, "endSize", -1.f);
    c.endSizeVar = number(root, "endSizeVar", 0.f);
    c.startSpin = number(root, "startSpin", 0.f);
    c.startSpinVar = number(root, "startSpinVar", 0.f);
    c.endSpin = number(root, "endSpin", 0.f);
    c.endSpinVar = number(root, "endSpinVar", 0.f);
    c.startColor = color(root, "startColor", c.startColor);
    c.startColorVar = color(root, "startColorVar", c.startColorVar);
    c.endColor = color(root, "endColor", c.endColor);
    c.endColorVar = color(root, "endColorVar", c.endColorVar);
    c.sourcePosVar = {number(root, "sourcePosVarX", 0.f), number(root, "sourcePosVarY", 0.f)};

    std::string blend = root.getString("blend", "normal");
    if (blend == "additive") {
        c.blend = ParticleBlend::Additive;
    } else if (blend == "normal") {
        c.blend = ParticleBlend::Normal;
    } else {
        log("Particle file has an unknown blend \"%s\".", blend.c_str());
        return false;
    }

    std::string type = root.getString("positionType", "free");
    if (type == "free") {
        c.positionType = ParticlePositionType::Free;
    } else if (type == "relative") {
        c.positionType = ParticlePositionType::Relative;
    } else if (type == "grouped") {
        c.positionType = ParticlePositionType::Grouped;
    } else {
        log("Particle file has an unknown position type \"%s\".", type.c_str());
        return false;
    }

    // Reached only after every check has passed, so a failed load leaves the caller's `out`
    // untouched.
    out = c;
    return true;
}

} // namespace zen
