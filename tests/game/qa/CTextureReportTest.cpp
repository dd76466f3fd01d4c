// The texture report: one line per settled screen, drawn once, with what the cache holds then.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/qa/CTextureReport.h"
#include "game/run/CObjectManager.h"
#include "tests/support/ScreenFixture.h"

namespace {

class TextureReportTest : public zrtest::ScreenFixture {
protected:
    TextureReportTest() { tables = Tables::None; } // the start-up loads the shipped tables itself

    // The order matters: the report goes first, then the director is reset and the manager purged
    // while the app still exists, and the base fixture is torn down last.
    void TearDown() override
    {
        CTextureReport::uninstall();
        zen::Director::getInstance()->reset();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        textureReportApp.reset();
        ScreenFixture::TearDown();
    }

    std::unique_ptr<CGameApp> textureReportApp;
};

} // namespace

TEST_F(TextureReportTest, TheFlagInstallsAReportAndNothingElseDoes)
{
    // Both calls return true, so only getInstalled() tells whether a report was asked for.
    EXPECT_TRUE(CTextureReport::installFromFlags({{"autoplay", ""}}));
    EXPECT_EQ(CTextureReport::getInstalled(), nullptr);
    EXPECT_TRUE(CTextureReport::installFromFlags({{"texture-report", ""}}));
    EXPECT_NE(CTextureReport::getInstalled(), nullptr);
}

TEST_F(TextureReportTest, EachSettledScreenGetsOneLineWithTheCachesTexturesThen)
{
    zen::RefPtr<CTextureReport> report = CTextureReport::create(false);
    ASSERT_TRUE(report);
    // The report starts before the app launches, so that the first screen is already observed.
    report->start();
    textureReportApp = std::make_unique<CGameApp>();
    textureReportApp->setFirstScene(SCENE_ENTRANCE);
    ASSERT_TRUE(textureReportApp->applicationDidFinishLaunching());
    step(10);
    // The expected line is built from the live cache, so it must be taken before the next scene
    // changes what the cache holds.
    const std::string entrance = CTextureReport::describe("entrance", zen::TextureCache::instance().memoryUse()) + "\n";
    EXPECT_EQ(report->getLines(), entrance) << "one line, however many frames the screen stays";
    // The line above is compared with describe()'s own output; this ties its number to the cache's
    // real size.
    EXPECT_NE(entrance.find(std::to_string(zen::TextureCache::instance().size()) + " textures"), std::string::npos);

    CSceneManager::sharedManager()->runSceneByTag(SCENE_RANK_LIST, false);
    step(10);
    EXPECT_EQ(report->getLines(), entrance) << "not while the screens fade";
    // That makes 40 frames since the change of scene, enough for the fade to end and the hub's
    // line to be added after the first.
    step(30);
    const std::string hub = CTextureReport::describe("rank_list", zen::TextureCache::instance().memoryUse()) + "\n";
    EXPECT_EQ(report->getLines(), entrance + hub);
    report->stop();
}

TEST(TextureReportLine, SaysTheScreenTheTexturesAndTheirBytes)
{
    zen::TextureCache::MemoryUse use;
    use.textures = 31;
    // 200 KiB is 0.195 MiB, so the total prints as 14.2; the 300 KiB held in memory are 0.293 MiB
    // and print as 0.3.
    use.pixelBytes = 14 * 1024 * 1024 + 200 * 1024;
    use.heldBytes = 300 * 1024;
    EXPECT_EQ(CTextureReport::describe("hub", use),
              "textures on hub: 31 textures, 14.2 MiB of pixels, 0.3 MiB of them decoded in memory");
}
