// The timed prop offer: what the opening offer holds by blessing and stock, what a tap spends
// and gives, the rescue offer by die sprint and by relay, and the close after three seconds.

#include "engine/scene/Animation.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/RunScreenFixture.h"

using namespace zrtest;

namespace {

using Handler = CPropsPromptLayer::PropHandler;

// Shared ground for the prop offer tests. A test sets the stock in the archive, starts a run or
// deals the last hit so that an offer opens, and then taps a button or lets the time run out.
// Buttons, handlers, shades and name labels are reached by the same index, left to right, and are
// gone once the offer closes.
class PropsPromptTest : public RunTest {
protected:
    // Goes through the current game layer on each call, so it needs a started run.
    CPropsPromptLayer* props() { return gameLayer()->getPropsLayer(); }
    /// Button sounds played so far.
    std::size_t touchSounds() const
    {
        // Counts recorded playEffect calls whose path ends in the sound's name, so the folder in
        // front does not matter. Tests compare the count before and after a tap instead of
        // expecting a total.
        std::size_t n = 0;
        for (const auto& call : audio.calls()) {
            const std::string tail = "sound/touch.ogg";
            // The length is tested first because the subtraction is unsigned: for a shorter path
            // it would wrap to a huge position and compare() would throw. For "a/sound/touch.ogg",
            // 17 characters against 15, the comparison starts at position 2. The bool adds 1 or 0
            // to the count.
            n += call.name == "playEffect" && call.path.size() >= tail.size() &&
                 call.path.compare(call.path.size() - tail.size(), tail.size(), tail) == 0;
        }
        return n;
    }
    /// The icon on button `i` shows the sprite frame `name`.
    bool showsPicture(std::size_t i, const char* name)
    {
        zen::Sprite* button = props()->getButton(i);
        zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(name);
        // The icon is one child among others, such as the name label, so children that are not
        // sprites or show another frame are passed over. An unknown frame name gives a null frame
        // and so false, never a match with an icon that has no frame.
        for (zen::Node* child : button->getChildren()) {
            auto* icon = dynamic_cast<zen::Sprite*>(child);
            if (icon && frame && icon->getDisplayFrame() == frame)
                return true;
        }
        return false;
    }
    /// Button `i` says which prop it spends: its name, localised, sits under the icon, centred,
    /// no wider than the room between two buttons.
    void expectNamed(std::size_t i)
    {
        zen::Sprite* button = props()->getButton(i);
        zen::LabelTrueType* name = props()->getNameLabel(i);
        ASSERT_NE(name, nullptr);
        // The expected name is derived from the button's handler, so the test fails if a button
        // says one prop and spends another.
        const char* key = CPropsPromptLayer::nameKeyOf(props()->getHandler(i));
        ASSERT_NE(key, nullptr);
        // Getting the key itself back is how a missing translation shows.
        EXPECT_NE(local(key), key) << "no translation for " << key;
        EXPECT_EQ(name->getString(), local(key));
        EXPECT_EQ(name->getParent(), button);
        // The box is in the parent's space, here the button's own: y = 0 is the button's bottom
        // edge, so a top at or below 0 means the name lies under it.
        const zen::Rect box = name->boundingBox();
        EXPECT_LE(box.getMaxY(), 0.f) << "the name covers the icon";
        EXPECT_NEAR(box.getMidX(), 0.5f * button->getContentSize().width, 0.5f);
        // For a button 100 wide the name may take up to 160.5, the half unit being slack for
        // rounding. Centred at 50, it then sticks out by about 30 on either side.
        EXPECT_LE(box.size.width, 1.6f * button->getContentSize().width + 0.5f);
    }
};

// ---- the opening offer ------------------------------------------------------------------------

struct OpeningCase {
    // Also used as the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int bless;        ///< stored blessing (-1 none)
    int sprints;      ///< sprint props owned
    Handler handler;  ///< the one button's handler, null for no offer
    float sprint;     ///< opening sprint a tap gives
    int blessAfter;   ///< blessing after the tap
    int sprintsAfter; ///< sprint props after the tap
};

// Lets googletest print the row's name in a failure instead of the raw bytes of the struct.
void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpeningOfferTest : public PropsPromptTest, public testing::WithParamInterface<OpeningCase> {};

// Follows one opening offer from start to end: what is on the button, what the tap gives, what it
// takes from the stock, what reaches the disk, and that the offer is closed afterwards.
TEST_P(OpeningOfferTest, OffersByBlessingAndStockAndATapSpendsTheRightOne)
{
    const OpeningCase& c = GetParam();
    // The stock must be in place before startGame(), since the offer is made up as the run starts.
    archive()->setConsumePropCount(CONSUME_BLESS, c.bless);
    archive()->setConsumePropCount(CONSUME_SPRINT, c.sprints);
    ASSERT_NE(startGame(), nullptr);
    // A row without a handler expects no offer at all, and nothing below applies, as there is no
    // button to look at.
    if (!c.handler) {
        EXPECT_EQ(props()->getButtonCount(), 0u);
        EXPECT_FALSE(props()->isVisible());
        return;
    }
    // An ASSERT, because everything after it reads button 0.
    ASSERT_EQ(props()->getButtonCount(), 1u);
    EXPECT_TRUE(props()->isVisible());
    EXPECT_EQ(props()->getHandler(0), c.handler);
    EXPECT_TRUE(showsPicture(0, "article6.png"));
    expectNamed(0);
    // The run moves while the offer is up.
    EXPECT_FALSE(gameLayer()->getPauseAll());

    const std::size_t before = touchSounds();
    tap(props()->getButton(0));
    EXPECT_EQ(touchSounds(), before + 1);
    EXPECT_TRUE(player()->isOpeningSprint());
    EXPECT_FLOAT_EQ(player()->getOpeningSprintDist(), c.sprint);
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_BLESS), c.blessAfter);
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_SPRINT), c.sprintsAfter);
    // Spending the prop saved the archive.
    zen::Json saved;
    ASSERT_TRUE(savedArchive(saved));
    // Read from the saved file and not from memory, as a prop spent only in memory would be back
    // after a restart.
    EXPECT_EQ(saved["consume"]["bless"].get<int>(), c.blessAfter);
    EXPECT_EQ(saved["consume"]["sprint"].get<int>(), c.sprintsAfter);
    // The tap closed the offer.
    EXPECT_EQ(props()->getButtonCount(), 0u);
    EXPECT_FALSE(props()->isVisible());
}

