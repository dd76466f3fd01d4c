// The fusion screen: which pets it offers, taps against drags, the fusion on the archive, the
// effect that always ends, and the way in from the property screen and back.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Slider.h"
#include "engine/scene/TableView.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetProperty.h"
#include "game/menus/ConfusionLayer.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

using namespace zrtest;

namespace {

constexpr int kGate = 9; // the first fusion gate of the shipped pet experience table

// The tests stock the archive in memory, open the screen on it and drive it mostly by taps at the
// real button positions. What happened is then read in up to three places: the screen itself, the
// archive in memory and the archive file. The gate level matters throughout, because a fusion
// lifts pet 1 from 9 to 10 and so off the gate.
class ConfusionTest : public ScreenFixture {
protected:
    /// Pet 1 on the first gate is the one chosen on the property screen; 2, 3, 5 and 6 stand on the
    /// same gate, 4 one level below it.
    void ownTheStable()
    {
        // The pets differ in more than level: pet 2 has its own bullet and attribute, pet 3 its
        // own flag. All of them but 4 are expected in the list, so level alone decides who is
        // offered; pet 4 stands at 8 against 9.
        ownPet(1, 3, false, kGate, -1);
        ownPet(2, 5, false, kGate, -1, PET_BULLET_PLAIN1, BULLET_ATTR_WATER);
        ownPet(3, 1, true, kGate, -1);
        ownPet(4, 2, false, kGate - 1, 10);
        ownPet(5, 7, false, kGate, -1);
        ownPet(6, 4, false, kGate, -1);
        // The selection has to be in the archive before the screen opens, since the list is built
        // for that pet. With id 0 the list would stay empty.
        archive()->setTempSelectPet(1);
    }

    // Gives null when the scene does not open, so callers assert on the result before they use it.
    ConfusionLayer* open() { return openScene(SCENE_PET_FUSION) ? mainLayerAs<ConfusionLayer>() : nullptr; }

