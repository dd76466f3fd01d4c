// libFuzzer target: the bytes of one data table, read by the game's own loader from the file the game
// reads ("game/data/<table>.json" under the asset root), on top of the shipped copies of the other
// tables; then every lookup and rule on the result. The first byte picks the table (its value modulo
// the number of tables, in the order of kTables); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/FileUtils.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CHostServices.h"
#include "game/platform/CPlatformUtil.h"
#include "tests/fuzz/ArchiveExercise.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::unique_ptr<CArchiveUtil> archive;

class FuzzHost : public CHostServices {
public:
    std::string getDeviceId() override { return "fuzz-device"; }
};

struct Table {
    const char* name;
    void (CArchiveUtil::*fromFile)();
};

const Table kTables[] = {
    {"global", &CArchiveUtil::loadGlobalConfig},
    {"attribute", &CArchiveUtil::loadAttributeRestriction},
    {"stage", &CArchiveUtil::loadStageData},
    {"monster", &CArchiveUtil::loadMonsterData},
    {"monster_wave", &CArchiveUtil::loadMonsterWaveData},
    {"boss", &CArchiveUtil::loadBossData},
    {"boss_attack", &CArchiveUtil::loadBossAttackData},
    {"boss_rank", &CArchiveUtil::loadBossRankData},
    {"article", &CArchiveUtil::loadArticleData},
    {"exp", &CArchiveUtil::loadActorExpData},
    {"pet_exp", &CArchiveUtil::loadPetExpData},
    {"advance", &CArchiveUtil::loadAdvanceData},
    {"pet", &CArchiveUtil::loadPetTypeData},
    {"pet_gen", &CArchiveUtil::loadPetGenData},
    {"shop", &CArchiveUtil::loadShopData},
    {"pet_introduce", &CArchiveUtil::loadPetIntroduces},
    {"attr_introduce", &CArchiveUtil::loadBulletAttrIntroduces},
    {"pet_type_introduce", &CArchiveUtil::loadPetTypeIntroduces},
};
constexpr std::size_t kTableCount = sizeof kTables / sizeof kTables[0];

// The bytes of the shipped tables; each input starts from them.
std::string shipped[kTableCount];

void loadTable(std::size_t index, const std::string& bytes)
{
    zrfuzz::Scratch::instance().write(std::string("game/data/") + kTables[index].name + ".json", bytes);
    (archive.get()->*kTables[index].fromFile)();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FuzzHost host;
    zrfuzz::quietEngine();
    zen::FileUtils::instance().setWritablePath(""); // nothing is ever written
    CPlatformUtil::sharedInstance()->setHostServices(&host);
    const std::string source = std::string(ZR_SOURCE_DIR) + "/assets/game/data/";
    zrfuzz::useScratchAsAssets();
    archive = std::make_unique<CArchiveUtil>();
    for (std::size_t i = 0; i < kTableCount; ++i) {
        zen::FileUtils::instance().getContents(source + kTables[i].name + ".json", shipped[i]);
        loadTable(i, shipped[i]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t index = data[0] % kTableCount;
    loadTable(index, zrfuzz::bytesOf(data + 1, size - 1));
    zrfuzz::exerciseLookups(*archive);
    archive->restoreArchive();
    zrfuzz::exerciseRules(*archive);
    // A malformed file leaves the table as it was, so put the shipped one back explicitly.
    loadTable(index, shipped[index]);
    return 0;
}
