/*
 * Fills the game's data tables from JSON files and answers lookups on them. A load method reads
 * its file through loadFile() and hands the parsed root to the matching FromJson method, which
 * rebuilds the table with a fallback for missing fields. Some tables are found by position, some
 * by a number or a combined key, so the order of rows in a file can matter. Lookups return
 * pointers into the tables, which a reload makes invalid. The last few also read the player's
 * heroes, so their answers change with progress.
 */
#include "game/data/CArchiveUtil.h"

#include <algorithm>
#include <climits>

#include "engine/io/Json.h"
#include "game/data/GameRandom.h"
#include "game/data/TableReader.h"

// Both objects are built during static initialisation in the order written here, so the
// constructor must not rely on GlobalConfig.
CArchiveUtil CArchiveUtil::m_obInstance;
GlobalConfigData CArchiveUtil::GlobalConfig;

CArchiveUtil* CArchiveUtil::sharedArchive()
{
    return &m_obInstance;
}

// The archive object seeds the process-wide generator once, before start-up.
CArchiveUtil::CArchiveUtil()
{
    seedRandomWithTime();
}

CArchiveUtil::~CArchiveUtil() = default;

namespace {

using R = TableReader;

// Rows are the object children of the top-level value: the elements of an array
// (the shipped layout) or the members of an object; anything else has no rows.
template <typename Fn>
void forEachRow(const zen::Json* root, Fn&& fn)
{
    if (!root || !(root->is_array() || root->is_object()))
        return;
    // Children that are not objects are skipped without a gap being noted, so in tables filled
    // with push_back the later rows move up.
    for (const zen::Json& row : *root) {
        if (row.is_object())
            fn(row);
    }
}

// Counts every child, including those forEachRow() skips. The stage and article tables take their
// size from it, so a skipped child still leaves room for the highest number.
std::size_t elementCount(const zen::Json* root)
{
    return root && (root->is_array() || root->is_object()) ? root->size() : 0;
}

// A missing or malformed file leaves the table as it was (empty at start-up).
bool readTableFile(const char* path, zen::Json& out)
{
    return zen::readJsonFile(path, out);
}

// A monster drop string "id,weight;id,weight;nothingWeight".
void parseMonsterDrops(const std::string& text, MonsterData& data)
{
    // "3,20;5,30;50" gives two drops with weights 20 and 30 and a total of 100, where the last 50
    // is the chance of no drop. The total is summed in 64 bits so that large weights cannot
    // overflow on the way.
    data.drops.clear();
    long long total = 0;
    const auto pieces = R::split(text, ';');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        // The last piece is taken as the nothing weight: it counts in the total but adds no drop.
        // A text of one piece therefore has no drops at all.
        if (i + 1 == pieces.size()) {
            total += R::atoiPiece(piece);
            break;
        }
        const std::size_t comma = piece.find(',');
        DropData drop;
        // Without a comma, comma is npos and substr() takes the whole piece as the id; the weight
        // is then 0.
        drop.articleId = R::atoiPiece(piece.substr(0, comma));
        drop.weight = comma == std::string_view::npos ? 0 : R::atoiPiece(piece.substr(comma + 1));
        total += drop.weight;
        data.drops.push_back(drop);
    }
    // Limited to the int range, because a plain cast of a larger sum would give an unrelated
    // number.
    data.totalWeight = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

// A boss drop string "id,min,max;id,min,max".
std::vector<BossDropData> parseBossDrops(const std::string& text)
{
    std::vector<BossDropData> drops;
    // Unlike monster drops, there is no closing weight: each piece is a drop. Numbers left out
    // become 0, so "7,1" gives article 7 with minimum 1 and maximum 0.
    for (std::string_view piece : R::split(text, ';')) {
        const auto numbers = R::split(piece, ',');
        BossDropData drop;
        drop.articleId = numbers.size() > 0 ? R::atoiPiece(numbers[0]) : 0;
        drop.minCount = numbers.size() > 1 ? R::atoiPiece(numbers[1]) : 0;
        drop.maxCount = numbers.size() > 2 ? R::atoiPiece(numbers[2]) : 0;
        drops.push_back(drop);
    }
    return drops;
}

// Data files count attributes, heroes, advance types and articles from 1.
int fileNumberToValue(int number)
{
    // 1 becomes 0 and so on. INT_MIN is passed through, because subtracting 1 from it would
    // overflow.
    return number == INT_MIN ? INT_MIN : number - 1;
}

// Calls fromJson only when the file was read, which is what leaves the old table alone on failure.
// Calling a FromJson method directly with null replaces the table instead. The root lives only
// during the call, so fromJson must copy what it keeps.
template <typename Fn>
void loadFile(const char* path, Fn&& fromJson)
{
    zen::Json root;
    if (readTableFile(path, root))
        fromJson(&root);
}

} // namespace

