// The data files the game ships: every row loads (nothing skipped, no key left to a default
// by a typo) and the files agree with each other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"

using zen::Json;

namespace {

// Reads a file straight from the source tree, past FileUtils and the loaders, so that the tests
// can compare the raw rows with what the archive made of them.
Json readShipped(const std::string& name)
{
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/assets/game/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    // EXPECT is used because the ASSERT macros need a function returning void. After a failed
    // parse the root is still returned, and the checks of the caller fail in turn.
    EXPECT_TRUE(zen::parseJson(text.str(), root)) << name;
    return root;
}

// Every element is an object whose keys are exactly the table's keys.
void expectRowsWithKeys(const std::string& name, const std::set<std::string>& keys)
{
    const Json root = readShipped(name);
    // These ASSERTs leave only this helper. The calling test goes on with its next file, so one
    // run reports the problems of all of them.
    ASSERT_TRUE(root.is_array()) << name;
    ASSERT_FALSE(root.empty()) << name;
    for (std::size_t i = 0; i < root.size(); ++i) {
        ASSERT_TRUE(root[i].is_object()) << name << " element " << i;
        // Comparing whole sets finds a missing key and a superfluous one alike. A misspelled key
        // shows up as both, whereas the loader would silently use the default for it.
        std::set<std::string> have;
        for (auto it = root[i].begin(); it != root[i].end(); ++it)
            have.insert(it.key());
        EXPECT_EQ(have, keys) << name << " element " << i;
    }
}

// The tables are loaded once for the whole suite and shared by its tests. The tests must therefore
// only read them; a change made in one would reach the others.
class ShippedTables : public ::testing::Test {
protected:
    // The old asset root is copied before it is replaced, so that the tear-down can restore it,
    // and the new root must be set before the first load. The loaders used here read the shipped
    // files themselves instead of taking parsed text.
    static void SetUpTestSuite()
    {
        saved = new std::string(zen::FileUtils::instance().getAssetRoot());
        zen::FileUtils::instance().setAssetRoot(std::string(ZR_SOURCE_DIR) + "/assets/");
        archive = new CArchiveUtil();
        archive->loadGlobalConfig();
        archive->loadAttributeRestriction();
        archive->loadStageData();
        archive->loadMonsterData();
        archive->loadMonsterWaveData();
        archive->loadBossData();
        archive->loadBossAttackData();
        archive->loadBossRankData();
        archive->loadArticleData();
        archive->loadActorExpData();
        archive->loadPetExpData();
        archive->loadAdvanceData();
        archive->loadPetTypeData();
        archive->loadPetGenData();
        archive->loadShopData();
        archive->loadPetIntroduces();
        archive->loadBulletAttrIntroduces();
        archive->loadPetTypeIntroduces();
    }
    // Deleting the archive does not undo everything: the asset root and the static GlobalConfig
    // belong to the whole process and have to be put back for the suites that follow.
    static void TearDownTestSuite()
    {
        zen::FileUtils::instance().setAssetRoot(*saved);
        delete archive;
        delete saved;
        CArchiveUtil::GlobalConfig = GlobalConfigData{};
    }

    // Both members are static because the suite set-up runs before any fixture object exists. They
    // are plain pointers, created and deleted by the two suite functions.
    static CArchiveUtil* archive;
    static std::string* saved;
};

CArchiveUtil* ShippedTables::archive = nullptr;
std::string* ShippedTables::saved = nullptr;

} // namespace

