/*
 * Lays cells out along one axis and keeps those that overlap the view as children of the scroll
 * container. A rebuild asks the source for count and sizes, turns them into running offsets, sizes
 * the container and sets the content offset. layoutCells then recycles cells outside the visible
 * range and asks the source for missing ones; offsetChanged leads to the same step. Fill order and
 * direction are copied at each rebuild, so changing them later does not disturb the cells already
 * laid out.
 */
#include "engine/scene/TableView.h"

#include "engine/base/Log.h"
#include "engine/scene/TableViewListener.h"
#include "engine/scene/TableViewSource.h"

#include <algorithm>

namespace zen {

namespace {

// Cells kept for reuse beyond what the table last showed; more would only hold memory.
constexpr std::size_t kSpareCells = 4;

} // namespace

TableView* TableView::create(TableViewSource* source, const Size& viewSize)
{
    TableView* t = new TableView();
    if (t->initWithSource(source, viewSize)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TableView::initWithSource(TableViewSource* source, const Size& viewSize)
{
    if (!initWithViewSize(viewSize))
        return false;
    source_ = source;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setTableListener(TableViewListener* listener)
{
    tableListener_ = listener;
    // The same listener also goes to the scroll view for scrolling events; tableListener_ serves
    // the taps.
    setScrollListener(listener);
}

Rect TableView::rectForCell(std::size_t index) const
{
    // Cell i spans offsets_[i] to offsets_[i + 1], so both entries must exist; a table without
    // cells also returns here.
    if (index + 1 >= offsets_.size())
        return Rect();
    float start = offsets_[index], extent = offsets_[index + 1] - offsets_[index];
    const Size& view = getViewSize();
    if (!vertical())
        return Rect(start, 0.f, extent, view.height);
    if (laidOutOrder_ == FillOrder::BottomUp)
        return Rect(0.f, start, view.width, extent);
    // The container's y runs up, so top-down slots are measured back from the total: for extents
    // 30, 50 and 20, cell 0 starts at 100 - 0 - 30 = 70 and cell 2 at 100 - 80 - 20 = 0.
    float total = offsets_.back();
    return Rect(0.f, total - start - extent, view.width, extent);
}

void TableView::reloadData()
{
    rebuild(false);
}

void TableView::reloadDataKeepingOffset()
{
    rebuild(true);
}

float TableView::travelFromStart() const
{
    // Each case measures from the offset that rebuild uses as its start, so rebuild can apply the
    // distance again with the opposite sign or, top-down, the same one.
    const Vec2& at = getContentOffset();
    if (!vertical())
        return maxContainerOffset().x - at.x;
    if (laidOutOrder_ == FillOrder::BottomUp)
        return maxContainerOffset().y - at.y;
    return at.y - minContainerOffset().y;
}

void TableView::rebuild(bool keepOffset)
{
    // Measured against the old layout, before the counts change.
    const float travelled = keepOffset && offsets_.size() >= 2 ? travelFromStart() : 0.f;
    // Runs backwards because recycle erases from used_, which would shift entries not yet visited.
    for (std::size_t i = used_.size(); i-- > 0;)
        recycle(i);

    laidOutVertical_ = getDirection() != Direction::Horizontal;
    std::size_t count = source_ ? source_->cellCount(this) : 0;
    offsets_.assign(count + 1, 0.f);
    for (std::size_t i = 0; i < count; ++i) {
        Size s = source_->cellSize(this, i);
        float extent = vertical() ? s.height : s.width;
        // Extents 30, 50 and 20 give offsets 0, 30, 80, 100. Negative sizes count as zero, which
        // keeps the list ascending for the binary searches in layoutCells.
        offsets_[i + 1] = offsets_[i] + std::max(0.f, extent);
    }
    laidOutOrder_ = fillOrder_;
    float total = offsets_.back();
    const Size& view = getViewSize();
    setContainerSize(vertical() ? Size(view.width, total) : Size(total, view.height));

    // Show the start: the top of a top-down table, the bottom of a bottom-up one, the left edge.
    Vec2 start = vertical() && laidOutOrder_ == FillOrder::TopDown ? Vec2{0.f, minContainerOffset().y}
                                                                   : Vec2{0.f, maxContainerOffset().y};
    if (!vertical())
        start = Vec2{maxContainerOffset().x, 0.f};
    if (travelled != 0.f) {
        if (!vertical())
            start.x -= travelled;
        else if (laidOutOrder_ == FillOrder::BottomUp)
            start.y -= travelled;
        else
            start.y += travelled;
        // The new content may be shorter than the distance travelled, so the result is held within
        // the new bounds.
        start = clampOffset(start);
    }
    setContentOffset(start);
    layoutCells();
}

TableViewCell* TableView::dequeueCell()
{
    if (free_.empty())
        return nullptr;
    // Reuse takes the cell recycled last, while layoutCells trims the queue from the other end.
    TableViewCell* cell = free_.back().get();
    // Handed over autoreleased: the source returns it and the table takes it back.
    cell->retain();
    cell->autorelease();
    free_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(std::size_t index) const
{
    for (const RefPtr<TableViewCell>& c : used_)
        if (c->getIndex() == index)
            return c.get();
    return nullptr;
}

void TableView::offsetChanged()
{
    layoutCells();
}

void TableView::recycle(std::size_t usedIndex)
{
    // This reference keeps the cell alive while used_ and the parent let go of it.
    RefPtr<TableViewCell> cell = used_[usedIndex];
    used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    if (cell->getParent())
        cell->removeFromParentAndCleanup(true);
    cell->setIndex(TableViewCell::kNoIndex);
    free_.push_back(cell);
}

void TableView::layoutCells()
{
    // A source that scrolls the table from cellAt must not lay out inside a layout.
    if (layingOut_ || offsets_.size() < 2)
        return;
    layingOut_ = true;

    const std::size_t count = offsets_.size() - 1;
    const float total = offsets_.back();
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();

    // The visible stretch of the axis, measured from where cell 0 starts.
    float from, to;
    if (!vertical()) {
        from = -offset.x;
        to = from + view.width;
    } else if (laidOutOrder_ == FillOrder::BottomUp) {
        from = -offset.y;
        to = from + view.height;
    } else {
        // With total 100, view height 40 and offset -60 the stretch is 0 to 40; at offset -30 it
        // is 30 to 70.
        from = total + offset.y - view.height;
        to = total + offset.y;
    }

    std::size_t first = 1, last = 0; // empty range
    if (to > 0.f && from < total) {
        // Finds the last cell starting at or before from, and below it the last one starting
        // before to. For offsets 0, 30, 80, 100 and the stretch 30 to 70, both searches give 2, so
        // first and last are 1.
        first = static_cast<std::size_t>(std::upper_bound(offsets_.begin(), offsets_.end(), from) - offsets_.begin());
        first = first == 0 ? 0 : first - 1;
        last = static_cast<std::size_t>(std::lower_bound(offsets_.begin(), offsets_.end(), to) - offsets_.begin());
        last = last == 0 ? 0 : last - 1;
        // When the view reaches past the content, the search ends beyond the offsets and would
        // name a cell that does not exist.
        last = std::min(last, count - 1);
        // Cells of no extent at the edge are not visible.
        while (first <= last && offsets_[first + 1] <= from)
            ++first;
    }

    // Cells that left the range are queued before new ones are requested, so the source can reuse
    // them in this same pass.
    for (std::size_t i = used_.size(); i-- > 0;) {
        std::size_t idx = used_[i]->getIndex();
        if (idx < first || idx > last || idx >= count)
            recycle(i);
    }

    for (std::size_t idx = first; idx <= last && idx < count; ++idx) {
        if (cellAtIndex(idx))
            continue;
        TableViewCell* cell = source_ ? source_->cellAt(this, idx) : nullptr;
        if (!cell)
            continue;
        // A source may hand back a cell without dequeuing it; it must leave the reuse queue.
        auto queued = std::find(free_.begin(), free_.end(), cell);
        if (queued != free_.end())
            free_.erase(queued);
        RefPtr<TableViewCell> keep(cell);
        if (cell->getParent() != getContainer()) {
            if (cell->getParent())
                cell->removeFromParentAndCleanup(false);
            getContainer()->addChild(cell);
        }
        cell->setIndex(idx);
        // With a zero anchor the position is the cell's lower left corner, matching the origin
        // from rectForCell.
        cell->setAnchorPoint(Vec2{});
        cell->setPosition(rectForCell(idx).origin);
        auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                                   [](const RefPtr<TableViewCell>& c, std::size_t i) { return c->getIndex() < i; });
        used_.insert(at, keep);
    }

    // With 6 cells shown, up to 10 may wait; the surplus goes from the front, where the longest
    // waiting are.
    std::size_t keepAtMost = used_.size() + kSpareCells;
    if (free_.size() > keepAtMost)
        free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(free_.size() - keepAtMost));
    layingOut_ = false;
}

void TableView::tapped(const Vec2& worldPoint)
{
    if (!tableListener_)
        return;
    Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    for (const RefPtr<TableViewCell>& c : used_) {
        if (rectForCell(c->getIndex()).containsPoint(local)) {
            // The listener may reload the table, which empties used_. This reference keeps the
            // cell alive, and returning at once avoids the changed list.
            RefPtr<TableViewCell> keep(c);
            tableListener_->onCellTouched(this, keep.get());
            return;
        }
    }
}

} // namespace zen
