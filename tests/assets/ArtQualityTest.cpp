// What a player sees and hears: backdrops that tile, animations that move, glows with soft edges, and
// sounds of sensible length, one per event.

#include "tests/support/AssetTree.h"

#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kRoot = ZR_ASSET_DIR;

// A failed load is recorded against the running test but does not stop it, so a test that cannot
// go on without the picture must assert on it.
zen::Image load(const std::string& name)
{
    zen::Image img;
    EXPECT_TRUE(img.loadFile(kRoot + "/" + name)) << name;
    return img;
}

// Mean difference of the colour channels between row ya of a and row yb of b.
double rowDifference(const zen::Image& a, int ya, const zen::Image& b, int yb)
{
    // Alpha is left out. The loop runs over a's width, so b must be at least as wide.
    double sum = 0;
    for (int x = 0; x < a.width(); ++x) {
        const zen::Color4B p = a.pixel(x, ya), q = b.pixel(x, yb);
        sum += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b));
    }
    // Dividing by three channels per pixel gives a mean on the 0 to 255 scale, whatever the width.
    return sum / (3.0 * a.width());
}

// Compares the colour change across each seam with the usual change between neighbouring rows of
// the same pictures, so a busy backdrop is allowed a rougher seam than a flat one.
TEST(ArtQuality, BackdropsTileSeamlesslyTopToBottom)
{
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE("backdrop set " + std::to_string(set));
        const zen::Image lower = load("game/background/background" + std::to_string(set) + "_1.webp");
        const zen::Image upper = load("game/background/background" + std::to_string(set) + "_2.webp");
        // These three assertions must come first: the rows below are read from both pictures using
        // the size of `lower` alone.
        ASSERT_FALSE(lower.empty());
        ASSERT_EQ(lower.width(), upper.width());
        ASSERT_EQ(lower.height(), upper.height());
        const int h = lower.height();
        // The pictures alternate _1, _2, _1, _2 upwards: _2's bottom row meets _1's top row, and _1's bottom
        // row meets the next _2's top row. Across a seam rows should change no more than inside a picture.
        double inside = 0;
        // Samples every 37th row and stays 40 rows away from both ends, so the seams do not
        // influence the value they are judged by.
        for (int y = 40; y < h - 40; y += 37)
            inside += rowDifference(lower, y, lower, y + 1) + rowDifference(upper, y, upper, y + 1);
        // The integer division counts the loop's rounds, rounded up, and each round added two
        // differences. A height of 960 gives (880 + 36) / 37 = 24 rounds, from y = 40 to y = 891.
        inside /= 2.0 * ((h - 80 + 36) / 37);
        const double seamA = rowDifference(upper, h - 1, lower, 0);
        const double seamB = rowDifference(lower, h - 1, upper, 0);
        // The added 2.0 leaves room for small differences where the pictures are nearly flat and
        // `inside` is close to 0. With `inside` at 1.0 the limit is 4.5.
        EXPECT_LT(seamA, 2.5 * inside + 2.0) << "the seam above _1 shows";
        EXPECT_LT(seamB, 2.5 * inside + 2.0) << "the seam above _2 shows";
        // The same measure does see a seam where the pictures do not belong together.
        EXPECT_GT(rowDifference(lower, h - 1, lower, 0), seamB);
    }
}

// Where one sprite frame lies: a picture's path under the asset root and the frame's rectangle in
// it, in pixels.
struct FrameRef {
    std::string picture;
    int x, y, w, h;
};

// Gathers the frames of every readable sheet into one map keyed by frame name. If two sheets use
// the same name, the one read later replaces the other.
std::map<std::string, FrameRef> allFrames()
{
    std::map<std::string, FrameRef> out;
    const assetcheck::AssetTree tree(kRoot);
    for (const std::string& f : tree.files()) {
        if (fs::path(f).extension() != ".plist")
            continue;
        zen::PlistValue doc;
        // Property lists of any other format are passed over, as are those that cannot be read.
        if (!zen::readPlistFile(kRoot + "/" + f, doc) || doc.getString("format") != "zen-sheet")
            continue;
        const auto slash = f.rfind('/');
        // A sheet names its texture relative to its own folder, so "a/b.plist" puts "a/" in front;
        // a sheet at the root adds nothing.
        const std::string folder = slash == std::string::npos ? "" : f.substr(0, slash + 1);
        const zen::PlistValue* frames = doc.get("frames");
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const zen::PlistValue* fr = frames->at(i);
            out[frames->keyAt(i)] = {folder + doc.getString("texture"), fr->getInt("x"), fr->getInt("y"),
                                     fr->getInt("w"), fr->getInt("h")};
        }
    }
    return out;
}

// Loads each sheet picture on first use, as many frames share one. Adding to a std::map does not
// move its elements, so a reference returned earlier stays valid while another picture is loaded.
zen::Image& picture(std::map<std::string, zen::Image>& cache, const std::string& name)
{
    zen::Image& img = cache[name];
    if (img.empty())
        img = load(name);
    return img;
}