TEST_F(ShippedTables, EveryRowHasExactlyTheKeysOfItsTable)
{
    // The two experience tables are not listed here, because they hold numbers by position and no
    // rows with keys. A field added to a loader needs its key in the file and in this list.
    expectRowsWithKeys("global.json",
                       {"pixelToDistant", "magnetForce", "articleForceUp", "articleForceHorizontal",
                        "bossArticleForceUpMin", "bossArticleForceUpMax", "bossArticleForceHorizontal",
                        "articleGravity", "invincible", "explodeSize", "explodeInterval", "lineDelay", "lineInterval",
                        "blinkInterval", "bossDisappearTime", "playerOffset", "playerBulletSpeed", "bossAttackOffset"});
    expectRowsWithKeys("attribute.json", {"bulletAttr", "bossAttr", "damageBuff"});
    expectRowsWithKeys("stage.json",
                       {"stage", "missileGroupRangeMin", "missileGroupRangeMax", "missileGroupPositionOffset",
                        "missileGroupDelayEachMin", "missileGroupDelayEachMax", "missileGroupAppearOffsetMin",
                        "missileGroupAppearOffsetMax", "missileRandRangeMin", "missileRandRangeMax",
                        "missileRandAppearOffsetMin", "missileRandAppearOffsetMax", "missileRandFollowSpeed",
                        "actorSpeed", "missileSpeed"});
    expectRowsWithKeys("monster.json", {"id", "attribute", "skill", "hp", "score", "exp", "drop"});
    expectRowsWithKeys("monster_wave.json",
                       {"startWave", "endWave", "mainIds", "mainMin", "mainMax", "subWeight", "speed"});
    expectRowsWithKeys("boss.json",
                       {"stage", "attribute", "hp", "score", "exp", "bossAppearDistant", "bossAppearOffset",
                        "bossMissile", "bossLevelMin", "bossLevelMax", "speed", "monsterSpeed", "drop"});
    expectRowsWithKeys("boss_attack.json", {"state", "startTime", "endTime", "attackMode", "attackInterval",
                                            "loopInterval", "bulletSpeed"});
    expectRowsWithKeys("boss_rank.json", {"level", "startTime", "endTime"});
    expectRowsWithKeys("article.json", {"id", "parameter1", "parameter2", "unique"});
    expectRowsWithKeys("advance.json", {"id", "advanceType", "advanceable", "base1", "advance1", "base2", "advance2",
                                        "maxLv", "initConsume", "consumeInc"});
    expectRowsWithKeys("pet.json", {"type", "rarity", "styles", "attributes", "bulletSpeed", "baseAttackRate",
                                    "incAttackRate", "baseDamage", "incDamage", "abilityProb"});
    expectRowsWithKeys("pet_gen.json", {"mode", "normalWeight", "rareWeight", "typeWeight"});
    expectRowsWithKeys("shop.json", {"index", "title", "describe", "price"});
    expectRowsWithKeys("pet_introduce.json", {"style", "rarity", "name", "type", "introduce"});
    expectRowsWithKeys("attr_introduce.json", {"attr_type", "attr_name", "introduce"});
    expectRowsWithKeys("pet_type_introduce.json", {"type", "name", "introduce", "ordinary", "rare"});
}