// ---- Run data tables -------------------------------------------------------------------

void CArchiveUtil::loadGlobalConfigFromJson(const zen::Json* root)
{
    // Filled aside and assigned at the end in every case, so no value of an earlier load survives.
    // Only the first element of an array is read; unlike the other tables, an object at the top is
    // not taken as rows.
    GlobalConfigData c;
    if (root && root->is_array() && !root->empty() && (*root)[0].is_object()) {
        const zen::Json& row = (*root)[0];
        c.pixelToDistant = R::readFloat(row, "pixelToDistant", 10);
        c.magnetForce = R::readFloat(row, "magnetForce", 1);
        c.articleForceUp = R::readFloat(row, "articleForceUp", 1);
        c.articleForceHorizontal = R::readFloat(row, "articleForceHorizontal", 1);
        c.bossArticleForceUpMin = R::readFloat(row, "bossArticleForceUpMin", 1);
        c.bossArticleForceUpMax = R::readFloat(row, "bossArticleForceUpMax", 2);
        c.bossArticleForceHorizontal = R::readFloat(row, "bossArticleForceHorizontal", 1);
        c.articleGravity = R::readFloat(row, "articleGravity", 1);
        c.invincible = R::readBool(row, "invincible", false);
        c.explodeSize = R::readInt(row, "explodeSize", 3);
        c.explodeInterval = R::readFloat(row, "explodeInterval", 0.5f);
        c.lineDelay = R::readFloat(row, "lineDelay", 1);
        c.lineInterval = R::readFloat(row, "lineInterval", 0.2f);
        c.blinkInterval = R::readFloat(row, "blinkInterval", 0.2f);
        c.bossDisappearTime = R::readFloat(row, "bossDisappearTime", 2);
        c.playerOffset = R::readInt(row, "playerOffset", 50);
        c.playerBulletSpeed = R::readInt(row, "playerBulletSpeed", 1000);
        c.bossAttackOffset = R::readInt(row, "bossAttackOffset", 860);
    }
    GlobalConfig = c;
}

void CArchiveUtil::loadGlobalConfig()
{
    loadFile("game/data/global.json", [this](const zen::Json* r) { loadGlobalConfigFromJson(r); });
}

void CArchiveUtil::loadAttributeRestrictionFromJson(const zen::Json* root)
{
    // A pair that no row names stays at 0, whereas a row without "damageBuff" gets 1.
    for (auto& line : m_aAttributeRestriction)
        std::fill(std::begin(line), std::end(line), 0.0f);
    forEachRow(root, [this](const zen::Json& row) {
        const int bullet = R::readInt(row, "bulletAttr", 1);
        const int boss = R::readInt(row, "bossAttr", 1);
        // Tested as file numbers, which start at 1, before they become indexes from 0. This keeps
        // the write below inside the array.
        if (bullet < 1 || bullet > BULLET_ATTR_COUNT || boss < 1 || boss > MONSTER_ATTR_COUNT)
            return;
        m_aAttributeRestriction[bullet - 1][boss - 1] = R::readFloat(row, "damageBuff", 1);
    });
}

void CArchiveUtil::loadAttributeRestriction()
{
    loadFile("game/data/attribute.json", [this](const zen::Json* r) { loadAttributeRestrictionFromJson(r); });
}

