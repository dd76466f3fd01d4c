// The HUD: texts, icon tints, element layout, prop bars, and the three kinds of prompts.

#include <algorithm>
#include <cmath>

#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/run/CPlayer.h"
#include "game/scene/CHudLayer.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// The two tints the prop icons switch between: white while the prop can be used, grey while it
// cannot.
constexpr zen::Color3B kWhite{255, 255, 255};
constexpr zen::Color3B kGrey{166, 166, 166};

// A frozen run: the HUD is stepped by hand, its actions run with the frames.
class HudLayerTest : public SceneTest {
protected:
    // The base class sets up first, since startGame() depends on it. A failed assertion here keeps
    // GoogleTest from running the test body, so the tests can use both pointers unchecked.
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        // Only the run's flag is set, so actions still advance with each frame. pause() would stop
        // them too, and the fades and bars could not be timed.
        game->setPauseAll(true);
        hud = game->getHudLayer();
        ASSERT_NE(hud, nullptr);
    }

    /// `n` frames, each followed by the HUD's own step.
    void hudFrames(int n)
    {
        // The frame comes first, so the HUD's step sees actions that have already advanced and can
        // tidy up a bar or notice that ended in that very frame.
        for (int i = 0; i < n; ++i) {
            frames(1);
            hud->step(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest whole frame. With frames of 1/60 second, 0.55 seconds gives
    // 33 even if the division comes out as 32.999; plain truncation would lose a frame.
    void hudRun(float seconds) { hudFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// Children of the HUD that show the sprite frame `name`.
    std::vector<zen::Sprite*> spritesShowing(const char* name) const
    {
        std::vector<zen::Sprite*> found;
        // The frame is looked up once. If it is unknown, the null check in the loop leaves the
        // result empty instead of comparing with nothing.
        zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(name);
        // Only direct children are searched, so a picture inside the rank card is not found. The
        // pointers own nothing: a test that looks at a sprite after its removal must hold a
        // reference itself.
        for (zen::Node* child : hud->getChildren())
            if (auto* sprite = dynamic_cast<zen::Sprite*>(child); sprite && frame && sprite->isFrameDisplayed(frame))
                found.push_back(sprite);
        return found;
    }

    // Both pointers are set anew by SetUp() and own nothing; they are good for as long as the
    // scene holds the layers.
    CGameLayer* game = nullptr;
    CHudLayer* hud = nullptr;
};

TEST_F(HudLayerTest, SitsOnTheSceneBesideTheGameLayer)
{
    EXPECT_EQ(hud->getParent(), game->getParent());
    EXPECT_EQ(hud->getZOrder(), CGameLayer::kHudZ);
}

TEST_F(HudLayerTest, FiguresUseTheGlyphsAfterNine)
{
    struct Case {
        int score;
        float distance;
        int gold;
        const char* scoreText;
        const char* distanceText;
        const char* goldText;
    };
    // The characters ':' and ';' follow '9' in ASCII and stand for extra glyphs, placed after the
    // distance and before the gold. The distance is cut and not rounded: 678.9 shows 678 and
    // 499.99 shows 499.
    const Case cases[] = {
        {12345, 678.9f, 40, "12345", "678:;", ":;40"},
        {0, 0.f, 0, "0", "0:;", ":;0"},
        {7, 499.99f, 1, "7", "499:;", ":;1"},
    };
    for (const Case& c : cases) {
        CObjectManager* m = manager();
        // Gold is appended and not set, so each row has to start from a reset; without it the last
        // row would show 41 instead of 1.
        m->reset();
        m->setScore(c.score);
        m->setDistance(c.distance);
        m->appendGold(c.gold);
        hud->step(kFrame);
        EXPECT_EQ(hud->getScoreLabel()->getString(), c.scoreText);
        EXPECT_EQ(hud->getDistanceLabel()->getString(), c.distanceText);
        EXPECT_EQ(hud->getGoldLabel()->getString(), c.goldText);
    }
}

TEST_F(HudLayerTest, PropCountsShowTheStockAndIconsGreyWithoutAUseLeftOrWithoutStock)
{
    struct Case {
        int skillStock, skillUses, slowStock, slowUses;
        const char* skillText;
        const char* slowText;
        zen::Color3B skillColor, slowColor;
    };
    // An icon is white only if stock and remaining uses are both above zero, while the label shows
    // the stock alone. The second row's slow prop has 12 in stock and no uses left: the text is 12
    // and the icon grey.
    const Case cases[] = {
        {3, 0, 4, 9, "3", "4", kGrey, kWhite},  {0, 1, 12, 0, "0", "12", kGrey, kGrey},
        {5, 9, 0, 9, "5", "0", kWhite, kGrey},  {1, 1, 1, 1, "1", "1", kWhite, kWhite},
        {5, 9, 5, 9, "5", "5", kWhite, kWhite},
    };
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    for (const Case& c : cases) {
        archive->setConsumePropCount(CONSUME_LIGHT, c.skillStock);
        archive->setConsumePropCount(CONSUME_DECELERATE, c.slowStock);
        manager()->setSkillUses(c.skillUses);
        manager()->setSlowUses(c.slowUses);
        hud->step(kFrame);
        EXPECT_EQ(hud->getSkillCountLabel()->getString(), c.skillText);
        EXPECT_EQ(hud->getSlowCountLabel()->getString(), c.slowText);
        EXPECT_EQ(hud->getSkillIcon()->getColor(), c.skillColor);
        EXPECT_EQ(hud->getSlowIcon()->getColor(), c.slowColor);
    }
}

TEST_F(HudLayerTest, ACornerButtonTurnsSeeThroughWhileTheHeroIsUnderIt)
{
    CPlayer* hero = manager()->getPlayer();
    ASSERT_NE(hero, nullptr);
    // The height is kept, so the rows differ only in how far the hero stands to the side.
    const float heroY = hero->getPositionY();
    const struct {
        const char* where;
        float x;
        bool overSkill, overSlow;
    } cases[] = {
        {"in the middle", CDisplay::cx, false, false},
        {"at the left edge", CDisplay::left + 0.5f * hero->getContentSize().width, true, false},
        {"at the right edge", CDisplay::right - 0.5f * hero->getContentSize().width, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        hero->setPosition(c.x, heroY);
        hud->step(kFrame);
        // Only "below full" is compared, so the test does not depend on how transparent the button
        // becomes.
        EXPECT_EQ(hud->getSkillIcon()->getOpacity() < 255, c.overSkill);
        EXPECT_EQ(hud->getSlowIcon()->getOpacity() < 255, c.overSlow);
        // The stock under the button fades with it; the button keeps its ready or spent tint.
        EXPECT_EQ(hud->getSkillCountLabel()->getDisplayedOpacity(), hud->getSkillIcon()->getOpacity());
    }
}

TEST_F(HudLayerTest, ElementsArePlacedInScreenFractions)
{
    const float W = CDisplay::width;
    zen::MenuItem* pause = hud->getPauseItem();
    ASSERT_NE(pause, nullptr);
    // A null parent means that the parent is not checked. The pause item uses it, as it sits in a
    // menu of its own.
    struct Case {
        const char* name;
        zen::Node* node;
        zen::Node* parent;
        zen::Vec2 anchor;
        zen::Vec2 position;
    };
    zen::Sprite* skill = hud->getSkillIcon();
    zen::Sprite* slow = hud->getSlowIcon();
    // Anchors outside 0 to 1 keep the icons off the screen's edge. For an icon 100 wide, an anchor
    // of -0.2 at the left edge leaves a gap of 20, and 1.2 at the right edge leaves the same gap
    // there.
    const Case cases[] = {
        {"pause", pause, nullptr, {0.5f, 1.f}, {CDisplay::cx, CDisplay::top - 0.1f * pause->getContentSize().height}},
        {"score", hud->getScoreLabel(), hud, {0.f, 1.f}, {CDisplay::left + 0.05f * W, CDisplay::top - 10.f}},
        {"distance", hud->getDistanceLabel(), hud, {1.f, 1.2f}, {CDisplay::right, CDisplay::top}},
        {"gold", hud->getGoldLabel(), hud, {0.f, 1.f}, {CDisplay::left, CDisplay::top - 50.f}},
        {"skill icon", skill, hud, {-0.2f, -0.2f}, {CDisplay::left, CDisplay::bottom}},
        {"skill count", hud->getSkillCountLabel(), skill, {0.f, -0.1f}, {skill->getContentSize().width, 0.f}},
        {"slow icon", slow, hud, {1.2f, -0.2f}, {CDisplay::right, CDisplay::bottom}},
        {"slow count", hud->getSlowCountLabel(), slow, {1.f, -0.1f}, {0.f, 0.f}},
        {"distance prompt", hud->getDistancePrompt(), hud, {0.5f, 0.5f}, {CDisplay::cx, CDisplay::cy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        if (c.parent) {
            EXPECT_EQ(c.node->getParent(), c.parent);
        }
        EXPECT_FLOAT_EQ(c.node->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(c.node->getAnchorPoint().y, c.anchor.y);
        EXPECT_NEAR(c.node->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(c.node->getPositionY(), c.position.y, 1e-3);
    }
    EXPECT_FALSE(hud->getDistancePrompt()->isVisible());
    EXPECT_EQ(hud->getGoldLabel()->getString(), ":;0");
    // The pause button's menu sits at the origin, so the item's position is a screen position.
    EXPECT_EQ(pause->getParent()->getPosition(), zen::Vec2(0.f, 0.f));
}

TEST_F(HudLayerTest, NewestPropBarTakesTheTopSlotAndOthersMoveDown)
{
    // The top slot lies 40 percent of the screen height below the upper edge; on a screen 1000
    // high that is 400 down. Each further bar sits 75 lower.
    const float top = CDisplay::top - 0.4f * CDisplay::height;
    zen::ProgressTimer* score = hud->getPropBar(PROP_PROG_DOUBLE_SCORE);
    zen::ProgressTimer* magnet = hud->getPropBar(PROP_PROG_MAGNET);
    EXPECT_FALSE(score->isVisible());

    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 2.f);
    hud->step(kFrame);
    EXPECT_TRUE(score->isVisible());
    EXPECT_FLOAT_EQ(score->getPositionY(), top);

    // The step after this call places the bars: the newcomer goes to the front of the list and
    // takes the top slot, which pushes the older bar down.
    hud->setPropProgress(PROP_PROG_MAGNET, 10.f);
    hud->step(kFrame);
    EXPECT_FLOAT_EQ(magnet->getPositionX(), CDisplay::right);
    EXPECT_FLOAT_EQ(magnet->getPositionY(), top);
    EXPECT_FLOAT_EQ(score->getPositionY(), top - 75.f);
    EXPECT_FLOAT_EQ(magnet->getAnchorPoint().x, 1.2f);

    // Double score runs out: its bar hides itself and leaves the list; magnet keeps its slot.
    hudRun(2.1f);
    EXPECT_FALSE(score->isVisible());
    ASSERT_EQ(hud->getActiveBars().size(), 1u);
    EXPECT_EQ(hud->getActiveBars()[0], magnet);
    EXPECT_FLOAT_EQ(magnet->getPositionY(), top);
}

TEST_F(HudLayerTest, BarFillsOverTheDurationAndARenewalRestartsItInPlace)
{
    zen::ProgressTimer* score = hud->getPropBar(PROP_PROG_DOUBLE_SCORE);
    zen::ProgressTimer* magnet = hud->getPropBar(PROP_PROG_MAGNET);
    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 4.f);
    // The magnet's 20 seconds outlast the whole test, so the list keeps a second bar against which
    // the order can be checked.
    hud->setPropProgress(PROP_PROG_MAGNET, 20.f);
    hudRun(2.f);
    EXPECT_NEAR(score->getPercentage(), 50.f, 2.f);

    // A renewal sets the bar back to zero at once, before any step. As the bar is still active it
    // keeps its place behind the magnet and does not move to the front like a new one.
    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 4.f);
    EXPECT_FLOAT_EQ(score->getPercentage(), 0.f);
    hud->step(kFrame);
    ASSERT_EQ(hud->getActiveBars().size(), 2u);
    EXPECT_EQ(hud->getActiveBars()[0], magnet);
    EXPECT_EQ(hud->getActiveBars()[1], score);

    hudRun(3.5f); // 5.5 s after the first start, but only 3.5 s into the renewal
    EXPECT_TRUE(score->isVisible());
    // Now 4.1 seconds into the renewal, just past its 4, so the bar hides by the second start and
    // not the first.
    hudRun(0.6f);
    EXPECT_FALSE(score->isVisible());
}

TEST_F(HudLayerTest, APropNoticeRunsItsFullCourseWhenAlone)
{
    hud->propConsumePrompt(PROP_TIP_MAGNET);
    ASSERT_EQ(hud->getPromptQueue().size(), 1u);
    // The reference outlives the queue's entry, so the notice can still be asked for its parent
    // once it has been removed.
    zen::RefPtr<zen::Sprite> notice = hud->getPromptQueue().front();
    EXPECT_TRUE(notice->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame("use_prop_6.png")));
    EXPECT_FLOAT_EQ(notice->getPositionX(), CDisplay::cx + 0.2f * CDisplay::width);
    EXPECT_FLOAT_EQ(notice->getPositionY(), CDisplay::bottom + 0.3f * CDisplay::height);
    EXPECT_EQ(notice->getOpacity(), 150);

    // After a quarter second the notice has faded from 150 to full and slid left by a twentieth of
    // the screen width, from 0.2 to 0.15 right of the centre, without changing its height.
    hudRun(0.25f);
    EXPECT_EQ(notice->getOpacity(), 255);
    EXPECT_NEAR(notice->getPositionX(), CDisplay::cx + 0.15f * CDisplay::width, 0.5f);
    EXPECT_FLOAT_EQ(notice->getPositionY(), CDisplay::bottom + 0.3f * CDisplay::height);
    // At 0.85 seconds the notice is still up; the next wait brings it to 1.0, past its course of
    // 0.9.
    hudRun(0.6f);
    EXPECT_NE(notice->getParent(), nullptr);
    hudRun(0.15f);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_TRUE(hud->getPromptQueue().empty());
}

TEST_F(HudLayerTest, AWaitingNoticeCutsTheShownOneShortOnceItHasFadedIn)
{
    hud->propConsumePrompt(PROP_TIP_SKILL);
    hud->propConsumePrompt(PROP_TIP_SLOW);
    ASSERT_EQ(hud->getPromptQueue().size(), 2u);
    zen::RefPtr<zen::Sprite> first = hud->getPromptQueue()[0];
    zen::RefPtr<zen::Sprite> second = hud->getPromptQueue()[1];

    // The first notice is still fading in here, so the one behind it may not remove it yet. A
    // tenth of a second later the fade is over and it must be gone, long before its own 0.9
    // seconds.
    hudRun(0.15f);
    EXPECT_NE(first->getParent(), nullptr);
    EXPECT_EQ(second->getOpacity(), 150); // waiting, not yet animated
    hudRun(0.1f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(hud->getPromptQueue().size(), 1u);

    // The second one now has the screen to itself for its full 0.9 s.
    hudRun(0.8f);
    EXPECT_NE(second->getParent(), nullptr);
    hudRun(0.2f);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(hud->getPromptQueue().empty());
}

TEST_F(HudLayerTest, ANoticeThatHasGoneComesBackWithItsWholeCourse)
{
    // Notices are kept and shown again, also one that was cut short.
    hud->propConsumePrompt(PROP_TIP_SKILL);
    hud->propConsumePrompt(PROP_TIP_SLOW);
    // Both notices are held so that the later checks can compare identities and tell a reused
    // sprite from a new one.
    zen::RefPtr<zen::Sprite> skill = hud->getPromptQueue()[0];
    zen::RefPtr<zen::Sprite> slow = hud->getPromptQueue()[1];
    hudRun(0.3f);
    ASSERT_EQ(skill->getParent(), nullptr);

    hud->propConsumePrompt(PROP_TIP_SKILL);
    ASSERT_EQ(hud->getPromptQueue().size(), 2u);
    EXPECT_EQ(hud->getPromptQueue()[0], slow);
    EXPECT_EQ(hud->getPromptQueue()[1], skill) << "the gone notice of that kind is reused";
    EXPECT_EQ(skill->getParent(), hud);
    EXPECT_EQ(skill->getOpacity(), 150);
    EXPECT_FLOAT_EQ(skill->getPositionX(), CDisplay::cx + 0.2f * CDisplay::width);
    // The first skill notice is in the queue again, so this request needs another sprite; taking
    // the same one would put it in the queue twice.
    hud->propConsumePrompt(PROP_TIP_SKILL);
    ASSERT_EQ(hud->getPromptQueue().size(), 3u);
    EXPECT_NE(hud->getPromptQueue()[2], skill) << "a queued notice is never taken twice";

    // Three notices of 0.9 seconds take at most 2.7, so the queue has to be empty by now.
    hudRun(3.f);
    EXPECT_TRUE(hud->getPromptQueue().empty());
    hud->propConsumePrompt(PROP_TIP_SLOW);
    ASSERT_EQ(hud->getPromptQueue().front(), slow);
    hudRun(0.25f);
    EXPECT_EQ(slow->getOpacity(), 255);
    EXPECT_NEAR(slow->getPositionX(), CDisplay::cx + 0.15f * CDisplay::width, 0.5f);
    // In total 1.1 seconds after the notice was shown again, so its course ran to the end once
    // more although the first showing had been cut short.
    hudRun(0.85f);
    EXPECT_EQ(slow->getParent(), nullptr);
    EXPECT_TRUE(hud->getPromptQueue().empty());
}

TEST_F(HudLayerTest, KeptNoticeAnimationsDoNotHoldTheLayer)
{
    // Each notice keeps its animation for the next showing; were the layer among what that
    // animation holds, the layer and its notices would never be freed.
    const unsigned before = hud->getReferenceCount();
    hud->propConsumePrompt(PROP_TIP_SKILL);
    hud->propConsumePrompt(PROP_TIP_SLOW);
    // A tenth of a second in, one notice is being animated and the other is waiting, so both
    // states are covered by the first comparison.
    hudRun(0.1f);
    EXPECT_EQ(hud->getReferenceCount(), before) << "while shown";
    hudRun(3.f);
    ASSERT_TRUE(hud->getPromptQueue().empty());
    EXPECT_EQ(hud->getReferenceCount(), before) << "once gone";
}

TEST_F(HudLayerTest, ABarRenewedWithAnotherDurationFillsOverTheNewOne)
{
    zen::ProgressTimer* score = hud->getPropBar(PROP_PROG_DOUBLE_SCORE);
    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 4.f);
    hudRun(4.1f);
    ASSERT_FALSE(score->isVisible());
    // With the new duration half a second fills half the bar. If the earlier 4 seconds were still
    // in use, it would stand at only 12.5 percent.
    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 1.f);
    hudRun(0.5f);
    EXPECT_NEAR(score->getPercentage(), 50.f, 2.f);
    hudRun(0.6f);
    EXPECT_FALSE(score->isVisible());
    // Going back to the longer duration checks the other direction: a bar that kept the 1 second
    // would have hidden before the 2 seconds are over.
    hud->setPropProgress(PROP_PROG_DOUBLE_SCORE, 4.f);
    hudRun(2.f);
    EXPECT_NEAR(score->getPercentage(), 50.f, 2.f);
}

TEST_F(HudLayerTest, ANoticeWithoutAPictureIsIgnored)
{
    const std::size_t children = hud->getChildrenCount();
    // The cast gives a mark that has no picture. The request must add neither a queue entry nor a
    // child to the HUD.
    hud->propConsumePrompt(static_cast<PropUseTipMark>(9));
    EXPECT_TRUE(hud->getPromptQueue().empty());
    EXPECT_EQ(hud->getChildrenCount(), children);
}

TEST_F(HudLayerTest, DistanceMilestoneFadesInStaysAndHides)
{
    zen::LabelFixedWidth* prompt = hud->getDistancePrompt();
    hud->distancePrompt(1500);
    EXPECT_EQ(prompt->getString(), "1500:;");
    EXPECT_TRUE(prompt->isVisible());
    // The prompt is visible from the first moment but fully transparent, so visibility alone does
    // not tell whether the player can see it.
    EXPECT_EQ(prompt->getOpacity(), 0);
    hudRun(0.55f);
    EXPECT_EQ(prompt->getOpacity(), 255);
    hudRun(0.9f);
    EXPECT_EQ(prompt->getOpacity(), 255);
    // 2.05 seconds after the start, which is past the fade in, the stay and the fade out.
    hudRun(0.6f);
    EXPECT_FALSE(prompt->isVisible());

    // A new milestone in the middle of a showing restarts it from transparent.
    hud->distancePrompt(2000);
    hudRun(1.f);
    hud->distancePrompt(2500);
    EXPECT_EQ(prompt->getString(), "2500:;");
    EXPECT_EQ(prompt->getOpacity(), 0);
    // This is 2.9 seconds after the first showing began, when its hiding would long have struck.
    // The prompt is still visible because the restart dropped the old sequence and is itself only
    // 1.9 seconds in.
    hudRun(1.9f);
    EXPECT_TRUE(prompt->isVisible());
}

TEST_F(HudLayerTest, BossKillShowsTheBannerThenTheRankCardWithTheScore)
{
    // The second argument picks the rank picture, here boss_rank_2.png. Banner and card are both
    // added at once, the card hidden until the banner has gone.
    hud->bossKilledPrompt(3000, 2);
    std::vector<zen::Sprite*> banners = spritesShowing("boss_kill.png");
    std::vector<zen::Sprite*> cards = spritesShowing("rank_background.png");
    ASSERT_EQ(banners.size(), 1u);
    ASSERT_EQ(cards.size(), 1u);
    // Held by reference because both sprites remove themselves during the test and are still asked
    // for their parent afterwards.
    zen::RefPtr<zen::Sprite> banner = banners[0];
    zen::RefPtr<zen::Sprite> card = cards[0];
    const float y = CDisplay::cy + 0.1f * CDisplay::height;
    EXPECT_FLOAT_EQ(banner->getPositionX(), CDisplay::left);
    EXPECT_FLOAT_EQ(banner->getPositionY(), y);
    EXPECT_FALSE(card->isVisible());

    // The card holds the rank picture and the score, both at its centre.
    bool rank = false, score = false;
    for (zen::Node* child : card->getChildren()) {
        if (auto* s = dynamic_cast<zen::Sprite*>(child))
            rank = s->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame("boss_rank_2.png"));
        // The score text starts with a space and the ':' glyph. With its anchor at 0 the label
        // begins at its position and grows to the right, so longer scores do not shift its start.
        if (auto* l = dynamic_cast<zen::LabelFixedWidth*>(child)) {
            score = l->getString() == " :3000";
            EXPECT_FLOAT_EQ(l->getAnchorPoint().x, 0.f);
        }
    }
    EXPECT_TRUE(rank);
    EXPECT_TRUE(score);

    hudRun(0.5f); // the banner is centred
    // Half a width right of the centre is the centred place for a sprite that hangs by its right
    // edge. For a banner 400 wide that is cx + 200.
    EXPECT_NEAR(banner->getPositionX(), CDisplay::cx + 0.5f * banner->getContentSize().width, 0.01f);
    hudRun(0.8f); // 1.3 s: the banner has gone, the card is out
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_TRUE(card->isVisible());
    hudRun(1.5f); // 2.8 s
    EXPECT_EQ(card->getParent(), nullptr);
}

TEST_F(HudLayerTest, BossKillWithAMissingRankPictureShowsOnlyTheBanner)
{
    // There is no picture for rank 99, so the card is left out as a whole and not shown empty,
    // while the banner still appears.
    hud->bossKilledPrompt(100, 99);
    EXPECT_EQ(spritesShowing("boss_kill.png").size(), 1u);
    EXPECT_TRUE(spritesShowing("rank_background.png").empty());
}

} // namespace
