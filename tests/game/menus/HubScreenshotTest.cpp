// The hub (with and without its settings panel) and the person info screen drawn off-screen at
// 640 x 960. The pictures are kept in the build tree (screenshots/) for a look; the checks read
// pixels that must show the panel and the buttons, and the log must name no missing picture.

#include <gtest/gtest.h>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSetLayer.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScreenshotFixture.h"

namespace {

class HubScreenshotTest : public zrtest::ScreenshotFixture<zrtest::ScreenFixture> {};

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
    EXPECT_TRUE(missingPictures().empty()) << missingPictures().front();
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
    EXPECT_TRUE(missingPictures().empty()) << missingPictures().front();
}

} // namespace