void CArchiveUtil::loadStageDataFromJson(const zen::Json* root)
{
    // One slot for each element, with stage N at index N - 1 whatever the order of the rows. Among
    // three elements, a row for stage 5 is dropped, and the slot that no row names keeps its
    // default values.
    m_vStageData.assign(elementCount(root), StageData{});
    forEachRow(root, [this](const zen::Json& row) {
        StageData s;
        s.stage = R::readInt(row, "stage", 1);
        // The test for below 1 must come first, since a negative stage cast to size_t would turn
        // into a huge number.
        if (s.stage < 1 || static_cast<std::size_t>(s.stage) > m_vStageData.size())
            return;
        s.missileGroupRangeMin = R::readInt(row, "missileGroupRangeMin", 3);
        s.missileGroupRangeMax = R::readInt(row, "missileGroupRangeMax", 5);
        s.missileGroupPositionOffset = R::readInt(row, "missileGroupPositionOffset", 10);
        s.missileGroupDelayEachMin = R::readFloat(row, "missileGroupDelayEachMin", 0.3f);
        s.missileGroupDelayEachMax = R::readFloat(row, "missileGroupDelayEachMax", 0.5f);
        s.missileGroupAppearOffsetMin = static_cast<float>(R::readInt(row, "missileGroupAppearOffsetMin", 100));
        s.missileGroupAppearOffsetMax = static_cast<float>(R::readInt(row, "missileGroupAppearOffsetMax", 300));
        s.missileRandRangeMin = R::readInt(row, "missileRandRangeMin", 3);
        s.missileRandRangeMax = R::readInt(row, "missileRandRangeMax", 5);
        s.missileRandAppearOffsetMin = R::readInt(row, "missileRandAppearOffsetMin", 100);
        s.missileRandAppearOffsetMax = R::readInt(row, "missileRandAppearOffsetMax", 300);
        s.missileRandFollowSpeed = R::readInt(row, "missileRandFollowSpeed", 150);
        s.actorSpeed = R::readInt(row, "actorSpeed", 200);
        s.missileSpeed = R::readInt(row, "missileSpeed", 2000);
        // A later row of the same stage replaces the earlier one, unlike the tables built on maps,
        // where the first row stays.
        m_vStageData[static_cast<std::size_t>(s.stage - 1)] = s;
    });
}

void CArchiveUtil::loadStageData()
{
    loadFile("game/data/stage.json", [this](const zen::Json* r) { loadStageDataFromJson(r); });
}

void CArchiveUtil::loadMonsterDataFromJson(const zen::Json* root)
{
    // Keyed by the id in the file, so ids may have gaps and come in any order.
    m_mapMonsterData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        MonsterData m;
        m.id = R::readInt(row, "id", 1);
        if (m_mapMonsterData.count(m.id))
            return; // the first row of an id stays
        // The file counts from 1, so a missing attribute falls back to 1 and is stored as 0.
        m.attribute = static_cast<MonsterAttr>(fileNumberToValue(R::readInt(row, "attribute", 1)));
        m.skill = R::readInt(row, "skill", 0);
        m.hp = R::readInt(row, "hp", 10);
        m.score = R::readInt(row, "score", 0);
        m.exp = R::readInt(row, "exp", 0);
        parseMonsterDrops(R::readString(row, "drop", ""), m);
        m_mapMonsterData.emplace(m.id, std::move(m));
    });
}

void CArchiveUtil::loadMonsterData()
{
    loadFile("game/data/monster.json", [this](const zen::Json* r) { loadMonsterDataFromJson(r); });
}

void CArchiveUtil::loadMonsterWaveDataFromJson(const zen::Json* root)
{
    // Keeps the rows in file order. Sorting is left to loadMonsterWaveData(), so a caller that
    // passes JSON directly gets them unsorted.
    m_vMonsterWaveData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        MonsterWaveData w;
        w.startWave = R::readInt(row, "startWave", 1);
        w.endWave = R::readInt(row, "endWave", 1);
        w.mainIds = R::readIdList(row, "mainIds");
        w.mainMin = R::readInt(row, "mainMin", 3);
        w.mainMax = R::readInt(row, "mainMax", 5);
        w.subWeight = R::readInt(row, "subWeight", 1000);
        w.speed = R::readInt(row, "speed", 100);
        m_vMonsterWaveData.push_back(std::move(w));
    });
}

void CArchiveUtil::loadMonsterWaveData()
{
    loadFile("game/data/monster_wave.json", [this](const zen::Json* r) {
        loadMonsterWaveDataFromJson(r);
        // Ordered by first wave; the stable sort leaves rows with the same startWave in file
        // order.
        std::stable_sort(m_vMonsterWaveData.begin(), m_vMonsterWaveData.end(),
                         [](const MonsterWaveData& a, const MonsterWaveData& b) { return a.startWave < b.startWave; });
    });
}

