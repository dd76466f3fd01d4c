// The pause menu and the revive offer drawn off-screen at 640 × 960, as a player sees them.
// The pictures are kept in the build tree (screenshots/) for a look; the checks read a few
// pixels that must show the menu's buttons over the dimmed run.

#include <cstdlib>

#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CHudLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/RunScreenFixture.h"
#include "tests/support/ScreenshotFixture.h"

using namespace zrtest;

namespace {

class ScreenshotTest : public ScreenshotFixture<RunTest> {};

TEST_F(ScreenshotTest, ThePauseMenu)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(3.5f);
    game->pause();
    frames(20);
    const zen::Image image = shoot("pause_menu");
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 960);
    CPauseLayer* menu = game->getPauseLayer();
    EXPECT_TRUE(greenish(centreOf(image, menu->getContinueItem())));
    // Beside its word the leave button is orange.
    const zen::Color4B leave = pixelIn(image, menu->getBackItem(), 0.12f, 0.5f);
    EXPECT_GT(static_cast<int>(leave.r), static_cast<int>(leave.b) + 60);

    // Continue: the buttons go and the figure counts above the middle.
    tap(menu->getContinueItem());
    run(1.1f);
    const zen::Image counting = shoot("pause_countdown");
    EXPECT_FALSE(greenish(centreOf(counting, menu->getContinueItem())));
    const zen::Color4B figure = centreOf(counting, menu->getCountdownLabel());
    EXPECT_GT(static_cast<int>(figure.r), 150);
}

TEST_F(ScreenshotTest, TheRescueOffer)
{
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setSpareActor(ACTOR_WOMAN);
    archive()->setConsumePropCount(CONSUME_RELAY, 1);
    ASSERT_NE(startGame(), nullptr);
    run(3.5f);
    lastHit();
    run(1.f);
    ASSERT_EQ(gameLayer()->getPropsLayer()->getButtonCount(), 2u);
    const zen::Image image = shoot("rescue_offer");
    // A third of the way round, the dark sweep covers the top right of each button only.
    zen::Sprite* button = gameLayer()->getPropsLayer()->getButton(0);
    const zen::Color4B swept = pixelIn(image, button, 0.75f, 0.85f);
    const zen::Color4B clear = pixelIn(image, button, 0.25f, 0.15f);
    EXPECT_LT(static_cast<int>(swept.r) + swept.g + swept.b, static_cast<int>(clear.r) + clear.g + clear.b);
}

TEST_F(ScreenshotTest, TheReviveOffer)
{
    archive()->addDiamond(3);
    ASSERT_NE(startGame(), nullptr);
    run(3.5f);
    lastHit();
    ASSERT_TRUE(runUntilReviveOffer());
    frames(2);
    const zen::Image image = shoot("revive_offer");
    CReviveLayer* offer = gameLayer()->getReviveLayer();
    EXPECT_TRUE(greenish(centreOf(image, offer->getReviveButton())));
    const zen::Color4B cancel = centreOf(image, offer->getCancelButton());
    EXPECT_LT(std::abs(static_cast<int>(cancel.r) - static_cast<int>(cancel.b)), 40);
}

TEST_F(ScreenshotTest, AHudPromptStaysUnderTheReviveBoard)
{
    ASSERT_NE(startGame(), nullptr);
    run(3.5f);
    lastHit();
    ASSERT_TRUE(runUntilReviveOffer());
    // A milestone passed as the hero fell: its prompt shows in the middle of the screen, where
    // the board is.
    CHudLayer* hud = gameLayer()->getHudLayer();
    hud->distancePrompt(500);
    frames(40);
    zen::LabelFixedWidth* prompt = hud->getDistancePrompt();
    ASSERT_TRUE(prompt->isVisible());
    ASSERT_GT(prompt->getOpacity(), 200);
    const zen::Image withPrompt = shoot("revive_offer_with_prompt");
    prompt->setVisible(false);
    frames(1);
    const zen::Image without = shoot("revive_offer_without_prompt");
    int differ = 0;
    for (float fx = 0.1f; fx < 0.95f; fx += 0.1f)
        for (float fy = 0.2f; fy < 0.85f; fy += 0.2f) {
            const zen::Color4B a = pixelIn(withPrompt, prompt, fx, fy), b = pixelIn(without, prompt, fx, fy);
            differ += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)) >
                      30;
        }
    EXPECT_EQ(differ, 0) << "the prompt draws over the board";
}

} // namespace

namespace {

TEST_F(ScreenshotTest, TheSkillBeamFadesIntoTheRunWithoutABox)
{
    archive()->setConsumePropCount(CONSUME_LIGHT, 3);
    ASSERT_NE(startGame(), nullptr);
    run(3.5f);
    player()->setSkill();
    run(0.3f);
    const zen::Image image = shoot("skill_beam");
    // Bright along its core above the ship; beside the ship, where the picture used to end in a
    // hard line, the run shows through.
    const zen::Vec2 ship = player()->convertToWorldSpace({0.5f * player()->getContentSize().width, 0.f});
    const zen::Color4B core = image.pixel(static_cast<int>(ship.x), kShotHeight - 1 - static_cast<int>(ship.y + 300.f));
    EXPECT_GT(static_cast<int>(core.r) + core.g + core.b, 600);
    const int besideY = kShotHeight - 1 - static_cast<int>(ship.y + 0.3f * player()->getContentSize().height + 4.f);
    for (int dx : {-95, 95}) {
        const zen::Color4B side = image.pixel(static_cast<int>(ship.x) + dx, besideY);
        EXPECT_LT(static_cast<int>(side.r) + side.g + side.b, 200) << "the beam ends in a hard line at " << dx;
    }
}

TEST_F(ScreenshotTest, TheBossTipShowsItsLevelOnItsDarkStrip)
{
    ASSERT_NE(startGame(), nullptr);
    run(1.f);
    const float t = 2.f;
    gameLayer()->getFrontStaticLayer()->bossWarning(t, 6, MONSTER_ATTR_1);
    run(0.5f * t + 0.4f); // the tip has slid in and settled
    const zen::Image image = shoot("boss_tip");
    // The tip sits at the left edge, centred at cy + 0.1 H; "LV" at its bottom left corner and
    // "06" beside it, both on the tip's dark strip.
    const float tipBottom = CDisplay::cy + 0.1f * CDisplay::height - 50.f;
    auto at = [&](float x, float yAboveBottom) {
        return image.pixel(static_cast<int>(CDisplay::left + x),
                           kShotHeight - 1 - static_cast<int>(tipBottom + yAboveBottom));
    };
    const zen::Color4B gap = at(70.f, 21.f);
    EXPECT_LT(static_cast<int>(gap.r) + gap.g + gap.b, 240) << "no dark strip between LV and the level";
    int bright = 0;
    for (float x = 80.f; x < 130.f; x += 2.f)
        for (float y = 10.f; y < 34.f; y += 2.f) {
            const zen::Color4B p = at(x, y);
            bright += p.r > 200 && p.g > 160;
        }
    EXPECT_GT(bright, 40) << "the level is not where its strip is";
}

} // namespace
