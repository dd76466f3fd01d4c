// The upgrade panel and its confirmation box: which abilities it offers, their prices and level
// points, a level-up paid with gold and saved, the refusals, and the blessing page.

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Plist.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/IntensifyMsgBox.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

namespace {

/// Hero 0's abilities: the bullet and every ability but two are marked upgradable, the sprint
/// has no row. Skill beam: value 2 + 0.5 a level, price 500 + 250 a level, up to level 12;
/// magnet: up to level 3 only.
constexpr const char* kAdvanceRows = R"([
  {"id": 1, "advanceType": 1, "advanceable": 1, "base2": 0.2, "advance2": -0.01, "maxLv": 8, "initConsume": 500, "consumeInc": 500},
  {"id": 1, "advanceType": 2, "advanceable": 1, "base2": 2, "advance2": 0.5, "maxLv": 12, "initConsume": 500, "consumeInc": 250},
  {"id": 1, "advanceType": 3, "advanceable": 0, "base2": 3, "advance2": 0.5, "maxLv": 8, "initConsume": 800, "consumeInc": 400},
  {"id": 1, "advanceType": 5, "advanceable": 1, "base2": 3, "advance2": 0.4, "maxLv": 3, "initConsume": 600, "consumeInc": 300},
  {"id": 1, "advanceType": 6, "advanceable": 1, "base2": 0.03, "advance2": 0.01, "maxLv": 8, "initConsume": 700, "consumeInc": 350},
  {"id": 1, "advanceType": 7, "advanceable": 1, "base2": 8, "advance2": 1, "maxLv": 8, "initConsume": 600, "consumeInc": 300},
  {"id": 1, "advanceType": 8, "advanceable": 1, "base2": 3, "advance2": 0.5, "maxLv": 8, "initConsume": 700, "consumeInc": 350}
])";
// The panel fills its slots in ability-type order and skips the bullet, so the beam row lands in
// slot 0 and the magnet row in slot 1. Both numbers depend on the rows above and must change with
// them.
constexpr int kBeam = 0;   // slot of the skill beam
constexpr int kMagnet = 1; // slot of the magnet

// Loads the rows above before a test body runs. A test then sets levels and gold and calls open()
// last, so the panel is built from that state. The level helpers work on ACTOR_MAN, whose rows
// carry id 1.
class IntensifyTest : public zrtest::ScreenFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the archive is used right after it. A fatal failure
        // in SetUp makes GoogleTest skip the test body, so no test runs without its rows.
        zrtest::ScreenFixture::SetUp();
        zen::Json rows;
        ASSERT_TRUE(zen::parseJson(kAdvanceRows, rows));
        archive()->loadAdvanceDataFromJson(&rows);
    }
    /// The upgrade panel shown over a plain screen.
    CIntensify* open(CIntensify::_IntensifyType type = CIntensify::INTENSIFY_UPGRADE)
    {
        // The plain screen must be running before the panel is shown over it. The step at the end
        // lets the panel settle before a test taps it.
        runScreen();
        CIntensify* panel = CIntensify::create(type);
        // A function that returns a value cannot use the ASSERT macros, so a failed creation is
        // recorded here and the null is handed on. Callers check for it before they touch the
        // panel.
        EXPECT_NE(panel, nullptr);
        if (panel)
            panel->show();
        step();
        return panel;
    }
    static void setLevel(AdvanceType type, int level) { archive()->setAdvanceLevel(ACTOR_MAN, type, level); }
    static int level(AdvanceType type) { return archive()->getAdvanceLevel(ACTOR_MAN, type); }
    static bool lit(const zen::Sprite* point)
    {
        // A level point is a single sprite that changes its picture, so being lit is judged by the
        // frame on display and not by visibility.
        return point->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame("light_point.png"));
    }
    // Counts the lit points of one slot wherever they stand: 3 means that three points are lit,
    // not that they are the first three.
    static int litPoints(const CIntensify* panel, int slot)
    {
        int n = 0;
        for (int i = 0; i < CIntensify::kPointCount; ++i)
            n += lit(panel->getLevelPoint(slot, i)) ? 1 : 0;
        return n;
    }
    static zen::PlistValue texts()
    {
        // The file is read anew on each call. EXPECT_TRUE is used because the function returns a
        // value, so a failed read marks the test as failed but still returns the document.
        zen::PlistValue doc;
        EXPECT_TRUE(zen::readPlistFile(CIntensify::kTextFile, doc));
        return doc;
    }
    // Looks up the "desc" text of entry n in a group, for example ItemBlessing and Selectitem1. A
    // missing group or entry gives an empty string, so the loops over slots and blessings also
    // check that the title is not empty. Without that check two empty texts would count as equal.
    static std::string itemTitle(const char* group, int n)
    {
        // The document is kept in a named local because the lookups below hand out pointers, which
        // are followed until the return.
        const zen::PlistValue doc = texts();
        const zen::PlistValue* items = doc.get(group);
        const zen::PlistValue* item = items ? items->get("Selectitem" + std::to_string(n)) : nullptr;
        return item ? item->getString("desc") : std::string();
    }
};

