// Table and scroll views: which cells exist, reuse, dragging, taps, bounds and clipping.
#include "tests/support/TouchSceneFixture.h"

#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewListener.h"
#include "engine/scene/TableViewSource.h"

#include <algorithm>
#include <set>

using namespace zrtest;

namespace zen {
namespace {

/// A source of `count` cells of `extent` units each (or per-cell extents), counting creations.
class Source : public TableViewSource {
public:
    std::size_t count = 20;
    float extent = 50.f;
    std::vector<float> extents; // per cell, when set
    // Counts cells built from scratch, while `asked` counts requests including those met by a
    // reused cell. Comparing the two shows how well reuse works.
    int created = 0;
    int asked = 0;
    // This flag, the colour flag and the menu target are read only when a cell is built. Set them
    // before the first reloadData(), since reused cells keep the contents they have.
    bool withMenus = false;
    bool withColour = false;
    Ref* menuTarget = nullptr;
    SelCallFuncO menuSelector = nullptr;

    std::size_t cellCount(TableView*) override { return count; }
    Size cellSize(TableView*, std::size_t i) override
    {
        // The same number is given for both directions, so one source serves vertical and
        // horizontal tables. at() throws if `extents` is set but shorter than `count`.
        float e = extents.empty() ? extent : extents.at(i);
        return {e, e};
    }
    TableViewCell* cellAt(TableView* table, std::size_t i) override
    {
        ++asked;
        // Asks for a spare cell first; null means there is none and a new one has to be built. The
        // index is not set here, although the tests read it from the cell, so that is left to the
        // table.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
            if (withMenus) {
                Menu* menu = Menu::create();
                menu->setPosition(Vec2{});
                MenuItem* item = MenuItem::create(menuTarget, menuSelector);
                item->setAnchorPoint(Vec2{});
                // The button covers the whole cell across the view's width, so a tap anywhere in
                // the cell lands on it.
                item->setContentSize(Size{table->getViewSize().width, extent});
                menu->addChild(item);
                cell->addChild(menu);
            }
            if (withColour)
                cell->addChild(LayerColor::create(Color4B{255, 255, 255, 255}, 320.f, extent));
        }
        (void)i;
        return cell;
    }
};

// Records what the table reports: the index of each touched cell in order, and how often it
// scrolled.
class TableEvents : public TableViewListener {
public:
    std::vector<std::size_t> touched;
    int scrolled = 0;
    void onCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIndex()); }
    void onScrolled(ScrollView*) override { ++scrolled; }
};

// Derives from Ref because a menu item's target has to be one. It keeps the senders, so presses
// can be counted.
class CellPresses : public Ref {
public:
    std::vector<Ref*> senders;
    void onPress(Ref* s) { senders.push_back(s); }
};

std::vector<std::size_t> visibleIndices(TableView* t)
{
    std::vector<std::size_t> out;
    // The cast relies on the container holding nothing but cells. Reuse mixes up the order of the
    // children, so the result is sorted before it is compared.
    for (Node* c : t->getContainer()->getChildren())
        out.push_back(static_cast<TableViewCell*>(c)->getIndex());
    std::sort(out.begin(), out.end());
    return out;
}