void CArchiveUtil::loadBossDataFromJson(const zen::Json* root)
{
    // File order is kept and matters: getBossData() falls back to the last row, or to the last one
    // of an attribute, so later stages belong further down.
    m_vBossData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        BossData b;
        b.stage = R::readInt(row, "stage", 1);
        b.attribute = static_cast<MonsterAttr>(fileNumberToValue(R::readInt(row, "attribute", 1)));
        b.hp = R::readInt(row, "hp", 10);
        b.score = R::readInt(row, "score", 0);
        b.exp = R::readInt(row, "exp", 0);
        b.bossAppearDistant = R::readInt(row, "bossAppearDistant", 1000);
        b.bossAppearOffset = R::readInt(row, "bossAppearOffset", 100);
        b.bossMissile = R::readBool(row, "bossMissile", false);
        b.bossLevelMin = R::readInt(row, "bossLevelMin", 1);
        b.bossLevelMax = R::readInt(row, "bossLevelMax", 100);
        b.speed = R::readInt(row, "speed", 100);
        b.monsterSpeed = R::readInt(row, "monsterSpeed", 100);
        b.drops = parseBossDrops(R::readString(row, "drop", ""));
        m_vBossData.push_back(std::move(b));
    });
}

void CArchiveUtil::loadBossData()
{
    loadFile("game/data/boss.json", [this](const zen::Json* r) { loadBossDataFromJson(r); });
}

void CArchiveUtil::loadBossAttackDataFromJson(const zen::Json* root)
{
    m_vBossAttackData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        BossAttackData a;
        a.state = R::readInt(row, "state", 1);
        a.startTime = R::readFloat(row, "startTime", 0);
        a.endTime = R::readFloat(row, "endTime", 0);
        a.attackMode = R::readIdList(row, "attackMode");
        a.attackInterval = R::readFloat(row, "attackInterval", 0.5f);
        a.loopInterval = R::readFloat(row, "loopInterval", 0.5f);
        a.bulletSpeed = R::readInt(row, "bulletSpeed", 300);
        m_vBossAttackData.push_back(std::move(a));
    });
}

void CArchiveUtil::loadBossAttackData()
{
    loadFile("game/data/boss_attack.json", [this](const zen::Json* r) {
        loadBossAttackDataFromJson(r);
        // Sorted only on this path, by start time; attacks starting together stay in file order.
        std::stable_sort(m_vBossAttackData.begin(), m_vBossAttackData.end(),
                         [](const BossAttackData& a, const BossAttackData& b) { return a.startTime < b.startTime; });
    });
}

void CArchiveUtil::loadBossRankDataFromJson(const zen::Json* root)
{
    // The order of the rows counts twice in getKillBossRank(): the first matching one wins, and
    // the number of rows gives the fallback.
    m_vBossRankData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        BossRankData k;
        k.level = R::readInt(row, "level", 1);
        k.startTime = R::readFloat(row, "startTime", 0);
        k.endTime = R::readFloat(row, "endTime", 0);
        m_vBossRankData.push_back(k);
    });
}

void CArchiveUtil::loadBossRankData()
{
    loadFile("game/data/boss_rank.json", [this](const zen::Json* r) { loadBossRankDataFromJson(r); });
}

void CArchiveUtil::loadArticleDataFromJson(const zen::Json* root)
{
    // Slots work as in the stage table: id N sits at index N - 1, ids beyond the element count are
    // dropped, and a repeated id overwrites.
    m_vArticleData.assign(elementCount(root), ArticleData{});
    forEachRow(root, [this](const zen::Json& row) {
        ArticleData a;
        a.id = R::readInt(row, "id", 1);
        if (a.id < 1 || static_cast<std::size_t>(a.id) > m_vArticleData.size())
            return;
        a.parameter1 = R::readFloat(row, "parameter1", 0.5f);
        a.parameter2 = R::readFloat(row, "parameter2", 0.5f);
        a.unique = R::readBool(row, "unique", false);
        m_vArticleData[static_cast<std::size_t>(a.id - 1)] = a;
    });
}

void CArchiveUtil::loadArticleData()
{
    loadFile("game/data/article.json", [this](const zen::Json* r) { loadArticleDataFromJson(r); });
}

// Returns null for an unknown id. The pointer belongs to the table and must not be kept across a
// reload, which clears the map.
const MonsterData* CArchiveUtil::getMonsterData(int id) const
{
    auto it = m_mapMonsterData.find(id);
    return it == m_mapMonsterData.end() ? nullptr : &it->second;
}