    /// Presses candidate `id`, then the box's ok (or cancel) button.
    void fuse(ConfusionLayer* fusion, int id, bool ok = true)
    {
        // An id that is not on offer has no button. A failed ASSERT in this helper leaves only the
        // helper, not the test that called it, so the test goes on to its own checks.
        zen::MenuItem* button = fusion->getCandidateButton(id);
        ASSERT_NE(button, nullptr) << id;
        tapNode(button);
        ASSERT_NE(shownBox(), nullptr);
        tapNode(ok ? shownBox()->getRightButton() : shownBox()->getLeftButton());
    }
};

// ---- the list ------------------------------------------------------------------------------------

TEST_F(ConfusionTest, OffersEveryOtherPetOnTheSameGateInIdOrderThreeToARow)
{
    ownTheStable();
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    EXPECT_EQ(fusion->getCandidates(), (std::vector<int>{2, 3, 5, 6}));
    // Four candidates at three to a row leave one over, which needs a second row.
    EXPECT_EQ(fusion->getRowCount(), 2);
    EXPECT_FALSE(fusion->getEmptyLabel()->isVisible());
    for (int id : {2, 3, 5, 6}) {
        zen::MenuItem* button = fusion->getCandidateButton(id);
        ASSERT_NE(button, nullptr) << id;
        // The tag is the pet's id, not its place in the list. The gap at 4 tells the two apart:
        // pet 5 is third and pet 6 is fourth.
        EXPECT_EQ(button->getTag(), id);
    }
    EXPECT_EQ(fusion->getCandidateButton(1), nullptr) << "not the pet itself";
    EXPECT_EQ(fusion->getCandidateButton(4), nullptr) << "not a pet of another level";
    // The first row holds the first three, the second the fourth.
    const float firstRow = centreOf(fusion->getCandidateButton(2)).y;
    EXPECT_FLOAT_EQ(centreOf(fusion->getCandidateButton(5)).y, firstRow);
    // The y axis points up, so a lower row has the smaller y.
    EXPECT_LT(centreOf(fusion->getCandidateButton(6)).y, firstRow);
    EXPECT_LT(centreOf(fusion->getCandidateButton(2)).x, centreOf(fusion->getCandidateButton(3)).x);
}

TEST_F(ConfusionTest, WithoutCandidatesOnlyTheNoticeTheSliderAndTheBackButtonShow)
{
    const struct {
        const char* rule;
        int selectedLevel;
        int othersLevel;
        int selected;
    } cases[] = {
        {"the pet is not on a gate", kGate - 1, kGate - 1, 1},
        {"no other pet on its gate", kGate, kGate + 1, 1},
        {"no pet chosen", kGate, kGate, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh archive and screen. The framework has already run SetUp before
        // the body and runs TearDown after it, so the loop starts with TearDown and ends on SetUp
        // to keep the calls paired.
        ScreenFixture::TearDown();
        ScreenFixture::SetUp();
        // Each case breaks one condition alone: at 8 and 8 the pets are equal but off the gate, at
        // 9 and 10 the other pet has left it, and with selection 0 both stand on the gate but no
        // pet is chosen.
        ownPet(1, 3, false, c.selectedLevel, -1);
        ownPet(2, 4, false, c.othersLevel, -1);
        archive()->setTempSelectPet(c.selected);
        ConfusionLayer* fusion = open();
        ASSERT_NE(fusion, nullptr) << c.rule;
        EXPECT_TRUE(fusion->getCandidates().empty()) << c.rule;
        EXPECT_EQ(fusion->getTableView()->getCellCount(), 0u) << c.rule;
        EXPECT_TRUE(fusion->getEmptyLabel()->isVisible()) << c.rule;
        EXPECT_EQ(fusion->getEmptyLabel()->getString(), local("without_pet"));
        EXPECT_NE(fusion->getBackButton(), nullptr);
        // Nothing to scroll: the slider stands at its end.
        EXPECT_FLOAT_EQ(fusion->getSlider()->getValue(), 97.f) << c.rule;
    }
}

TEST_F(ConfusionTest, TheSliderFollowsTheListFromTopToBottom)
{
    ownPet(1, 3, false, kGate, -1);
    // Ids 2 to 14 are thirteen candidates: four full rows and a fifth with a single pet, which is
    // more than the view shows at once.
    for (int id = 2; id <= 14; ++id)
        ownPet(id, 1 + id % 9, id % 2 == 0, kGate, -1);
    archive()->setTempSelectPet(1);
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    ASSERT_EQ(fusion->getRowCount(), 5);
    zen::TableView* table = fusion->getTableView();
    // The slider runs from 3 to 97, not from 0 to 100, and a newly opened list stands at its top.
    EXPECT_FLOAT_EQ(fusion->getSlider()->getValue(), 3.f) << "the top";
    // The largest container offset is the end of the list and the smallest its top, since the
    // container moves up as the list is scrolled down.
    table->setContentOffset(table->maxContainerOffset());
    step();
    EXPECT_FLOAT_EQ(fusion->getSlider()->getValue(), 97.f) << "the bottom";
    // Halfway between the two offsets the slider should stand halfway between its ends, (3 + 97) /
    // 2 = 50. The half unit of tolerance leaves room for rounding.
    const zen::Vec2 middle = (table->minContainerOffset() + table->maxContainerOffset()) * 0.5f;
    table->setContentOffset(middle);
    step();
    EXPECT_NEAR(fusion->getSlider()->getValue(), 50.f, 0.5f);
}

// ---- taps against drags -------------------------------------------------------------------------------

TEST_F(ConfusionTest, ATouchIsATapOnlyWhileItsSummedTravelStaysWithinTwentyUnits)
{
    ownTheStable();
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    const struct {
        const char* rule;
        std::vector<zen::Vec2> moves; // where the finger is on each move, from its start
        bool asks;
    } cases[] = {
        {"no move", {}, true},
        {"a small wobble", {{0.f, 6.f}, {0.f, -4.f}}, true},
        {"exactly twenty", {{0.f, 10.f}, {0.f, 10.f}}, true},
        {"small moves that add up", {{0.f, 8.f}, {0.f, 8.f}, {0.f, 8.f}}, false},
        {"a drag", {{0.f, -30.f}}, false},
        {"a sideways slide does not count", {{15.f, 0.f}, {30.f, 0.f}}, true},
    };
    // Every case touches with a new finger number, so no travel summed for an earlier touch can
    // count towards this one.
    int finger = 1;
    for (const auto& c : cases) {
        const zen::Vec2 start = centreOf(fusion->getCandidateButton(2));
        touches()->touchBegan(finger, start);
        zen::Vec2 at = start;
        for (const zen::Vec2& move : c.moves) {
            // Each move is placed from the start, not from the move before. The expected results
            // fit a sum of the vertical distance from the start at each move: three moves at 8
            // give 24 and no tap, although the finger rests at 8, while two at 10 give exactly 20
            // and still count.
            at = start + move;
            touches()->touchMoved(finger, at);
        }
        touches()->touchEnded(finger, at);
        ++finger;
        EXPECT_EQ(shownBox() != nullptr, c.asks) << c.rule;
        if (shownBox()) {
            EXPECT_EQ(boxText(), local("confusion_tip"));
            // Cancel closes the box and keeps pet 2, so the next case finds the same list and no
            // box left open.
            tapNode(shownBox()->getLeftButton());
        }
        step(30); // let a fling settle
        // A drag has scrolled the list, so it goes back to its top for the next case. This comes
        // after the fling has settled, because a list still gliding would move away again.
        fusion->getTableView()->setContentOffset(fusion->getTableView()->minContainerOffset());
        step();
    }
}

// ---- the fusion ----------------------------------------------------------------------------------------

TEST_F(ConfusionTest, OkFusesTheChosenPetIntoTheSelectedOneAndSavesAtOnce)
{
    ownTheStable();
    // Pet 5 follows on the left, so consuming it must also clear that slot; otherwise the archive
    // would name a pet that is no longer there.
    archive()->setFollowPetId(PET_FOLLOW_LEFT, 5);
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    fuse(fusion, 5);

    // On disk before the effect has even started.
    EXPECT_EQ(savedPet(5), zen::Json()) << "the consumed pet is gone";
    EXPECT_EQ(savedPet(1)["level"], kGate + 1);
    EXPECT_EQ(savedPet(1)["exp"], -1);
    EXPECT_EQ(readArchiveOnDisk()["data"]["left_pet"], 0) << "its slot is freed";
    EXPECT_EQ(effects("sound/confusionPet.ogg"), 1u);
    EXPECT_TRUE(fusion->isAnimating());
    // The list no longer reaches the consumed pet; pet 1 is past its gate, so nothing is left.
    EXPECT_TRUE(std::find(fusion->getCandidates().begin(), fusion->getCandidates().end(), 5) ==
                fusion->getCandidates().end());
    EXPECT_EQ(fusion->getCandidateButton(5), nullptr);
    EXPECT_TRUE(fusion->getCandidates().empty());

    // Three seconds cover the whole effect: 0.6 s until the pictures meet and then the animation.
    // The notice for the empty list is checked after that.
    stepFor(3.f);
    EXPECT_FALSE(fusion->isAnimating());
    EXPECT_TRUE(fusion->getEmptyLabel()->isVisible());
    EXPECT_EQ(archive()->getOwnPetCount(), 5);
}

TEST_F(ConfusionTest, CancelLeavesEverythingAsItWas)
{
    ownTheStable();
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    fuse(fusion, 3, false);
    // The press itself records the chosen pet, before the box is answered, and cancel does not
    // clear it. A chosen id therefore does not mean that a fusion took place.
    EXPECT_EQ(fusion->getChosenId(), 3);
    EXPECT_FALSE(fusion->isAnimating());
    EXPECT_EQ(archive()->getOwnPetCount(), 6);
    EXPECT_EQ(archive()->getPetLevel(1), kGate);
    // The pets of the fixture exist in memory only, so a null file proves that no save was made.
    EXPECT_TRUE(readArchiveOnDisk().is_null());
    EXPECT_EQ(fusion->getCandidates().size(), 4u);
}

TEST_F(ConfusionTest, AFusionTheArchiveRefusesChangesNothingAndPlaysNothing)
{
    ownTheStable();
    ConfusionLayer* fusion = open();
    ASSERT_NE(fusion, nullptr);
    // The steps of fuse() are written out here because the archive has to change between the press
    // and the answer.
    tapNode(fusion->getCandidateButton(6));
    ASSERT_NE(shownBox(), nullptr);
    // The chosen pet left the gate while the box was up.
    archive()->setPetLevel(6, kGate - 1);
    // Pet 6 is now at 8 and pet 1 at 9. The condition that held when the list was built has to be
    // tested again on ok, or a pet off the gate would be consumed.
    tapNode(shownBox()->getRightButton());
    step();
    EXPECT_FALSE(fusion->isAnimating());
    EXPECT_EQ(archive()->getOwnPetCount(), 6);
    EXPECT_EQ(archive()->getPetLevel(1), kGate);
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

TEST_F(ConfusionTest, TheEffectAlwaysEnds)
{
    const struct {
        const char* rule;
        bool withoutAnimation;
        float longFrame; // one frame of this length once the pictures have met (0: none)
    } cases[] = {
        {"the animation plays to its half", false, 0.f},
        {"the animation cannot be made", true, 0.f},
        {"the animation ends between two polls", false, 5.f},
    };
    for (const auto& c : cases) {
        ScreenFixture::TearDown();
        ScreenFixture::SetUp();
        ownTheStable();
        ConfusionLayer* fusion = open();
        ASSERT_NE(fusion, nullptr) << c.rule;
        // Done after the screen is open, so that a registration made while opening goes too, and
        // before the fusion asks for the animation. The loop runs until the cache no longer knows
        // the file, however many removals that takes.
        if (c.withoutAnimation)
            while (zen::SkeletonCache::instance().isRegistered(ConfusionLayer::kEffectFile))
                zen::SkeletonCache::instance().removeFileInfo(ConfusionLayer::kEffectFile);
        fuse(fusion, 2);
        ASSERT_TRUE(fusion->isAnimating()) << c.rule;
        stepFor(0.7f); // the two pictures meet after 0.6 s
        if (c.withoutAnimation) {
            // Without a node there is no animation to wait for, yet the screen is still expected
            // to finish, so the end cannot depend on the node alone.
            EXPECT_EQ(fusion->getEffectNode(), nullptr) << c.rule;
        } else {
            EXPECT_NE(fusion->getEffectNode(), nullptr) << c.rule;
        }
        // One frame of 5 s jumps over the rest of the animation. A poll that waits to see it at
        // its half would miss that moment, so an animation already over must end the effect as
        // well.
        if (c.longFrame > 0.f)
            step(1, c.longFrame);
        stepFor(2.f);
        EXPECT_FALSE(fusion->isAnimating()) << c.rule;
        EXPECT_EQ(fusion->getEffectNode(), nullptr) << c.rule;
        // The effect lives in a modal layer on the scene itself, so the scene's children are
        // searched and not those of the fusion screen.
        for (zen::Node* child : runningScene()->getChildren())
            EXPECT_EQ(dynamic_cast<CModalLayer*>(child), nullptr) << c.rule << ": the effect layer is gone";
        // The level is 10 in all three cases: the fusion is complete before the effect starts and
        // does not depend on how it ends.
        EXPECT_EQ(archive()->getPetLevel(1), kGate + 1) << c.rule;
    }
}

// ---- the way in and out ---------------------------------------------------------------------------------

TEST_F(ConfusionTest, ThePropertyScreensFusionButtonOpensItAndBackReturns)
{
    ownTheStable();
    ASSERT_TRUE(openScene(SCENE_PET_PROPERTY));
    auto* property = mainLayerAs<CPetProperty>();
    ASSERT_NE(property, nullptr);
    tapNode(property->getPetFusionButton());
    // A second gives the scene change time to finish before the running scene is read.
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_PET_FUSION);
    auto* fusion = mainLayerAs<ConfusionLayer>();
    ASSERT_NE(fusion, nullptr);
    // The selection travels through the archive, not through the scene change. Had it been lost on
    // the way, the list would be empty.
    EXPECT_EQ(fusion->getCandidates().size(), 4u) << "for the pet of the property screen";

    tapNode(fusion->getBackButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_PET_PROPERTY);
}

} // namespace