// Both ends are included: range(0, 3) holds four indices. If `to` is smaller than `from`, the
// result is empty.
std::vector<std::size_t> range(std::size_t from, std::size_t to)
{
    std::vector<std::size_t> out;
    for (std::size_t i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// Holds a table of 320 × 200 at the scene's origin, fed by `source` and watched by `listener`.
// Time for touches comes from a manual clock, so the speed of a drag is exact and does not depend
// on how fast the test runs. Tests set up the source or the table first and then call
// reloadData().
class TableViewTest : public zrtest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // After the guard, which puts the system clock back.
        setClockSource(&clock);
        clock.setMicros(1'000'000'000);
        makeTable(Size{320.f, 200.f});
    }
    void makeTable(const Size& view)
    {
        // The first call comes from SetUp(), when there is no table yet. Later calls replace the
        // table but keep the source, so its settings and counters carry over.
        if (table)
            table->removeFromParent();
        table = TableView::create(&source, view);
        ASSERT_NE(table, nullptr);
        table->setTableListener(&listener);
        scene->addChild(table);
    }
    /// A finger dragged from `from` by `by` in `steps` equal moves, `stepSeconds` apart.
    void drag(Vec2 from, Vec2 by, int steps, double stepSeconds = 1.0 / 60.0, bool lift = true)
    {
        began(from);
        for (int i = 1; i <= steps; ++i) {
            // Time passes before each move but not before the lift. The finger therefore leaves at
            // the speed of the drag, which is what makes a quick drag fling.
            clock.advanceSeconds(stepSeconds);
            moved(from + by * (static_cast<float>(i) / steps));
        }
        // Without the lift the finger stays down, so a test can look at the table in mid-drag; it
        // then has to call ended() itself.
        if (lift)
            ended(from + by);
    }

    ManualClock clock;
    Source source;
    TableEvents listener;
    // A plain pointer: the scene holds the table as its child.
    TableView* table = nullptr;
};

// A view of 200 fits four cells of 50. The content is 20 × 50 = 1000 tall, and an offset of 200 -
// 1000 = -800 brings its top edge to the top of the view.
TEST_F(TableViewTest, OnlyTheVisibleCellsExistAndCellZeroIsAtTheTop)
{
    table->reloadData();
    EXPECT_EQ(table->getCellCount(), 20u);
    EXPECT_EQ(visibleIndices(table), range(0, 3));
    EXPECT_EQ(table->getVisibleCellCount(), 4u);
    EXPECT_EQ(source.created, 4);
    EXPECT_EQ(table->getContainerSize(), Size(320.f, 1000.f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -800.f));
    for (std::size_t i = 0; i < 4; ++i) {
        TableViewCell* c = table->cellAtIndex(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getPosition(), table->rectForCell(i).origin);
        // Cell i's top edge sits i × 50 below the top of the view.
        Vec2 top = c->convertToWorldSpace(Vec2{0.f, 50.f});
        EXPECT_FLOAT_EQ(top.y, 200.f - 50.f * static_cast<float>(i));
    }
    // A cell outside the view does not exist, so asking for it gives null and not a fresh cell.
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsThatLeaveAndReusesThem)
{
    table->reloadData();
    table->setContentOffset(Vec2{0.f, -800.f + 75.f}); // 75 units down the list
    // The view now covers 75 to 275 from the top, which touches cell 1 (50 to 100) through cell 5
    // (250 to 300). Two cells came in and one left, so only one had to be built.
    EXPECT_EQ(visibleIndices(table), range(1, 5));
    EXPECT_EQ(source.created, 5) << "cell 0 came back as one of the new cells";

    // All the way down in small steps: never more cells than fit, every visible index shown once.
    for (float y = -725.f; y <= 0.f; y += 10.f) {
        table->setContentOffset(Vec2{0.f, y});
        std::vector<std::size_t> shown = visibleIndices(table);
        // A set drops duplicates, so equal sizes mean that no index is shown by two cells.
        EXPECT_EQ(std::set<std::size_t>(shown.begin(), shown.end()).size(), shown.size());
        // When the offset is not a multiple of 50, a view of 200 cuts through five cells, one more
        // than fits exactly.
        EXPECT_LE(shown.size(), 5u);
        EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getVisibleCellCount());
        for (std::size_t i : shown)
            EXPECT_EQ(table->cellAtIndex(i)->getPosition(), table->rectForCell(i).origin);
    }
    table->setContentOffset(Vec2{0.f, 0.f});
    EXPECT_EQ(visibleIndices(table), range(16, 19));
    EXPECT_LE(source.created, 6);
    EXPECT_EQ(source.asked, 20) << "scrolling one way asks for each cell once, as it comes in";
}

// A reload hands the old cells back for reuse before asking for new ones, and drops the scroll
// position. Six cells are 300 tall, so the start is at 200 - 300 = -100.
TEST_F(TableViewTest, ReloadReusesCellsAndStartsFromTheTop)
{
    table->reloadData();
    table->setContentOffset(Vec2{0.f, -300.f});
    int created = source.created;
    source.count = 6;
    table->reloadData();
    EXPECT_EQ(table->getCellCount(), 6u);
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -100.f));
    EXPECT_EQ(visibleIndices(table), range(0, 3));
    EXPECT_EQ(source.created, created) << "the old cells were reused";

    // With no cells, the old ones must also leave the container.
    source.count = 0;
    table->reloadData();
    EXPECT_EQ(table->getVisibleCellCount(), 0u);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

