// Start-up cost of the data: reading and parsing every shipped table, the translation table
// and the player's archive, and the loaders alone on trees parsed once. The archive's save is
// measured by bench_archive_save.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"

#include <cstdlib>
#include <filesystem>

namespace {

using Loader = void (CArchiveUtil::*)(const zen::Json*);

// Pairs a table's file name with the CArchiveUtil member that builds the table from a parsed tree,
// so one benchmark body can serve all the tables.
struct Table {
    const char* file;
    Loader fromJson;
};

// The row index is the argument of BM_LoadTableFromJson, whose range is taken from the array's
// size, so a new row is measured without further changes. The rows follow the same order as the
// file loaders called below.
const Table kTables[] = {
    {"global.json", &CArchiveUtil::loadGlobalConfigFromJson},
    {"attribute.json", &CArchiveUtil::loadAttributeRestrictionFromJson},
    {"stage.json", &CArchiveUtil::loadStageDataFromJson},
    {"monster.json", &CArchiveUtil::loadMonsterDataFromJson},
    {"monster_wave.json", &CArchiveUtil::loadMonsterWaveDataFromJson},
    {"boss.json", &CArchiveUtil::loadBossDataFromJson},
    {"boss_attack.json", &CArchiveUtil::loadBossAttackDataFromJson},
    {"boss_rank.json", &CArchiveUtil::loadBossRankDataFromJson},
    {"article.json", &CArchiveUtil::loadArticleDataFromJson},
    {"exp.json", &CArchiveUtil::loadActorExpDataFromJson},
    {"pet_exp.json", &CArchiveUtil::loadPetExpDataFromJson},
    {"advance.json", &CArchiveUtil::loadAdvanceDataFromJson},
    {"pet.json", &CArchiveUtil::loadPetTypeDataFromJson},
    {"pet_gen.json", &CArchiveUtil::loadPetGenDataFromJson},
    {"shop.json", &CArchiveUtil::loadShopDataFromJson},
    {"pet_introduce.json", &CArchiveUtil::loadPetIntroducesFromJson},
    {"attr_introduce.json", &CArchiveUtil::loadBulletAttrIntroducesFromJson},
    {"pet_type_introduce.json", &CArchiveUtil::loadPetTypeIntroducesFromJson},
};

// The root is set on the shared FileUtils, so it must be called before any loader that reads
// through it, and it stays set for the benchmarks that run later in the process.
void useShippedAssets()
{
    zen::FileUtils::instance().setAssetRoot(std::string(ZR_SOURCE_DIR) + "/assets/");
}

// Every file loader, as start-up calls them.
void BM_LoadAllTablesFromFiles(benchmark::State& state)
{
    useShippedAssets();
    // One archive serves all the iterations, so from the second one on the loaders run on an
    // object that has already been loaded, and whatever they do with the earlier contents is in
    // the time.
    CArchiveUtil archive;
    for (auto _ : state) {
        archive.loadGlobalConfig();
        archive.loadAttributeRestriction();
        archive.loadStageData();
        archive.loadMonsterData();
        archive.loadMonsterWaveData();
        archive.loadBossData();
        archive.loadBossAttackData();
        archive.loadBossRankData();
        archive.loadArticleData();
        archive.loadActorExpData();
        archive.loadPetExpData();
        archive.loadAdvanceData();
        archive.loadPetTypeData();
        archive.loadPetGenData();
        archive.loadShopData();
        archive.loadPetIntroduces();
        archive.loadBulletAttrIntroduces();
        archive.loadPetTypeIntroduces();
        benchmark::DoNotOptimize(archive.getMonsterData(1));
    }
    // Checked once after the loop, outside the timing; an empty monster map means the time above
    // does not describe loading real tables, so the result is marked as an error.
    if (archive.getMonsterMap().empty())
        state.SkipWithError("the shipped tables did not load");
}
BENCHMARK(BM_LoadAllTablesFromFiles)->Unit(benchmark::kMicrosecond);

// Everything start-up reads from disk: the eighteen tables, the translation table and an
// archive saved beforehand (a player with progress, not the first launch).
void BM_LoadStartUpData(benchmark::State& state)
{
    useShippedAssets();
    // Log lines are swallowed while the loop runs, so that writing them does not add to the
    // measured time; the default sink comes back after the loop.
    zen::setLogSink([](const std::string&) {});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zr-bench-startup";
    std::filesystem::create_directories(dir);
    zen::FileUtils::instance().setWritablePath(dir.string());
    CArchiveUtil archive;
    archive.restoreArchive();
    // Written once before the loop, so that loadArchive in each pass finds a file in the temporary
    // folder.
    if (!archive.saveArchive()) {
        state.SkipWithError("cannot save an archive to load");
        return;
    }
    for (auto _ : state) {
        // The translation table belongs to a shared instance, not to the local archive, so it
        // outlives this benchmark.
        CStringSet::sharedInstance()->loadTranslateFile();
        archive.loadGlobalConfig();
        archive.loadAttributeRestriction();
        archive.loadStageData();
        archive.loadMonsterData();
        archive.loadMonsterWaveData();
        archive.loadBossData();
        archive.loadBossAttackData();
        archive.loadBossRankData();
        archive.loadArticleData();
        archive.loadActorExpData();
        archive.loadPetExpData();
        archive.loadAdvanceData();
        archive.loadPetTypeData();
        archive.loadPetGenData();
        archive.loadShopData();
        archive.loadPetIntroduces();
        archive.loadBulletAttrIntroduces();
        archive.loadPetTypeIntroduces();
        archive.loadArchive();
        benchmark::DoNotOptimize(archive.getMonsterData(1));
    }
    zen::setLogSink(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadStartUpData)->Unit(benchmark::kMicrosecond);

// One loader on a tree parsed once: the cost of building the table alone.
void BM_LoadTableFromJson(benchmark::State& state)
{
    // The benchmark's argument picks the row: 0 is global.json and 17, the last, is
    // pet_type_introduce.json.
    const Table& table = kTables[state.range(0)];
    // The file is opened by its full path without FileUtils, so this benchmark does not need
    // useShippedAssets().
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/assets/game/data/" + table.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    zen::Json root;
    // Reading and parsing happen before the loop, which leaves them out of the time. The loader
    // takes a pointer to the tree, so root has to live until the loop ends.
    if (!zen::parseJson(text.str(), root)) {
        state.SkipWithError("cannot parse the table");
        return;
    }
    CArchiveUtil archive;
    for (auto _ : state)
        (archive.*table.fromJson)(&root);
    // The label shows the file name in the report, where the benchmark's name carries just the row
    // number.
    state.SetLabel(table.file);
}
BENCHMARK(BM_LoadTableFromJson)->DenseRange(0, static_cast<int>(std::size(kTables)) - 1)->Unit(benchmark::kMicrosecond);

// The lookups the run makes every wave and boss.
void BM_RunLookups(benchmark::State& state)
{
    // The tables the four lookups below read from are loaded before the loop, so no file access is
    // timed.
    useShippedAssets();
    CArchiveUtil archive;
    archive.loadMonsterData();
    archive.loadBossData();
    archive.loadStageData();
    archive.loadBossRankData();
    int stage = 0;
    for (auto _ : state) {
        // Cycles through 1 to 12: from 0 it goes to 1, and from 12 back to 1, since 12 % 12 + 1 is
        // 1. The changing key keeps the lookups from repeating a single entry. The attribute,
        // stage & 3, stays within 0 to 3 (stage 5 gives 1, stage 12 gives 0), and the rank lookup
        // gets values from 4 to 48.
        stage = stage % 12 + 1;
        benchmark::DoNotOptimize(archive.getBossData(stage, static_cast<MonsterAttr>(stage & 3)));
        benchmark::DoNotOptimize(archive.getMonsterData(stage));
        benchmark::DoNotOptimize(archive.getStageData(stage));
        benchmark::DoNotOptimize(archive.getKillBossRank(static_cast<float>(stage * 4)));
    }
}
// No unit is set, unlike the loading benchmarks, so the time is reported in the library's default,
// nanoseconds, which suits such short calls.
BENCHMARK(BM_RunLookups);

} // namespace

BENCHMARK_MAIN();
