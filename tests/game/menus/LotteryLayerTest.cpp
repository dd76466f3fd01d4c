// The lottery: the weighted draw, what a draw costs and grants, the run of the highlight, the
// prize that is kept whatever the player does during the show, and the news ticker.

#include <functional>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/menus/CLotteryLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CRankListLayer.h"
#include "tests/support/ScreenFixture.h"

using namespace zrtest;

namespace {

// The two kinds of draw. The values serve as index for the draw buttons and for weightsOf(), and
// getDrawKind() reports them.
constexpr int kNormal = 0, kAdvanced = 1;

// Makes a draw predictable. The prize depends on the wall-clock second of the tap, so a test looks
// for a second that gives the prize it wants, moves the clock there and taps. The saved... helpers
// read the archive file, not the memory.
class LotteryTest : public ScreenFixture {
protected:
    // Gives null when the scene cannot be opened, so callers check the result before using it.
    CLotteryLayer* open()
    {
        if (!openScene(SCENE_LOTTERY))
            return nullptr;
        return mainLayerAs<CLotteryLayer>();
    }

    /// The raw prize a draw at wall-clock second `second` picks (before unusable prizes are passed).
    static int rawPrizeAt(long long second, int kind)
    {
        // Repeats the draw's own sequence: seed with the second, pass over one random number, then
        // take the number that picks the prize. If the layer took its numbers in another order,
        // the predictions would no longer fit. The shared generator is left reseeded.
        seedRandom(static_cast<long>(second));
        (void)randomNext31();
        return CLotteryLayer::chooseByWeight(CLotteryLayer::weightsOf(kind), randomDraw());
    }

    /// A wall-clock second from now on at which a draw of `kind` picks `prize` before any skip.
    long long secondPicking(int kind, const std::function<bool(int)>& wanted)
    {
        // The search starts five seconds ahead, so the clock is moved forward and not back. The
        // upper bound ends the search when the wanted prize has no weight; the test is then marked
        // as failed and the present second is returned.
        const long long now = clock.nowMicros() / 1'000'000;
        for (long long s = now + 5; s < now + 200000; ++s)
            if (wanted(rawPrizeAt(s, kind)))
                return s;
        ADD_FAILURE() << "no second picks the wanted prize";
        return now;
    }

    /// Moves the clock to the start of `second`.
    void setSecond(long long second) { clock.setMicros(second * 1'000'000 + 1000); }

    /// Steps until the draw shown is over (at most a minute).
    void finishDraw(CLotteryLayer* lottery)
    {
        // The bound of 3600 frames keeps a draw that does not end from hanging the test. The loop
        // reports nothing itself, so a test that cares checks isDrawing() afterwards.
        for (int i = 0; i < 3600 && lottery->isDrawing(); ++i)
            step();
    }

