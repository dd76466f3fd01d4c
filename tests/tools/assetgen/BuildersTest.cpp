// Sheets pack without overlaps, fonts and particles are written in the engine's formats, and every build
// is repeatable byte for byte.

#include "FileSystem.h"
#include "Generator.h"
#include "ParticleWriter.h"
#include "SheetBuilder.h"
#include "SkeletonWriter.h"
#include "ContactSheet.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <random>

using assetgen::SheetBuilder;
using nlohmann::json;

namespace {

// Makes an empty folder named after the test and the process id, so test processes running at the
// same time stay apart. A second call with the same name in one process would clear the first
// folder.
std::string tempDir(const char* name)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("assetgen_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string read(const std::string& path)
{
    std::string text;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed
    // read marks the test failed and still returns text.
    EXPECT_TRUE(assetgen::FileSystem::readText(path, text)) << path;
    return text;
}

TEST(SheetPacking, FramesNeverOverlapAndStayInsideThePicture)
{
    // The fixed seed gives the same sizes on every run, so a failing round can be repeated: 20
    // rounds of 1 to 40 frames, with sides of 1 to 150.
    std::mt19937 gen(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<SheetBuilder::Placed> frames;
        const int n = 1 + int(gen() % 40);
        for (int i = 0; i < n; ++i)
            frames.push_back({"f" + std::to_string(i), 0, 0, 1 + int(gen() % 150), 1 + int(gen() % 150)});
        int w = 0, h = 0;
        // Padding of 2 and a width limit of 512. The widest possible frame needs 150 + 2 + 2 =
        // 154, so no frame here can force the sheet past the limit.
        SheetBuilder::pack(frames, 2, 512, w, h);
        EXPECT_LE(w, 512);
        for (std::size_t a = 0; a < frames.size(); ++a) {
            const auto& p = frames[a];
            EXPECT_GE(p.x, 2);
            EXPECT_GE(p.y, 2);
            EXPECT_LE(p.x + p.w, w);
            EXPECT_LE(p.y + p.h, h);
            for (std::size_t b = a + 1; b < frames.size(); ++b) {
                const auto& q = frames[b];
                // A pair passes when at least one axis leaves a gap of 2: a frame at x = 2 with
                // width 10 ends at 12, so a neighbour on its right must start at 14 or later.
                EXPECT_TRUE(p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y ||
                            q.y + q.h + 2 <= p.y)
                    << p.name << " and " << q.name << " touch";
            }
        }
    }
}

TEST(SheetPacking, AFrameWiderThanTheLimitStillGetsItsOwnRow)
{
    std::vector<SheetBuilder::Placed> frames = {{"wide", 0, 0, 600, 10}, {"small", 0, 0, 10, 10}};
    int w = 0, h = 0;
    SheetBuilder::pack(frames, 1, 100, w, h);
    // 600 plus padding of 1 on both sides gives 602: the limit of 100 gives way instead of the
    // frame being cut or refused.
    EXPECT_EQ(w, 602);
    EXPECT_NE(frames[0].y, frames[1].y);
}

TEST(SheetFrames, PatternsNumberFramesFromOne)
{
    EXPECT_EQ(SheetBuilder::frameNames(json::parse(R"({"name": "explode_%d.png", "count": 3})")),
              (std::vector<std::string>{"explode_1.png", "explode_2.png", "explode_3.png"}));
    EXPECT_EQ(SheetBuilder::frameNames(json::parse(R"({"name": "boss1.png"})")), std::vector<std::string>{"boss1.png"});
    // first moves the start of the numbering while count still gives the number of frames, so
    // first 0 and count 2 end at 1.
    EXPECT_EQ(SheetBuilder::frameNames(json::parse(R"({"name": "r_%d.png", "count": 2, "first": 0})")),
              (std::vector<std::string>{"r_0.png", "r_1.png"}));
}

TEST(SheetBuilding, WritesTheSheetPlistAndItsPicture)
{
    const std::string out = tempDir("sheet");
    const json entry = json::parse(R"({"path": "fx/glow.plist", "kind": "sheet", "texture": "glow.png", "frames": [
        {"name": "glow_%d.png", "count": 3, "size": [20, 30], "layers": [{"shape": "circle", "r": {"anim": [4, 9]}, "fill": "#ffffff"}]},
        {"name": "dot.png", "size": [8, 8], "layers": [{"shape": "circle", "r": 3, "fill": "#ff0000"}]}]})");
    std::string error;
    ASSERT_TRUE(SheetBuilder::build(entry, out, error)) << error;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((out + "/fx/glow.plist").c_str()));
    pugi::xml_node root = doc.child("plist").child("dict");
    std::map<std::string, pugi::xml_node> keys;
    // A plist dict lists a key and then its value as siblings, so the node after the version key
    // is its integer element. The map holds handles into doc, which must outlive it; a missing key
    // yields an empty node whose text reads as "", so the checks fail without a crash.
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key"))
        keys[k.text().as_string()] = k.next_sibling();
    EXPECT_STREQ(keys["format"].text().as_string(), "zen-sheet");
    EXPECT_STREQ(keys["version"].name(), "integer");
    EXPECT_EQ(keys["version"].text().as_int(), 1);
    EXPECT_STREQ(keys["texture"].text().as_string(), "glow.png");
    int frames = 0;
    for (pugi::xml_node k = keys["frames"].child("key"); k; k = k.next_sibling("key"))
        ++frames;
    // Three frames from the glow pattern and one dot make four.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(assetgen::FileSystem::exists(out + "/fx/glow.png"));
    std::filesystem::remove_all(out);
}

