/*
 * Holds a handful of data tables as JSON text and a class that puts them into the shared archive.
 * Each constant goes through load(), which parses it and hands the result to the matching
 * CArchiveUtil loader by member pointer. The members of RunCoreArchive are built before its
 * constructor body runs, so the screen, the writable path and the tables are set up after the
 * guard is in place. The tables live in the process-wide archive, so two of these objects must not
 * overlap.
 */
#pragma once
// Small run tables in the shared archive for one test, with every global reset around it.

#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CObjectManager.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/RunGeometry.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Three stages, two wave rows, boss rows for stage 1 and 2, three monsters with drop lists.
inline constexpr const char* kStages = R"([
  {"stage": 1, "missileGroupRangeMin": 2, "missileGroupRangeMax": 3, "missileGroupPositionOffset": 10,
   "missileGroupDelayEachMin": 0.5, "missileGroupDelayEachMax": 0.5, "missileGroupAppearOffsetMin": 200,
   "missileGroupAppearOffsetMax": 400, "missileRandRangeMin": 4, "missileRandRangeMax": 6,
   "missileRandAppearOffsetMin": 150, "missileRandAppearOffsetMax": 450, "missileRandFollowSpeed": 150,
   "actorSpeed": 260, "missileSpeed": 1300},
  {"stage": 2, "missileGroupRangeMin": 5, "missileGroupRangeMax": 5, "missileGroupPositionOffset": 12,
   "missileGroupDelayEachMin": 0.4, "missileGroupDelayEachMax": 0.6, "missileGroupAppearOffsetMin": 100,
   "missileGroupAppearOffsetMax": 100, "missileRandRangeMin": 3, "missileRandRangeMax": 3,
   "missileRandAppearOffsetMin": 90, "missileRandAppearOffsetMax": 90, "missileRandFollowSpeed": 160,
   "actorSpeed": 280, "missileSpeed": 1350},
  {"stage": 3, "missileGroupRangeMin": 6, "missileGroupRangeMax": 6, "missileGroupPositionOffset": 14,
   "missileGroupDelayEachMin": 0.3, "missileGroupDelayEachMax": 0.3, "missileGroupAppearOffsetMin": 50,
   "missileGroupAppearOffsetMax": 50, "missileRandRangeMin": 2, "missileRandRangeMax": 2,
   "missileRandAppearOffsetMin": 60, "missileRandAppearOffsetMax": 60, "missileRandFollowSpeed": 170,
   "actorSpeed": 300, "missileSpeed": 1400}
])";
// The rows cover waves 1 to 9 without a gap or overlap: 1 to 2, 3 to 4 and 5 to 9. mainIds is
// text, and the ids it uses, 1, 2 and 3, all exist in kMonsters.
inline constexpr const char* kWaves = R"([
  {"startWave": 1, "endWave": 2, "mainIds": "1", "mainMin": 2, "mainMax": 3, "subWeight": 0, "speed": 60},
  {"startWave": 3, "endWave": 4, "mainIds": "2", "mainMin": 2, "mainMax": 3, "subWeight": 500, "speed": 65},
  {"startWave": 5, "endWave": 9, "mainIds": "3", "mainMin": 5, "mainMax": 5, "subWeight": 700, "speed": 70}
])";
// One row for each pair of stage 1 or 2 and attribute 1 to 4; stage 3 of kStages has no boss row.
// Within a stage only attribute 2 differs: 1000 and 0 against 1800 and 300 for distance and offset
// in stage 1, and 2600 against 2500 for distance in stage 2. A test can therefore tell whether the
// attribute took part in choosing the row.
inline constexpr const char* kBosses = R"([
  {"stage": 1, "attribute": 1, "hp": 1200, "score": 2000, "exp": 40, "bossAppearDistant": 1800, "bossAppearOffset": 300, "bossLevelMin": 1, "bossLevelMax": 7, "speed": 140, "monsterSpeed": 110, "drop": "1,8,12"},
  {"stage": 1, "attribute": 2, "hp": 1200, "score": 2000, "exp": 40, "bossAppearDistant": 1000, "bossAppearOffset": 0, "bossLevelMin": 1, "bossLevelMax": 7, "speed": 140, "monsterSpeed": 110, "drop": "1,8,12"},
  {"stage": 1, "attribute": 3, "hp": 1200, "score": 2000, "exp": 40, "bossAppearDistant": 1800, "bossAppearOffset": 300, "bossLevelMin": 1, "bossLevelMax": 7, "speed": 140, "monsterSpeed": 110, "drop": "1,8,12"},
  {"stage": 1, "attribute": 4, "hp": 1200, "score": 2000, "exp": 40, "bossAppearDistant": 1800, "bossAppearOffset": 300, "bossLevelMin": 1, "bossLevelMax": 7, "speed": 140, "monsterSpeed": 110, "drop": "1,8,12"},
  {"stage": 2, "attribute": 1, "hp": 1500, "score": 2500, "exp": 50, "bossAppearDistant": 2500, "bossAppearOffset": 100, "bossLevelMin": 2, "bossLevelMax": 8, "speed": 150, "monsterSpeed": 115, "drop": "1,8,12"},
  {"stage": 2, "attribute": 2, "hp": 1500, "score": 2500, "exp": 50, "bossAppearDistant": 2600, "bossAppearOffset": 100, "bossLevelMin": 2, "bossLevelMax": 8, "speed": 150, "monsterSpeed": 115, "drop": "1,8,12"},
  {"stage": 2, "attribute": 3, "hp": 1500, "score": 2500, "exp": 50, "bossAppearDistant": 2500, "bossAppearOffset": 100, "bossLevelMin": 2, "bossLevelMax": 8, "speed": 150, "monsterSpeed": 115, "drop": "1,8,12"},
  {"stage": 2, "attribute": 4, "hp": 1500, "score": 2500, "exp": 50, "bossAppearDistant": 2500, "bossAppearOffset": 100, "bossLevelMin": 2, "bossLevelMax": 8, "speed": 150, "monsterSpeed": 115, "drop": "1,8,12"}
])";
// The rows carry edge values on purpose-built ids: id 2 has a negative exp, id 3 a zero score.
// Drop lists are text with entries split by semicolons, and their lengths differ, from the lone
// "0" of id 0 to lists that end in an entry without a comma.
inline constexpr const char* kMonsters = R"([
  {"id": 0, "attribute": 1, "hp": 30, "score": 40, "exp": 2, "drop": "0"},
  {"id": 1, "attribute": 1, "hp": 20, "score": 10, "exp": 2, "drop": "1,34;-1,0;2,3;3,1;4,0;5,2;6,1;7,2;8,2;55"},
  {"id": 2, "attribute": 2, "hp": 30, "score": 16, "exp": -3, "drop": "1,34;-1,0;2,3"},
  {"id": 3, "attribute": 3, "hp": 45, "score": 0, "exp": 3, "drop": "1,34;-1,0;2,3;3,1;4,0;5,2;6,1;7,2;8,2;55"}
])";
// Bare arrays instead of objects, with rows of unequal length: five values in the first, three in
// each of the others.
inline constexpr const char* kExp = "[[300, 462, 648, 858, 1092], [320, 493, 692], [330, 500, 700]]";