// Three cells are 150 tall in a view of 200. The offset of +50 lifts them to the top edge, and
// since the smallest and largest offsets are equal there is nowhere to scroll to.
TEST_F(TableViewTest, AShortListHangsFromTheTopAndCannotBeScrolled)
{
    source.count = 3;
    table->reloadData();
    EXPECT_EQ(visibleIndices(table), range(0, 2));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 50.f));
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2{0.f, 50.f}).y, 200.f);
    EXPECT_EQ(table->minContainerOffset(), table->maxContainerOffset());
    drag({100.f, 100.f}, {0.f, 100.f}, 10, 0.5); // slow, so it does not fling
    // Gives the content time to return if the drag pulled it away from its place.
    frames(30, 1.f / 60.f);
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 50.f));
}

TEST_F(TableViewTest, HorizontalAndBottomUpLayouts)
{
    source.extent = 80.f;
    table->setDirection(ScrollView::Direction::Horizontal);
    table->reloadData();
    EXPECT_EQ(visibleIndices(table), range(0, 3)); // 0–80, 80–160, 160–240, 240–320
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(80.f, 0.f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
    // Horizontal content moves left as the list advances. The view covers 100 to 420, from cell 1
    // (80 to 160) to cell 5 (400 to 480).
    table->setContentOffset(Vec2{-100.f, 0.f});
    EXPECT_EQ(visibleIndices(table), range(1, 5));

    // A new table starts with the default direction again, but the source is shared, so its cell
    // size has to be put back by hand.
    makeTable(Size{320.f, 200.f});
    source.extent = 50.f;
    table->setFillOrder(TableView::FillOrder::BottomUp);
    table->reloadData();
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(0.f, 150.f));
    // Filled from the bottom, cell 0 lies at the content's origin, so the list starts at offset 0
    // and not at the minimum.
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 0.f));
}

TEST_F(TableViewTest, CellsOfDifferentSizes)
{
    source.count = 4;
    source.extents = {10.f, 100.f, 30.f, 200.f};
    table->reloadData(); // total 340
    // Cells are stacked down from 340: cell 0 starts at 330 and cell 1 at 230. The width is the
    // view's, whatever the source gave for it.
    EXPECT_EQ(table->rectForCell(0), Rect(0.f, 330.f, 320.f, 10.f));
    EXPECT_EQ(table->rectForCell(1), Rect(0.f, 230.f, 320.f, 100.f));
    EXPECT_EQ(table->rectForCell(3), Rect(0.f, 0.f, 320.f, 200.f));
    // An index past the end gives an empty rectangle.
    EXPECT_EQ(table->rectForCell(4), Rect());
    EXPECT_EQ(visibleIndices(table), range(0, 3)) << "the view shows 140 of cell 3's 200";
    table->setContentOffset(Vec2{0.f, 0.f});
    // The view covers 0 to 200, exactly cell 3. Cell 2 only touches the edge at 200, and that does
    // not count as visible.
    EXPECT_EQ(visibleIndices(table), range(3, 3));
}

TEST_F(TableViewTest, DraggingMovesTheContentOnlyPastTheTapSlop)
{
    table->reloadData();
    // Up by 100 in steps of 10: the first 20 units are slop, the third step starts the drag.
    drag({100.f, 50.f}, {0.f, 100.f}, 10, 0.5);
    // Of the 100 units, the 20 of slop are lost, so the content moves by 80. The slow steps keep a
    // fling from adding to it.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -800.f + 80.f);
    EXPECT_TRUE(listener.touched.empty()) << "a drag is not a tap";
    EXPECT_GT(listener.scrolled, 0);

    // Sideways movement does not scroll a vertical table.
    drag({100.f, 50.f}, {100.f, 0.f}, 10, 0.5);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.f);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderTheFinger)
{
    table->reloadData();
    tap({10.f, 120.f}); // 80 below the top: cell 1
    began({10.f, 190.f});
    moved({12.f, 180.f}); // inside the slop: still a tap
    ended({12.f, 180.f});
    // The second touch goes from 10 to 20 below the top, both inside cell 0, and its move of about
    // 10 stays under the slop of 20.
    EXPECT_EQ(listener.touched, (std::vector<std::size_t>{1, 0}));
    tap({10.f, 250.f}); // above the view: not the table's touch
    EXPECT_EQ(listener.touched.size(), 2u);
}