// Five rows are marked and are not the bullet: advanceType 2, 5, 6, 7 and 8. Four slots take the
// first four of them, so type 8 is left out.
TEST_F(IntensifyTest, SlotsTakeTheUpgradableAbilitiesInTypeOrderAtMostFour)
{
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    // Not the bullet (the shop's), not the unmarked double damage, not the sprint without a row,
    // and the slow-down finds no fifth slot.
    const AdvanceType expected[] = {ADVANCE_LIGHT, ADVANCE_MAGNET, ADVANCE_DEADLY, ADVANCE_DOUBLE_SCORE};
    // Fatal on a mismatch, because the loop below reads data, items and labels of exactly four
    // slots.
    ASSERT_EQ(panel->getSlotUsed(), 4);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(panel->getSlotData(slot).type, expected[slot]);
        EXPECT_EQ(panel->getSlotItem(slot)->getTag(), slot);
        const std::string title = itemTitle("ItemDesc", expected[slot]);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(panel->getTitleLabel(slot)->getString(), title);
    }
    // The attribute item stands apart from the ability slots: it exists under its own index
    // although getSlotUsed() counts four, and its title is entry 8 of the same text group.
    EXPECT_EQ(panel->getSlotItem(CIntensify::kAttributeSlot)->getTag(), CIntensify::kAttributeSlot);
    EXPECT_EQ(panel->getTitleLabel(CIntensify::kAttributeSlot)->getString(), itemTitle("ItemDesc", 8));
    EXPECT_EQ(panel->getGoldLabel()->getString(), std::to_string(archive()->getGold()));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

// The slots follow the hero set as first actor. Rows with id 2 belong to ACTOR_WOMAN, as rows with
// id 1 belong to ACTOR_MAN, so the one row loaded here gives one slot.
TEST_F(IntensifyTest, AnotherHeroGetsItsOwnSlots)
{
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setFirstActor(ACTOR_WOMAN);
    zen::Json rows;
    ASSERT_TRUE(
        zen::parseJson(R"([{"id": 2, "advanceType": 8, "advanceable": 1, "maxLv": 8, "initConsume": 90}])", rows));
    archive()->loadAdvanceDataFromJson(&rows);
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getSlotUsed(), 1);
    EXPECT_EQ(panel->getSlotData(0).type, ADVANCE_SLOW);
    // The row has no consumeInc, and at the starting level the price is its initConsume alone, 90.
    EXPECT_EQ(panel->getPriceLabel(0)->getString(), "90");
    // A slot without an ability has no item at all, so code that walks the slots must expect null.
    // The attribute item is made all the same.
    EXPECT_EQ(panel->getSlotItem(1), nullptr);
    EXPECT_NE(panel->getSlotItem(CIntensify::kAttributeSlot), nullptr);
}

// One stored level with what the beam's slot must show for it. The name becomes part of the test's
// name.
struct PriceCase {
    const char* name;
    int level;
    const char* price; // null: the max text
    int lit;
};

// GoogleTest finds this function through the type's namespace and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class SlotPrice : public IntensifyTest, public ::testing::WithParamInterface<PriceCase> {};

// The price is initConsume + consumeInc * level: at level 3 it is 500 + 250 * 3 = 1250. From level
// 8 on, the max text replaces it in a smaller font, the coin is hidden and the item is disabled,
// although the beam's row goes up to 12.
TEST_P(SlotPrice, ThePriceIsTheFirstPricePlusTheStepPerLevelUpToEight)
{
    const PriceCase& c = GetParam();
    setLevel(ADVANCE_LIGHT, c.level);
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    zen::LabelTrueType* price = panel->getPriceLabel(kBeam);
    EXPECT_EQ(litPoints(panel, kBeam), c.lit);
    if (c.price) {
        EXPECT_EQ(price->getString(), c.price);
        EXPECT_EQ(price->getFontSize(), 20.f);
        EXPECT_TRUE(panel->getCoinIcon(kBeam)->isVisible());
        EXPECT_TRUE(panel->getSlotItem(kBeam)->isEnabled());
    } else {
        EXPECT_EQ(price->getString(), local("max_intensify_lv"));
        EXPECT_EQ(price->getFontSize(), 15.f);
        EXPECT_FALSE(panel->getCoinIcon(kBeam)->isVisible());
        EXPECT_FALSE(panel->getSlotItem(kBeam)->isEnabled());
    }
}

