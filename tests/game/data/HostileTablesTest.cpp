// Loaders fed with hostile data: wrong kinds, extreme numbers, mangled files. Nothing may
// crash, overflow or allocate beyond the size of its input (run under the sanitizers).
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GlobalGuard.h"

using zen::Json;

namespace {

using Loader = void (CArchiveUtil::*)(const zen::Json*);

// Pairs each data file's name with the loader for it. The names are also used to open the real
// files under assets/game/data, so they must match the names on disk. A loader added here takes
// part in both the field test and the mutation test.
const std::vector<std::pair<const char*, Loader>>& loaders()
{
    static const std::vector<std::pair<const char*, Loader>> all = {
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
    return all;
}

// Touches every lookup at its edges, so that anything a loader stored is read back.
void exerciseLookups(CArchiveUtil& a)
{
    // The results are thrown away: the point is that each read happens while the sanitizers watch.
    // The values include both ends of int and small numbers around likely table edges. The masks
    // keep the second argument small for negative input too: -1 & 3 is 3 and INT_MIN & 3 is 0.
    for (int v : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 8, 9, 101, INT_MAX}) {
        (void)a.getMonsterData(v);
        (void)a.getArticleData(v);
        (void)a.getStageData(v);
        (void)a.getShopItemInfo(v);
        (void)a.petExpOfLevel(v);
        (void)a.findPetGenData(v);
        (void)a.getPetIntroduce(v, v & 1);
        (void)a.getBossData(v, static_cast<MonsterAttr>(v & 3));
        (void)a.getKillBossRank(static_cast<float>(v));
        (void)a.getAttributeRestriction(static_cast<BulletAttr>(v), static_cast<MonsterAttr>(v));
        (void)a.getAttrIntroduce(static_cast<BulletAttr>(v));
        (void)a.getPetTypeIntroduce(static_cast<PetBulletType>(v));
        (void)a.findPetTypeData(static_cast<PetBulletType>(v), v & 1);
        std::vector<BulletAttr> attrs;
        a.getPetAttr(static_cast<PetBulletType>(v), v & 1, attrs);
    }
    // These lookups are called only with actor and advance type below their counts, for each
    // combination of the two.
    for (int actor = 0; actor < ACTOR_COUNT; ++actor) {
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            std::vector<float> values;
            a.getAdvanceData(static_cast<ActorType>(actor), static_cast<AdvanceType>(t), values);
            (void)a.advanceLevelupPrice(static_cast<ActorType>(actor), static_cast<AdvanceType>(t));
        }
        (void)a.getMaxLevel(static_cast<ActorType>(actor));
        (void)a.expOfLevel(static_cast<ActorType>(actor), 0);
    }
}

// Each test gets a new archive object, but the log sink and GlobalConfig belong to the whole
// process, so TearDown has to put both back.
class HostileTables : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        // Swallows the log lines, since the tests feed in bad tables by the hundred and check
        // results, not messages.
        zen::setLogSink([](const std::string&) {});
    }
    void TearDown() override
    {
        zen::setLogSink(nullptr);
        // GlobalConfig is a static member, so numbers taken from a hostile global table would
        // otherwise reach tests that run later.
        CArchiveUtil::GlobalConfig = GlobalConfigData{};
        GuardedTest::TearDown();
    }
    // Within one test the same object takes table after table, so a loader also meets what earlier
    // loads left behind.
    std::unique_ptr<CArchiveUtil> archive = std::make_unique<CArchiveUtil>();
};

} // namespace

TEST_F(HostileTables, ValuesOfEveryKindInEveryField)
{
    // The keys of many tables are mixed into one row, so a single row gives every loader something
    // to read; a loader simply finds extra members beside its own.
    const char* keys[] = {"id",         "stage",      "attribute",   "hp",         "drop",        "mainIds",
                          "attackMode", "styles",     "attributes",  "typeWeight", "type",        "rarity",
                          "style",      "attr_type",  "advanceType", "maxLv",      "initConsume", "consumeInc",
                          "level",      "startTime",  "endTime",     "bulletAttr", "bossAttr",    "damageBuff",
                          "unique",     "invincible", "magnetForce", "startWave"};
    // Besides wrong kinds, the list has numbers past every integer type, strings made only of
    // separators, digits too long for 64 bits, and pairs at both ends of int. Each value goes into
    // all keys at once.
    const Json values[] = {Json(nullptr),
                           Json(true),
                           Json(1e308),
                           Json(-1e308),
                           Json(18446744073709551615ull),
                           Json(INT64_MIN),
                           Json(INT_MAX),
                           Json(INT_MIN),
                           Json(-1),
                           Json(""),
                           Json(";;;,,,;"),
                           Json("99999999999999999999,-99999999999999999999;1"),
                           Json("-2147483648,2147483647"),
                           Json::array({1, 2}),
                           Json::object()};
    for (const Json& value : values) {
        Json row = Json::object();
        for (const char* key : keys)
            row[key] = value;
        // The two equal rows repeat the same id, and the last two elements stand where a row
        // object is expected: one is the bare value, the other a nested array.
        const Json root = Json::array({row, row, value, Json::array({value, value})});
        for (const auto& [name, loader] : loaders())
            (archive.get()->*loader)(&root);
        // Runs after all the loaders, so that lookups which use more than one table see them all
        // filled from the same bad value.
        exerciseLookups(*archive);
    }
}