// A touch on a button belongs to the menu until it becomes a drag. Then the table takes it over
// and the menu has to let go, so that lifting the finger presses nothing.
TEST_F(TableViewTest, MenusInCellsKeepTheirTapsButNotDrags)
{
    CellPresses presses;
    source.withMenus = true;
    source.menuTarget = &presses;
    source.menuSelector = toSelCallFuncO(&CellPresses::onPress);
    table->reloadData();

    tap({100.f, 120.f});
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(table->getContentOffset().y, -800.f) << "a tap does not move the list";

    // The finger stays down here, because the menus have to be checked while the drag is still
    // going on.
    drag({100.f, 120.f}, {0.f, 100.f}, 10, 0.5, false);
    EXPECT_GT(table->getContentOffset().y, -800.f);
    for (Node* cell : table->getContainer()->getChildren()) {
        // With only `withMenus` set, the menu is the one child the source gives a cell.
        auto* menu = static_cast<Menu*>(cell->getChildren().at(0));
        EXPECT_FALSE(menu->isTrackingTouch());
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
    }
    ended({100.f, 220.f});
    EXPECT_EQ(presses.senders.size(), 1u) << "the drag did not press the button it started on";
}

TEST_F(TableViewTest, PullingPastTheEndBouncesBackOrIsClamped)
{
    table->reloadData();
    // Pull the top of the list down by 100: past the bound it moves at half speed.
    drag({100.f, 150.f}, {0.f, -100.f}, 10, 0.5, false);
    float pulled = table->getContentOffset().y;
    EXPECT_LT(pulled, -800.f);
    // After the slop the finger has moved 80, which at full speed would reach -880. Being above
    // that shows that the pull is damped.
    EXPECT_GT(pulled, -880.f);
    // Resting before the lift rules out a fling, so what follows is the bounce alone.
    clock.advanceSeconds(0.5);
    ended({100.f, 50.f});
    frames(30, 1.f / 60.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -800.f);
    EXPECT_FALSE(table->isMoving());

    table->setBounceable(false);
    drag({100.f, 150.f}, {0.f, -100.f}, 10, 0.5, false);
    // Without bouncing the bound holds even while the finger is still pulling.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -800.f);
    ended({100.f, 50.f});
}

TEST_F(TableViewTest, AQuickReleaseFlingsAndComesToRestInsideTheBounds)
{
    table->reloadData();
    drag({100.f, 20.f}, {0.f, 150.f}, 5); // 30 units a frame, lifted at once
    // 30 units in 1/60 s is 1800 units a second at the moment of release.
    float atRelease = table->getContentOffset().y;
    frames(10, 1.f / 60.f);
    EXPECT_GT(table->getContentOffset().y, atRelease + 20.f) << "the list keeps moving";
    // Ten seconds is ample time for the fling to slow down, and for a bounce if it runs past the
    // end.
    frames(600, 1.f / 60.f);
    EXPECT_FALSE(table->isMoving());
    float y = table->getContentOffset().y;
    EXPECT_GE(y, -800.f);
    EXPECT_LE(y, 0.f);

    // A finger that rests before lifting does not fling.
    table->setContentOffset(Vec2{0.f, -800.f});
    drag({100.f, 20.f}, {0.f, 150.f}, 5, 1.0 / 60.0, false);
    // Half a second passes without a move, so the earlier speed no longer counts when the finger
    // lifts.
    clock.advanceSeconds(0.5);
    ended({100.f, 170.f});
    float still = table->getContentOffset().y;
    frames(10, 1.f / 60.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, still);
}