TEST_F(ShippedTables, NoRowIsSkipped)
{
    // The list gets one slot per element even when a row is refused, so equal sizes prove nothing
    // alone. The loop below finds the refused row: its slot would still have stage 0.
    EXPECT_EQ(archive->getStageList().size(), readShipped("stage.json").size());
    for (std::size_t i = 0; i < archive->getStageList().size(); ++i)
        EXPECT_EQ(archive->getStageList()[i].stage, static_cast<int>(i + 1)) << "stage slot " << i;
    EXPECT_EQ(archive->getMonsterMap().size(), readShipped("monster.json").size()); // no duplicate id
    EXPECT_EQ(archive->getMonsterWaveList().size(), readShipped("monster_wave.json").size());
    EXPECT_EQ(archive->getBossList().size(), readShipped("boss.json").size());
    EXPECT_EQ(archive->getBossAttackList().size(), readShipped("boss_attack.json").size());
    EXPECT_EQ(archive->getBossRankList().size(), readShipped("boss_rank.json").size());
    const auto& articles = archive->getArticleList();
    // Articles are also stored by id, one slot per element, so the same check of the ids follows.
    // Slot 0 must hold id 1 and slot 7 id 8.
    ASSERT_EQ(articles.size(), 8u);
    for (std::size_t i = 0; i < articles.size(); ++i)
        EXPECT_EQ(articles[i].id, static_cast<int>(i + 1)) << "article slot " << i;
    // One list of levels for each hero; a missing one would leave that hero with highest level -1.
    EXPECT_EQ(archive->getActorExpTable().size(), static_cast<std::size_t>(ACTOR_COUNT));
    EXPECT_EQ(archive->getPetExpTable().size(), readShipped("pet_exp.json").size());
    // Pet rows with the same type and rarity collapse into one map entry, so equal sizes also rule
    // out duplicates here.
    EXPECT_EQ(archive->getPetTypeMap().size(), readShipped("pet.json").size());
    EXPECT_EQ(archive->getPetGenList().size(), 2u);
    EXPECT_EQ(archive->getShopList().size(), readShipped("shop.json").size());

    // Attribute rows: each of the 20 pairs exactly once, all inside the table.
    std::set<std::pair<int, int>> pairs;
    // The temporary Json lives as long as the loop because the range-for binds it directly.
    // Calling a member on the result in this place could leave the loop with a dangling reference.
    for (const Json& row : readShipped("attribute.json")) {
        const int b = row["bulletAttr"], m = row["bossAttr"];
        EXPECT_TRUE(b >= 1 && b <= 5 && m >= 1 && m <= 4);
        // A repeated pair would pass unnoticed through the loader, where the later row overwrites
        // the earlier one. The set refuses the second insert and so shows it.
        EXPECT_TRUE(pairs.emplace(b, m).second) << b << "," << m;
        // The file counts from 1 and the enums from 0, so the pair 2, 1 is looked up as 1, 0.
        EXPECT_FLOAT_EQ(
            archive->getAttributeRestriction(static_cast<BulletAttr>(b - 1), static_cast<MonsterAttr>(m - 1)),
            row["damageBuff"].get<float>());
    }
    // 5 bullet attributes x 4 boss attributes. Together with the range and duplicate checks, the
    // count proves that no pair is missing; a missing one would give factor 0.
    EXPECT_EQ(pairs.size(), 20u);
}

TEST_F(ShippedTables, MonstersFormALadderWithTheBlastMonsterAndTheMinions)
{
    // Ids 0 to 20 and 101 to 106 must exist without gaps, since the wave rows choose monsters by
    // number.
    for (int id = 0; id <= 20; ++id)
        EXPECT_NE(archive->getMonsterData(id), nullptr) << "monster " << id;
    for (int id = 101; id <= 106; ++id)
        EXPECT_NE(archive->getMonsterData(id), nullptr) << "minion " << id;
    // The ladder starts by comparing monster 2 with monster 1. Monster 0 is not part of it and may
    // have any positive hit points.
    for (int id = 2; id <= 20; ++id)
        EXPECT_GT(archive->getMonsterData(id)->hp, archive->getMonsterData(id - 1)->hp) << id;

    for (const auto& [id, m] : archive->getMonsterMap()) {
        EXPECT_GE(m.attribute, MONSTER_ATTR_1);
        EXPECT_LT(m.attribute, MONSTER_ATTR_COUNT);
        EXPECT_GT(m.hp, 0);
        if (id == 0)
            continue; // the blast monster clears its row instead of dropping
        // A total of 0 would leave nothing to draw a drop from.
        EXPECT_GT(m.totalWeight, 0) << id;
        // The sum is wider than the weights, so large weights cannot overflow it and slip under
        // the total.
        long long sum = 0;
        for (const DropData& d : m.drops) {
            // -1 names no article and is allowed as a drop; every other id must have a row.
            EXPECT_TRUE(d.articleId == -1 || archive->getArticleData(d.articleId)) << id << " drops " << d.articleId;
            EXPECT_GE(d.weight, 0);
            sum += d.weight;
        }
        // The sum may be smaller than the total, because the single number closing the drop text
        // adds weight without a drop: "1,30;2,10;60" has the sum 40 and the total 100.
        EXPECT_LE(sum, m.totalWeight) << id;
        // The gem and prop blessings double positions 2..4 or 5..8 and take that from position 0.
        ASSERT_EQ(m.drops.size(), 9u) << id;
        // The positions are a contract with the blessings, which address drops by place and not by
        // article. Position 0 is the article they take weight from, and from position 2 on the
        // article id equals the position.
        EXPECT_EQ(m.drops[0].articleId, 1) << id;
        for (std::size_t p = 2; p <= 8; ++p)
            EXPECT_EQ(m.drops[p].articleId, static_cast<int>(p)) << id << " position " << p;
        const int gems = m.drops[2].weight + m.drops[3].weight + m.drops[4].weight;
        const int props = m.drops[5].weight + m.drops[6].weight + m.drops[7].weight + m.drops[8].weight;
        // Doubling adds the group's weight once more at the cost of position 0. The factor 2 asks
        // that at least half of position 0 is left: with gems of 30 in sum it must hold 60 and
        // keeps 30.
        EXPECT_GE(m.drops[0].weight, 2 * gems) << id;
        EXPECT_GE(m.drops[0].weight, 2 * props) << id;
    }
}