// A sprint blessing is used before the stock: with a blessing and 5 props the tap leaves 5.
// Without one, a prop pays: 2 become 1. A blessing of another kind does not count here, so the
// prop is spent, and that blessing too reads -1 by then. The handler and the distance go together:
// onSprit1500 gives 1500, onSprit3000 gives 3000.
const OpeningCase kOpeningCases[] = {
    {"Bless1500WithSprintsSpendsTheBlessing", BLESS_SPRINT_1500, 5, &CPropsPromptLayer::onSprit1500, 1500.f, -1, 5},
    {"Bless3000SpendsTheBlessing", BLESS_SPRINT_3000, 2, &CPropsPromptLayer::onSprit3000, 3000.f, -1, 2},
    {"NoBlessingSpendsASprintProp", -1, 2, &CPropsPromptLayer::onSprit3000, 3000.f, -1, 1},
    {"AnotherBlessingSpendsASprintProp", BLESS_DIE_SPRINT, 1, &CPropsPromptLayer::onSprit3000, 3000.f, -1, 0},
    {"NothingToOffer", -1, 0, nullptr, 0.f, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(ByBlessingAndStock, OpeningOfferTest, testing::ValuesIn(kOpeningCases),
                         [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(PropsPromptTest, TheOfferDarkensForThreeSecondsThenClosesWithNothingSpent)
{
    archive()->setConsumePropCount(CONSUME_SPRINT, 3);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_EQ(props()->getButtonCount(), 1u);
    // Held by a RefPtr because closing the offer removes the button, and its parent is still read
    // after that.
    const zen::RefPtr<zen::Sprite> button = props()->getButton(0);
    EXPECT_EQ(button->getParent(), props());
    EXPECT_EQ(button->getZOrder(), 1);
    // One button sits in the middle of the screen.
    EXPECT_FLOAT_EQ(button->getPositionX(), std::trunc(CDisplay::left + CDisplay::width / 2.f));
    EXPECT_FLOAT_EQ(button->getPositionY(), CDisplay::cy);
    // A plain pointer, so it may be read only while the offer is open. The checks after closing
    // leave it alone.
    zen::ProgressTimer* shade = props()->getShade(0);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getType(), zen::ProgressTimerType::Radial);
    EXPECT_EQ(shade->getOpacity(), CPropsPromptLayer::kShadeOpacity);
    // The shade has only just started: 5 percent of three seconds is 0.15 seconds.
    EXPECT_LT(shade->getPercentage(), 5.f);
    run(1.5f);
    // 1.5 of 3 seconds is half the sweep. The tolerance of 3 points is worth about 0.09 seconds
    // and takes up the frames that pass around the run() calls.
    EXPECT_NEAR(shade->getPercentage(), 50.f, 3.f);
    EXPECT_TRUE(props()->isVisible());
    // Brings the total to 3.1 seconds, just past the end of the offer.
    run(1.6f);
    EXPECT_FALSE(props()->isVisible());
    EXPECT_EQ(props()->getButtonCount(), 0u);
    EXPECT_EQ(button->getParent(), nullptr);
    // Running out of time must cost nothing: the stock is unchanged and no sprint has begun.
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_SPRINT), 3);
    EXPECT_FALSE(player()->isOpeningSprint());
}

// An opening offer must not get in the way of play: a touch that misses the button neither closes
// the offer nor spends anything, and still goes on to the layer that steers.
TEST_F(PropsPromptTest, ATapBesideTheButtonDoesNothingAndStillSteersTheHero)
{
    archive()->setConsumePropCount(CONSUME_SPRINT, 3);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_EQ(props()->getButtonCount(), 1u);
    const float heroX = player()->getPositionX();
    const int finger = 901;
    // Near the left edge, well away from the single button in the middle of the screen.
    const zen::Vec2 beside{CDisplay::left + 40.f, CDisplay::bottom + 200.f};
    touches()->touchBegan(finger, beside);
    touches()->touchMoved(finger, {beside.x + 60.f, beside.y});
    touches()->touchEnded(finger, {beside.x + 60.f, beside.y});
    EXPECT_EQ(props()->getButtonCount(), 1u);
    EXPECT_TRUE(props()->isVisible());
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_SPRINT), 3);
    EXPECT_FALSE(player()->isOpeningSprint());
    // The control layer still got the drag.
    EXPECT_GT(player()->getPositionX(), heroX);
}

