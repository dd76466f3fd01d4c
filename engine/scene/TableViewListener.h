#pragma once
// What a table view tells the object that follows it.

#include "engine/scene/ScrollViewListener.h"

namespace zen {

class TableView;
class TableViewCell;

/// Receives a table view's news (scrolling and taps on cells). Not retained by the table.
class TableViewListener : public ScrollViewListener {
public:
    /// A touch that did not become a drag ended on `cell`.
    virtual void onCellTouched(TableView* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

} // namespace zen