const BossData* CArchiveUtil::getBossData(int stage, MonsterAttr attr) const
{
    if (m_vBossData.empty())
        return nullptr;
    // Assumes four attributes with one row each per stage. With 40 rows this is 10: stages below
    // 10 are matched exactly, and from 10 on the last row of the attribute is used.
    const long long perAttribute = static_cast<long long>(m_vBossData.size() / 4);
    if (stage < perAttribute) {
        for (const BossData& b : m_vBossData) {
            if (b.stage == stage && b.attribute == attr)
                return &b;
        }
        // No row matches both stage and attribute, so the last row stands in. The result is null
        // only for an empty table.
        return &m_vBossData.back();
    }
    // Past the table's last stage the last stage's boss of that attribute keeps coming.
    for (auto it = m_vBossData.rbegin(); it != m_vBossData.rend(); ++it) {
        if (it->attribute == attr)
            return &*it;
    }
    // Reached when no row has this attribute at all.
    return &m_vBossData.back();
}

int CArchiveUtil::getKillBossRank(float seconds) const
{
    for (const BossRankData& k : m_vBossRankData) {
        // The start is excluded and the end included, so with rows 0 to 10 and 10 to 20 a time of
        // exactly 10 s falls in the first. A time of 0 does not match a row that starts at 0.
        if (k.startTime < seconds && seconds <= k.endTime)
            return k.level;
    }
    // A time outside all the rows gets the row count minus 1, not a level from the file: 4 rows
    // give 3, and an empty table gives -1.
    return static_cast<int>(m_vBossRankData.size()) - 1;
}

const ArticleData* CArchiveUtil::getArticleData(int id) const
{
    // Unfilled slots hold id 0; they are not rows, so id 0 (or below) finds nothing.
    if (id < 1)
        return nullptr;
    // Comparing the stored id passes over slots that no row filled, which indexing by id - 1 would
    // hand out as if they were articles.
    for (const ArticleData& a : m_vArticleData) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

const StageData* CArchiveUtil::getStageData(int stage) const
{
    if (m_vStageData.empty())
        return nullptr;
    const long long count = static_cast<long long>(m_vStageData.size());
    // Stage 0 or below gets the first entry and a stage past the end the last, so a table with
    // entries always gives a result.
    const long long s = std::clamp<long long>(stage, 1, count);
    return &m_vStageData[static_cast<std::size_t>(s - 1)];
}

float CArchiveUtil::getAttributeRestriction(BulletAttr bullet, MonsterAttr monster) const
{
    // Values outside the table (the two COUNT values included) have no restriction.
    if (bullet < BULLET_ATTR_NONE || bullet >= BULLET_ATTR_COUNT || monster < MONSTER_ATTR_1 ||
        monster >= MONSTER_ATTR_COUNT)
        return 1.0f;
    // No shift is needed here, because the loader already stored the values at indexes from 0.
    return m_aAttributeRestriction[bullet][monster];
}

// ---- Progression data tables -----------------------------------------------------------

namespace {

// An entry that is not a number becomes 0 instead of being left out, because the position is the
// level and later entries must not move.
std::vector<int> intArray(const zen::Json& value)
{
    std::vector<int> out;
    if (!value.is_array())
        return out;
    out.reserve(value.size());
    for (const zen::Json& e : value)
        out.push_back(e.is_number() ? TableReader::intOf(e, 0) : 0);
    return out;
}

// Packs type and rarity into one number: type 2 gives 30, or 31 when rare. Loader and lookup both
// go through this function, so they cannot drift apart.
long long petTypeKey(long long type, bool rare)
{
    return (type + 1) * 10 + (rare ? 1 : 0);
}
// Takes the file's numbers, counted from 1: id 3 with advance type 2 gives 302. Keys are distinct
// only while the advance type stays within 0 to 99; id 1 with type 102 would equal id 2 with type
// 2.
long long advanceKey(long long id, long long advanceType)
{
    return id * 100 + advanceType;
}

} // namespace

void CArchiveUtil::loadActorExpDataFromJson(const zen::Json* root)
{
    m_vActorExp.clear();
    if (!root || !root->is_array())
        return;
    // The position in the outer array is the hero. An element that is not an array still adds an
    // empty table, so the heroes after it keep their index.
    for (const zen::Json& hero : *root)
        m_vActorExp.push_back(intArray(hero));
}

void CArchiveUtil::loadActorExpData()
{
    loadFile("game/data/exp.json", [this](const zen::Json* r) { loadActorExpDataFromJson(r); });
}

void CArchiveUtil::loadPetExpDataFromJson(const zen::Json* root)
{
    // Null or anything but an array leaves the table empty, and petExpOfLevel() then answers -2
    // for every level.
    m_vPetExp = root ? intArray(*root) : std::vector<int>{};
}

void CArchiveUtil::loadPetExpData()
{
    loadFile("game/data/pet_exp.json", [this](const zen::Json* r) { loadPetExpDataFromJson(r); });
}

void CArchiveUtil::loadAdvanceDataFromJson(const zen::Json* root)
{
    m_mapAdvanceData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        const int id = R::readInt(row, "id", 1);
        const int type = R::readInt(row, "advanceType", 1);
        // The key is made from the raw file numbers, while the row stores them reduced by 1;
        // findAdvanceData() adds the 1 back.
        const long long key = advanceKey(id, type);
        if (m_mapAdvanceData.count(key))
            return;
        AdvanceData a;
        a.actor = static_cast<ActorType>(fileNumberToValue(id));
        a.advanceType = static_cast<AdvanceType>(fileNumberToValue(type));
        a.advanceable = R::readBool(row, "advanceable", false);
        a.base1 = R::readFloat(row, "base1", 0);
        a.advance1 = R::readFloat(row, "advance1", 0);
        a.base2 = R::readFloat(row, "base2", 0);
        a.advance2 = R::readFloat(row, "advance2", 0);
        a.maxLv = R::readInt(row, "maxLv", 1);
        a.initConsume = R::readInt(row, "initConsume", 1);
        a.consumeInc = R::readFloat(row, "consumeInc", 0);
        m_mapAdvanceData.emplace(key, a);
    });
}

