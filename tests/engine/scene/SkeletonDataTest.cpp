// Reading skeletal animation files and sampling their tracks.
#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/scene/SkeletonData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zen {
namespace {

using zrtest::LogCapture;

Json parse(const std::string& text)
{
    // ASSERT macros need a function returning void, so a parse error is recorded with its text and
    // the helper still returns j.
    Json j;
    EXPECT_TRUE(parseJson(text, j)) << text;
    return j;
}

SkeletonKey key(float f, float x, float rot = 0.f, float alpha = 255.f, const char* picture = "")
{
    SkeletonKey k;
    k.frame = f;
    // y mirrors x, and scaleX is derived from the frame number: keys at 10, 20 and 40 get 2, 3 and
    // 5. A sample can thus be checked on several channels from few inputs.
    k.position = {x, -x};
    k.rotation = rot;
    k.scaleX = 1.f + f / 10.f;
    k.scaleY = 1.f;
    k.alpha = alpha;
    k.picture = picture;
    return k;
}

TEST(SkeletonTrack, HoldsTheEndKeysOutsideAndBlendsLinearlyBetween)
{
    SkeletonTrack t;
    // The last two keys differ in scaleX alone, so between 20 and 40 the other channels must hold
    // still while the scale goes on blending.
    t.keys = {key(10.f, 0.f, 0.f, 0.f, "a.png"), key(20.f, 100.f, 90.f, 255.f, "b.png"),
              key(40.f, 100.f, 90.f, 255.f, "b.png")};
    // The pose refers to its picture by pointer, so the rest name is a named string that outlives
    // the samples and not a temporary.
    const std::string rest = "rest.png";

    struct Case {
        float frame;
        float x, rot, alpha, scaleX;
        const char* picture;
    };
    // Frame 17.5 lies 0.75 of the way from key 10 to key 20: x is 75, rotation 67.5, alpha 191.25
    // and scaleX 2 + 0.75. Pictures don't blend; "a.png" stays until frame 20 is reached.
    for (Case c : {Case{0.f, 0.f, 0.f, 0.f, 2.f, "a.png"},        // before the first key: the first key
                   Case{10.f, 0.f, 0.f, 0.f, 2.f, "a.png"},       // on a key
                   Case{15.f, 50.f, 45.f, 127.5f, 2.5f, "a.png"}, // midway
                   Case{17.5f, 75.f, 67.5f, 191.25f, 2.75f, "a.png"},
                   Case{20.f, 100.f, 90.f, 255.f, 3.f, "b.png"}, // the swap happens on its key
                   Case{30.f, 100.f, 90.f, 255.f, 4.f, "b.png"},
                   Case{99.f, 100.f, 90.f, 255.f, 5.f, "b.png"}}) { // after the last key: the last key
        SkeletonPose p = t.sample(c.frame, rest);
        EXPECT_FLOAT_EQ(p.position.x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(p.position.y, -c.x) << c.frame;
        EXPECT_FLOAT_EQ(p.rotation, c.rot) << c.frame;
        EXPECT_FLOAT_EQ(p.alpha, c.alpha) << c.frame;
        EXPECT_FLOAT_EQ(p.scaleX, c.scaleX) << c.frame;
        // Asserted because the next line dereferences it.
        ASSERT_NE(p.frame, nullptr);
        EXPECT_EQ(*p.frame, c.picture) << c.frame;
    }
}

TEST(SkeletonTrack, EmptyTrackIsTheRestPose)
{
    SkeletonTrack t;
    const std::string rest = "rest.png";
    // Without keys the pose is neutral: no offset or turn, scale 1, full opacity, and the picture
    // passed in as the bone's rest picture.
    SkeletonPose p = t.sample(5.f, rest);
    EXPECT_EQ(p.position, Vec2());
    EXPECT_EQ(p.rotation, 0.f);
    EXPECT_EQ(p.scaleX, 1.f);
    EXPECT_EQ(p.alpha, 255.f);
    EXPECT_EQ(*p.frame, "rest.png");
}

// The file is out of order on purpose: spark comes before its parent ring, ring's keys run 10, 0,
// 5, and "ghost" is a track for a bone that isn't listed.
const char* kFile = R"({
  "format": "zen-skeleton", "version": 1, "name": "Glow",
  "sheets": ["Glow0.plist"], "fps": 30,
  "bones": [
    {"name": "spark", "parent": "ring", "frame": "spark.png", "z": 2, "blend": "additive"},
    {"name": "ring", "parent": "", "frame": "ring.png", "z": 1, "blend": "additive"},
    {"name": "core", "parent": "", "frame": "core.png", "z": 0, "blend": "normal"}
  ],
  "movements": [
    {"name": "play", "duration": 10, "loop": false, "tracks": {
      "ring": [ {"f": 10, "x": 100, "y": -50, "rot": 90, "sx": 2, "sy": 3, "alpha": 255},
                {"f": 0, "x": 0, "y": 0, "rot": 0, "alpha": 0, "frame": "ring.png"},
                {"f": 5, "frame": "ring2.png"} ],
      "ghost": [ {"f": 0, "x": 1} ]
    }},
    {"name": "spin", "duration": 20, "loop": true, "tracks": {}}
  ]
})";

