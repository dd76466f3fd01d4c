#pragma once
// The sprite tests: a temporary asset folder, tiny pictures and sheets, and every global reset
// between tests.

#include "engine/io/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/LogCapture.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zrtest {

/// Each test gets an empty asset root in a temporary folder and empty caches.
class SpriteTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::FileUtils::instance().setAssetRoot(dir.path());
    }

    /// Writes `image` as the asset `name` (folders made as needed) and returns `name`.
    std::string picture(const std::string& name, const zen::Image& image)
    {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        writePng(dir.file(name), image);
        return name;
    }
    /// Writes text as the asset `name`.
    std::string textFile(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        std::ofstream(dir.file(name)) << text;
        return name;
    }
    /// A sheet plist around the given <key>…</key><dict>…</dict> frame entries.
    static std::string sheetXml(const std::string& texture, const std::string& frames,
                                const std::string& format = "zen-sheet", int version = 1)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>format</key><string>" +
               format +
               "</string>"
               "<key>version</key><integer>" +
               std::to_string(version) +
               "</integer>"
               "<key>texture</key><string>" +
               texture +
               "</string>"
               "<key>frames</key><dict>" +
               frames + "</dict></dict></plist>\n";
    }
    /// One frame entry of a sheet.
    static std::string frameXml(const std::string& name, int x, int y, int w, int h, const std::string& extra = "")
    {
        return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
               "</integer><key>y</key><integer>" + std::to_string(y) + "</integer><key>w</key><integer>" +
               std::to_string(w) + "</integer><key>h</key><integer>" + std::to_string(h) + "</integer>" + extra +
               "</dict>";
    }

    TempDir dir;
};

} // namespace zrtest
