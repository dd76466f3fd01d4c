#pragma once
// Shared set-up for sprite tests: a temporary asset folder, tiny pictures and sheets, and caches
// emptied between tests.

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/render/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zentest {

/// Each test gets an empty asset root in a temporary folder and empty caches.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldRoot_ = zen::FileUtils::instance().getAssetRoot();
        zen::FileUtils::instance().setAssetRoot(dir.path);
    }
    void TearDown() override
    {
        zen::AutoreleasePool::instance().drain();
        zen::AnimationCache::instance().removeAll();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        zen::FileUtils::instance().setAssetRoot(oldRoot_);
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
               "<key>format</key><string>" + format + "</string>"
               "<key>version</key><integer>" + std::to_string(version) + "</integer>"
               "<key>texture</key><string>" + texture + "</string>"
               "<key>frames</key><dict>" + frames + "</dict></dict></plist>\n";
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

private:
    std::string oldRoot_;
};

/// Draws `root` as a whole frame into `r` and returns the picture.
inline zen::Image drawFrame(zen::SdlRenderer& r, zen::Node* root)
{
    r.beginFrame();
    root->visit(r, zen::AffineTransform::identity());
    r.endFrame();
    zen::Image img;
    r.readPixels(img);
    return img;
}

/// A picture split into a left and a right half of two colours.
inline zen::Image halves(int w, int h, zen::Color4B left, zen::Color4B right)
{
    zen::Image img(w, h, left);
    img.fillRect(w / 2, 0, w - w / 2, h, right);
    return img;
}

} // namespace zentest
