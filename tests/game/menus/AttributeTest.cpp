// The attribute change opened from the upgrade panel, and the page that explains the attributes.

#include <algorithm>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CAttribute.h"
#include "game/menus/CAttributeDescribe.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

namespace {

/// Counts "diamond_change" notifications.
class DiamondWatcher : public zen::Ref {
public:
    DiamondWatcher()
    {
        zen::NotificationCenter::getInstance()->addObserver(this, &DiamondWatcher::seen, "diamond_change");
    }
    // The watcher lives on a test's stack, so its registration has to end with it; a later
    // notification would otherwise call a dead object.
    ~DiamondWatcher() override { zen::NotificationCenter::getInstance()->removeAllObservers(this); }
    void seen(zen::Ref*) { ++count; }
    int count = 0;
};

// Shared path of the tests: open() brings up the panel and the page, a choice button raises a
// message box, and the box's buttons confirm or cancel. Each tap is followed by step() before its
// effect is checked.
class AttributeTest : public zrtest::ScreenFixture {
protected:
    /// The upgrade panel, then its attribute item tapped.
    CAttribute* open()
    {
        runScreen();
        m_pPanel = CIntensify::create(CIntensify::INTENSIFY_UPGRADE);
        // EXPECT is used with an early return because gtest's ASSERT macros need a function
        // returning void. Callers assert on the returned page instead.
        EXPECT_NE(m_pPanel, nullptr);
        if (!m_pPanel)
            return nullptr;
        m_pPanel->show();
        step();
        tapNode(m_pPanel->getSlotItem(CIntensify::kAttributeSlot));
        step();
        return topmost<CAttribute>();
    }
    // Gives an empty string when the attribute has no introduction row, which the expected tip
    // texts rely on.
    static std::string name(BulletAttr attr)
    {
        const AttrIntroduce* row = archive()->getAttrIntroduce(attr);
        return row ? row->attrName : std::string();
    }
    static std::string tip(BulletAttr from, BulletAttr to)
    {
        std::string text = local("attr_change_tip");
        // Both placeholders are 10 characters long, braces included. The localized text has to
        // contain each of them, since replace() throws when find() reports no match.
        text.replace(text.find("{old_attr}"), 10, name(from));
        text.replace(text.find("{new_attr}"), 10, name(to));
        return text;
    }
    static bool shows(const zen::Sprite* sprite, const char* frame)
    {
        // Compares with the cached frame of that name, so the check is on the picture shown and
        // not on a stored attribute value.
        return sprite->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame(frame));
    }

    // Null until open() sets it. The test takes no reference of its own, so it must not be used
    // once the panel may be gone.
    CIntensify* m_pPanel = nullptr;
};

// One row of the parameterized test: the attribute held at the start, the index of the button
// tapped, and the attribute expected afterwards.
struct ChangeCase {
    const char* name;
    BulletAttr before;
    int button;
    BulletAttr after;
};

// gtest finds this overload through the parameter's namespace and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeAttribute : public AttributeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeAttribute, CostsTwentyFiveDiamondsAfterTheTipAndIsSaved)
{
    const ChangeCase& c = GetParam();
    // Attribute and diamonds are set before open(), because the page is expected to show the
    // balance of 30 as soon as it appears.
    archive()->setBulletAttr(ACTOR_MAN, c.before);
    setDiamond(30);
    // Created after setDiamond, so the count covers only what happens from here on.
    DiamondWatcher watcher;
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getIntensifyPtr(), m_pPanel);
    EXPECT_EQ(page->getDiamondLabel()->getString(), "30");
    EXPECT_EQ(page->getIntroLabel()->getString(), local("attr_intro"));
    EXPECT_EQ(page->getZOrder(), CAttribute::kZOrder);

    tapNode(page->getChoiceButton(c.button));
    step();
    EXPECT_EQ(boxText(), tip(c.before, c.after));
    // The tap only records the choice on the page; the box's right button, tapped next, makes the
    // purchase.
    EXPECT_EQ(page->getChosenAttr(), c.after);
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getRightButton());
    step();

    // 30 diamonds less the price of 25 leaves 5. Archive, page label, panel and saved file must
    // all agree on the result.
    EXPECT_EQ(archive()->getDiamond(), 5);
    EXPECT_EQ(archive()->getBulletAttr(ACTOR_MAN), c.after);
    EXPECT_EQ(page->getDiamondLabel()->getString(), "5");
    EXPECT_GE(watcher.count, 1);
    EXPECT_EQ(m_pPanel->getShownAttribute(), c.after);
    EXPECT_TRUE(shows(m_pPanel->getAttrIcon(), CIntensify::kAttrIcons[c.after]));
    EXPECT_EQ(m_pPanel->getAttrDescLabel()->getString(), m_pPanel->getAttrDesc(c.after));
    EXPECT_FALSE(m_pPanel->getAttrDesc(c.after).empty());
    // Read back from the file, so a change made only in memory would fail here.
    const zen::Json disk = readArchiveOnDisk();
    ASSERT_TRUE(disk.contains("data"));
    EXPECT_EQ(disk["data"]["diamond"], 5);
    EXPECT_EQ(disk["data"]["actor_0"]["bullet_attribute"], static_cast<int>(c.after));
}

