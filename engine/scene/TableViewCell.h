#pragma once
// One row (or column) of a table view; reused as the table scrolls.

#include "engine/scene/Node.h"

#include <cstddef>

namespace zen {

/// A table cell: a plain node that remembers which index it shows. The table places it with
/// its origin at the bottom-left corner of the cell's slot.
class TableViewCell : public Node {
public:
    /// Index of a cell that shows nothing.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    /// A new empty cell.
    static TableViewCell* create();
    bool init() override;

    /// The index shown, or kNoIndex while the cell waits for reuse.
    std::size_t getIndex() const { return index_; }
    void setIndex(std::size_t index) { index_ = index; }

protected:
    TableViewCell() = default;

private:
    std::size_t index_ = kNoIndex;
};

} // namespace zen
