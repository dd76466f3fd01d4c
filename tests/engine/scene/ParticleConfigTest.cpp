// Reading particle plists and the cache that keeps them.
#include "engine/base/Log.h"
#include "engine/io/Plist.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleConfigCache.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zen {
namespace {

// File names are appended directly, so the closing slash has to stay.
const std::string kFixtures = std::string(ZR_TEST_FIXTURES) + "/widgets/effects/";

// A plist of the minimal effect, with `extra` entries appended inside the dict.
std::string effectPlist(const std::string& body)
{
    // The body goes in as it stands, so it must already be well-formed key and value pairs.
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// The smallest set of entries these tests load successfully. It is a plain pointer, so it has to
// be wrapped in std::string before more entries can be added with +.
const char* kMinimal = "<key>format</key><string>zen-particle</string>"
                       "<key>version</key><integer>1</integer>"
                       "<key>maxParticles</key><integer>10</integer>";

using zrtest::LogCapture;

// Each variance in the fixture differs from its base value, so reading one into the other's field
// would show. Changing full.plist means changing these numbers as well.
TEST(ParticleConfig, ReadsEveryField)
{
    PlistValue root;
    ASSERT_TRUE(readPlistFile(kFixtures + "full.plist", root));
    ParticleConfig c;
    // The second argument is the folder put in front of the texture's name, which gives
    // game/effect/spark.png.
    ASSERT_TRUE(ParticleConfig::fromPlist(root, "game/effect/", c));
    EXPECT_EQ(c.texture, "game/effect/spark.png");
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 16.f);
    EXPECT_FLOAT_EQ(c.life, 1.25f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 270.f);
    EXPECT_FLOAT_EQ(c.angleVar, 15.f);
    EXPECT_FLOAT_EQ(c.speed, 120.f);
    EXPECT_FLOAT_EQ(c.speedVar, 30.f);
    EXPECT_EQ(c.gravity, Vec2(5.f, -50.f));
    EXPECT_FLOAT_EQ(c.radialAccel, -10.f);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 2.f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, 7.f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 1.f);
    EXPECT_FLOAT_EQ(c.startSize, 24.f);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4.f);
    EXPECT_FLOAT_EQ(c.endSize, 6.f);
    EXPECT_FLOAT_EQ(c.endSizeVar, 1.f);
    EXPECT_FLOAT_EQ(c.startSpin, 10.f);
    EXPECT_FLOAT_EQ(c.startSpinVar, 5.f);
    EXPECT_FLOAT_EQ(c.endSpin, 180.f);
    EXPECT_FLOAT_EQ(c.endSpinVar, 20.f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c.startColorVar.g, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(c.endColorVar.b, 0.2f);
    EXPECT_EQ(c.sourcePosVar, Vec2(12.f, 3.f));
    EXPECT_EQ(c.blend, ParticleBlend::Additive);
    EXPECT_EQ(c.positionType, ParticlePositionType::Relative);
}

// The plist names no emission rate. It then counts as zero, and the rate is worked out so that
// births just replace deaths: maxParticles divided by life.
TEST(ParticleConfig, MissingEntriesTakeDefaultsAndRateZeroFillsThePool)
{
    PlistValue root;
    ASSERT_TRUE(readPlistString(effectPlist(std::string(kMinimal) + "<key>life</key><real>2</real>"), root));
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromPlist(root, "fx/", c));
    EXPECT_EQ(c.texture, "") << "no texture named: no folder prefix either";
    // A duration of -1 stands for emission without end.
    EXPECT_FLOAT_EQ(c.duration, -1.f);
    EXPECT_FLOAT_EQ(c.emissionRate, 5.f); // 10 particles / 2 s
    // Not a real size: -1 tells the simulation to keep the start size for the whole life.
    EXPECT_FLOAT_EQ(c.endSize, -1.f);
    EXPECT_EQ(c.blend, ParticleBlend::Normal);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
}

TEST(ParticleConfig, PositionTypesAndBlendsByName)
{
    struct Case {
        const char* type;
        ParticlePositionType expected;
    };
    // The type's name is added to the failure messages, since the loop would otherwise not tell
    // which case failed.
    for (Case k : {Case{"free", ParticlePositionType::Free}, Case{"relative", ParticlePositionType::Relative},
                   Case{"grouped", ParticlePositionType::Grouped}}) {
        PlistValue root;
        ASSERT_TRUE(readPlistString(
            effectPlist(std::string(kMinimal) + "<key>positionType</key><string>" + k.type + "</string>"), root));
        ParticleConfig c;
        ASSERT_TRUE(ParticleConfig::fromPlist(root, "", c)) << k.type;
        EXPECT_EQ(c.positionType, k.expected) << k.type;
    }
}

// The label becomes part of the test's name, and the body is what goes inside the dict.
struct BadCase {
    const char* what;
    std::string body;
};

class RejectedEffect : public ::testing::TestWithParam<BadCase> {};

