#pragma once
// Screen tests that look at the picture: the running scene drawn off-screen by SDL at the design
// size, each shot kept as screenshots/NAME.png in the build tree for a look, and the checks a
// player's eye makes (the pixel under a node, missing pictures in the log, untranslated texts).
//
// Built on any screen fixture (ScreenFixture or one derived from it):
//
//     class HubScreenshotTest : public zrtest::ScreenshotFixture<zrtest::ScreenFixture> {};
//
//     TEST_F(HubScreenshotTest, TheShortcutsAreBlue)
//     {
//         ASSERT_TRUE(openScene(SCENE_RANK_LIST));
//         stepFor(0.5f);
//         const zen::Image hub = shoot("hub");
//         EXPECT_TRUE(bluish(pixelIn(hub, mainLayerAs<CRankListLayer>()->getShortcut(0), 0.5f, 0.92f)));
//         EXPECT_TRUE(missingPictures().empty());
//     }
//
// Where SDL cannot draw off-screen the test is skipped. Derived SetUp/TearDown call these
// first/last.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/Pixels.h"

namespace zen {
class Node;
} // namespace zen

namespace zrtest {

/// Width and height of the off-screen pictures (the design size).
inline constexpr int kShotWidth = 640;
inline constexpr int kShotHeight = 960;

/// Reads the last frame `renderer` drew and saves it as screenshots/`name`.png in the build tree.
zen::Image saveScreenshot(zen::SdlRenderer& renderer, const std::string& name);
/// The pixel of `image` under the point at fractions (fx, fy) of `node`'s content.
zen::Color4B pixelUnder(const zen::Image& image, const zen::Node* node, float fx, float fy);
/// The lines of `logs` that tell of a missing picture or frame.
std::vector<std::string> missingPictureLines(const std::vector<std::string>& logs);
/// Fails for every visible text under `root` that is still its translation key; `shot` names the picture.
void expectTextsTranslated(zen::Node* root, const std::string& shot);

template <class Base>
class ScreenshotFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        offscreen_ = zen::SdlRenderer::createOffscreen(kShotWidth, kShotHeight);
        if (!offscreen_)
            GTEST_SKIP() << "SDL cannot draw off-screen here";
        zen::Director::getInstance()->setRenderer(offscreen_.get());
    }
    // The base tears the scene down while the SDL renderer that made its textures still lives.
    void TearDown() override
    {
        zen::Director::getInstance()->setRenderer(&this->renderer);
        Base::TearDown();
        offscreen_.reset();
    }

    /// The last frame drawn, also saved as screenshots/`name`.png in the build tree.
    zen::Image shoot(const char* name) { return saveScreenshot(*offscreen_, name); }
    /// Fails for every line logged so far and every shown text still a translation key.
    void expectCleanScreen(const char* name) const
    {
        for (const std::string& line : this->logs)
            ADD_FAILURE() << name << ": " << line;
        expectTextsTranslated(Base::runningScene(), name);
    }
    /// Lines of the log that tell of a missing picture or frame.
    std::vector<std::string> missingPictures() const { return missingPictureLines(this->logs); }

    /// The pixel under the point at fractions (fx, fy) of `node`.
    static zen::Color4B pixelIn(const zen::Image& image, const zen::Node* node, float fx = 0.5f, float fy = 0.5f)
    {
        return pixelUnder(image, node, fx, fy);
    }
    using Base::centreOf;
    /// The pixel under the centre of `node`.
    static zen::Color4B centreOf(const zen::Image& image, const zen::Node* node) { return pixelIn(image, node); }

    static int brightness(const zen::Color4B& c) { return c.r + c.g + c.b; }
    static bool bluish(const zen::Color4B& c) { return c.b > c.r + 40 && c.b > 120; }
    static bool greenish(const zen::Color4B& c) { return c.g > c.r + 40 && c.g > c.b + 20; }
    static bool reddish(const zen::Color4B& c) { return c.r > c.g + 60 && c.r > c.b + 60; }

private:
    std::unique_ptr<zen::SdlRenderer> offscreen_;
};

} // namespace zrtest