TEST_F(ShippedTables, WavesCoverEveryWaveAndNameExistingMonsters)
{
    const auto& waves = archive->getMonsterWaveList();
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(waves.front().startWave, 1);
    // The first wave number not yet covered. Each row has to start exactly there, so both gaps and
    // overlaps fail: after a row 1 to 4 the next one must start at 5.
    int next = 1;
    for (const MonsterWaveData& w : waves) {
        EXPECT_EQ(w.startWave, next) << "waves must follow each other";
        EXPECT_LE(w.startWave, w.endWave);
        next = w.endWave + 1;
        EXPECT_FALSE(w.mainIds.empty());
        EXPECT_GE(w.mainMin, 1);
        // A row with the bounds swapped would leave no valid number of main monsters between them.
        EXPECT_LE(w.mainMin, w.mainMax);
        EXPECT_LE(w.mainMax, 5);
        EXPECT_GT(w.speed, 0);
        for (int id : w.mainIds) {
            EXPECT_NE(archive->getMonsterData(id), nullptr) << "wave " << w.startWave << " names " << id;
            // A row with main id 4 needs monsters 1, 2 and 3 as well. For main id 1 the loop does
            // not run, as there is no lower monster.
            for (int sub = 1; sub < id; ++sub) // sub monsters come from 1 .. main id - 1
                EXPECT_NE(archive->getMonsterData(sub), nullptr) << sub;
        }
    }
    EXPECT_GE(waves.back().endWave, 10000) << "the last row is used for ever";
}

TEST_F(ShippedTables, EveryStageHasItsFourBossesInStageOrder)
{
    const auto& bosses = archive->getBossList();
    const int stages = static_cast<int>(archive->getStageList().size());
    EXPECT_GE(stages, 10);
    // The count matters to the lookup, which splits at a quarter of the rows: with four bosses for
    // each stage that quarter is the number of stages. One row too many or too few could move the
    // split away from the last stage.
    ASSERT_EQ(bosses.size(), static_cast<std::size_t>(4 * stages));
    // The order matters as well, because from the split on the last row of an attribute answers,
    // and that must be the row of the highest stage.
    for (std::size_t i = 1; i < bosses.size(); ++i)
        EXPECT_LE(bosses[i - 1].stage, bosses[i].stage) << "boss row " << i;
    for (int s = 1; s <= stages; ++s) {
        for (int a = 0; a < MONSTER_ATTR_COUNT; ++a) {
            const BossData* b = archive->getBossData(s, static_cast<MonsterAttr>(a));
            ASSERT_NE(b, nullptr);
            // A result other than null is not enough here. The lookup falls back to another row
            // when none matches, so the stage and the attribute must be compared to notice a
            // missing boss.
            EXPECT_EQ(b->stage, s);
            EXPECT_EQ(b->attribute, a);
            EXPECT_LE(b->bossLevelMin, b->bossLevelMax);
            EXPECT_GT(b->hp, 0);
            for (const BossDropData& d : b->drops) {
                // A boss drop has no -1 entry as the monsters may have; each one must name an
                // article with a row.
                EXPECT_NE(archive->getArticleData(d.articleId), nullptr) << "stage " << s << " drops " << d.articleId;
                EXPECT_LE(d.minCount, d.maxCount);
            }
        }
    }
    // Boss hit points grow from stage to stage.
    for (int s = 2; s <= stages; ++s)
        EXPECT_GT(archive->getBossData(s, MONSTER_ATTR_1)->hp, archive->getBossData(s - 1, MONSTER_ATTR_1)->hp);
}

