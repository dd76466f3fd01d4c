// Sheets, particle effects and skeletal animations of the generated tree read back as the engine reads them.

#include "tests/support/AssetTree.h"

#include "engine/io/Json.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/SkeletonData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using assetcheck::generatedTree;

// Reads the generated tree's plists and .ExportJson files through the engine's own loaders and
// checks them against the pictures and frames they refer to. filesOfFormat picks the plists of one
// kind by their "format" string, and each test then parses its files again from disk. Paths in the
// tree are relative to its root, while a texture or sheet is named relative to the file that
// mentions it. folderOf bridges the two: it keeps the trailing slash, so "a/b/c.plist" gives
// "a/b/" to put before the name, and a file at the root gives an empty prefix.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A plist that does not parse, or has no dictionary at its root, is left out here without a
// failure. EveryPlistParses reports such a file, and the minimum counts in the callers notice when
// too few are found.
std::vector<std::string> filesOfFormat(const std::string& format)
{
    std::vector<std::string> out;
    for (const std::string& f : generatedTree().files()) {
        if (fs::path(f).extension() != ".plist")
            continue;
        zen::PlistValue doc;
        if (zen::readPlistFile(generatedTree().root() + "/" + f, doc) && doc.isDict() &&
            doc.getString("format") == format)
            out.push_back(f);
    }
    return out;
}

struct Rect {
    int x, y, w, h;
};

TEST(AssetFiles, EveryPlistParses)
{
    int plists = 0;
    for (const std::string& f : generatedTree().files()) {
        if (fs::path(f).extension() != ".plist")
            continue;
        ++plists;
        zen::PlistValue doc;
        EXPECT_TRUE(zen::readPlistFile(generatedTree().root() + "/" + f, doc)) << f;
        EXPECT_TRUE(doc.isDict()) << f << " has no dictionary at its root";
    }
    // The lower bound keeps the test from passing on an empty or half-built tree, where the loop
    // would have nothing to check.
    EXPECT_GT(plists, 40);
}

TEST(AssetFiles, SheetFramesLieInsideTheirPicturesWithoutOverlapping)
{
    const std::vector<std::string> sheets = filesOfFormat("zen-sheet");
    ASSERT_GT(sheets.size(), 20u);
    for (const std::string& f : sheets) {
        SCOPED_TRACE(f);
        zen::PlistValue doc;
        ASSERT_TRUE(zen::readPlistFile(generatedTree().root() + "/" + f, doc));
        EXPECT_EQ(doc.getInt("version"), 1);
        const std::string texture = folderOf(f) + doc.getString("texture");
        zen::Image picture;
        ASSERT_TRUE(picture.loadFile(generatedTree().root() + "/" + texture))
            << "the sheet's picture " << texture << " does not load";
        const zen::PlistValue* frames = doc.get("frames");
        ASSERT_TRUE(frames && frames->isDict() && frames->size() > 0);
        std::vector<std::pair<std::string, Rect>> rects;
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const zen::PlistValue* fr = frames->at(i);
            ASSERT_TRUE(fr && fr->isDict());
            // The fallbacks are values the checks below reject, so a missing key fails. A fallback
            // of 0 for x or y would pass as a valid corner.
            const Rect r{fr->getInt("x", -1), fr->getInt("y", -1), fr->getInt("w", 0), fr->getInt("h", 0)};
            EXPECT_GE(r.x, 0) << frames->keyAt(i);
            EXPECT_GE(r.y, 0) << frames->keyAt(i);
            EXPECT_GT(r.w, 0) << frames->keyAt(i);
            EXPECT_GT(r.h, 0) << frames->keyAt(i);
            // The right and bottom edges are exclusive: a frame at x 96 with width 32 fits a
            // picture 128 wide.
            EXPECT_LE(r.x + r.w, picture.width()) << frames->keyAt(i);
            EXPECT_LE(r.y + r.h, picture.height()) << frames->keyAt(i);
            rects.push_back({frames->keyAt(i), r});
        }
        // Starting b after a compares each pair once and never a frame with itself.
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                const Rect& p = rects[a].second;
                const Rect& q = rects[b].second;
                // One separating side is enough, and frames that share an edge count as apart: x 0
                // with width 10 and a neighbour at x 10 pass, since 0 + 10 <= 10.
                const bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(apart) << rects[a].first << " overlaps " << rects[b].first;
            }
    }
}

