#pragma once
// The start-up check of the tables a run cannot do without.

#include <string>
#include <vector>

class CArchiveUtil;

/// Finds the run tables that loaded no row (a missing, empty, truncated or unreadable file leaves
/// its table empty) and reports them in one log line.
class CRunTableCheck {
public:
    /// The files ("game/data/stage.json" and the like) whose tables hold no row, in load order.
    static std::vector<std::string> emptyRunTables(const CArchiveUtil& archive);
    /// Logs one line naming every empty run table; true (and nothing logged) when none is empty.
    static bool report(const CArchiveUtil& archive);
};