TEST(SheetBuilding, RefusesDuplicateFrameNamesAndGroupsWithoutSize)
{
    const std::string out = tempDir("badsheet");
    std::string error;
    // Both frames carry a size, which leaves the repeated name as the cause; the second case drops
    // the size instead. The checks look for just a fragment of each message.
    EXPECT_FALSE(SheetBuilder::build(
        json::parse(
            R"({"path": "s.plist", "frames": [{"name": "a.png", "size": [4, 4]}, {"name": "a.png", "size": [4, 4]}]})"),
        out, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    error.clear();
    EXPECT_FALSE(SheetBuilder::build(json::parse(R"({"path": "s.plist", "frames": [{"name": "a.png"}]})"), out, error));
    EXPECT_NE(error.find("no size"), std::string::npos);
    std::filesystem::remove_all(out);
}

TEST(ParticleFiles, CarryEveryKeyWithIntegersAndRealsAsTheLoaderExpects)
{
    const std::string text = assetgen::ParticleWriter::text(json::parse(
        R"({"texture": "spark.png", "emitter": {"maxParticles": 12, "duration": -1, "startColor": [1, 0.5, 0, 1]}})"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    std::map<std::string, pugi::xml_node> keys;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
        keys[k.text().as_string()] = k.next_sibling();
    EXPECT_EQ(keys.size(), 34u); // format, version, texture, maxParticles, 24 reals, 4 colours, blend, positionType
    EXPECT_STREQ(keys["maxParticles"].name(), "integer");
    EXPECT_EQ(keys["maxParticles"].text().as_int(), 12);
    // -1 in the recipe is a whole number, but the loader reads the duration as a real.
    EXPECT_STREQ(keys["duration"].name(), "real");
    EXPECT_DOUBLE_EQ(keys["duration"].text().as_double(), -1.0);
    // The recipe gives no endSize, so this is the writer's default, and so are the blend and
    // positionType checked below.
    EXPECT_DOUBLE_EQ(keys["endSize"].text().as_double(), -1.0);
    int channels = 0;
    for (pugi::xml_node c = keys["startColor"].child("real"); c; c = c.next_sibling("real"))
        ++channels;
    EXPECT_EQ(channels, 4);
    EXPECT_DOUBLE_EQ(keys["startColor"].child("real").next_sibling("real").text().as_double(), 0.5);
    EXPECT_STREQ(keys["blend"].text().as_string(), "additive");
    EXPECT_STREQ(keys["positionType"].text().as_string(), "free");
}

TEST(SkeletonFiles, RefuseTracksForUnknownBonesAndNameTheArmatureAfterTheFile)
{
    const std::string out = tempDir("skeleton");
    std::string error;
    // The only bone is ring, so a track for halo has nothing to move; the message must name the
    // unknown bone.
    EXPECT_FALSE(assetgen::SkeletonWriter::build(
        json::parse(R"({"path": "fx/Boom.ExportJson", "bones": [{"name": "ring", "frame": "ring.png"}],
        "movements": [{"name": "play", "tracks": {"halo": [{"f": 0}]}}]})"),
        out, error));
    EXPECT_NE(error.find("halo"), std::string::npos);
    error.clear();
    // Parent b is not among the bones, which must also be refused; here the refusal is checked,
    // not the message.
    EXPECT_FALSE(assetgen::SkeletonWriter::build(
        json::parse(R"({"path": "fx/Boom.ExportJson", "bones": [{"name": "a", "parent": "b", "frame": "a.png"}]})"),
        out, error));
    error.clear();
    ASSERT_TRUE(assetgen::SkeletonWriter::build(
        json::parse(
            R"({"path": "fx/Boom.ExportJson", "sheets": ["Boom0.plist"], "bones": [{"name": "ring", "frame": "ring.png", "blend": "additive"}],
        "movements": [{"name": "play", "duration": 30, "tracks": {"ring": [{"f": 0, "sx": 0.2}, {"f": 30, "sx": 2, "alpha": 0}]}}]})"),
        out, error))
        << error;
    const json doc = json::parse(read(out + "/fx/Boom.ExportJson"));
    EXPECT_EQ(doc["format"], "zen-skeleton");
    EXPECT_EQ(doc["name"], "Boom");
    EXPECT_EQ(doc["movements"][0]["tracks"]["ring"][1]["alpha"], 0);
    // The first key of the track gives no alpha, and the writer fills in 255; the second keeps its
    // explicit 0.
    EXPECT_EQ(doc["movements"][0]["tracks"]["ring"][0]["alpha"], 255);
    std::filesystem::remove_all(out);
}

TEST(Builds, AreRepeatableByteForByte)
{
    const std::string a = tempDir("repeat_a"), b = tempDir("repeat_b");
    // Covers pictures in two formats and a sound, with sparks, stars and a noise voice among them,
    // where randomness that differs between builds would show.
    const std::vector<json> entries = {
        json::parse(
            R"({"path": "p.webp", "kind": "picture", "size": [64, 48], "layers": [{"shape": "burst", "r": 20, "t": 0.3}, {"shape": "sparks", "n": 9}]})"),
        json::parse(
            R"({"path": "bg.png", "kind": "picture", "size": [40, 60], "layers": [{"shape": "backdrop", "period": 120, "stars": 20, "planets": 1}]})"),
        json::parse(
            R"({"path": "s.ogg", "kind": "sound", "duration": 0.2, "voices": [{"wave": "noise", "dur": 0.15}, {"wave": "square", "freq": [800, 200], "dur": 0.1}]})"),
    };
    for (const json& e : entries) {
        std::string error;
        ASSERT_TRUE(assetgen::Generator::buildEntry(e, a, error)) << error;
        ASSERT_TRUE(assetgen::Generator::buildEntry(e, b, error)) << error;
        const std::string path = e["path"].get<std::string>();
        // read fails the test for a missing file, so two absent outputs cannot pass as equal.
        EXPECT_EQ(read(a + "/" + path), read(b + "/" + path)) << path << " differs between two builds";
    }
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(ContactSheetOrder, NumbersCompareByValue)
{
    using assetgen::ContactSheet;
    // Digits are compared as numbers, 2 before 10, where plain character order would put the 1 of
    // 10 first.
    EXPECT_TRUE(ContactSheet::naturalLess("actor_2.png", "actor_10.png"));
    EXPECT_FALSE(ContactSheet::naturalLess("actor_10.png", "actor_2.png"));
    // No number faces a number here, so characters decide: in ASCII 1 comes before the underscore.
    EXPECT_TRUE(ContactSheet::naturalLess("boss1.png", "boss_hp_bar.png"));
    EXPECT_TRUE(ContactSheet::naturalLess("a", "ab"));
    // Equal names are not less than each other, as std::sort requires of its comparison.
    EXPECT_FALSE(ContactSheet::naturalLess("a1", "a1"));
}

} // namespace