TEST_P(RejectedEffect, IsRefusedWithALogLine)
{
    PlistValue root;
    // The plist itself has to parse, so that the refusal comes from fromPlist and not from the
    // reader. The log capture starts after this, which keeps the count to fromPlist's own line.
    ASSERT_TRUE(readPlistString(effectPlist(GetParam().body), root));
    LogCapture log;
    ParticleConfig c;
    // A value that no row contains. Rows with an unknown blend or position type carry a valid
    // maxParticles of 10, so writing fields to the output before all checks have passed would show
    // up as 10 here.
    c.maxParticles = 77;
    EXPECT_FALSE(ParticleConfig::fromPlist(root, "", c));
    EXPECT_EQ(c.maxParticles, 77) << "the output is untouched";
    EXPECT_EQ(log.lines.size(), 1u);
}

// The required entries one by one, so that a row can leave out or replace a single one and keep
// the rest valid.
const std::string kFmt = "<key>format</key><string>zen-particle</string>";
const std::string kV1 = "<key>version</key><integer>1</integer>";
const std::string kMax = "<key>maxParticles</key><integer>10</integer>";

// Each row has one fault, so one log line is expected. The absurd pool of 4000000000 lies above
// the largest 32-bit int, 2147483647, so the range must be checked before the value is narrowed:
// cut to 32 bits it would turn into a negative number. A misspelt blend or position type is
// refused, not replaced by the default.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectedEffect,
    ::testing::Values(BadCase{"other format", "<key>format</key><string>zen-sheet</string>" + kV1 + kMax},
                      BadCase{"no format", kV1 + kMax},
                      BadCase{"version 2", kFmt + "<key>version</key><integer>2</integer>" + kMax},
                      BadCase{"no maxParticles", kFmt + kV1},
                      BadCase{"zero particles", kFmt + kV1 + "<key>maxParticles</key><integer>0</integer>"},
                      BadCase{"negative particles", kFmt + kV1 + "<key>maxParticles</key><integer>-3</integer>"},
                      BadCase{"absurd pool", kFmt + kV1 + "<key>maxParticles</key><integer>4000000000</integer>"},
                      BadCase{"unknown blend", kFmt + kV1 + kMax + "<key>blend</key><string>multiply</string>"},
                      BadCase{"unknown position type",
                              kFmt + kV1 + kMax + "<key>positionType</key><string>local</string>"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "zero
        // particles" becomes zero_particles. Labels must be unique, and other punctuation would
        // need replacing here too.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// A bad colour is milder than a bad format or blend: the file still loads. The start colour has
// three numbers instead of four, and the end colour has four entries with a string among them.
TEST(ParticleConfig, MalformedColourKeepsTheDefault)
{
    PlistValue root;
    ASSERT_TRUE(readPlistString(
        effectPlist(std::string(kMinimal) +
                    "<key>startColor</key><array><real>0</real><real>0</real><real>0</real></array>"
                    "<key>endColor</key><array><real>0.5</real><string>x</string><real>0</real><real>0</real></array>"),
        root));
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromPlist(root, "", c));
    EXPECT_FLOAT_EQ(c.startColor.r, 1.f);
    EXPECT_FLOAT_EQ(c.startColor.a, 1.f);
    // The default 1, not the 0.5 that was readable: a colour is taken whole or not at all.
    EXPECT_FLOAT_EQ(c.endColor.r, 1.f);
}

TEST(ParticleConfigCache, ParsesAFileOnceAndForgetsOnRequest)
{
    ParticleConfigCache& cache = ParticleConfigCache::instance();
    // The cache is shared by the whole process, so another test may already have loaded this file.
    cache.clear();
    // Loads are counted relative to this value, so the test doesn't depend on what ran before it
    // or on whether clear resets the counter.
    std::size_t loads = cache.loadCount();
    const std::string name = kFixtures + "full.plist";

    const ParticleConfig* first = cache.get(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture, kFixtures + "spark.png") << "texture relative to the plist's folder";
    const ParticleConfig* again = cache.get(name);
    // The same address, so callers share the cached entry rather than getting a fresh parse.
    EXPECT_EQ(again, first);
    EXPECT_EQ(cache.loadCount(), loads + 1);

    // From here on the test leaves the pointers it got earlier alone, since the entry they pointed
    // to has been taken out.
    cache.remove(name);
    EXPECT_FALSE(cache.contains(name));
    // The name is gone from the cache, so this reads the file a second time and the counter goes
    // up again.
    ASSERT_NE(cache.get(name), nullptr);
    EXPECT_EQ(cache.loadCount(), loads + 2);
    cache.clear();
}

// A failed load leaves no entry behind, so a later request for the same name tries the file again
// instead of being answered from memory.
TEST(ParticleConfigCache, MissingFileGivesNullAndIsNotRemembered)
{
    LogCapture log;
    ParticleConfigCache& cache = ParticleConfigCache::instance();
    cache.clear();
    EXPECT_EQ(cache.get(kFixtures + "no_such_effect.plist"), nullptr);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(log.lines.empty());
}

} // namespace
} // namespace zen