TEST_F(TableViewTest, ATouchOnMovingContentStopsIt)
{
    table->reloadData();
    drag({100.f, 20.f}, {0.f, 150.f}, 5);
    frames(2, 1.f / 60.f);
    // The list has to be moving at this point, or the touch below would have nothing to stop.
    ASSERT_TRUE(table->isMoving());
    began({100.f, 100.f});
    EXPECT_FALSE(table->isMoving());
    float y = table->getContentOffset().y;
    frames(5, 1.f / 60.f);
    EXPECT_EQ(table->getContentOffset().y, y);
    ended({100.f, 100.f});
}

TEST_F(TableViewTest, AnimatedOffsetArrivesAfterItsDuration)
{
    table->reloadData();
    table->setContentOffsetInDuration(Vec2{0.f, -400.f}, 0.5f);
    // 15 frames are 0.25 s, half the duration. Only the range is checked, so the test does not
    // depend on how the movement is eased.
    frames(15, 1.f / 60.f);
    float midway = table->getContentOffset().y;
    EXPECT_GT(midway, -800.f);
    EXPECT_LT(midway, -400.f);
    // 35 frames in all, about 0.58 s, run past the end of the 0.5 s, so the target must be met
    // exactly. 400 units down the list shows cells 8 to 11.
    frames(20, 1.f / 60.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -400.f);
    EXPECT_EQ(visibleIndices(table), range(8, 11));
}

TEST_F(TableViewTest, ChildrenAreClippedToTheViewRectangle)
{
    // Away from the origin, a clip rectangle left in the table's own coordinates would be wrong
    // and would show.
    table->setPosition(Vec2{40.f, 100.f});
    source.withColour = true;
    table->reloadData();
    table->setContentOffset(Vec2{0.f, -775.f}); // cells 0 and 4 stick out of the view by 25

    RecordingRenderer rec;
    rec.beginFrame();
    scene->visit(rec, AffineTransform::identity());
    const std::vector<DrawCommand>& cmds = rec.commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds.front().kind, DrawCommand::Kind::PushClip);
    EXPECT_EQ(cmds.front().clip, Rect(40.f, 100.f, 320.f, 200.f));
    EXPECT_EQ(cmds.back().kind, DrawCommand::Kind::PopClip);
    // One command to set the clip, one to remove it, and between them one coloured quad for each
    // visible cell.
    EXPECT_EQ(cmds.size(), 2u + table->getVisibleCellCount());

    // Drawn for real: nothing lands outside the rectangle although the cells stick out.
    std::unique_ptr<SdlRenderer> r = SdlRenderer::createOffscreen(400, 400);
    ASSERT_TRUE(r);
    r->beginFrame();
    scene->visit(*r, AffineTransform::identity());
    r->endFrame();
    Image shot;
    ASSERT_TRUE(r->readPixels(shot));
    // Design coordinates count upwards and pixel rows downwards, so y is turned round: 110 becomes
    // row 289. White cells on a dark background need only a rough threshold.
    auto lit = [&](int x, int designY) { return shot.pixel(x, 400 - 1 - designY).r > 128; };
    EXPECT_TRUE(lit(50, 110));
    EXPECT_TRUE(lit(350, 290));
    // Unclipped, cell 0 would reach up to 325 and cell 4 down to 75, so these two points would
    // both be lit.
    EXPECT_FALSE(lit(50, 305)) << "cell 0 is cut at the top";
    EXPECT_FALSE(lit(50, 95)) << "cell 4 is cut at the bottom";
    EXPECT_FALSE(lit(365, 200)) << "and at the sides";
    EXPECT_FALSE(lit(35, 200));
}

TEST_F(TableViewTest, AHiddenTableTakesNoTouches)
{
    table->reloadData();
    table->setVisible(false);
    tap({10.f, 120.f});
    EXPECT_TRUE(listener.touched.empty());
    EXPECT_EQ(table->getTouchPriority(), ScrollView::kDefaultTouchPriority);
    // The table's default number must stay below the menu's; equal or swapped values would change
    // which of them is asked about a touch first.
    EXPECT_LT(ScrollView::kDefaultTouchPriority, Menu::kDefaultTouchPriority);
}

} // namespace
} // namespace zen