// Pairs each frame numbered 1 with the frame numbered 2 of the same name and counts the pixels
// that differ clearly between them.
TEST(ArtQuality, AnimationFramesMove)
{
    const std::map<std::string, FrameRef> frames = allFrames();
    std::map<std::string, zen::Image> pictures;
    int animations = 0;
    for (const auto& [name, first] : frames) {
        const auto dot = name.rfind('.');
        // Looks at the two characters before the extension, so "_1.png" matches and "_11.png" does
        // not.
        if (name.size() < 6 || name.compare(dot - 2, 2, "_1") != 0)
            continue;
        // The stem keeps its underscore: "pet_1.png" gives "pet_", and the name looked up is
        // "pet_2.png".
        const std::string stem = name.substr(0, dot - 1);
        auto second = frames.find(stem + "2" + name.substr(dot));
        // A picture numbered 1 without a second one is not an animation.
        if (second == frames.end())
            continue;
        ++animations;
        const zen::Image& a = picture(pictures, first.picture);
        const zen::Image& b = picture(pictures, second->second.picture);
        int changed = 0;
        for (int y = 0; y < first.h; ++y)
            for (int x = 0; x < first.w; ++x) {
                // Both frames are walked over the first one's size, each from its own corner,
                // since they may lie in different places or sheets.
                const zen::Color4B p = a.pixel(first.x + x, first.y + y);
                const zen::Color4B q = b.pixel(second->second.x + x, second->second.y + y);
                changed += (std::abs(int(p.a) - int(q.a)) + std::abs(int(p.r) - int(q.r)) +
                            std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b))) > 40;
            }
        // Requires a change in over a quarter of a percent of the area, plus two pixels: a 100 ×
        // 80 frame needs more than 8000 / 400 + 2 = 22 changed pixels. A pixel counts only when
        // its four channel differences add up to more than 40, so 10 in each is ignored.
        EXPECT_GT(changed, first.w * first.h / 400 + 2) << stem << "%d does not move from frame 1 to frame 2";
    }
    // Guards the name matching itself: if it found no pairs, the loop would pass without comparing
    // anything.
    EXPECT_GT(animations, 40);
}

// Finds the highest alpha on the border of each effect frame, then does the same for a few
// textures that are loaded as whole pictures.
TEST(ArtQuality, AdditiveEffectsFadeOutBeforeTheirEdges)
{
    // Glows and explosions are blended additively: a hard cut at the edge of the frame would show as a box.
    const std::map<std::string, FrameRef> frames = allFrames();
    std::map<std::string, zen::Image> pictures;
    const char* const families[] = {"explode_",        "actor_die_", "boss_explode_", "monster_hit_",
                                    "die_for_revive_", "revive_",    "double_score_", "pet_explo_"};
    int checked = 0;
    for (const auto& [name, f] : frames) {
        bool effect = false;
        // `rfind` from position 0 matches only at the start, so this is a prefix test.
        for (const char* fam : families)
            effect = effect || name.rfind(fam, 0) == 0;
        if (!effect)
            continue;
        ++checked;
        const zen::Image& img = picture(pictures, f.picture);
        int edge = 0;
        // The top and bottom rows come first, then the left and right columns. The border belongs
        // to the frame's rectangle, not to the sheet around it.
        for (int x = 0; x < f.w; ++x)
            edge = std::max({edge, int(img.pixel(f.x + x, f.y).a), int(img.pixel(f.x + x, f.y + f.h - 1).a)});
        for (int y = 0; y < f.h; ++y)
            edge = std::max({edge, int(img.pixel(f.x, f.y + y).a), int(img.pixel(f.x + f.w - 1, f.y + y).a)});
        EXPECT_LT(edge, 48) << name << " is cut off at its frame's edge";
    }
    EXPECT_GT(checked, 50);
    for (const char* texture :
         {"game/effect/particle_glow.png", "game/effect/particle_fire.png", "game/effect/particle_star.png",
          "game/effect/boss/boss_flare.png", "game/actor/actor_trail.png", "game/pet/pet_spark.png"}) {
        const zen::Image img = load(texture);
        int edge = 0;
        // One index serves all four sides; the remainder keeps the side reads inside a picture
        // that is wider than it is high.
        for (int i = 0; i < img.width(); ++i)
            edge = std::max({edge, int(img.pixel(i, 0).a), int(img.pixel(i, img.height() - 1).a),
                             int(img.pixel(0, i % img.height()).a),
                             int(img.pixel(img.width() - 1, i % img.height()).a)});
        EXPECT_LT(edge, 24) << texture;
        // Without this, a fully transparent texture would pass the edge test.
        EXPECT_GT(img.pixel(img.width() / 2, img.height() / 2).a, 200) << texture << " is dark at its centre";
    }
}