// Levels 7 and 8 stand on both sides of the change to the max text, and level 11 shows that the
// lit points stop at eight. GoogleTest accepts only letters, digits and underscores in the
// generated names, hence the form of the case names.
INSTANTIATE_TEST_SUITE_P(Levels, SlotPrice,
                         ::testing::Values(PriceCase{"level_0_costs_the_first_price", 0, "500", 0},
                                           PriceCase{"level_3_adds_three_steps", 3, "1250", 3},
                                           PriceCase{"level_7_is_the_last_priced", 7, "2250", 7},
                                           PriceCase{"level_8_shows_the_max_text", 8, nullptr, 8},
                                           PriceCase{"a_level_above_8_still_shows_eight_points", 11, nullptr, 8}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

// Follows one paid level-up through the archive, the panel, the open box and the saved file. The
// price at level 7 is 500 + 250 * 7 = 2250, so 3000 gold leaves 750.
TEST_F(IntensifyTest, YesFromSevenToEightChargesSavesAndTurnsThePriceIntoTheMaxText)
{
    setLevel(ADVANCE_LIGHT, 7);
    setGold(3000);
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    // Taken before the level-up, because the same label is moved afterwards and the shift is
    // measured against this place.
    const zen::Vec2 pricedAt = panel->getPriceLabel(kBeam)->getPosition();
    tapNode(panel->getSlotItem(kBeam));
    step();
    IntensifyMsgBox* box = panel->getMsgBox();
    ASSERT_NE(box, nullptr);
    // The box is a child of the running scene and not of the panel, so it has to be looked for and
    // removed there.
    EXPECT_EQ(box->getParent(), runningScene());
    EXPECT_EQ(box->getZOrder(), CIntensify::kMsgBoxZOrder);
    EXPECT_EQ(box->getAdvanceType(), ADVANCE_LIGHT);
    EXPECT_EQ(box->getTitleLabel()->getString(), itemTitle("ItemDesc", ADVANCE_LIGHT));
    // The beam's value is 2 + 0.5 * level: 5.5 at level 7 and 6 at level 8, shown with two
    // decimals.
    EXPECT_EQ(box->getCurrentLabel()->getString(), "5.50");
    EXPECT_EQ(box->getNextLabel()->getString(), "6.00");
    EXPECT_EQ(box->getPriceLabel()->getString(), "2250");
    EXPECT_EQ(box->getGoldLabel()->getString(), "3000");

    tapNode(box->getYesButton());
    step();
    EXPECT_EQ(level(ADVANCE_LIGHT), 8);
    EXPECT_EQ(archive()->getGold(), 750);
    // The same panel changes in place: the max text, moved into the coin's place.
    zen::LabelTrueType* price = panel->getPriceLabel(kBeam);
    EXPECT_EQ(price->getString(), local("max_intensify_lv"));
    EXPECT_EQ(price->getFontSize(), 15.f);
    EXPECT_FLOAT_EQ(price->getPositionX(), pricedAt.x - 27.f);
    EXPECT_FALSE(panel->getCoinIcon(kBeam)->isVisible());
    EXPECT_FALSE(panel->getSlotItem(kBeam)->isEnabled());
    EXPECT_EQ(litPoints(panel, kBeam), 8);
    EXPECT_EQ(panel->getGoldLabel()->getString(), "750");
    // The box stays open with the next values.
    ASSERT_EQ(panel->getMsgBox(), box);
    EXPECT_EQ(box->getCurrentLabel()->getString(), "6.00");
    EXPECT_EQ(box->getNextLabel()->getString(), "6.50");
    // The box goes by the table, which reaches level 12, so it shows 500 + 250 * 8 = 2500 while
    // the panel's slot already shows the max text.
    EXPECT_EQ(box->getPriceLabel()->getString(), "2500");
    EXPECT_EQ(box->getGoldLabel()->getString(), "750");

    // Reads the file itself, which proves that the level-up was saved and not just changed in
    // memory. Gold and level must both be there.
    const zen::Json disk = readArchiveOnDisk();
    ASSERT_TRUE(disk.contains("data"));
    EXPECT_EQ(disk["data"]["gold"], 750);
    EXPECT_EQ(disk["data"]["actor_0"]["level_light"], 8);
}

TEST_F(IntensifyTest, TooLittleGoldWarnsAndLeadsToTheGoldScreen)
{
    setLevel(ADVANCE_LIGHT, 2);
    // Leaves 999 gold, one less than the price at level 2, which is 500 + 250 * 2 = 1000.
    ASSERT_TRUE(archive()->spendGold(archive()->getGold() - 999));
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getSlotItem(kBeam));
    step();
    ASSERT_NE(panel->getMsgBox(), nullptr);
    tapNode(panel->getMsgBox()->getYesButton());
    step();
    EXPECT_EQ(boxText(), local("coin_err"));
    ASSERT_NE(shownBox(), nullptr);
    // The warning's right button leads to the gold screen. The upgrade box stays open behind it,
    // and neither gold nor level has changed.
    tapNode(shownBox()->getRightButton());
    step();
    CPurchaseLayer* shop = topmost<CPurchaseLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSaleType(), SALE_GOLD);
    EXPECT_EQ(archive()->getGold(), 999);
    EXPECT_EQ(level(ADVANCE_LIGHT), 2);
    EXPECT_NE(panel->getMsgBox(), nullptr);
    // A null document means that no archive was written: a refused level-up does not save.
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

// The magnet's row ends at level 3, below the panel's limit of eight, so its item can still be
// tapped and the box opens. The refusal comes with Yes, which closes the box without a warning.
TEST_F(IntensifyTest, YesAtTheTableTopClosesTheBoxAndChargesNothing)
{
    setLevel(ADVANCE_MAGNET, 3);
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    const int gold = archive()->getGold();
    tapNode(panel->getSlotItem(kMagnet));
    step();
    IntensifyMsgBox* box = panel->getMsgBox();
    ASSERT_NE(box, nullptr);
    const std::string shownPrice = box->getPriceLabel()->getString();
    tapNode(box->getYesButton());
    step();
    // Both checks are needed: the panel must forget its pointer, and the box must be gone from the
    // screen.
    EXPECT_EQ(panel->getMsgBox(), nullptr);
    EXPECT_EQ(topmost<IntensifyMsgBox>(), nullptr);
    EXPECT_EQ(archive()->getGold(), gold);
    EXPECT_EQ(level(ADVANCE_MAGNET), 3);
    EXPECT_TRUE(readArchiveOnDisk().is_null());
    // The panel still works: the item opens a fresh box.
    tapNode(panel->getSlotItem(kMagnet));
    step();
    ASSERT_NE(panel->getMsgBox(), nullptr);
    EXPECT_EQ(panel->getMsgBox()->getPriceLabel()->getString(), shownPrice);
}

// What is shown is capped at level 8, while the charge uses the stored level 9: 500 + 250 * 9 =
// 2750, which leaves 2250 of the 5000 gold.
TEST_F(IntensifyTest, TheChargeFollowsTheStoredLevelAboveEight)
{
    setLevel(ADVANCE_LIGHT, 9);
    setGold(5000);
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    float values[3];
    ASSERT_TRUE(panel->getIntensifyData(kBeam, values));
    EXPECT_FLOAT_EQ(values[0], 6.f); // shown at level 8
    EXPECT_FLOAT_EQ(values[2], 2500.f);
    // Called directly because the slot's item is disabled from level 8 on and a tap could not
    // reach it.
    panel->updateLevel(kBeam);
    EXPECT_EQ(archive()->getGold(), 5000 - (500 + 250 * 9));
    EXPECT_EQ(level(ADVANCE_LIGHT), 10);
    EXPECT_EQ(panel->getPriceLabel(kBeam)->getString(), local("max_intensify_lv"));
}

TEST_F(IntensifyTest, NoClosesTheBoxAndAddOpensTheGoldScreenWithoutWarning)
{
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getSlotItem(kBeam));
    step();
    ASSERT_NE(panel->getMsgBox(), nullptr);
    tapNode(panel->getMsgBox()->getAddButton());
    step();
    EXPECT_EQ(shownBox(), nullptr);
    CPurchaseLayer* shop = topmost<CPurchaseLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSaleType(), SALE_GOLD);
    // The gold screen lies over the box, so it is removed before the No button is tapped.
    shop->removeFromParent();
    step();

    tapNode(panel->getMsgBox()->getNoButton());
    step();
    EXPECT_EQ(panel->getMsgBox(), nullptr);
    EXPECT_EQ(topmost<IntensifyMsgBox>(), nullptr);
    // The panel takes touches again: its close button removes it.
    tapNode(panel->getCloseButton());
    step();
    EXPECT_EQ(topmost<CIntensify>(), nullptr);
}

