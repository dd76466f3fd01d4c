// A generator run builds the manifest folder, writes its stamp only when everything succeeded, and clears
// away what an earlier manifest drew but this one no longer names.

#include "FileSystem.h"
#include "Generator.h"
#include "Manifest.h"

#include <gtest/gtest.h>

#include <filesystem>

using assetgen::FileSystem;
using assetgen::Generator;
using assetgen::Manifest;

namespace {

// The paths of one run under a common base named after the test and the process id. Only the
// manifest folder is created: out and stamp do not exist until a run makes them, so finding them
// afterwards proves the run wrote them.
struct Dirs {
    std::string manifest, out, stamp;
    Dirs(const char* name)
    {
        const auto base = std::filesystem::temp_directory_path() /
                          (std::string("assetgen_run_") + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        manifest = (base / "manifest").string();
        out = (base / "out").string();
        stamp = (base / "stamp").string();
        std::filesystem::create_directories(manifest);
    }
    // manifest sits directly in the base folder, so its parent is the base, and out and stamp go
    // with it. As a destructor this also runs when a failed ASSERT leaves the test early.
    ~Dirs() { std::filesystem::remove_all(std::filesystem::path(manifest).parent_path()); }
    Generator::Options options() const
    {
        Generator::Options o;
        o.manifestDir = manifest;
        o.outDir = out;
        o.sourceAssets = manifest;
        o.stamp = stamp;
        o.jobs = 2;
        return o;
    }
};

TEST(GeneratorRun, BuildsEveryEntryAndWritesTheStamp)
{
    Dirs d("ok");
    ASSERT_TRUE(FileSystem::writeText(d.manifest + "/a.json", R"({"assets": [
        {"path": "pics/dot.png", "kind": "picture", "size": [8, 8], "layers": [{"shape": "circle", "r": 3, "fill": "#ffffff"}]},
        {"path": "fx/spark.png", "kind": "picture", "size": [8, 8], "layers": [{"shape": "glowdot"}]},
        {"path": "fx/spark.plist", "kind": "particle", "texture": "spark.png"}]})"));
    // A second manifest file shows that the entries of both files are gathered into one run.
    ASSERT_TRUE(FileSystem::writeText(
        d.manifest + "/b.json",
        R"({"assets": [{"path": "s/beep.ogg", "kind": "sound", "duration": 0.05, "voices": [{"dur": 0.04}]}]})"));
    EXPECT_EQ(Generator::run(d.options()), 0);
    for (const char* f : {"pics/dot.png", "fx/spark.png", "fx/spark.plist", "s/beep.ogg"})
        EXPECT_TRUE(FileSystem::exists(d.out + "/" + f)) << f;
    EXPECT_TRUE(FileSystem::exists(d.stamp));
}

TEST(GeneratorRun, AnyFailedEntryFailsTheRunWithoutAStamp)
{
    Dirs d("fail");
    // ok.png is a plain picture, but the sheet names x.png twice; one bad entry must give a
    // non-zero result and hold back the stamp.
    ASSERT_TRUE(FileSystem::writeText(d.manifest + "/a.json", R"({"assets": [
        {"path": "ok.png", "kind": "picture", "size": [8, 8]},
        {"path": "bad.plist", "kind": "sheet", "frames": [{"name": "x.png", "size": [4, 4]}, {"name": "x.png", "size": [4, 4]}]}]})"));
    EXPECT_NE(Generator::run(d.options()), 0);
    EXPECT_FALSE(FileSystem::exists(d.stamp));
}

TEST(GeneratorRun, AnInvalidManifestBuildsNothing)
{
    Dirs d("invalid");
    ASSERT_TRUE(FileSystem::writeText(d.manifest + "/a.json",
                                      R"({"assets": [{"path": "a.png", "kind": "picture", "size": [8, 8]},
                                                                             {"path": "a.png", "kind": "picture", "size": [8, 8]}]})"));
    EXPECT_NE(Generator::run(d.options()), 0);
    // The same path twice spoils the manifest as a whole, so not even the first a.png is drawn. In
    // the failing run above the fault lies inside one entry instead.
    EXPECT_FALSE(FileSystem::exists(d.out + "/a.png"));
    EXPECT_FALSE(FileSystem::exists(d.stamp));
}

TEST(GeneratorRun, RemovesWhatTheManifestNoLongerNamesAndNothingElse)
{
    Dirs d("stale");
    ASSERT_TRUE(FileSystem::writeText(d.manifest + "/a.json", R"({"assets": [
        {"path": "keep.png", "kind": "picture", "size": [4, 4]},
        {"path": "old.png", "kind": "picture", "size": [4, 4]},
        {"path": "sheet/old.plist", "kind": "sheet", "frames": [{"name": "f.png", "size": [4, 4], "layers": [{"shape": "fill", "fill": "#ff0000"}]}]}]})"));
    ASSERT_EQ(Generator::run(d.options()), 0);
    // The manifest names only the sheet's plist; its picture is made along with it. Unless it
    // exists now, its absence after the second run would prove nothing.
    ASSERT_TRUE(FileSystem::exists(d.out + "/sheet/old.png"));
    ASSERT_TRUE(FileSystem::writeText(d.out + "/handwritten.json", "[]"));
    // Writing over a.json leaves keep.png as the sole entry, so the second run has to clear
    // old.png and both sheet files.
    ASSERT_TRUE(FileSystem::writeText(d.manifest + "/a.json",
                                      R"({"assets": [{"path": "keep.png", "kind": "picture", "size": [4, 4]}]})"));
    ASSERT_EQ(Generator::run(d.options()), 0);
    EXPECT_TRUE(FileSystem::exists(d.out + "/keep.png"));
    EXPECT_FALSE(FileSystem::exists(d.out + "/old.png"));
    EXPECT_FALSE(FileSystem::exists(d.out + "/sheet/old.plist"));
    EXPECT_FALSE(FileSystem::exists(d.out + "/sheet/old.png"));
    // No manifest named this file, so the clean-up must go by what an earlier run drew and not by
    // everything found in the folder.
    EXPECT_TRUE(FileSystem::exists(d.out + "/handwritten.json"));
}

} // namespace