TEST_F(ShippedTables, BossPhasesAndRanksFollowEachOther)
{
    const auto& phases = archive->getBossAttackList();
    ASSERT_GE(phases.size(), 3u); // minions come at the second phase, the stage ends at the third
    // Carries the end of the phase before. Starting at 0 it forces the first phase to begin at 0
    // and each later one exactly where the last ended; after the loop it holds the end of the
    // whole schedule.
    float end = 0;
    for (const BossAttackData& p : phases) {
        EXPECT_FLOAT_EQ(p.startTime, end);
        EXPECT_LT(p.startTime, p.endTime);
        end = p.endTime;
        EXPECT_FALSE(p.attackMode.empty());
        // The loop checks each step of the sequence, as one unknown mode in the middle would be
        // enough to break a phase.
        for (int mode : p.attackMode)
            EXPECT_TRUE(mode == 1 || mode == 2) << mode;
        EXPECT_GT(p.attackInterval, 0);
        EXPECT_GT(p.bulletSpeed, 0);
    }
    // Faster kills rank better; every kill time inside the schedule has a rank row.
    const auto& ranks = archive->getBossRankList();
    ASSERT_FALSE(ranks.empty());
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // The levels count from 0 and equal the position. The fallback of count minus one is then
        // the level of the last rank, so a kill time outside all rows gets the worst rank and not
        // an unknown one.
        EXPECT_EQ(ranks[i].level, static_cast<int>(i));
        if (i > 0) {
            // The bounds must touch exactly. Since the lower bound is exclusive and the upper
            // inclusive, a shared bound belongs to the earlier rank and no time falls between two.
            EXPECT_FLOAT_EQ(ranks[i].startTime, ranks[i - 1].endTime);
        }
    }
    EXPECT_GE(ranks.back().endTime, end);
    EXPECT_EQ(archive->getKillBossRank(1), 0);
    // The latest moment of the schedule must still give the last rank. The first rank in turn must
    // hold a kill after one second.
    EXPECT_EQ(archive->getKillBossRank(end), static_cast<int>(ranks.size()) - 1);
}

TEST_F(ShippedTables, ProgressionCurves)
{
    for (ActorType a : {ACTOR_MAN, ACTOR_WOMAN, ACTOR_WOMAN2}) {
        // The table is indexed by hero, and the inner position is the level.
        const auto& need = archive->getActorExpTable()[static_cast<std::size_t>(a)];
        ASSERT_GE(need.size(), 10u) << a;
        for (std::size_t l = 0; l < need.size(); ++l) {
            EXPECT_GT(need[l], 0) << a << " level " << l;
            if (l > 0) {
                // Equal needs on neighbouring levels are allowed; only a drop from one level to
                // the next fails.
                EXPECT_GE(need[l], need[l - 1]);
            }
        }
    }
    const auto& pet = archive->getPetExpTable();
    ASSERT_GE(pet.size(), 2u);
    int gates = 0;
    // The last entry is left out, because petExpOfLevel answers -2 for the top level whatever
    // number stands there. Writing l + 1 < size also avoids the unsigned wrap that size - 1 would
    // have on an empty list.
    for (std::size_t l = 0; l + 1 < pet.size(); ++l) {
        EXPECT_TRUE(pet[l] > 0 || pet[l] == -1) << "pet level " << l;
        // The comparison counts as 1 or 0, so this adds up the gates below the top level.
        gates += pet[l] == -1;
    }
    EXPECT_GE(gates, 1);
    // The advanced egg starts its pet at level 9: that level must be a gate below the top.
    EXPECT_EQ(archive->petExpOfLevel(9), -1);
}

