// Telling a GPU from the device files alone.
#include "hosts/desktop/GpuProbe.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zrtest;

// Checks that hasGpuDevice() goes by the names under a device root: each case fills a fresh
// temporary folder with empty ordinary files, so the machine's own devices play no part. A name
// ending in a slash becomes a folder, which alone never counts as a GPU.
TEST(GpuProbe, FindsTheDeviceFilesOfAGpuDriverAndNothingElse)
{
    struct Case {
        std::vector<std::string> files; // under the device root
        bool gpu;
    };
    const Case cases[] = {
        {{}, false},
        {{"dri/"}, false},                // the folder alone
        {{"dri/by-path/"}, false},        // only the links' folder
        {{"null", "tty0", "fb0"}, false}, // a frame buffer is no GPU
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0"}, true},
        {{"dxg"}, true},
    };
    for (const Case& c : cases) {
        TempDir root;
        std::string trace;
        for (const std::string& f : c.files) {
            trace += f + " ";
            const std::filesystem::path p = std::filesystem::path(root.path()) / f;
            if (f.back() == '/')
                std::filesystem::create_directories(p);
            else {
                // An output stream does not create folders, so dri/card0 needs its dri folder made
                // first.
                std::filesystem::create_directories(p.parent_path());
                std::ofstream(p) << "";
            }
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(zen::GpuProbe::hasGpuDevice(root.path()), c.gpu);
    }
}

TEST(GpuProbe, AMissingDeviceRootHasNoGpu)
{
    // A root that cannot be listed is an answer of false, not an exception.
    EXPECT_FALSE(zen::GpuProbe::hasGpuDevice("/nonexistent/device/root"));
}