    /// Stock of a consumable prop in the archive on disk.
    int savedProp(const char* key) const { return readArchiveOnDisk()["data"]["consume"][key].get<int>(); }
    // Reads the file again on each call, so the value is the one last saved, whatever the archive
    // in memory holds.
    int savedInt(const char* key) const { return readArchiveOnDisk()["data"][key].get<int>(); }
    std::size_t savedPets() const
    {
        const zen::Json data = readArchiveOnDisk()["data"];
        // An archive without a "pet" entry counts as having no pets.
        return data.contains("pet") ? data["pet"].size() : 0;
    }
};

bool isPet(int prize)
{
    return CLotteryLayer::isPetPrize(prize);
}
// Prize 4 is the 500 gold. Together with isPet() this serves as the condition handed to
// secondPicking().
bool isGold(int prize)
{
    return prize == 4;
}

// ---- the draw's rules -----------------------------------------------------------------------------

TEST(LotteryRulesTest, EveryDrawOfTheRangeFallsOnPrizesInProportionToTheirWeights)
{
    // With weights that add up to 10000, one draw per ten-thousandth must hit each prize exactly
    // as often as its weight says. A weight of 300 would mean 300 hits, so the counts are compared
    // for equality, with no tolerance.
    for (int kind : {kNormal, kAdvanced}) {
        const int* weights = CLotteryLayer::weightsOf(kind);
        int total = 0;
        for (int i = 0; i < CLotteryLayer::kPrizeCount; ++i)
            total += weights[i];
        ASSERT_EQ(total, 10000) << kind;
        int hits[CLotteryLayer::kPrizeCount] = {};
        // One draw in the middle of each of the 10000 equal parts of [0, 1).
        for (int r = 0; r < total; ++r) {
            // The middle of a part keeps clear of the borders between prizes, where rounding could
            // tip the choice: r = 0 gives 0.00005 and r = 9999 gives 0.99995.
            const int prize = CLotteryLayer::chooseByWeight(weights, (r + 0.5) / total);
            // Both range checks are fatal because the prize is used as an array index right after
            // them.
            ASSERT_GE(prize, 0);
            ASSERT_LT(prize, CLotteryLayer::kPrizeCount);
            ++hits[prize];
        }
        for (int i = 0; i < CLotteryLayer::kPrizeCount; ++i)
            EXPECT_EQ(hits[i], weights[i]) << "kind " << kind << " prize " << i;
        EXPECT_EQ(hits[1], 0) << "the empty prize is never drawn";
    }
}

// The search starts at the drawn place and moves on past prizes with no weight and past pets when
// no slot is free. From place 1 without a slot it passes 1, 2 and 3 and ends on 4. When no place
// will do, the result is -1.
TEST(LotteryRulesTest, UnusablePrizesPassToTheNextUsableOneWithinTenPlaces)
{
    const int none[CLotteryLayer::kPrizeCount] = {};
    // Weight on the two pet places alone, so without a free slot there is nothing left to fall
    // back on.
    const int petsOnly[CLotteryLayer::kPrizeCount] = {0, 0, 5, 5, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* rule;
        int index;
        const int* weights;
        bool hasPetSlot;
        int expected;
    } cases[] = {
        {"a usable prize stays", 0, CLotteryLayer::NormalWeight, true, 0},
        {"a pet prize with a free slot stays", 2, CLotteryLayer::NormalWeight, true, 2},
        {"advanced pet without a slot becomes 500 gold", 2, CLotteryLayer::NormalWeight, false, 4},
        {"normal pet without a slot becomes 500 gold", 3, CLotteryLayer::AdvanceWeight, false, 4},
        {"the empty prize passes to the next", 1, CLotteryLayer::NormalWeight, true, 2},
        {"the empty prize passes over the pets without a slot", 1, CLotteryLayer::NormalWeight, false, 4},
        {"the last place is usable", 9, CLotteryLayer::AdvanceWeight, false, 9},
        {"no positive weight: nothing", 5, none, true, -1},
        {"only pet prizes and no slot: nothing", 2, petsOnly, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLotteryLayer::usablePrize(c.index, c.weights, c.hasPetSlot), c.expected) << c.rule;
}

// ---- paying and granting ----------------------------------------------------------------------------

TEST_F(LotteryTest, ANormalDrawCostsAThousandGoldAndItsPrizeIsOnDiskBeforeTheRingStops)
{
    // After the price of 1000 this leaves 1500. The prize is not steered here, so the checks below
    // depend on what was drawn, and gold ends at 1500 or, with prize 4, at 2000.
    setGold(2500);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    const int beamsBefore = archive()->getConsumePropCount(CONSUME_LIGHT);

    tapNode(lottery->getDrawButton(kNormal));
    ASSERT_TRUE(lottery->isDrawing());
    // No frame has passed since the tap: the prize is settled at once, and the run of the
    // highlight only shows it.
    const int prize = lottery->getResult();
    ASSERT_GE(prize, 0);
    EXPECT_FALSE(lottery->getDrawButton(kNormal)->isEnabled());
    EXPECT_FALSE(lottery->getDrawButton(kAdvanced)->isEnabled());

    // Saved with the payment, while the highlight has only begun to run.
    const int expectedGold = 1500 + (prize == 4 ? 500 : 0);
    // Memory and file are compared with the same number, so payment and prize must have been saved
    // together.
    EXPECT_EQ(archive()->getGold(), expectedGold);
    EXPECT_EQ(savedInt("gold"), expectedGold);
    if (prize == 0) {
        EXPECT_EQ(savedProp("light"), beamsBefore + 1);
    }
    if (prize == 9) {
        EXPECT_EQ(savedInt("diamond"), 1);
    }
    if (isPet(prize)) {
        EXPECT_EQ(savedPets(), 1u);
    }

    finishDraw(lottery);
    EXPECT_FALSE(lottery->isDrawing());
    // The ring has to stop on the prize that was already granted, or the player would see
    // something other than what was saved.
    EXPECT_EQ(lottery->getHighlightPosition(), prize);
    EXPECT_TRUE(lottery->getDrawButton(kNormal)->isEnabled());
    EXPECT_TRUE(lottery->getDrawButton(kAdvanced)->isEnabled());
    EXPECT_EQ(lottery->getShownPrize(), nullptr);
    // Showing the prize grants nothing a second time.
    EXPECT_EQ(archive()->getGold(), expectedGold);
    EXPECT_EQ(savedInt("gold"), expectedGold);
}

TEST_F(LotteryTest, EachPrizeOfTheRingGrantsWhatItShows)
{
    // Every prize the draws land on is checked against the archive; the clock picks the prizes.
    constexpr int kNoProp = -1;
    // What each prize must leave behind after a draw that starts with exactly the price and no
    // gold. Place 1 is left out because its weight is zero.
    const struct {
        int prize;
        int prop; // ConsumePropType granted, or kNoProp
        int gold, diamonds;
        int pets;
    } table[] = {
        {0, CONSUME_LIGHT, 0, 0, 0},
        {2, kNoProp, 0, 0, 1},
        {3, kNoProp, 0, 0, 1},
        {4, kNoProp, 500, 0, 0},
        {5, CONSUME_SPRINT, 0, 0, 0},
        {6, CONSUME_RELAY, 0, 0, 0},
        {7, CONSUME_DECELERATE, 0, 0, 0},
        {8, CONSUME_DIE_SPRINT, 0, 0, 0},
        {9, kNoProp, 0, 1, 0},
    };
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    for (const auto& row : table) {
        // The advanced draw is used for the whole table, so every prize listed here needs a weight
        // in that kind.
        setSecond(secondPicking(kAdvanced, [&](int p) { return p == row.prize; }));
        // Five diamonds are exactly the price, so what is left comes from the prize alone: 1 for
        // prize 9 and 0 for the others.
        setDiamond(5);
        setGold(0);
        // Kept to show that a prize does not also raise the stock of these three props; the one
        // the row grants is left out of that comparison below.
        const int propsBefore[3] = {archive()->getConsumePropCount(CONSUME_LIGHT),
                                    archive()->getConsumePropCount(CONSUME_SPRINT),
                                    archive()->getConsumePropCount(CONSUME_RELAY)};
        const int propBefore = row.prop == kNoProp
                                   ? 0
                                   : archive()->getConsumePropCount(static_cast<ConsumePropType>(row.prop));
        const int petsBefore = archive()->getOwnPetCount();

        tapNode(lottery->getDrawButton(kAdvanced));
        // Fatal, because the rest of the row means nothing when another prize was drawn.
        ASSERT_EQ(lottery->getResult(), row.prize);
        EXPECT_EQ(savedInt("diamond"), row.diamonds) << row.prize;
        EXPECT_EQ(savedInt("gold"), row.gold) << row.prize;
        if (row.prop != kNoProp) {
            EXPECT_EQ(savedProp(kConsumePropKeys[row.prop]), propBefore + 1) << row.prize;
        }
        if (row.prop != CONSUME_LIGHT) {
            EXPECT_EQ(archive()->getConsumePropCount(CONSUME_LIGHT), propsBefore[0]) << row.prize;
        }
        if (row.prop != CONSUME_SPRINT) {
            EXPECT_EQ(archive()->getConsumePropCount(CONSUME_SPRINT), propsBefore[1]) << row.prize;
        }
        if (row.prop != CONSUME_RELAY) {
            EXPECT_EQ(archive()->getConsumePropCount(CONSUME_RELAY), propsBefore[2]) << row.prize;
        }
        EXPECT_EQ(archive()->getOwnPetCount(), petsBefore + row.pets) << row.prize;
        if (row.pets) {
            // The new pet is the last one in the archive, and the style the layer shows must be
            // that pet's style.
            EXPECT_EQ(lottery->getWonPetStyle(), archive()->getOwnPetArchive(archive()->getPetIndexCount() - 1)->style);
        }
        // The buttons are disabled during a draw, so the next row can tap only after this one has
        // ended.
        finishDraw(lottery);
    }
}

TEST_F(LotteryTest, TooLittleMoneyOpensThePurchaseScreenAndDrawsNothing)
{
    const struct {
        int kind;
        int gold, diamonds;
        SaleType screen;
    } cases[] = {{kNormal, 999, 100, SALE_GOLD}, {kAdvanced, 100000, 4, SALE_DIAMOND}};
    // Each case is one short in its own currency, 999 of 1000 gold or 4 of 5 diamonds, with plenty
    // of the other, so a draw that looked at the wrong currency would go through.
    for (const auto& c : cases) {
        setGold(c.gold);
        setDiamond(c.diamonds);
        CLotteryLayer* lottery = open();
        ASSERT_NE(lottery, nullptr);
        tapNode(lottery->getDrawButton(c.kind));
        step();
        EXPECT_FALSE(lottery->isDrawing()) << c.kind;
        // The layer has just been opened, and -1 is its result before a draw.
        EXPECT_EQ(lottery->getResult(), -1);
        EXPECT_EQ(archive()->getGold(), c.gold);
        EXPECT_EQ(archive()->getDiamond(), c.diamonds);
        EXPECT_EQ(shownBox(), nullptr) << "no warning first";
        CPurchaseLayer* screen = nullptr;
        // The purchase screen is looked for among the direct children of the running scene, next
        // to the lottery layer and not inside it.
        for (zen::Node* child : runningScene()->getChildren())
            if (auto* p = dynamic_cast<CPurchaseLayer*>(child))
                screen = p;
        ASSERT_NE(screen, nullptr) << c.kind;
        EXPECT_EQ(screen->getSaleType(), c.screen);
        EXPECT_TRUE(readArchiveOnDisk().is_null()) << "nothing was saved";
    }
}

TEST_F(LotteryTest, ExactlyThePriceIsEnough)
{
    // Exactly 1000 gold and 5 diamonds, so a comparison that asked for more than the price would
    // refuse these draws.
    setGold(1000);
    setDiamond(5);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    tapNode(lottery->getDrawButton(kNormal));
    EXPECT_TRUE(lottery->isDrawing());
    EXPECT_EQ(lottery->getDrawKind(), kNormal);
    finishDraw(lottery);
    tapNode(lottery->getDrawButton(kAdvanced));
    EXPECT_TRUE(lottery->isDrawing());
    EXPECT_EQ(lottery->getDrawKind(), kAdvanced);
    EXPECT_EQ(archive()->getDiamond(), lottery->getResult() == 9 ? 1 : 0);
}

TEST_F(LotteryTest, WithoutAFreePetSlotAPetDrawBecomesFiveHundredGold)
{
    // With no slots at all a pet cannot be housed. The clock still picks a pet, so the change to
    // prize 4 must come from the step that passes over unusable prizes.
    archive()->setPetSlot(0);
    setDiamond(5);
    setGold(0);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    setSecond(secondPicking(kAdvanced, isPet));

    tapNode(lottery->getDrawButton(kAdvanced));
    EXPECT_EQ(lottery->getResult(), 4);
    EXPECT_EQ(archive()->getOwnPetCount(), 0);
    EXPECT_EQ(savedInt("gold"), 500);
    finishDraw(lottery);
    EXPECT_EQ(lottery->getHighlightPosition(), 4);
}

TEST_F(LotteryTest, APetThatCannotBeMadeRefundsTheDraw)
{
    // Without egg rows no egg can hatch: the paid draw must not end with nothing.
    const zen::Json noEggs = zen::Json::array();
    archive()->loadPetGenDataFromJson(&noEggs);
    setDiamond(7);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    setSecond(secondPicking(kAdvanced, isPet));

    tapNode(lottery->getDrawButton(kAdvanced));
    EXPECT_FALSE(lottery->isDrawing());
    // The five diamonds are taken and given back, so 7 stays 7 in memory and in the file, and the
    // button is ready for another try.
    EXPECT_EQ(archive()->getDiamond(), 7);
    EXPECT_EQ(savedInt("diamond"), 7);
    EXPECT_EQ(archive()->getOwnPetCount(), 0);
    EXPECT_TRUE(lottery->getDrawButton(kAdvanced)->isEnabled());
}

TEST_F(LotteryTest, LeavingDuringTheHighlightKeepsThePrize)
{
    setGold(1000);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    // The 500 gold makes the outcome plain: the price takes the 1000 to 0, so 500 on disk can only
    // be the prize.
    setSecond(secondPicking(kNormal, isGold));
    tapNode(lottery->getDrawButton(kNormal));
    ASSERT_EQ(lottery->getResult(), 4);
    // Twenty frames into the run the highlight is still moving, which the check below confirms
    // before the scene is left.
    step(20);
    ASSERT_TRUE(lottery->isDrawing());

    // The back key, then the back button on a second visit.
    lottery->keyBackClicked();
    // A second is enough for the change of scene to finish before the running scene is asked for
    // its tag.
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
    EXPECT_EQ(savedInt("gold"), 500);

    // Gold is set again because the first visit left 500, which would not pay for a second draw.
    setGold(1000);
    lottery = open();
    ASSERT_NE(lottery, nullptr);
    setSecond(secondPicking(kNormal, isGold));
    tapNode(lottery->getDrawButton(kNormal));
    step(20);
    ASSERT_TRUE(lottery->isDrawing());
    tapNode(lottery->getBackButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
    EXPECT_EQ(archive()->getGold(), 500);
    EXPECT_EQ(savedInt("gold"), 500);
}

TEST_F(LotteryTest, TheHubsShortcutLeadsHereAndADrawIsKeptOnTheWayBack)
{
    setDiamond(5);
    ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    auto* hub = mainLayerAs<CRankListLayer>();
    ASSERT_NE(hub, nullptr);
    // Goes through the hub's own button and not openScene(), so the link between the two scenes is
    // tested as well.
    tapNode(hub->getShortcut(2));
    stepFor(1.f);
    ASSERT_EQ(runningTag(), SCENE_LOTTERY);
    auto* lottery = mainLayerAs<CLotteryLayer>();
    ASSERT_NE(lottery, nullptr);
    tapNode(lottery->getDrawButton(kAdvanced));
    const int prize = lottery->getResult();
    ASSERT_GE(prize, 0);
    finishDraw(lottery);
    tapNode(lottery->getBackButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
    // The draw uses up the five diamonds, so one is left only if the prize was the diamond.
    EXPECT_EQ(savedInt("diamond"), prize == 9 ? 1 : 0);
}

// ---- the run of the highlight ----------------------------------------------------------------------

TEST_F(LotteryTest, TheHighlightRunsFastThenSlowsPastHalfASecondAndStopsOnThePrize)
{
    setGold(1000);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    EXPECT_EQ(lottery->getHighlightPosition(), 1);
    // Counted before the tap, so the step taken at once is also recorded in the loop below.
    const std::size_t stepsBefore = effects("sound/lottery_step.ogg");

    tapNode(lottery->getDrawButton(kNormal));
    // getFastSteps() counts the steps still to come after the tap; adding the one already taken
    // gives a total from 20 to 29.
    const int fast = lottery->getFastSteps() + 1; // one was taken at once
    EXPECT_GE(fast, 20);
    EXPECT_LE(fast, 29);

    // Record when each step sounds.
    std::vector<float> times;
    float now = 0.f;
    std::size_t heard = stepsBefore;
    for (int i = 0; i < 3600 && lottery->isDrawing(); ++i) {
        step();
        now += kFrame;
        // A loop and not a single test, because more than one step may sound in the same frame;
        // each of them gets that frame's time.
        for (; heard < effects("sound/lottery_step.ogg"); ++heard)
            times.push_back(now);
    }
    ASSERT_FALSE(lottery->isDrawing());
    EXPECT_EQ(lottery->getHighlightPosition(), lottery->getResult());
    // Every fast step, then ten slow ones that wait 0.01 .. 0.46 s, then waits above half a second.
    ASSERT_GE(times.size(), static_cast<std::size_t>(fast + 10));
    // The wait before the last step. The size check above guarantees the two entries, and this
    // wait must exceed MaxJumpDelay, so the ring cannot stop while it is still moving quickly.
    const float lastWait = times[times.size() - 1] - times[times.size() - 2];
    EXPECT_GT(lastWait, CLotteryLayer::MaxJumpDelay);
    EXPECT_GT(lottery->getSlowCounter(), 9);
}

TEST_F(LotteryTest, TheWonPrizeFliesToThePlayerAndTheBackButtonPulses)
{
    setGold(1000);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    tapNode(lottery->getDrawButton(kNormal));
    for (int i = 0; i < 3600 && !lottery->getShownPrize(); ++i)
        step();
    // Holds its own reference, because the layer removes the node when the flight ends and the
    // parent is still read after that.
    const zen::RefPtr<zen::Node> prize(lottery->getShownPrize());
    ASSERT_NE(prize, nullptr);
    EXPECT_FALSE(prize->isVisible()) << "hidden for 1.3 s";
    // Just past the 1.3 s during which the prize is hidden; the two seconds after it cover the
    // flight and the removal.
    stepFor(1.5f);
    EXPECT_TRUE(prize->isVisible());
    stepFor(2.f);
    EXPECT_EQ(lottery->getShownPrize(), nullptr);
    EXPECT_EQ(prize->getParent(), nullptr);
    stepFor(0.15f);
    EXPECT_GT(lottery->getBackButton()->getScale(), 1.02f);
}

// ---- counters and ticker -------------------------------------------------------------------------------

TEST_F(LotteryTest, TheCountersShowTheArchiveEveryFrame)
{
    setGold(1234);
    setDiamond(56);
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    EXPECT_EQ(lottery->getGoldLabel()->getString(), "1234");
    EXPECT_EQ(lottery->getDiamondLabel()->getString(), "56");
    archive()->addGold(766);
    archive()->addDiamond(4);
    // One frame is needed, since the counters are refreshed from the archive on each frame: 1234 +
    // 766 = 2000 and 56 + 4 = 60.
    step();
    EXPECT_EQ(lottery->getGoldLabel()->getString(), "2000");
    EXPECT_EQ(lottery->getDiamondLabel()->getString(), "60");
}

TEST_F(LotteryTest, TheTickerAnnouncesMadeUpWinsAndScrollsAcrossTheTop)
{
    CLotteryLayer* lottery = open();
    ASSERT_NE(lottery, nullptr);
    std::set<std::string> prizes;
    // The text keys count from 1, so the ten places of the ring use prize1 to prize10.
    for (int i = 1; i <= CLotteryLayer::kPrizeCount; ++i)
        prizes.insert(local(("prize" + std::to_string(i)).c_str()));
    std::set<int> heads(std::begin(CLotteryLayer::PhoneNumHead), std::end(CLotteryLayer::PhoneNumHead));
    // A set drops duplicates, so this also proves that there are 29 different number heads.
    EXPECT_EQ(heads.size(), 29u);

    std::string pattern = local("lottery_roll");
    // Escapes the punctuation of the translated text first. Done after the two replacements below,
    // it would also escape the brackets and dots that they put in.
    pattern = std::regex_replace(pattern, std::regex(R"([.!?()])"), R"(\$&)");
    // The shown number is a three-digit head, four digits and four literal asterisks. Head and
    // digits are captured as groups 1 and 2, and the prize as group 3.
    pattern = std::regex_replace(pattern, std::regex(R"(\{tel\})"), R"((\d{3})(\d{4})\*\*\*\*)");
    pattern = std::regex_replace(pattern, std::regex(R"(\{prize\})"), R"((.+))");
    const std::regex news(pattern);

    zen::LabelTrueType* label = lottery->getRollLabel();
    std::set<std::string> seen;
    for (int pass = 0; pass < 3; ++pass) {
        const std::string text = label->getString();
        std::smatch m;
        // The whole text has to match, so leftover placeholders or stray characters fail here, and
        // the groups are read only after a match.
        ASSERT_TRUE(std::regex_match(text, m, news)) << text;
        EXPECT_EQ(heads.count(std::stoi(m[1])), 1u) << text;
        EXPECT_GE(std::stoi(m[2]), 1000);
        EXPECT_LE(std::stoi(m[2]), 9999);
        EXPECT_EQ(prizes.count(m[3]), 1u) << text;
        seen.insert(text);

        const float x = label->getPositionX();
        step(60);
        EXPECT_NEAR(label->getPositionX(), x - 60.f, 1.5f) << "60 units a second";
        // The pass lasts (screen width + text width) / 60 s, then 1 to 5 s of pause.
        const float pass_s = (640.f + label->getContentSize().width) / 60.f - 1.f;
        // The added time covers the longest pause of 5 s with a little to spare, so the next round
        // reads a new text.
        stepFor(pass_s + 5.2f);
    }
    // Two different texts out of three are enough, because the wins are random and one may repeat.
    EXPECT_GE(seen.size(), 2u) << "each pass says something new";
}

} // namespace