namespace zen {
namespace {

// A cell can exist without being visible. The view's rectangle, and not just the button's own, has
// to decide whether a tap counts.
TEST_F(TableViewTest, AMenuScrolledOutOfTheViewTakesNoTap)
{
    // Cells of 50 in a view of 200: cell 4 lies just below the view, drawn nowhere.
    CellPresses presses;
    source.withMenus = true;
    source.menuTarget = &presses;
    source.menuSelector = toSelCallFuncO(&CellPresses::onPress);
    table->setPosition(Vec2{0.f, 300.f});
    table->reloadData();
    // Make the cell below the view exist, as a table that keeps spare cells laid out would.
    TableViewCell* hidden = source.cellAt(table, 4);
    hidden->setPosition(table->rectForCell(4).origin);
    table->getContainer()->addChild(hidden);

    struct Case {
        const char* name;
        Vec2 point;
        std::size_t presses;
    };
    // The view spans 300 to 500 in the scene. 420 is 80 below its top, on cell 1; the hidden cell
    // lies between 250 and 300, so 275 is its middle.
    const Case cases[] = {
        {"inside the view, on a cell", {100.f, 420.f}, 1},
        {"on the hidden cell below the view", {100.f, 275.f}, 0},
        {"above the view", {100.f, 520.f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.senders.clear();
        tap(c.point);
        EXPECT_EQ(presses.senders.size(), c.presses);
    }
}

// Keeping the place means keeping the distance from the start of the list, not the raw offset.
// Going from 20 to 25 top-down cells, a distance of 300 is offset -500 before and -750 after.
TEST_F(TableViewTest, AReloadCanKeepTheContentWhereItWas)
{
    struct Case {
        const char* name;
        ScrollView::Direction direction;
        TableView::FillOrder order;
        std::size_t before, after;
        float travelled; // distance from the start before the reload
        float kept;      // distance from the start after it
    };
    // With 8 cells the content is 400 tall and the range 200, so a distance of 700 is cut back to
    // 200.
    const Case cases[] = {
        {"vertical, more cells", ScrollView::Direction::Vertical, TableView::FillOrder::TopDown, 20, 25, 300.f, 300.f},
        {"vertical, fewer cells clamp", ScrollView::Direction::Vertical, TableView::FillOrder::TopDown, 20, 8, 700.f,
         200.f},
        {"bottom-up", ScrollView::Direction::Vertical, TableView::FillOrder::BottomUp, 20, 25, 300.f, 300.f},
        {"horizontal", ScrollView::Direction::Horizontal, TableView::FillOrder::TopDown, 20, 25, 300.f, 300.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is square, so the same cell counts give the same range in either direction.
        makeTable(Size{200.f, 200.f});
        table->setDirection(c.direction);
        table->setFillOrder(c.order);
        source.count = c.before;
        table->reloadData();
        const bool horizontal = c.direction == ScrollView::Direction::Horizontal;
        const bool bottomUp = c.order == TableView::FillOrder::BottomUp;
        // Offsets measured from each layout's start: left edge, top or bottom.
        auto travelled = [&]() {
            Vec2 at = table->getContentOffset();
            if (horizontal)
                return -at.x;
            if (bottomUp)
                return -at.y;
            return at.y - table->minContainerOffset().y;
        };
        // Just after a reload the offset is the layout's start, so the distance can be applied to
        // it directly.
        Vec2 start = table->getContentOffset();
        if (horizontal)
            start.x -= c.travelled;
        else if (bottomUp)
            start.y -= c.travelled;
        else
            start.y += c.travelled;
        table->setContentOffset(start);
        // Makes sure the table accepted the starting place; otherwise the result after the reload
        // would mean nothing.
        ASSERT_FLOAT_EQ(travelled(), c.travelled);

        source.count = c.after;
        // The minimum offset changes with the number of cells. The lambda reads it again on each
        // call, so the distance below is measured from the new start.
        table->reloadDataKeepingOffset();
        EXPECT_EQ(table->getCellCount(), c.after);
        EXPECT_FLOAT_EQ(travelled(), c.kept);
        // The plain reload still goes back to the start.
        table->reloadData();
        EXPECT_FLOAT_EQ(travelled(), 0.f);
    }
}

} // namespace
} // namespace zen