/// The shared archive filled with the small run tables, a temporary writable folder and the
/// design screen; every global is reset when it is made and again when it goes (a member of the
/// fixture, so it lives exactly as long as one test).
class RunCoreArchive {
public:
    RunCoreArchive()
    {
        useDesignScreen();
        folder_ = tmp_.path();
        // Set before the first loader touches the shared archive, so files written through the
        // writable path from here on land in this test's own folder.
        zen::FileUtils::instance().setWritablePath(folder_.string());
        load(&CArchiveUtil::loadStageDataFromJson, kStages);
        load(&CArchiveUtil::loadMonsterWaveDataFromJson, kWaves);
        load(&CArchiveUtil::loadBossDataFromJson, kBosses);
        load(&CArchiveUtil::loadMonsterDataFromJson, kMonsters);
        load(&CArchiveUtil::loadActorExpDataFromJson, kExp);
    }

    /// Feeds `text` to one of the archive's table loaders.
    static void load(void (CArchiveUtil::*loader)(const zen::Json*), const char* text)
    {
        // The parsed document lives only until this function returns, so a loader must take what
        // it needs during the call and not keep the pointer.
        const zen::Json root = zen::Json::parse(text);
        (CArchiveUtil::sharedArchive()->*loader)(&root);
    }
    /// The temporary writable folder.
    const std::filesystem::path& folder() const { return folder_; }

private:
    // Declared first, so it is built before the other members and destroyed after them: the
    // temporary folder object goes before the guard does.
    GlobalGuard guard_;
    TempDir tmp_;
    std::filesystem::path folder_;
};

} // namespace zrtest