TEST(AssetFiles, EveryFrameShowsSomething)
{
    // A frame whose pixels are all transparent is a recipe that drew outside its canvas.
    std::map<std::string, zen::Image> pictures;
    for (const std::string& f : filesOfFormat("zen-sheet")) {
        zen::PlistValue doc;
        ASSERT_TRUE(zen::readPlistFile(generatedTree().root() + "/" + f, doc));
        const std::string texture = folderOf(f) + doc.getString("texture");
        // Pictures are cached by path, so sheets that use the same texture decode it once. The
        // lookup inserts an empty image for a new path, which is what the next check detects.
        zen::Image& picture = pictures[texture];
        if (picture.empty()) {
            ASSERT_TRUE(picture.loadFile(generatedTree().root() + "/" + texture)) << texture;
        }
        const zen::PlistValue* frames = doc.get("frames");
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const zen::PlistValue* fr = frames->at(i);
            const int x0 = fr->getInt("x"), y0 = fr->getInt("y"), w = fr->getInt("w"), h = fr->getInt("h");
            int visible = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    visible += picture.pixel(x, y).a > 24 ? 1 : 0;
            // The limit grows with the frame's area in whole numbers: a 10x10 frame needs more
            // than 100 / 200 + 1 = 1 visible pixel, a 100x100 frame more than 51. The added 1
            // keeps a tiny frame from passing with a single stray pixel.
            EXPECT_GT(visible, w * h / 200 + 1) << frames->keyAt(i) << " of " << f << " is (nearly) empty";
        }
    }
}

TEST(AssetFiles, ParticleEffectsReadAndTheirTexturesExist)
{
    const std::vector<std::string> effects = filesOfFormat("zen-particle");
    ASSERT_GE(effects.size(), 18u);
    for (const std::string& f : effects) {
        SCOPED_TRACE(f);
        zen::PlistValue doc;
        ASSERT_TRUE(zen::readPlistFile(generatedTree().root() + "/" + f, doc));
        zen::ParticleConfig config;
        // The loader is given the plist's folder, so config.texture comes out relative to the
        // tree's root and can be looked up in files() below.
        ASSERT_TRUE(zen::ParticleConfig::fromPlist(doc, folderOf(f), config));
        EXPECT_GT(config.maxParticles, 0);
        EXPECT_GT(config.life, 0.f);
        EXPECT_GT(config.startSize, 0.f);
        EXPECT_TRUE(generatedTree().files().count(config.texture)) << "texture " << config.texture << " is missing";
        // Every key of the format is written, so no effect depends on the loader's defaults.
        for (const char* key : {"maxParticles",   "duration",        "emissionRate",       "life",
                                "lifeVar",        "angle",           "angleVar",           "speed",
                                "speedVar",       "gravityX",        "gravityY",           "radialAccel",
                                "radialAccelVar", "tangentialAccel", "tangentialAccelVar", "startSize",
                                "startSizeVar",   "endSize",         "endSizeVar",         "startSpin",
                                "startSpinVar",   "endSpin",         "endSpinVar",         "startColor",
                                "startColorVar",  "endColor",        "endColorVar",        "sourcePosVarX",
                                "sourcePosVarY",  "blend",           "positionType"})
            EXPECT_NE(doc.get(key), nullptr) << key;
    }
}

TEST(AssetFiles, SkeletalAnimationsReadAndTheirFramesExist)
{
    int skeletons = 0;
    for (const std::string& f : generatedTree().files()) {
        if (fs::path(f).extension() != ".ExportJson")
            continue;
        ++skeletons;
        SCOPED_TRACE(f);
        std::ifstream in(generatedTree().root() + "/" + f);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad text yields a discarded value instead of a throw. A file
        // that could not be read leaves the text empty and is caught by the same check.
        zen::Json root = zen::Json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(root.is_discarded());
        zen::SkeletonData data;
        ASSERT_TRUE(zen::SkeletonData::fromJson(root, data));
        EXPECT_EQ(root.value("name", std::string()), fs::path(f).stem().string());
        // Sheets are looked up beside the skeleton file, but a bone's frame is looked up by its
        // bare name among the frames of the whole tree.
        for (const auto& sheet : root["sheets"])
            EXPECT_TRUE(generatedTree().files().count(folderOf(f) + sheet.get<std::string>())) << sheet;
        for (const auto& bone : root["bones"])
            EXPECT_TRUE(generatedTree().frames().count(bone["frame"].get<std::string>())) << bone["frame"];
    }
    // The number goes into the test report and is not checked, so a tree without skeletons passes.
    RecordProperty("skeletons", skeletons);
}

} // namespace