TEST(SkeletonData, ReadsBonesMovementsAndResolvesPictures)
{
    LogCapture log; // the track of the missing bone "ghost" is skipped with a line
    SkeletonData d;
    ASSERT_TRUE(SkeletonData::fromJson(parse(kFile), d));
    EXPECT_EQ(d.name, "Glow");
    EXPECT_EQ(d.sheets, std::vector<std::string>{"Glow0.plist"});
    EXPECT_FLOAT_EQ(d.fps, 30.f);

    // Parents come first; the child knows its parent's new index.
    ASSERT_EQ(d.bones.size(), 3u);
    // Loading moves parents ahead of their children, so indices in the file can't be relied on:
    // spark is first there but must come after ring here. Looking them up by name also leaves the
    // place of core open.
    int ring = d.boneIndex("ring"), spark = d.boneIndex("spark"), core = d.boneIndex("core");
    EXPECT_LT(ring, spark);
    EXPECT_EQ(d.bones[spark].parentIndex, ring);
    EXPECT_EQ(d.bones[ring].parentIndex, -1);
    EXPECT_EQ(d.bones[core].parentIndex, -1);
    EXPECT_TRUE(d.bones[spark].additive);
    EXPECT_FALSE(d.bones[core].additive);
    EXPECT_EQ(d.bones[spark].z, 2);

    ASSERT_EQ(d.movements.size(), 2u);
    EXPECT_EQ(d.movementIndex("spin"), 1);
    EXPECT_EQ(d.movementIndex("nope"), -1);
    const SkeletonMovement& play = d.movements[0];
    EXPECT_FLOAT_EQ(play.duration, 10.f);
    EXPECT_FALSE(play.loop);
    EXPECT_TRUE(d.movements[1].loop);
    // There is one track per bone, found by bone index, even though the file gives tracks for ring
    // and ghost. Spark and core get empty ones, which sample as the rest pose.
    ASSERT_EQ(play.tracks.size(), 3u);

    // Keys are sorted by frame; a key without a picture keeps the one in force.
    const SkeletonTrack& t = play.tracks[ring];
    ASSERT_EQ(t.keys.size(), 3u);
    EXPECT_EQ(t.keys[0].frame, 0.f);
    EXPECT_EQ(t.keys[1].frame, 5.f);
    EXPECT_EQ(t.keys[1].picture, "ring2.png");
    // The key at frame 10 names no picture and takes "ring2.png" from frame 5. That works only on
    // sorted keys: in the file the frame-10 key comes first, with nothing before it to inherit.
    EXPECT_EQ(t.keys[2].picture, "ring2.png");
    EXPECT_EQ(t.keys[1].scaleX, 1.f) << "missing numbers take their defaults";
    EXPECT_EQ(t.keys[1].alpha, 255.f);
    EXPECT_TRUE(play.tracks[core].keys.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

struct BadFile {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* what;
    const char* json;
};

class RejectedSkeleton : public ::testing::TestWithParam<BadFile> {};

TEST_P(RejectedSkeleton, IsRefusedWithALogLine)
{
    LogCapture log;
    SkeletonData d;
    // A marker in the output: a refused file must leave the caller's data as it was, even when the
    // fault is found late, such as in the bones after a valid name.
    d.name = "untouched";
    EXPECT_FALSE(SkeletonData::fromJson(parse(GetParam().json), d));
    EXPECT_EQ(d.name, "untouched");
    EXPECT_EQ(log.lines.size(), 1u);
}

// Each entry has one fault, and the rest of its header is valid where the fault allows it. In
// "parent_loop" b hangs on c, c on d and d on b, so no order puts each parent first; "own_parent"
// is the shortest such loop.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectedSkeleton,
    ::testing::Values(
        BadFile{"not_an_object", "[1, 2]"},
        BadFile{"other_format", R"({"format":"zen-particle","version":1,"name":"a"})"},
        BadFile{"version_2", R"({"format":"zen-skeleton","version":2,"name":"a"})"},
        BadFile{"no_name", R"({"format":"zen-skeleton","version":1})"},
        BadFile{"zero_fps", R"({"format":"zen-skeleton","version":1,"name":"a","fps":0})"},
        BadFile{"nameless_bone", R"({"format":"zen-skeleton","version":1,"name":"a","bones":[{"frame":"x.png"}]})"},
        BadFile{"repeated_bone",
                R"({"format":"zen-skeleton","version":1,"name":"a","bones":[{"name":"b"},{"name":"b"}]})"},
        BadFile{"missing_parent",
                R"({"format":"zen-skeleton","version":1,"name":"a","bones":[{"name":"b","parent":"c"}]})"},
        BadFile{"parent_loop", R"({"format":"zen-skeleton","version":1,"name":"a","bones":[
                  {"name":"b","parent":"c"},{"name":"c","parent":"d"},{"name":"d","parent":"b"}]})"},
        BadFile{"own_parent",
                R"({"format":"zen-skeleton","version":1,"name":"a","bones":[{"name":"b","parent":"b"}]})"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SkeletonData, OddValuesAreTamed)
{
    // Out-of-range values are corrected, not refused: the duration −5 becomes 0, the frame −3
    // becomes 0, and the alphas 900 and −4 are cut to 255 and 0.
    SkeletonData d;
    ASSERT_TRUE(SkeletonData::fromJson(parse(R"({"format":"zen-skeleton","version":1,"name":"a",
        "bones":[{"name":"b"}],
        "movements":[{"name":"m","duration":-5,"loop":"yes","tracks":{"b":[{"f":-3,"alpha":900},{"f":2,"alpha":-4}]}}]})"),
                                       d));
    // at() throws if no movement was read, where an index would run past the end.
    const SkeletonMovement& m = d.movements.at(0);
    EXPECT_EQ(m.duration, 0.f);
    EXPECT_FALSE(m.loop) << "only a JSON true loops";
    EXPECT_EQ(m.tracks[0].keys[0].frame, 0.f);
    EXPECT_EQ(m.tracks[0].keys[0].alpha, 255.f);
    EXPECT_EQ(m.tracks[0].keys[1].alpha, 0.f);
    // The file gives no rate at all, which is accepted, unlike the explicit 0 in the table of
    // refused files.
    EXPECT_FLOAT_EQ(d.fps, 60.f) << "the default frame rate";
}

} // namespace
} // namespace zen
