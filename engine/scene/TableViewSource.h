#pragma once
// Where a table view gets its cells from.

#include "engine/base/Geometry.h"

#include <cstddef>

namespace zen {

class TableView;
class TableViewCell;

/// Supplies a table's cells. Not retained by the table.
class TableViewSource {
public:
    virtual ~TableViewSource() = default;
    /// Number of cells.
    virtual std::size_t cellCount(TableView* table) = 0;
    /// Size of cell `index`, design units (only the extent along the scrolling axis is used).
    virtual Size cellSize(TableView* table, std::size_t index) = 0;
    /// The cell to show at `index`: take one from table->dequeueCell() when it gives one, else
    /// make a new one. Null leaves the slot empty.
    virtual TableViewCell* cellAt(TableView* table, std::size_t index) = 0;
};

} // namespace zen