void CArchiveUtil::loadAdvanceData()
{
    loadFile("game/data/advance.json", [this](const zen::Json* r) { loadAdvanceDataFromJson(r); });
}

void CArchiveUtil::loadPetTypeDataFromJson(const zen::Json* root)
{
    m_mapPetTypeData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        PetTypeData p;
        // Taken as written, without the shift by 1 used for attributes and heroes, so a missing
        // type means 0.
        p.type = static_cast<PetBulletType>(R::readInt(row, "type", 0));
        p.rarity = R::readBool(row, "rarity", false);
        const long long key = petTypeKey(p.type, p.rarity);
        if (m_mapPetTypeData.count(key))
            return;
        p.styles = R::readPairList(row, "styles");
        p.attributes = R::readPairList(row, "attributes");
        p.bulletSpeed = R::readInt(row, "bulletSpeed", 1);
        p.baseAttackRate = R::readFloat(row, "baseAttackRate", 1);
        p.incAttackRate = R::readFloat(row, "incAttackRate", 1);
        p.baseDamage = R::readInt(row, "baseDamage", 0);
        p.incDamage = R::readInt(row, "incDamage", 0);
        p.abilityProb = R::readFloat(row, "abilityProb", 0);
        m_mapPetTypeData.emplace(key, std::move(p));
    });
}

void CArchiveUtil::loadPetTypeData()
{
    loadFile("game/data/pet.json", [this](const zen::Json* r) { loadPetTypeDataFromJson(r); });
}

void CArchiveUtil::loadPetGenDataFromJson(const zen::Json* root)
{
    // findPetGenData() finds these rows by position and not by their mode, so reordering the file
    // changes which row a kind gets.
    m_vPetGenData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        PetGenData g;
        g.mode = R::readInt(row, "mode", 0);
        g.normalWeight = R::readInt(row, "normalWeight", 0);
        g.rareWeight = R::readInt(row, "rareWeight", 0);
        // Only the second number of a pair is kept, so the order of the pairs carries the meaning:
        // (0, 50) and (1, 30) become the weights 50 and 30.
        for (const auto& piece : R::readPairList(row, "typeWeight"))
            g.typeWeight.push_back(piece.second);
        m_vPetGenData.push_back(std::move(g));
    });
}

void CArchiveUtil::loadPetGenData()
{
    loadFile("game/data/pet_gen.json", [this](const zen::Json* r) { loadPetGenDataFromJson(r); });
}

void CArchiveUtil::loadShopDataFromJson(const zen::Json* root)
{
    // Items are looked up by position from 0; the index field is stored but plays no part in
    // getShopItemInfo().
    m_vShopData.clear();
    forEachRow(root, [this](const zen::Json& row) {
        ShopData s;
        s.index = R::readInt(row, "index", 1);
        s.title = R::readString(row, "title", "");
        s.describe = R::readString(row, "describe", "");
        s.price = R::readInt(row, "price", 0);
        m_vShopData.push_back(std::move(s));
    });
}

void CArchiveUtil::loadShopData()
{
    loadFile("game/data/shop.json", [this](const zen::Json* r) { loadShopDataFromJson(r); });
}