TEST_F(HostileTables, ExtremeNumbersAreClampedOrSkipped)
{
    const Json stages = Json::parse(R"([{"stage": 1e308}, {"stage": -1e308}, {"stage": 18446744073709551615}])");
    archive->loadStageDataFromJson(&stages);
    // The list still has one entry for each row of the file, even though no row's stage number
    // could be used.
    ASSERT_EQ(archive->getStageList().size(), 3u);
    EXPECT_EQ(archive->getStageData(1)->stage, 0); // every row was skipped

    // An id of 1e300 is clamped, not dropped, so the row must be found under INT_MAX below.
    const Json monsters = Json::parse(R"([{"id": 1e300, "hp": -1e300, "attribute": -2147483648}])");
    archive->loadMonsterDataFromJson(&monsters);
    const MonsterData* m = archive->getMonsterData(INT_MAX);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hp, INT_MIN);
    EXPECT_EQ(m->attribute, INT_MIN); // no overflow converting the file number

    const Json advance = Json::parse(R"([{"id": 1, "advanceType": 1, "initConsume": 2147483647, "consumeInc": 1e38}])");
    archive->loadAdvanceDataFromJson(&advance);
    // The extreme levels, together with the huge step of 1e38, push the price past both ends of
    // int. It has to stop at INT_MAX for the high level and at INT_MIN for the low one, not wrap
    // around.
    archive->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, INT_MAX);
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_MAN, ADVANCE_BULLET), INT_MAX);
    archive->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, INT_MIN);
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_MAN, ADVANCE_BULLET), INT_MIN);
}

TEST_F(HostileTables, MangledShippedFiles)
{
    // A small, seeded mutation loop over the real files: flip, drop and duplicate bytes,
    // parse what still parses and load it with every loader.
    unsigned state = 12345;
    // A small linear congruential generator. Unsigned arithmetic wraps by definition, and the
    // fixed start makes every run produce the same mutations, so a failure can be repeated. The
    // shift drops the low eight bits, which repeat after short periods in this kind of generator.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int parsed = 0;
    for (const auto& [name, unused] : loaders()) {
        // Opened in binary mode so the mutations start from the exact bytes of the file.
        std::ifstream in(std::string(ZR_SOURCE_DIR) + "/assets/game/data/" + name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string original = buffer.str();
        // A file that could not be opened also reads as empty, so a wrong name in loaders() stops
        // the test here.
        ASSERT_FALSE(original.empty()) << name;
        // With 18 files this makes 720 mutated texts, and each one that parses goes through all 18
        // loaders.
        for (int round = 0; round < 40; ++round) {
            std::string text = original;
            // One to four edits. The check for an empty text matters because erasing may remove
            // everything, and the next line would then divide by zero.
            for (int edits = 1 + static_cast<int>(next() % 4); edits > 0 && !text.empty(); --edits) {
                const std::size_t at = next() % text.size();
                switch (next() % 3) {
                case 0:
                    text[at] = static_cast<char>(next());
                    break;
                case 1:
                    // Removes one to eight bytes; erase stops at the end of the text by itself
                    // when fewer are left.
                    text.erase(at, 1 + next() % 8);
                    break;
                default:
                    // Repeats up to 16 bytes in place. substr returns a separate string, so
                    // inserting it into its own source is fine.
                    text.insert(at, text.substr(at, 1 + next() % 16));
                    break;
                }
            }
            Json root;
            // Most damage breaks the syntax, and then there is no tree to load. Such rounds are
            // skipped and only counted by their absence from `parsed`.
            if (!zen::parseJson(text, root))
                continue;
            ++parsed;
            // Every loader gets the tree, not just the one the file belongs to, so tables with a
            // valid but foreign layout are covered too.
            for (const auto& [other, loader] : loaders())
                (archive.get()->*loader)(&root);
            exerciseLookups(*archive);
        }
    }
    EXPECT_GT(parsed, 0) << "some mutations must still parse, or the loop tests nothing";
}
