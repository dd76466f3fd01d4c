// Progression rules: currencies, hero levels and advances, props, and the pet collection.

#include <climits>
#include <cstdint>
#include <map>

#include "engine/core/NotificationCenter.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"

namespace {

constexpr const char* kNotifyGoldChange = "gold_change";
constexpr const char* kNotifyDiamondChange = "diamond_change";

// Screens showing a currency refresh when its notification arrives.
void postGameNotification(const char* name)
{
    zen::NotificationCenter::getInstance()->postNotification(name);
}

// Stocks have no upper limit in the rules, but an int must not wrap to a negative stock.
int saturatingAdd(int a, int b)
{
    // The sum of two ints always fits 64 bits, so it can be compared before narrowing. 2147483647
    // + 1 stays 2147483647 instead of wrapping.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace

// ---- Currencies -----------------------------------------------------------------------

bool CArchiveUtil::spendGold(int n)
{
    // Zero and negative amounts are refused, because subtracting a negative one would add gold. On
    // false the balance is unchanged and nothing is posted. Spending the exact balance is allowed
    // and leaves 0.
    if (n <= 0 || m_nGold < n)
        return false;
    m_nGold -= n;
    postGameNotification(kNotifyGoldChange);
    return true;
}

bool CArchiveUtil::spendDiamond(int n)
{
    if (n <= 0 || m_nDiamond < n)
        return false;
    m_nDiamond -= n;
    postGameNotification(kNotifyDiamondChange);
    return true;
}

void CArchiveUtil::addGold(int n)
{
    // Amounts of zero or less are ignored without a notification, so this method cannot be used to
    // take gold away.
    if (n <= 0)
        return;
    m_nGold = saturatingAdd(m_nGold, n);
    postGameNotification(kNotifyGoldChange);
}

void CArchiveUtil::addDiamond(int n)
{
    if (n <= 0)
        return;
    m_nDiamond = saturatingAdd(m_nDiamond, n);
    postGameNotification(kNotifyDiamondChange);
}

// ---- Heroes ---------------------------------------------------------------------------

int CArchiveUtil::actorNeed(ActorType actor, int level) const
{
    const auto& table = getActorExpTable();
    if (actor < 0 || static_cast<size_t>(actor) >= table.size())
        return 0;
    const auto& row = table[actor];
    return level >= 0 && static_cast<size_t>(level) < row.size() ? row[level] : 0;
}

int CArchiveUtil::getLevel(ActorType actor) const
{
    const ActorRecord* a = actorRecord(actor);
    if (!a)
        return 0;
    // A level loaded from the archive is not limited on load, so it is capped on reading. The
    // stored number stays as it is.
    const int maxLevel = getMaxLevel(actor);
    return a->level > maxLevel ? maxLevel : a->level;
}

void CArchiveUtil::setLevel(ActorType actor, int level)
{
    ActorRecord* a = actorRecord(actor);
    if (!a)
        return;
    const int maxLevel = getMaxLevel(actor);
    // Only the top is limited; a negative level is stored unchanged.
    a->level = level > maxLevel ? maxLevel : level;
}

// This overload, chosen by the ActorType argument, reads a hero's experience. The one taking an
// int id reads a pet's.
int CArchiveUtil::getPetExp(ActorType actor) const
{
    const ActorRecord* a = actorRecord(actor);
    return a ? a->exp : 0;
}

void CArchiveUtil::setExp(ActorType actor, int exp)
{
    ActorRecord* a = actorRecord(actor);
    if (!a)
        return;
    // The limit belongs to the hero's current level, so when both change, setLevel has to be
    // called first.
    const int need = actorNeed(actor, getLevel(actor));
    a->exp = exp > need ? need : exp;
}

// Adds experience and carries it over as many levels as it pays for. With 80 experience, a gain of
// 50 and a need of 100, the sum 130 raises the level once and leaves 30. Reaching the need exactly
// also raises it.
void CArchiveUtil::appendActorExp(ActorType actor, int amount)
{
    ActorRecord* a = actorRecord(actor);
    if (!a || amount <= 0)
        return;
    // Levels run from 0 to the maximum, so length is one more than the highest level.
    const int length = getMaxLevel(actor) + 1;
    int level = a->level;
    if (level >= length)
        return;
    // 64-bit so that a large gain cannot wrap; the loop ends at the last level at the latest.
    int64_t exp = static_cast<int64_t>(a->exp) + amount;
    const int oldLevel = level;
    while (exp >= actorNeed(actor, level)) {
        exp -= actorNeed(actor, level);
        ++level;
        if (level >= length) {
            // Past the top the hero stays at the last level with its experience bar full, and the
            // surplus is lost.
            level = length - 1;
            exp = actorNeed(actor, length - 1);
            break;
        }
    }
    // Power is refilled once per call however many levels were gained, and not at all when a hero
    // at the top level only fills its bar.
    if (level != oldLevel)
        fillPower();
    // The level goes first, so the experience is limited by what the new level needs.
    setLevel(actor, level);
    setExp(actor, exp > INT_MAX ? INT_MAX : exp < INT_MIN ? INT_MIN : static_cast<int>(exp));
}

BulletAttr CArchiveUtil::getBulletAttr(ActorType actor) const
{
    const ActorRecord* a = actorRecord(actor);
    return a ? a->bulletAttr : BULLET_ATTR_NONE;
}

void CArchiveUtil::setBulletAttr(ActorType actor, BulletAttr attr)
{
    if (ActorRecord* a = actorRecord(actor))
        a->bulletAttr = attr;
}

int CArchiveUtil::getAdvanceLevel(ActorType actor, AdvanceType type) const
{
    const ActorRecord* a = actorRecord(actor);
    if (!a || type < 0 || type >= ADVANCE_COUNT)
        return 0;
    return a->advanceLevels[type];
}

void CArchiveUtil::setAdvanceLevel(ActorType actor, AdvanceType type, int level)
{
    ActorRecord* a = actorRecord(actor);
    if (a && type >= 0 && type < ADVANCE_COUNT)
        a->advanceLevels[type] = level;
}

// Answers whether a further level may be offered and changes nothing. With maxLv 10, the bullet
// can be raised from 8 but no longer from 9, while other types can still go from 9 to 10. A hero
// or type without a table row gives false.
bool CArchiveUtil::advanceCanLevelup(ActorType actor, AdvanceType type) const
{
    const AdvanceData* row = findAdvanceData(actor, type);
    if (!row)
        return false;
    const int64_t level = getAdvanceLevel(actor, type);
    // The bullet's top level is never bought: it stops one level below maxLv.
    return type == ADVANCE_BULLET ? level + 1 < row->maxLv : level < row->maxLv;
}

bool CArchiveUtil::advanceLevelup(ActorType actor, AdvanceType type)
{
    const AdvanceData* row = findAdvanceData(actor, type);
    if (!row)
        return false;
    const int level = getAdvanceLevel(actor, type);
    // The limit here is maxLv for each type; the lower stop for the bullet is applied in
    // advanceCanLevelup. No currency is taken here, so payment is up to the caller.
    if (level >= row->maxLv)
        return false;
    setAdvanceLevel(actor, type, level + 1);
    return true;
}

bool CArchiveUtil::canChangeActor() const
{
    // A negative spare means there is none, and changing to the hero already selected would have
    // no effect.
    return m_nSpareActor >= 0 && m_nSpareActor != m_eSelectActor;
}

// ---- Props and the blessing -----------------------------------------------------------

bool CArchiveUtil::useConsumeProp(ConsumePropType type)
{
    if (type < 0 || type >= CONSUME_PROP_COUNT)
        return false;
    int& stock = m_aConsumeProps[type];
    if (type == CONSUME_BLESS) {
        // Read unsigned: -1 (no blessing) and every other negative number count as none.
        if (static_cast<unsigned>(stock) > 6u)
            return false;
        // A blessing is used up whole, so the entry returns to none instead of being counted down;
        // 0 would be another valid blessing.
        stock = -1;
    } else {
        if (stock <= 0)
            return false;
        --stock;
    }
    saveArchive();
    return true;
}

BlessType CArchiveUtil::getBlessProp() const
{
    const int stored = m_aConsumeProps[CONSUME_BLESS];
    // The same range as in useConsumeProp. A number outside it reads as BLESS_NONE, so a damaged
    // value never reaches the caller as a blessing.
    return stored >= 0 && stored <= 6 ? static_cast<BlessType>(stored) : BLESS_NONE;
}

void CArchiveUtil::setBlessProp(BlessType bless)
{
    m_aConsumeProps[CONSUME_BLESS] = bless;
}

bool CArchiveUtil::hasMorePetSlot() const
{
    // Both sides are widened to a signed type. Compared directly with the unsigned size, a
    // negative slot count would turn into a huge number and always leave room.
    return static_cast<int64_t>(m_nPetSlot) > static_cast<int64_t>(m_mapOwnPets.size());
}

// ---- Pets -----------------------------------------------------------------------------

PetArchiveInfo* CArchiveUtil::getPet(int kind)
{
    seedRandomWithTime();

    // The id is taken before the tables are consulted, so a failed call still uses one up.
    int id = m_nPetIndexCount;
    m_nPetIndexCount = saturatingAdd(m_nPetIndexCount, 1);
    // A counter behind the owned ids (an edited archive) must not overwrite a pet.
    while (m_mapOwnPets.count(id) && id < INT_MAX) {
        id = m_nPetIndexCount;
        m_nPetIndexCount = saturatingAdd(m_nPetIndexCount, 1);
    }
    // Reached with a taken id only when the counter has run up to INT_MAX, where the loop has to
    // stop.
    if (m_mapOwnPets.count(id))
        return nullptr;

    const PetGenData* gen = findPetGenData(kind);
    if (!gen)
        return nullptr;

    PetArchiveInfo pet;
    pet.id = id;
    pet.level = kind == 1 ? 9 : 0;
    pet.exp = 0;

    const double normal = gen->normalWeight;
    // One draw is scaled to the sum of both weights, and the part above the normal weight is rare.
    // With weights 90 and 10, a draw of 0.95 gives 95 and a rare pet, while 0.5 gives 50 and a
    // normal one. Two zero weights always give a normal pet.
    pet.rare = randomDraw() * (normal + gen->rareWeight) > normal;

    // The weights are copied into a zeroed array of fixed size. A shorter table leaves the
    // remaining types without weight, and extra entries are ignored.
    int typeWeights[PET_BULLET_TYPE_COUNT] = {};
    for (size_t i = 0; i < gen->typeWeight.size() && i < PET_BULLET_TYPE_COUNT; ++i)
        typeWeights[i] = gen->typeWeight[i];
    const int type = weightedChoiceIndex(typeWeights, PET_BULLET_TYPE_COUNT, randomDraw());
    // A negative index means no choice was made, and type 0 is taken instead.
    pet.bulletType = static_cast<PetBulletType>(type < 0 ? 0 : type);

    // The row depends on both bullet type and rarity, so these must be drawn before the style and
    // the attribute.
    const PetTypeData* typeRow = findPetTypeData(pet.bulletType, pet.rare);
    if (!typeRow)
        return nullptr;

    const int style = weightedChoiceIndex(typeRow->styles, randomDraw());
    // The chosen index only points into the list; the style number itself is the first half of the
    // pair.
    pet.style = style < 0 ? 0 : typeRow->styles[style].first;

    int attrWeights[BULLET_ATTR_COUNT] = {};
    // Here the position in the list is the attribute number, and only the weight of each pair is
    // used.
    for (size_t i = 0; i < typeRow->attributes.size() && i < BULLET_ATTR_COUNT; ++i)
        attrWeights[i] = typeRow->attributes[i].second;
    const int attr = weightedChoiceIndex(attrWeights, BULLET_ATTR_COUNT, randomDraw());
    pet.attr = static_cast<BulletAttr>(attr < 0 ? 0 : attr);

    return &m_mapOwnPets.emplace(id, pet).first->second;
}

bool CArchiveUtil::removePet(int id)
{
    auto it = m_mapOwnPets.find(id);
    // A pet that is following the player cannot be removed, so the follow slots are never left
    // with the id of a pet deleted here.
    if (it == m_mapOwnPets.end() || id == m_nLeftPet || id == m_nRightPet)
        return false;
    m_mapOwnPets.erase(it);
    return true;
}

// Fuses two different pets of equal level: the kept one rises a level and the other is deleted.
// All checks come before the first change, so false leaves the collection as it was.
bool CArchiveUtil::compoundPet(int keptId, int consumedId)
{
    if (keptId == consumedId)
        return false;
    auto kept = m_mapOwnPets.find(keptId);
    auto consumed = m_mapOwnPets.find(consumedId);
    if (kept == m_mapOwnPets.end() || consumed == m_mapOwnPets.end())
        return false;
    const int64_t n = static_cast<int64_t>(getPetExpTable().size());
    const int level = kept->second.level;
    // Only a gate (-1) or the top level (-2) allows fusion.
    if (level >= n || petExpOfLevel(level) >= 0 || level != consumed->second.level)
        return false;

    // Erasing from a map leaves iterators to other elements valid, so kept can still be used
    // below.
    m_mapOwnPets.erase(consumed);
    kept->second.level = level + 1;
    kept->second.exp = -1;
    // A consumed pet may have been following, so its slot is emptied. The right slot gets 0 and
    // not -1, because -1 would lock it again.
    if (consumedId == m_nLeftPet)
        m_nLeftPet = 0;
    else if (consumedId == m_nRightPet)
        m_nRightPet = 0;
    return true;
}

int CArchiveUtil::getPetLevel(int id) const
{
    auto it = m_mapOwnPets.find(id);
    return it == m_mapOwnPets.end() ? 0 : it->second.level;
}

int CArchiveUtil::getPetExp(int id) const
{
    auto it = m_mapOwnPets.find(id);
    return it == m_mapOwnPets.end() ? 0 : it->second.exp;
}

void CArchiveUtil::setPetLevel(int id, int level)
{
    auto it = m_mapOwnPets.find(id);
    if (it == m_mapOwnPets.end())
        return;
    // The table has one entry per level, so its last index is the highest level. Only this upper
    // end is limited.
    const int petMax = static_cast<int>(getPetExpTable().size()) - 1;
    it->second.level = level > petMax ? petMax : level;
}

void CArchiveUtil::setPetExp(int id, int value)
{
    auto it = m_mapOwnPets.find(id);
    if (it == m_mapOwnPets.end())
        return;
    const auto& table = getPetExpTable();
    const int level = it->second.level;
    // A level outside the table has no requirement to limit the value by.
    if (level >= 0 && static_cast<size_t>(level) < table.size() && value > table[level])
        value = table[level];
    it->second.exp = value;
}

// Adds experience to a pet and raises its level until the experience runs out or a gate is
// reached. With needs of 100 and 200, 90 plus a gain of 30 gives 120, so the pet rises once and
// keeps 20.
void CArchiveUtil::appendPetExp(int id, int amount)
{
    if (id <= 0 || amount <= 0)
        return;
    auto it = m_mapOwnPets.find(id);
    if (it == m_mapOwnPets.end())
        return;
    const auto& table = getPetExpTable();
    const int n = static_cast<int>(table.size());
    // A level outside the table needs 0, which ends the loop below instead of reading past the
    // table.
    auto need = [&](int level) { return level >= 0 && level < n ? table[level] : 0; };

    int64_t exp = static_cast<int64_t>(it->second.exp) + amount;
    int level = it->second.level;
    // Unlike a hero, a pet rises only when its experience exceeds the need; with exactly 100 of
    // 100 it stays. A pet already at a gate skips the loop, and setPetExp then discards the gain.
    while (need(level) > 0 && exp > need(level)) {
        exp -= need(level);
        ++level;
        if (level >= n) {
            level = n - 1;
            exp = -1;
            break;
        }
        if (need(level) <= 0) { // a fusion gate
            // Experience beyond a gate is dropped, since the next level comes only from
            // compoundPet.
            exp = -1;
            break;
        }
    }
    // The level has to be stored first, because setPetExp limits the experience by the level it
    // finds. Both values were held in locals until here.
    setPetLevel(id, level);
    setPetExp(id, exp > INT_MAX ? INT_MAX : static_cast<int>(exp));
}

PetArchiveInfo* CArchiveUtil::getOwnPetArchive(int id)
{
    auto it = m_mapOwnPets.find(id);
    return it == m_mapOwnPets.end() ? nullptr : &it->second;
}

const PetTypeData* CArchiveUtil::getOwnPetTypeData(int id) const
{
    auto it = m_mapOwnPets.find(id);
    return it == m_mapOwnPets.end() ? nullptr : findPetTypeData(it->second.bulletType, it->second.rare);
}

PetArchiveInfo* CArchiveUtil::getFollowPetInfo(PetFollowType slot)
{
    const int id = getFollowPetId(slot);
    // Both 0 (empty slot) and -1 (locked slot) give nullptr, as does an id that is no longer
    // owned.
    return id > 0 ? getOwnPetArchive(id) : nullptr;
}

bool CArchiveUtil::isRightPetSoltUnlock() const
{
    // An open but empty slot holds 0, so the test must include zero.
    return m_nRightPet >= 0;
}

// Fills the list in ascending id order. The pointers lead into the owned pets, so changes through
// them reach the archive, and a pointer is dangling once its pet is removed.
void CArchiveUtil::getPetList(std::vector<PetArchiveInfo*>& pets)
{
    pets.clear();
    for (auto& [id, pet] : m_mapOwnPets)
        pets.push_back(&pet);
}

void CArchiveUtil::getPetBookList(std::vector<PetArchiveInfo*>& pets)
{
    pets.clear();
    // Pets are visited by ascending id, so the first one kept per picture has the lowest id.
    std::map<int64_t, PetArchiveInfo*> byPicture;
    for (auto& [id, pet] : m_mapOwnPets)
        byPicture.emplace(static_cast<int64_t>(pet.style) * 10 + (pet.rare ? 1 : 0), &pet);
    // The result follows the key: ascending style, with the normal form before the rare one.
    for (auto& [key, pet] : byPicture)
        pets.push_back(pet);
}

// Lists the pets that can be fused with the given one: all others at the same level, provided that
// level is a fusion gate. In other cases, or for an unknown id, the list comes back empty.
void CArchiveUtil::getCompoundPetList(std::vector<PetArchiveInfo*>& pets, int id)
{
    pets.clear();
    auto target = m_mapOwnPets.find(id);
    if (target == m_mapOwnPets.end())
        return;
    const int level = target->second.level;
    if (petExpOfLevel(level) != -1 || static_cast<int64_t>(level) >= static_cast<int64_t>(getPetExpTable().size()))
        return;
    for (auto& [otherId, pet] : m_mapOwnPets)
        if (otherId != id && pet.level == level)
            pets.push_back(&pet);
}