void CArchiveUtil::loadPetIntroducesFromJson(const zen::Json* root)
{
    m_mapPetIntroduce.clear();
    forEachRow(root, [this](const zen::Json& row) {
        PetIntroduce p;
        p.style = R::readInt(row, "style", -1);
        p.rarity = R::readBool(row, "rarity", false);
        // Style 4 gives 40, or 41 when rare. A row without a style uses -1 and lands on -10 or -9,
        // clear of style 0. getPetIntroduce() repeats this formula, so the two must change
        // together.
        const long long key = static_cast<long long>(p.style) * 10 + (p.rarity ? 1 : 0);
        if (m_mapPetIntroduce.count(key))
            return;
        p.name = R::readString(row, "name", "");
        p.type = R::readString(row, "type", "");
        p.introduce = R::readString(row, "introduce", "");
        m_mapPetIntroduce.emplace(key, std::move(p));
    });
}

void CArchiveUtil::loadPetIntroduces()
{
    loadFile("game/data/pet_introduce.json", [this](const zen::Json* r) { loadPetIntroducesFromJson(r); });
}

void CArchiveUtil::loadBulletAttrIntroducesFromJson(const zen::Json* root)
{
    m_mapAttrIntroduce.clear();
    forEachRow(root, [this](const zen::Json& row) {
        AttrIntroduce a;
        // Used unshifted both as the key and as the attribute value, so this file has to use the
        // enum's own numbers.
        const int attr = R::readInt(row, "attr_type", 0);
        if (m_mapAttrIntroduce.count(attr))
            return;
        a.attrType = static_cast<BulletAttr>(attr);
        a.attrName = R::readString(row, "attr_name", "");
        a.introduce = R::readString(row, "introduce", "");
        m_mapAttrIntroduce.emplace(attr, std::move(a));
    });
}

void CArchiveUtil::loadBulletAttrIntroduces()
{
    loadFile("game/data/attr_introduce.json", [this](const zen::Json* r) { loadBulletAttrIntroducesFromJson(r); });
}

void CArchiveUtil::loadPetTypeIntroducesFromJson(const zen::Json* root)
{
    // Found by position too: the first row describes type 0, whatever its own type field says.
    m_vPetTypeIntroduce.clear();
    forEachRow(root, [this](const zen::Json& row) {
        PetTypeIntroduce p;
        p.type = R::readInt(row, "type", 1);
        p.name = R::readString(row, "name", "");
        p.introduce = R::readString(row, "introduce", "");
        p.ordinary = R::readString(row, "ordinary", "");
        p.rare = R::readString(row, "rare", "");
        m_vPetTypeIntroduce.push_back(std::move(p));
    });
}

void CArchiveUtil::loadPetTypeIntroduces()
{
    loadFile("game/data/pet_type_introduce.json", [this](const zen::Json* r) { loadPetTypeIntroducesFromJson(r); });
}

int CArchiveUtil::getMaxLevel(ActorType actor) const
{
    if (actor < 0 || static_cast<std::size_t>(actor) >= m_vActorExp.size())
        return -1;
    // Levels count from 0, so a table of 30 entries has 29 as its highest level. An empty table
    // gives -1, the same answer as an unknown hero.
    return static_cast<int>(m_vActorExp[static_cast<std::size_t>(actor)].size()) - 1;
}

int CArchiveUtil::petExpOfLevel(int level) const
{
    // Made signed before subtracting, so an empty table gives -1 and not a huge unsigned number.
    // The last entry is out of reach: with 5 entries, levels 0 to 3 have a value and 4 and above
    // return -2.
    const long long last = static_cast<long long>(m_vPetExp.size()) - 1;
    if (level < 0 || level >= last)
        return -2;
    return m_vPetExp[static_cast<std::size_t>(level)];
}

const ShopData* CArchiveUtil::getShopItemInfo(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_vShopData.size())
        return nullptr;
    return &m_vShopData[static_cast<std::size_t>(i)];
}

const PetIntroduce* CArchiveUtil::getPetIntroduce(int style, bool rare) const
{
    auto it = m_mapPetIntroduce.find(static_cast<long long>(style) * 10 + (rare ? 1 : 0));
    return it == m_mapPetIntroduce.end() ? nullptr : &it->second;
}

const AttrIntroduce* CArchiveUtil::getAttrIntroduce(BulletAttr attr) const
{
    auto it = m_mapAttrIntroduce.find(attr);
    return it == m_mapAttrIntroduce.end() ? nullptr : &it->second;
}