// Even a touch that hits the button is not swallowed. One finger both takes the sprint and drags
// the hero, so a player who is steering does not lose the drag by touching the button.
TEST_F(PropsPromptTest, ATapOnTheButtonAlsoReachesTheControlLayer)
{
    archive()->setConsumePropCount(CONSUME_SPRINT, 3);
    ASSERT_NE(startGame(), nullptr);
    ASSERT_EQ(props()->getButtonCount(), 1u);
    zen::Sprite* button = props()->getButton(0);
    // Worked out before the touch, since using the button closes the offer and takes the button
    // off its parent.
    const zen::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    const float heroX = player()->getPositionX();
    const int finger = 902;
    touches()->touchBegan(finger, at);
    touches()->touchMoved(finger, {at.x - 50.f, at.y});
    touches()->touchEnded(finger, {at.x - 50.f, at.y});
    EXPECT_TRUE(player()->isOpeningSprint());
    // The drag went 50 to the left, so a smaller x shows that the control layer saw it.
    EXPECT_LT(player()->getPositionX(), heroX);
}

// ---- the rescue offer -------------------------------------------------------------------------

struct RescueCase {
    // Also used as the test's name, so the same limits on its characters apply.
    const char* name;
    // Stored blessing, -1 for none. The test sets it after the run has started, unlike the props.
    int bless;
    // Die sprint props owned. Either one of these or the die sprint blessing is enough for the die
    // sprint button.
    int dieSprints;
    // Relay props owned. A relay is offered only together with a spare hero other than the one in
    // play.
    int relays;
    int spare;                     ///< spare hero (-1 none); unlocked when set
    std::vector<Handler> handlers; ///< the buttons, left to right
};

// Names the row in a failure message, as for the opening cases.
void PrintTo(const RescueCase& c, std::ostream* os)
{
    *os << c.name;
}