TEST_F(IntensifyTest, TheBackKeyClosesTheLevelUpBoxAsNoWouldAndLevelsNothing)
{
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    // Far more than the first price of 500, so a lack of gold cannot be the reason why the level
    // stays the same.
    setGold(100000);
    const int before = level(ADVANCE_LIGHT);
    tapNode(panel->getSlotItem(kBeam));
    step();
    ASSERT_NE(panel->getMsgBox(), nullptr);
    // Sent through the dispatcher and not to the box itself, so the test also covers which layer
    // receives the key: the box takes it and the panel stays.
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    step();
    EXPECT_EQ(panel->getMsgBox(), nullptr);
    EXPECT_EQ(topmost<IntensifyMsgBox>(), nullptr);
    EXPECT_EQ(level(ADVANCE_LIGHT), before);
    EXPECT_EQ(topmost<CIntensify>(), panel) << "only the box closed";
}

TEST_F(IntensifyTest, TheGoldLabelsFollowGoldChanges)
{
    CIntensify* panel = open();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getSlotItem(kBeam));
    step();
    ASSERT_NE(panel->getMsgBox(), nullptr);
    // No step follows, so both labels must change within the call itself and not on the next
    // frame.
    archive()->addGold(345);
    const std::string gold = std::to_string(archive()->getGold());
    EXPECT_EQ(panel->getGoldLabel()->getString(), gold);
    EXPECT_EQ(panel->getMsgBox()->getGoldLabel()->getString(), gold);
}

