// The hub (with and without its settings panel) and the person info screen drawn off-screen at
// 640 x 960. The pictures are kept in the build tree (screenshots/) for a look; the checks read
// pixels that must show the panel and the buttons, and the log must name no missing picture.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSetLayer.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/ScreenFixture.h"

namespace {

class HubScreenshotTest : public zrtest::ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        offscreen = zen::SdlRenderer::createOffscreen(640, 960);
        if (!offscreen)
            GTEST_SKIP() << "SDL cannot draw off-screen here";
        zen::Director::getInstance()->setRenderer(offscreen.get());
    }
    void TearDown() override
    {
        zen::Director::getInstance()->setRenderer(&renderer);
        ScreenFixture::TearDown();
        offscreen.reset();
    }

    /// The last frame, also saved as screenshots/`name`.png in the build tree.
    zen::Image shoot(const char* name)
    {
        zen::Image image;
        EXPECT_TRUE(offscreen->readPixels(image));
        const std::filesystem::path dir = std::filesystem::path(ZR_BINARY_DIR) / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        image.savePng((dir / (std::string(name) + ".png")).string());
        return image;
    }
    static zen::Color4B pixelIn(const zen::Image& image, const zen::Node* node, float fx, float fy)
    {
        const zen::Size& s = node->getContentSize();
        const zen::Vec2 at = node->convertToWorldSpace({fx * s.width, fy * s.height});
        const zen::Vec2 px = zen::Director::getInstance()->convertDesignToFrame(at);
        return image.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    }
    /// Lines of the log that tell of a missing picture or frame.
    std::vector<std::string> missing() const
    {
        std::vector<std::string> out;
        std::copy_if(logs.begin(), logs.end(), std::back_inserter(out), [](const std::string& line) {
            return line.find("no sprite frame") != std::string::npos || line.find("annot") != std::string::npos ||
                   line.find("missing") != std::string::npos;
        });
        return out;
    }
    static bool bluish(const zen::Color4B& c) { return c.b > c.r + 40 && c.b > 120; }

    std::unique_ptr<zen::SdlRenderer> offscreen;
};

TEST_F(HubScreenshotTest, TheHubAndItsSettingsPanel)
{
    ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    auto* hub = mainLayerAs<CRankListLayer>();
    ASSERT_NE(hub, nullptr);
    stepFor(0.5f);
    const zen::Image closed = shoot("hub");
    ASSERT_EQ(closed.width(), 640);
    // The shortcut buttons are blue.
    for (int i = 0; i < CRankListLayer::kShortcutCount; ++i)
        EXPECT_TRUE(bluish(pixelIn(closed, hub->getShortcut(i), 0.5f, 0.92f))) << i;

    tapNode(hub->getShortcut(3));
    stepFor(0.2f);
    const zen::Image open = shoot("hub_settings");
    CSetLayer* set = hub->getSetLayer();
    // The music switch is blue; the board's border is drawn where nothing was.
    EXPECT_TRUE(bluish(pixelIn(open, set->getMusicButton(), 0.5f, 0.7f)));
    EXPECT_NE(pixelIn(open, set->getPanel(), 0.5f, 0.02f), pixelIn(closed, set->getPanel(), 0.5f, 0.02f));

    // Music off: the red cross shows over the music icon.
    tapNode(set->getMusicButton());
    stepFor(0.2f);
    const zen::Image off = shoot("hub_settings_music_off");
    const zen::Color4B cross = pixelIn(off, set->getMusicCross(), 0.5f, 0.2f);
    EXPECT_GT(static_cast<int>(cross.r), static_cast<int>(cross.b) + 80);
    EXPECT_TRUE(missing().empty()) << missing().front();
}

TEST_F(HubScreenshotTest, ThePersonInfoScreen)
{
    archive()->setHeighScore(123456);
    ASSERT_TRUE(openScene(SCENE_PERSON_INFO));
    auto* info = mainLayerAs<CPersonInfoLayer>();
    ASSERT_NE(info, nullptr);
    stepFor(0.3f);
    const zen::Image image = shoot("person_info");
    EXPECT_TRUE(bluish(pixelIn(image, info->getBackButton(), 0.2f, 0.5f)));
    EXPECT_TRUE(missing().empty()) << missing().front();
}

} // namespace
