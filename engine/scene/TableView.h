#pragma once
// A scroll view of many same-kind cells, of which only the visible ones exist.

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TableViewCell.h"

#include <vector>

namespace zen {

class TableViewListener;
class TableViewSource;

/// A table view. Cells come from a TableViewSource; only the cells that overlap the view exist
/// as children of the container, and cells that scroll out wait in a reuse queue that the
/// source drains through dequeueCell. Vertical tables put cell 0 at the top (or at the bottom
/// with FillOrder::BottomUp); horizontal tables put it at the left. A Both direction lays the
/// cells out vertically.
class TableView : public ScrollView {
public:
    /// Where cell 0 sits in a vertical table.
    enum class FillOrder { TopDown, BottomUp };

    /// A vertical table of `viewSize` fed by `source` (not retained); call reloadData to fill it.
    static TableView* create(TableViewSource* source, const Size& viewSize);
    bool initWithSource(TableViewSource* source, const Size& viewSize);

    /// The cell supplier.
    void setSource(TableViewSource* source) { source_ = source; }
    TableViewSource* getSource() const { return source_; }
    /// Who hears about scrolling and taps on cells (not retained; null for nobody).
    void setTableListener(TableViewListener* listener);
    TableViewListener* getTableListener() const { return tableListener_; }
    /// Order of cells in a vertical table (this and the direction take effect at the next reloadData).
    void setFillOrder(FillOrder order) { fillOrder_ = order; }
    FillOrder getFillOrder() const { return fillOrder_; }

    /// Asks the source again for the count and sizes, puts every cell in the reuse queue and
    /// shows the table from its start (top, bottom or left).
    void reloadData();
    /// The same, but the content stays where it was: the same distance from its start (the
    /// left edge, the top or the bottom), as far as the new bounds allow.
    void reloadDataKeepingOffset();
    /// A cell waiting for reuse (the source fills it for its new index), or null.
    TableViewCell* dequeueCell();
    /// The visible cell showing `index`, or null.
    TableViewCell* cellAtIndex(std::size_t index) const;

    /// Number of cells as of the last reloadData.
    std::size_t getCellCount() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    /// Number of cells that exist now (the visible ones).
    std::size_t getVisibleCellCount() const { return used_.size(); }
    /// Number of cells waiting for reuse.
    std::size_t getReusableCellCount() const { return free_.size(); }
    /// The slot of cell `index` in the container's space (empty when out of range).
    Rect rectForCell(std::size_t index) const;

protected:
    TableView() = default;
    void offsetChanged() override;
    void tapped(const Vec2& worldPoint) override;

private:
    bool vertical() const { return laidOutVertical_; }
    void layoutCells();
    void recycle(std::size_t usedIndex);
    void rebuild(bool keepOffset);
    /// How far the content has scrolled from its start along the axis, design units.
    float travelFromStart() const;

    TableViewSource* source_ = nullptr;
    TableViewListener* tableListener_ = nullptr;
    FillOrder fillOrder_ = FillOrder::TopDown;
    FillOrder laidOutOrder_ = FillOrder::TopDown;
    bool laidOutVertical_ = true;
    std::vector<float> offsets_;              // start of each cell along the axis, then the total
    std::vector<RefPtr<TableViewCell>> used_; // visible cells, by index
    std::vector<RefPtr<TableViewCell>> free_; // cells waiting for reuse
    bool layingOut_ = false;
};

} // namespace zen