TEST_F(IntensifyTest, TheBlessingPageListsSixBlessingsAndOnlyCloses)
{
    CIntensify* page = open(CIntensify::INTENSIFY_BLESS);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getZOrder(), CIntensify::kZOrder);
    for (int i = 0; i < CIntensify::kItemCount; ++i) {
        SCOPED_TRACE(i);
        // The entries count from 1 and the labels from 0, so label 0 shows Selectitem1.
        const std::string title = itemTitle("ItemBlessing", i + 1);
        EXPECT_FALSE(title.empty());
        ASSERT_NE(page->getTitleLabel(i), nullptr);
        EXPECT_EQ(page->getTitleLabel(i)->getString(), title);
    }
    const zen::PlistValue doc = texts();
    ASSERT_NE(doc.get("ItemBlessing"), nullptr);
    EXPECT_EQ(page->getBlessingViewDesc(), doc.get("ItemBlessing")->getString("blessingViewDesc"));
    EXPECT_FALSE(page->getBlessingViewDesc().empty());
    // The close button is the one item in the menu: blessings are listed but cannot be tapped, and
    // no ability slot is in use.
    EXPECT_EQ(page->getMenu()->getChildrenCount(), 1u);
    EXPECT_EQ(page->getSlotUsed(), 0);
    EXPECT_TRUE(logs.empty()) << logs.front();

    tapNode(page->getCloseButton());
    step();
    EXPECT_EQ(topmost<CIntensify>(), nullptr);
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);
}

TEST_F(IntensifyTest, TheBlessingSceneHoldsTheBlessingPage)
{
    zen::Scene* scene = CIntensify::scene();
    ASSERT_NE(scene, nullptr);
    // Fatal, because front() on the next line needs a child. The scene is built but not run here.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* page = dynamic_cast<CIntensify*>(scene->getChildren().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getType(), CIntensify::INTENSIFY_BLESS);
}

// Checks that the keys exist, so that a missing translation is caught here and not on screen.
TEST_F(IntensifyTest, EveryTextTheHeroScreensShowIsTranslated)
{
    for (const char* key : {"formate_hero_tip", "purchase_hero", "max_intensify_lv", "attr_change_tip", "attr_intro",
                            "coin_err", "diamond_err"})
        EXPECT_TRUE(CStringSet::sharedInstance()->hasKey(key)) << key;
}

} // namespace
