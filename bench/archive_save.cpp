// One archive save and one archive load of a well-used archive (three heroes, forty pets).

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CHostServices.h"
#include "game/platform/CPlatformUtil.h"

namespace {

// Times saving an archive, loading it back and building its text, with the same prepared content
// in each benchmark. ArchiveSetup points the process-wide file and host singletons at its own
// temporary folder and at this fixed host, then fills its archive from a JSON tree. Its destructor
// undoes this, so each benchmark builds its own setup before its loop and the preparation stays
// out of the timing.
class BenchHost : public CHostServices {
public:
    std::string getDeviceId() override { return "bench-device-0123456789abcdef"; }
};

/// A temporary writable folder holding the archive of a player well into the game.
class ArchiveSetup {
public:
    ArchiveSetup()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string;
        // afterwards the string holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zr-bench-archive-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        zen::FileUtils::instance().setWritablePath(dir_);
        // Only the address of the member is handed over, so the destructor clears it before host_
        // is destroyed.
        CPlatformUtil::sharedInstance()->setHostServices(&host_);

        archive.restoreArchive();
        zen::Json data = {{"gold", 123456}, {"diamond", 789}, {"pet_index_count", 41}, {"right_pet", 2}};
        for (int a = 0; a < ACTOR_COUNT; ++a)
            data["actor_" + std::to_string(a)] = {{"level", 20 + a}, {"exp", 1234}, {"level_bullet", 7}};
        // The ids run from 1 to 40, one below the pet_index_count of 41 set above. The remainders
        // vary the pets: id 10 gets bullet_type 1, attr 0, rare 0, style 10 and level 10.
        for (int id = 1; id <= 40; ++id)
            data["pet"].push_back({{"id", id},
                                   {"bullet_type", id % 9},
                                   {"attr", id % 5},
                                   {"rare", id % 2},
                                   {"style", id % 12},
                                   {"level", id % 30},
                                   {"exp", 100 + id}});
        archive.loadArchiveFromJson(&data);
    }

    ~ArchiveSetup()
    {
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::FileUtils::instance().setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    CArchiveUtil archive;

private:
    BenchHost host_;
    std::string dir_;
};

void BM_ArchiveSave(benchmark::State& state)
{
    ArchiveSetup setup;
    for (auto _ : state)
        if (!setup.archive.saveArchive())
            state.SkipWithError("save failed");
}
BENCHMARK(BM_ArchiveSave)->Unit(benchmark::kMicrosecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    ArchiveSetup setup;
    // Loading needs a file in the new folder, so one save is made before timing starts.
    if (!setup.archive.saveArchive())
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // This reset runs inside the loop, so its cost is part of the reported load time.
        setup.archive.restoreArchive(); // loading adds pets to the ones held, as at start-up
        setup.archive.loadArchive();
        benchmark::DoNotOptimize(setup.archive.getGold());
    }
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMicrosecond);

// Building the text a save encrypts, without the cipher and the file system.
void BM_ArchiveBuildText(benchmark::State& state)
{
    ArchiveSetup setup;
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.archive.buildArchiveText());
}
BENCHMARK(BM_ArchiveBuildText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