const PetTypeIntroduce* CArchiveUtil::getPetTypeIntroduce(PetBulletType type) const
{
    // The type is used directly as a row index, so it is checked against both ends first.
    if (type < 0 || static_cast<std::size_t>(type) >= m_vPetTypeIntroduce.size())
        return nullptr;
    return &m_vPetTypeIntroduce[static_cast<std::size_t>(type)];
}

void CArchiveUtil::getPetAttr(PetBulletType type, bool rare, std::vector<BulletAttr>& attrs) const
{
    // Emptied first, so a caller's earlier contents never mix in, and an unknown type and rarity
    // leaves the list empty. At most one row can match, as the map's key is made of the same two
    // values.
    attrs.clear();
    for (const auto& [key, row] : m_mapPetTypeData) {
        if (row.type != type || row.rarity != rare)
            continue;
        for (const auto& [attr, weight] : row.attributes) {
            // An attribute listed with a weight of 0 or less is not reported.
            if (weight > 0)
                attrs.push_back(static_cast<BulletAttr>(attr));
        }
    }
}

const AdvanceData* CArchiveUtil::findAdvanceData(ActorType actor, AdvanceType type) const
{
    // Enum values start at 0 and the keys at 1, so both get 1 added: hero 0 with advance type 0
    // looks up 101.
    auto it = m_mapAdvanceData.find(advanceKey(static_cast<long long>(actor) + 1, static_cast<long long>(type) + 1));
    return it == m_mapAdvanceData.end() ? nullptr : &it->second;
}

const PetTypeData* CArchiveUtil::findPetTypeData(PetBulletType type, bool rare) const
{
    auto it = m_mapPetTypeData.find(petTypeKey(type, rare));
    return it == m_mapPetTypeData.end() ? nullptr : &it->second;
}

const PetGenData* CArchiveUtil::findPetGenData(int kind) const
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= m_vPetGenData.size())
        return nullptr;
    return &m_vPetGenData[static_cast<std::size_t>(kind)];
}

// ---- Progression lookups that read the player's heroes ---------------------------------

int CArchiveUtil::expOfLevel(ActorType actor, int level) const
{
    // 0 stands for a locked hero as well as for an unknown hero or level, so it cannot be told
    // apart from a stored 0.
    if (isActorLocked(actor))
        return 0;
    if (actor < 0 || static_cast<std::size_t>(actor) >= m_vActorExp.size())
        return 0;
    const std::vector<int>& table = m_vActorExp[static_cast<std::size_t>(actor)];
    if (level < 0 || static_cast<std::size_t>(level) >= table.size())
        return 0;
    return table[static_cast<std::size_t>(level)];
}

void CArchiveUtil::getAdvanceData(ActorType actor, AdvanceType type, std::vector<float>& values) const
{
    // Gives three values in fixed order: first ability, second ability, cost step. An empty list
    // means there is no such row. At level 3, base1 10 and advance1 2 give 16, and consumeInc 5
    // gives 5 * 4 = 20.
    values.clear();
    const AdvanceData* row = findAdvanceData(actor, type);
    if (!row)
        return;
    // The upper limit is applied first and 0 last, so even a negative maxLv ends at level 0.
    const int level = std::max(0, std::min(getAdvanceLevel(actor, type), row->maxLv));
    const float l = static_cast<float>(level);
    values.push_back(row->base1 + l * row->advance1);
    values.push_back(row->base2 + l * row->advance2);
    values.push_back(row->consumeInc * (1.0f + l));
}

int CArchiveUtil::advanceLevelupPrice(ActorType actor, AdvanceType type) const
{
    const AdvanceData* row = findAdvanceData(actor, type);
    if (!row)
        return INT_MAX;
    // The price uses the stored level as it is, unlike the ability values.
    const double price = static_cast<double>(row->initConsume) +
                         static_cast<double>(getAdvanceLevel(actor, type)) * static_cast<double>(row->consumeInc);
    // Checked before the cast, because converting a double outside the int range is undefined.
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(price < 2147483648.0))
        return INT_MAX;
    // The bound lies one below INT_MIN because the cast drops the fraction: -2147483648.5 still
    // becomes INT_MIN correctly.
    if (!(price > -2147483649.0))
        return INT_MIN;
    // Fractions are cut off, not rounded: 100 + 3 * 12.5 = 137.5 costs 137.
    return static_cast<int>(price);
}