// The last case picks the attribute already held and still pays 25. The lambda turns the case
// names into test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChangeAttribute,
    ::testing::Values(ChangeCase{"none_to_fire", BULLET_ATTR_NONE, 0, BULLET_ATTR_FIRE},
                      ChangeCase{"fire_to_water", BULLET_ATTR_FIRE, 1, BULLET_ATTR_WATER},
                      ChangeCase{"water_to_electricity", BULLET_ATTR_WATER, 2, BULLET_ATTR_ELECTRICITY},
                      ChangeCase{"the_same_dark_again_costs_the_same", BULLET_ATTR_DARK, 3, BULLET_ATTR_DARK}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(AttributeTest, TooFewDiamondsLeadToTheDiamondScreenAndChangeNothing)
{
    // One diamond below the price of 25, the nearest balance that must be refused.
    setDiamond(24);
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    tapNode(page->getChoiceButton(0));
    step();
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getRightButton());
    step();
    // The shortage is reported only after the change is confirmed: a second box takes the place of
    // the first, and its right button leads to the shop.
    EXPECT_EQ(boxText(), local("diamond_err"));
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getRightButton());
    step();
    CPurchaseLayer* shop = topmost<CPurchaseLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSaleType(), SALE_DIAMOND);
    EXPECT_EQ(archive()->getDiamond(), 24);
    EXPECT_EQ(archive()->getBulletAttr(ACTOR_MAN), BULLET_ATTR_NONE);
    EXPECT_EQ(m_pPanel->getShownAttribute(), BULLET_ATTR_NONE);
    // A null document means that no archive has been written, so the refused purchase did not save
    // either.
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

TEST_F(AttributeTest, CancelKeepsTheAttributeAndTheDiamonds)
{
    // The balance would cover the change, so only the left button can be the reason that nothing
    // is paid.
    setDiamond(30);
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    tapNode(page->getChoiceButton(1));
    step();
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getLeftButton());
    step();
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(archive()->getDiamond(), 30);
    EXPECT_EQ(archive()->getBulletAttr(ACTOR_MAN), BULLET_ATTR_NONE);
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

TEST_F(AttributeTest, TheDescriptionPageOpensAboveAndClosesBackToTheAttributePage)
{
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    tapNode(page->getDescribeButton());
    step();
    CAttributeDescribe* describe = topmost<CAttributeDescribe>();
    ASSERT_NE(describe, nullptr);
    // Both pages have the same z-order, so their place among the scene's children decides which is
    // on top. The index checks below expect panel, attribute page, description, from bottom to
    // top.
    EXPECT_EQ(describe->getZOrder(), CAttribute::kZOrder);
    const auto& children = runningScene()->getChildren();
    const auto at = [&](const zen::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_LT(at(m_pPanel), at(page));
    EXPECT_LT(at(page), at(describe));
    for (int i = 0; i < CAttributeDescribe::kPictureCount; ++i)
        EXPECT_TRUE(shows(describe->getPicture(i), CAttributeDescribe::kPictures[i])) << i;

    // The attribute page's close button lies under the page: the tap reaches the page only.
    tapNode(page->getCloseButton());
    step();
    EXPECT_EQ(topmost<CAttribute>(), page);
    tapNode(describe->getCloseButton());
    step();
    EXPECT_EQ(topmost<CAttributeDescribe>(), nullptr);
    // With the description closed, the attribute page must react to taps again, shown by the box
    // that this choice raises.
    tapNode(page->getChoiceButton(2));
    step();
    EXPECT_NE(shownBox(), nullptr);
    // gtest evaluates the streamed message only on failure, so logs.front() is never called on an
    // empty list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(AttributeTest, AnAttributeWithoutItsIntroductionRowCannotBeChosen)
{
    zen::Json rows;
    ASSERT_TRUE(zen::parseJson(R"([{"attr_type": 0, "attr_name": "None"}, {"attr_type": 1, "attr_name": "Fire"},
                                   {"attr_type": 3, "attr_name": "Electricity"}])",
                               rows));
    // The rows are replaced before open(), so the page is built from the short table. Water and
    // dark have no row, which leaves buttons 1 and 3 disabled.
    archive()->loadBulletAttrIntroducesFromJson(&rows);
    setDiamond(30);
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getChoiceButton(0)->isEnabled());
    EXPECT_FALSE(page->getChoiceButton(1)->isEnabled());
    EXPECT_TRUE(page->getChoiceButton(2)->isEnabled());
    EXPECT_FALSE(page->getChoiceButton(3)->isEnabled());
    tapNode(page->getChoiceButton(3));
    step();
    // No box may open: the tap on the disabled button has to be ignored, not merely drawn
    // differently.
    EXPECT_EQ(shownBox(), nullptr);

    // A current attribute without a row reads as an empty name, not a crash.
    archive()->setBulletAttr(ACTOR_MAN, BULLET_ATTR_DARK);
    tapNode(page->getChoiceButton(0));
    step();
    EXPECT_EQ(boxText(), tip(BULLET_ATTR_DARK, BULLET_ATTR_FIRE));
}

// The panel is taken out of the scene while the page above it stays open. The page still works
// with that panel when a change is confirmed, so the purchase and the closing afterwards must both
// succeed without it on screen.
TEST_F(AttributeTest, ThePanelOpensOverAPanelThatMayCloseLater)
{
    // The attribute page keeps the upgrade panel alive while it is open.
    CAttribute* page = open();
    ASSERT_NE(page, nullptr);
    m_pPanel->removeFromParent();
    step();
    // The diamonds arrive after the page was opened, and the purchase must still go through.
    setDiamond(30);
    tapNode(page->getChoiceButton(0));
    step();
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getRightButton());
    step();
    EXPECT_EQ(archive()->getBulletAttr(ACTOR_MAN), BULLET_ATTR_FIRE);
    tapNode(page->getCloseButton());
    step();
    EXPECT_EQ(topmost<CAttribute>(), nullptr);
}

} // namespace