class RescueOfferTest : public PropsPromptTest, public testing::WithParamInterface<RescueCase> {};

// The last hit freezes the run and then takes one of two ways: with something to offer the prop
// buttons come up and the revive offer stays hidden, with nothing the revive offer opens straight
// away.
TEST_P(RescueOfferTest, OffersWhatTheStockAllowsAndWithNothingOpensTheReviveOfferAtOnce)
{
    const RescueCase& c = GetParam();
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, c.dieSprints);
    archive()->setConsumePropCount(CONSUME_RELAY, c.relays);
    // With -1 the archive's spare hero is left as the fixture has it.
    if (c.spare >= 0) {
        archive()->setActorLocked(static_cast<ActorType>(c.spare), false);
        archive()->setSpareActor(c.spare);
    }
    ASSERT_NE(startGame(), nullptr);
    // The run has consumed run-long blessings; the rescue blessing is set as the run holds it.
    archive()->setConsumePropCount(CONSUME_BLESS, c.bless);
    lastHit();
    EXPECT_TRUE(gameLayer()->getPauseAll());
    CReviveLayer* revive = gameLayer()->getReviveLayer();
    // An ASSERT, because the loop below uses the same index for the buttons and for the expected
    // handlers.
    ASSERT_EQ(props()->getButtonCount(), c.handlers.size());
    if (c.handlers.empty()) {
        EXPECT_FALSE(props()->isVisible());
        EXPECT_TRUE(revive->isVisible());
        // No death was asked for: the hero stays hit while the offer runs.
        run(3.5f);
        // 3.5 seconds is longer than a prop offer lasts, so a death set to come at the end of such
        // an offer would have struck by now.
        EXPECT_EQ(player()->getState(), ACTOR_STATE_HIT);
        return;
    }
    EXPECT_TRUE(props()->isVisible());
    EXPECT_FALSE(revive->isVisible());
    // n buttons cut the width into n + 1 equal parts, and the result is cut to a whole number.
    // With left 0 and width 640, one button sits at 320, and two sit at 213 and 426.
    const float n = static_cast<float>(c.handlers.size());
    for (std::size_t i = 0; i < c.handlers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(props()->getHandler(i), c.handlers[i]);
        EXPECT_EQ(props()->getButton(i)->getZOrder(), static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(props()->getButton(i)->getPositionX(),
                        std::trunc(CDisplay::left + CDisplay::width * static_cast<float>(i + 1) / (n + 1.f)));
        EXPECT_TRUE(showsPicture(i, c.handlers[i] == &CPropsPromptLayer::onRelay ? "icon_relay.png" : "bless3.png"));
        expectNamed(i);
    }
}

// The rows without buttons each lack one condition of the relay: no spare hero, a spare who is the
// hero already in play, or a spare but no relay prop. In BothSideBySide the die sprint comes
// first, on the left.
const RescueCase kRescueCases[] = {
    {"BlessingAloneOffersTheDieSprint", BLESS_DIE_SPRINT, 0, 0, -1, {&CPropsPromptLayer::onDieSprint}},
    {"DieSprintProp", -1, 1, 0, -1, {&CPropsPromptLayer::onDieSprint}},
    {"RelayWithASpareHero", -1, 0, 1, ACTOR_WOMAN, {&CPropsPromptLayer::onRelay}},
    {"BothSideBySide", -1, 2, 1, ACTOR_WOMAN, {&CPropsPromptLayer::onDieSprint, &CPropsPromptLayer::onRelay}},
    {"RelayWithoutASpareHero", -1, 0, 1, -1, {}},
    {"RelayToTheHeroInPlay", -1, 0, 1, ACTOR_MAN, {}},
    {"NothingAtAll", -1, 0, 0, ACTOR_WOMAN, {}},
};

INSTANTIATE_TEST_SUITE_P(ByStock, RescueOfferTest, testing::ValuesIn(kRescueCases),
                         [](const testing::TestParamInfo<RescueCase>& info) { return std::string(info.param.name); });

