#pragma once
// The game's data tables as shipped, read from the generated asset tree.

namespace zrtest {

/// Loads every table of "game/data" from the asset root into the shared archive: the run tables
/// (global tuning, attributes, stages, monsters, waves, bosses, boss attacks and ranks, articles),
/// the progression tables (hero and pet experience, upgrades, pet types, eggs, shop) and the
/// descriptions. The asset root must point at the generated tree (ZR_ASSET_DIR).
void loadShippedTables();

/// Only the tables a run reads (the ones the game loads before a run starts).
void loadShippedRunTables();

} // namespace zrtest