TEST_F(ShippedTables, EveryHeroHasEveryAdvanceAndAtMostFourUpgradableProps)
{
    for (int a = 0; a < ACTOR_COUNT; ++a) {
        int upgradable = 0;
        // Every pair of hero and advance must have a row: a missing one would give an empty value
        // list and a price of INT_MAX.
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            const AdvanceData* row = archive->findAdvanceData(static_cast<ActorType>(a), static_cast<AdvanceType>(t));
            ASSERT_NE(row, nullptr) << "hero " << a << " advance " << t;
            EXPECT_EQ(row->actor, a);
            EXPECT_EQ(row->advanceType, t);
            // The first advance type is left out of the count of upgradable props. It is checked
            // by itself as the bullet row below.
            if (t > 0 && row->advanceable) {
                ++upgradable;
                EXPECT_EQ(row->maxLv, 8) << "the upgrade panel shows eight level points";
            }
            // The price at level 0 is initConsume alone, so a zero here would make the first
            // upgrade free.
            EXPECT_GT(row->initConsume, 0);
        }
        EXPECT_LE(upgradable, 4) << "hero " << a;
        EXPECT_GE(upgradable, 1) << "hero " << a;
        const AdvanceData* bullet = archive->findAdvanceData(static_cast<ActorType>(a), ADVANCE_BULLET);
        EXPECT_GE(bullet->maxLv, 2);
        EXPECT_GT(bullet->base1, 0);
        // The interval is base2 + l x advance2 and shrinks when the step is negative: 0.2 with a
        // step of -0.01 is 0.16 at level 4. Too large a step would bring it to zero or below.
        for (int l = 0; l < bullet->maxLv; ++l)
            EXPECT_GE(bullet->base2 + l * bullet->advance2, 0.01f) << "shoot interval at level " << l;
    }
}

TEST_F(ShippedTables, PetTypesEggsAndDescriptionsAgree)
{
    for (int t = 0; t < PET_BULLET_TYPE_COUNT; ++t) {
        // Each type needs a row for both rarities, because the two are stored under different keys
        // and neither stands in for the other.
        for (bool rare : {false, true}) {
            const PetTypeData* row = archive->findPetTypeData(static_cast<PetBulletType>(t), rare);
            ASSERT_NE(row, nullptr) << "type " << t << " rare " << rare;
            ASSERT_EQ(row->attributes.size(), 5u);
            int attrWeight = 0;
            for (int i = 0; i < 5; ++i) {
                // The pairs must list the attributes 0 to 4 in order, including those with weight
                // 0.
                EXPECT_EQ(row->attributes[static_cast<std::size_t>(i)].first, i);
                attrWeight += row->attributes[static_cast<std::size_t>(i)].second;
            }
            // Single weights may be 0, but one has to be positive, or the pet type would have no
            // attribute to choose.
            EXPECT_GT(attrWeight, 0);
            ASSERT_FALSE(row->styles.empty());
            for (const auto& [style, weight] : row->styles) {
                EXPECT_GT(weight, 0);
                // Descriptions are keyed by style and rarity together, so a style used by both
                // rarities needs two rows in the description file.
                EXPECT_NE(archive->getPetIntroduce(style, rare), nullptr) << "style " << style << " rare " << rare;
            }
            EXPECT_GT(row->baseDamage, 0);
            // The shot interval stays positive up to the pets' top level.
            const int top = static_cast<int>(archive->getPetExpTable().size()) - 1;
            // The rate falls by a fixed step per level and is checked at the top level, where a
            // negative step has taken most: 0.6 with -0.01 at level 40 leaves 0.2.
            EXPECT_GT(row->baseAttackRate + top * row->incAttackRate, 0.1f);
            EXPECT_GE(row->abilityProb, 0);
            EXPECT_LE(row->abilityProb, 1);
        }
        const PetTypeIntroduce* intro = archive->getPetTypeIntroduce(static_cast<PetBulletType>(t));
        ASSERT_NE(intro, nullptr);
        // This table is read by position, so a row in the wrong place would describe another type.
        // Comparing its own type number shows that.
        EXPECT_EQ(intro->type, t);
        EXPECT_FALSE(intro->name.empty());
    }
    EXPECT_EQ(archive->getPetTypeIntroduce(static_cast<PetBulletType>(PET_BULLET_TYPE_COUNT)), nullptr);
    for (int kind = 0; kind < 2; ++kind) {
        const PetGenData* egg = archive->findPetGenData(kind);
        ASSERT_NE(egg, nullptr);
        // The weights have lost their type numbers while loading and stand for types by position,
        // so there must be one for each type, also for those that cannot hatch.
        EXPECT_EQ(egg->typeWeight.size(), static_cast<std::size_t>(PET_BULLET_TYPE_COUNT));
        // The sum is also the divisor of the shares compared below, so it must not be 0.
        EXPECT_GT(egg->normalWeight + egg->rareWeight, 0);
    }
    // Both shares are whole percentages: weights of 90 and 10 give 10 x 100 / 100 = 10. The
    // division truncates, so shares of 10.2 and 10.9 percent would count as equal and fail; the
    // advanced egg has to be ahead by a visible step.
    EXPECT_GT(archive->findPetGenData(1)->rareWeight * 100 /
                  (archive->findPetGenData(1)->normalWeight + archive->findPetGenData(1)->rareWeight),
              archive->findPetGenData(0)->rareWeight * 100 /
                  (archive->findPetGenData(0)->normalWeight + archive->findPetGenData(0)->rareWeight))
        << "the advanced egg gives rare pets more often";
    for (int a = 0; a < BULLET_ATTR_COUNT; ++a) {
        const AttrIntroduce* intro = archive->getAttrIntroduce(static_cast<BulletAttr>(a));
        // The lookup gives null for an attribute without a row, so the loop proves that each one
        // has a description.
        ASSERT_NE(intro, nullptr);
        EXPECT_FALSE(intro->attrName.empty());
    }
}