// Follows the rescue by blessing to its end: the offer is taken after one second, the hero is
// alive again at once, and when the sprint is over the death comes after all.
TEST_F(PropsPromptTest, TheDieSprintFromTheBlessingRescuesTheHeroForTenSeconds)
{
    // With no prop in stock, only the blessing can pay for the button.
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 0);
    ASSERT_NE(startGame(), nullptr);
    // Set after the start, because starting a run uses up a stored die sprint blessing.
    archive()->setConsumePropCount(CONSUME_BLESS, BLESS_DIE_SPRINT);
    // Puts the blessing on disk, so that the -1 read back later must have been written by the tap.
    ASSERT_TRUE(archive()->saveArchive());
    lastHit();
    ASSERT_EQ(props()->getButtonCount(), 1u);
    // Taps in the middle of the offer, while its three-second clock is running, so that the rescue
    // has something to cancel.
    run(1.f);
    tap(props()->getButton(0));
    EXPECT_FALSE(props()->isVisible());
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_BLESS), -1);
    zen::Json saved;
    ASSERT_TRUE(savedArchive(saved));
    EXPECT_EQ(saved["consume"]["bless"].get<int>(), -1);
    EXPECT_TRUE(player()->isDieRush());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_NORMAL);
    EXPECT_FALSE(gameLayer()->getPauseAll());
    // The death the offer had asked for does not come ...
    run(3.f);
    // Four seconds have passed since the hit, so the end of the offer at three is behind and did
    // not kill the hero.
    EXPECT_NE(player()->getState(), ACTOR_STATE_DIE);
    EXPECT_FALSE(gameLayer()->getReviveLayer()->isVisible());
    // ... the sprint's end kills the hero, and the revive offer follows.
    run(7.5f);
    // 3 + 7.5 = 10.5 seconds after the tap, just past the sprint's ten.
    EXPECT_EQ(player()->getState(), ACTOR_STATE_DIE);
    EXPECT_TRUE(runUntilReviveOffer(3.f));
}

// The same button with the other means of payment: without the blessing one prop goes, 2 to 1, in
// memory and in the saved file.
TEST_F(PropsPromptTest, TheDieSprintPropIsSpentWhenThereIsNoBlessing)
{
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 2);
    ASSERT_NE(startGame(), nullptr);
    lastHit();
    ASSERT_EQ(props()->getButtonCount(), 1u);
    tap(props()->getButton(0));
    EXPECT_TRUE(player()->isDieRush());
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_DIE_SPRINT), 1);
    zen::Json saved;
    ASSERT_TRUE(savedArchive(saved));
    EXPECT_EQ(saved["consume"]["dieSprint"].get<int>(), 1);
}

TEST_F(PropsPromptTest, TheRelayPutsTheSpareHeroInPlayAndTheRunGoesOn)
{
    // The spare hero has to be unlocked and chosen before the run, and a relay prop owned, or the
    // last hit would not offer the relay.
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setSpareActor(ACTOR_WOMAN);
    archive()->setConsumePropCount(CONSUME_RELAY, 1);
    ASSERT_NE(startGame(), nullptr);
    run(1.f);
    // Keeps the old hero alive after the swap. That makes the comparison with the new one sound,
    // since a freed object's address could be used again.
    const zen::RefPtr<CPlayer> fallen = player();
    // A copy of the position at the moment before the hit, at which the new hero has to appear.
    const zen::Vec2 where = fallen->getPosition();
    lastHit();
    ASSERT_EQ(props()->getButtonCount(), 1u);
    tap(props()->getButton(0));
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_RELAY), 0);
    // The relay changes the hero in play but not the one the run began with, which getFirstActor()
    // still names.
    EXPECT_EQ(archive()->getSelectActor(), ACTOR_WOMAN);
    EXPECT_EQ(archive()->getFirstActor(), ACTOR_MAN);
    ASSERT_NE(player(), fallen.get());
    EXPECT_EQ(player()->getActorType(), ACTOR_WOMAN);
    EXPECT_FLOAT_EQ(player()->getPositionX(), where.x);
    EXPECT_FALSE(gameLayer()->getPauseAll());
    // The fallen hero's pending death went with it: the run keeps moving.
    const float distance = manager()->getDistance();
    // Four seconds outlast the offer's three, so a death left over from the old hero would have
    // struck the new one by now.
    run(4.f);
    EXPECT_NE(player()->getState(), ACTOR_STATE_DIE);
    EXPECT_GT(manager()->getDistance(), distance);
    EXPECT_FALSE(gameLayer()->getReviveLayer()->isVisible());
}

