// The installed game finds its assets from its own folder, wherever it was started from.
#include "hosts/desktop/InstallLayout.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zen;
using namespace zrtest;

TEST(InstallLayout, AnExecutableInAnInstalledTreeUsesTheAssetsBesideIt)
{
    TempDir prefix;
    prefix.write("bin/zenith-run", "");
    prefix.write("share/zenith-run/assets/translate.json", "[]");
    const std::string found = InstallLayout::assetRootBeside(prefix.file("bin"));
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::equivalent(found, prefix.file("share/zenith-run/assets")));
    // With a trailing slash, as SDL gives the executable's folder.
    EXPECT_FALSE(InstallLayout::assetRootBeside(prefix.file("bin") + "/").empty());
}

TEST(InstallLayout, WithoutAnInstalledTreeTheFallbackIsUsed)
{
    TempDir buildTree;
    buildTree.write("hosts/desktop/zenith-run", "");
    EXPECT_EQ(InstallLayout::assetRootBeside(buildTree.file("hosts/desktop")), "");
    EXPECT_EQ(InstallLayout::assetRootBeside(""), "");
    // The test executable itself lives in a build tree, so the built assets stay in use there.
    EXPECT_EQ(InstallLayout::assetRoot("/the/build/assets"), "/the/build/assets");
}