TEST_F(ShippedTables, ShopRowsMatchTheirCells)
{
    const auto& shop = archive->getShopList();
    ASSERT_EQ(shop.size(), 12u);
    // Rows are found by position, and the index written in the file must agree, or a cell would
    // show the title and price of another.
    for (std::size_t i = 0; i < shop.size(); ++i)
        EXPECT_EQ(shop[i].index, static_cast<int>(i));
    // Just these cells need a price above 0. A shop row may carry other prices, such as -1, and
    // the loader keeps them as they are.
    for (int cell = 2; cell <= 7; ++cell) { // the six consumable props are bought with gold
        EXPECT_GT(shop[static_cast<std::size_t>(cell)].price, 0) << cell;
        EXPECT_FALSE(shop[static_cast<std::size_t>(cell)].title.empty()) << cell;
    }
}

TEST_F(ShippedTables, GlobalSettingsMakeAPlayableRun)
{
    // The static settings were filled by the suite set-up, so this test depends on the load there
    // and not on the defaults.
    const GlobalConfigData& c = CArchiveUtil::GlobalConfig;
    EXPECT_FALSE(c.invincible);
    EXPECT_GT(c.magnetForce, 100) << "articles are pulled in design units per second";
    // Equal bounds are fine and give a fixed force; swapped ones would leave an empty range.
    EXPECT_LE(c.bossArticleForceUpMin, c.bossArticleForceUpMax);
    EXPECT_GT(c.playerBulletSpeed, 0);
    EXPECT_GT(c.playerOffset, 0);
    EXPECT_LT(c.bossAttackOffset, 960);
    // The first stage is the yardstick for the speeds below. It is checked for null because an
    // empty stage table has no row to clamp to.
    const StageData* first = archive->getStageData(1);
    ASSERT_NE(first, nullptr);
    // The loop walks the list itself instead of asking by stage number, so clamping cannot hide a
    // row. Each pair of fields is the lower and upper end of one range and may be equal.
    for (const StageData& s : archive->getStageList()) {
        EXPECT_LE(s.missileGroupRangeMin, s.missileGroupRangeMax);
        EXPECT_LE(s.missileRandRangeMin, s.missileRandRangeMax);
        EXPECT_LE(s.missileGroupDelayEachMin, s.missileGroupDelayEachMax);
        EXPECT_LE(s.missileGroupAppearOffsetMin, s.missileGroupAppearOffsetMax);
        EXPECT_LE(s.missileRandAppearOffsetMin, s.missileRandAppearOffsetMax);
        // Each stage is compared with the first one, which therefore has to be the slowest of all.
        EXPECT_GE(s.actorSpeed, first->actorSpeed) << "stages only get faster";
    }
}