// The other way out of a rescue offer: nobody taps, the hero dies when time is up, the run moves
// for the explosion and freezes again for the revive offer.
TEST_F(PropsPromptTest, UntouchedTheRescueEndsInDeathAfterThreeSecondsAndTheReviveOffer)
{
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
    ASSERT_NE(startGame(), nullptr);
    lastHit();
    ASSERT_EQ(props()->getButtonCount(), 1u);
    // Just before the end nothing has changed: the offer is up, the hero is hit but not dying, the
    // run is frozen. The next 0.2 seconds carry the clock to 3.1.
    run(2.9f);
    EXPECT_TRUE(props()->isVisible());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_HIT);
    EXPECT_TRUE(gameLayer()->getPauseAll());
    run(0.2f);
    EXPECT_FALSE(props()->isVisible());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_DIE);
    // The run moves while the hero explodes, then freezes for the revive offer.
    EXPECT_FALSE(gameLayer()->getPauseAll());
    EXPECT_TRUE(runUntilReviveOffer(3.f));
    EXPECT_TRUE(gameLayer()->getPauseAll());
    // One fatal hit gives one vibration, though the hit, the death and the revive offer follow
    // each other.
    EXPECT_EQ(host.countCalls("vibrat"), 1u);
    // An offer that runs out keeps the prop in stock.
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_DIE_SPRINT), 1);
}

TEST_F(PropsPromptTest, WithNothingToRescueTheHeroExplodesBeforeTheReviveBoardComesUp)
{
    archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 0);
    archive()->setConsumePropCount(CONSUME_RELAY, 0);
    ASSERT_NE(startGame(), nullptr);
    run(0.5f);
    // The count so far, so that only a blast caused by the last hit is measured.
    const std::size_t blasts = audio.countCalls("playEffect", "sound/explosion.ogg");
    lastHit();
    CReviveLayer* revive = gameLayer()->getReviveLayer();
    // The offer itself is open at once: it dims the run and holds the touches; its countdown
    // waits for the board.
    ASSERT_TRUE(revive->isVisible());
    EXPECT_FALSE(revive->isCountingDown());
    EXPECT_EQ(revive->getCountdownLabel()->getString(), "5");
    EXPECT_EQ(audio.countCalls("playEffect", "sound/explosion.ogg"), blasts + 1);
    // The waits are taken from the animation's own length, so the test still holds if its frames
    // or their speed change.
    const float explosion = gameLayer()->getFrontStaticLayer()->getActorDieAnimation()->getDuration();
    // Keeps the next wait clearly above zero, since 0.1 is taken off it.
    ASSERT_GT(explosion, 0.2f);
    // Stops 0.1 seconds before the blast ends, when the board must still be hidden. The 0.3
    // seconds after that lead to 0.2 past the end.
    run(explosion - 0.1f);
    EXPECT_FALSE(revive->getBoard()->isVisible()) << "the board hides the explosion";
    EXPECT_EQ(player()->getOpacity(), 0) << "the hero is gone under the blast";
    run(0.3f);
    EXPECT_TRUE(revive->getBoard()->isVisible());
    // Full size: by now the board has settled, whatever way it came in.
    EXPECT_FLOAT_EQ(revive->getBoard()->getScale(), 1.f);
    EXPECT_TRUE(revive->isCountingDown());
    // Still "5", because the countdown began with the board and not with the hit, so the player
    // has the full time to choose.
    EXPECT_EQ(revive->getCountdownLabel()->getString(), "5");

    // Revived, the hero is back whole and the next offer shows its board at once.
    archive()->addDiamond(CReviveLayer::kReviveCost);
    // The tap can revive because the cost was credited just before.
    tap(revive->getReviveButton());
    EXPECT_FALSE(revive->isVisible());
    EXPECT_EQ(player()->getOpacity(), 255);
    // Called directly, with no hit and so no blast to wait for. The delay of the first offer must
    // not stick to the layer.
    revive->show();
    EXPECT_TRUE(revive->getBoard()->isVisible());
}

} // namespace