// Reads an Ogg Vorbis file's sample rate and length from its identification header and last page.
TEST(ArtQuality, TheSkillBeamHasNoHardEdges)
{
    // The beam is blended additively over the run: a hard step anywhere in its alpha shows as a box
    // around it. Its first rows (the end at the ship) fade in from nothing.
    const zen::Image beam = load("game/effect/skill.png");
    // Stops here if the picture did not load, before the centre pixel is read.
    ASSERT_GT(beam.height(), 200);
    int step = 0, firstRow = 0;
    for (int y = 0; y < beam.height(); ++y)
        for (int x = 0; x < beam.width(); ++x) {
            // Each pixel is compared with its right and lower neighbours only, which covers every
            // touching pair once; the last column and row have no such neighbour.
            const int a = beam.pixel(x, y).a;
            if (x + 1 < beam.width())
                step = std::max(step, std::abs(a - int(beam.pixel(x + 1, y).a)));
            if (y + 1 < beam.height())
                step = std::max(step, std::abs(a - int(beam.pixel(x, y + 1).a)));
            if (y == 0)
                firstRow = std::max(firstRow, a);
        }
    EXPECT_LT(step, 24) << "the beam has a hard edge";
    EXPECT_LT(firstRow, 8) << "the beam starts with a hard line at the ship";
    // Together the three limits demand a gradual rise: from at most 7 in the first row to over 200
    // at the centre, in steps of at most 23, takes at least nine steps.
    EXPECT_GT(beam.pixel(beam.width() / 2, beam.height() / 2).a, 200) << "the beam is dark at its core";
}

// Reads the raw bytes without decoding any sound: the format comes from the first Vorbis header
// and the length from the last page. On false the outputs may already be partly written, so
// callers must not use them.
bool oggInfo(const std::string& path, int& rate, int& channels, double& seconds)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 64 || bytes.compare(0, 4, "OggS") != 0)
        return false;
    // The type byte 1 and the word "vorbis" open the identification header. Four version bytes
    // follow, which puts the channel count at offset 11 and the rate at 12 to 15; the test on 16
    // bytes covers them all.
    const std::size_t id = bytes.find("\x01vorbis");
    if (id == std::string::npos || id + 16 > bytes.size())
        return false;
    channels = static_cast<unsigned char>(bytes[id + 11]);
    rate = 0;
    // The rate is stored lowest byte first: 44 AC 00 00 in hex is 68 + 172 × 256 = 44100.
    for (int i = 0; i < 4; ++i)
        rate |= static_cast<unsigned char>(bytes[id + 12 + std::size_t(i)]) << (8 * i);
    // A page holds its granule position in bytes 6 to 13. For Vorbis this counts the samples up to
    // the end of that page, so the last page gives the total. The rate is checked here because it
    // divides below.
    const std::size_t last = bytes.rfind("OggS");
    if (last == std::string::npos || last + 14 > bytes.size() || rate <= 0)
        return false;
    std::int64_t granule = 0;
    // Goes from the highest byte down, as the lowest is stored first.
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | static_cast<unsigned char>(bytes[last + 6 + std::size_t(i)]);
    // For example, 88200 samples at 44100 a second make 2.0 seconds.
    seconds = double(granule) / rate;
    return true;
}

// Checks the rate, channel count and length of each .ogg file, then that no two files hold the
// same sound. Files under bgm/ are held to the length of a music loop, the rest to that of an
// effect.
TEST(ArtQuality, SoundsAreOggVorbisOfTheirKindsLength)
{
    const assetcheck::AssetTree tree(kRoot);
    std::map<std::string, std::string> contents;
    int sounds = 0;
    for (const std::string& f : tree.files()) {
        const bool music = f.rfind("bgm/", 0) == 0;
        if (fs::path(f).extension() != ".ogg")
            continue;
        ++sounds;
        int rate = 0, channels = 0;
        double seconds = 0;
        // Has to be an assertion: the checks below use values that are only complete on success.
        ASSERT_TRUE(oggInfo(kRoot + "/" + f, rate, channels, seconds)) << f << " is not an Ogg Vorbis file";
        EXPECT_GE(rate, 22050) << f;
        EXPECT_EQ(channels, 1) << f;
        if (music) {
            EXPECT_GE(seconds, 8.0) << f << " is too short a loop";
            EXPECT_LE(seconds, 30.0) << f;
        } else {
            EXPECT_GE(seconds, 0.03) << f;
            EXPECT_LE(seconds, 3.0) << f << " is long for an effect";
        }
        std::ifstream in(kRoot + "/" + f, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every stream has its own serial number (and so its own page checksums): blank both to compare sound.
        for (std::size_t at = body.find("OggS"); at != std::string::npos && at + 26 <= body.size();
             at = body.find("OggS", at + 4)) {
            // The serial number fills bytes 14 to 17 of a page header and the checksum bytes 22 to
            // 25, so the loop asks for 26 bytes before writing.
            std::fill(body.begin() + long(at + 14), body.begin() + long(at + 18), '\0');
            std::fill(body.begin() + long(at + 22), body.begin() + long(at + 26), '\0');
        }
        for (const auto& [other, data] : contents)
            EXPECT_NE(data, body) << f << " sounds exactly like " << other;
        // Stored after the comparison, so a file never meets itself and each pair is compared
        // once.
        contents[f] = body;
    }
    EXPECT_GE(sounds, 20);
}

} // namespace
