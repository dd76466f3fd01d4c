/*
 * Calls the archive's methods with extreme or out-of-range arguments and drops what they return,
 * so a failure shows as a crash or a sanitizer report. The rules change the archive as they run,
 * each step working on what the last one left, while the lookups take it const and leave it for
 * later steps.
 */
#pragma once
// The archive's rules and the tables' lookups, run on whatever an input left in an archive object:
// shared by the archive and the table fuzz targets.

#include <vector>

#include "game/data/CArchiveUtil.h"

namespace zrfuzz {

// Every rule on whatever the input left in the archive and its tables.
inline void exerciseRules(CArchiveUtil& a)
{
    std::vector<PetArchiveInfo*> pets;
    a.getPetList(pets);
    // Ids stay usable as arguments after compoundPet or removePet has changed the pets; the
    // pointers might not.
    std::vector<int> ids;
    for (PetArchiveInfo* p : pets)
        ids.push_back(p->id);
    for (int i = 0; i < ACTOR_COUNT; ++i) {
        const auto actor = static_cast<ActorType>(i);
        a.getLevel(actor);
        // The largest int: on top of 40 points, a plain int sum would overflow.
        a.appendActorExp(actor, 2147483647);
        a.setExp(actor, a.getPetExp(actor));
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            const auto type = static_cast<AdvanceType>(t);
            // The answer is ignored, so advanceLevelup also runs when it is no.
            a.advanceCanLevelup(actor, type);
            a.advanceLevelup(actor, type);
            std::vector<float> values;
            a.getAdvanceData(actor, type, values);
            a.advanceLevelupPrice(actor, type);
        }
    }
    for (int id : ids) {
        a.appendPetExp(id, 2147483647);
        a.getOwnPetTypeData(id);
        std::vector<PetArchiveInfo*> partners;
        a.getCompoundPetList(partners, id);
        if (!partners.empty())
            a.compoundPet(id, partners.front()->id);
    }
    a.getPetBookList(pets);
    a.getFollowPetInfo(PET_FOLLOW_LEFT);
    a.getFollowPetInfo(PET_FOLLOW_RIGHT);
    a.getPet(0);
    a.getPet(1);
    if (!ids.empty())
        a.removePet(ids.back());
    for (int t = 0; t < CONSUME_PROP_COUNT; ++t)
        a.useConsumeProp(static_cast<ConsumePropType>(t));
    a.getBlessProp();
    a.canChangeActor();
    a.takeoutPower();
    a.addPowerFromUpdate(2147483647, true, false);
    // Not the lowest int, so negating it still fits.
    a.addPowerFromUpdate(-2147483647, false, false);
    a.fillPower();
    a.addGold(2147483647);
    a.spendGold(a.getGold());
    a.addDiamond(1);
    a.spendDiamond(2147483647);
    a.hasMorePetSlot();
}

inline void exerciseLookups(const CArchiveUtil& a)
{
    for (int i = -2; i < 12; ++i) {
        a.getMonsterData(i);
        // The mask keeps the attribute in 0 to 3 even for negative i: -2 gives 2, 5 gives 1.
        a.getBossData(i, static_cast<MonsterAttr>(i & 3));
        a.getKillBossRank(static_cast<float>(i) * 7.5f);
        a.getArticleData(i);
        a.getStageData(i);
        a.getShopItemInfo(i);
        a.getPetIntroduce(i, i & 1);
        a.petExpOfLevel(i);
        a.getPetTypeIntroduce(static_cast<PetBulletType>(i));
        std::vector<BulletAttr> attrs;
        a.getPetAttr(static_cast<PetBulletType>(i), i & 1, attrs);
    }
    // Both bounds are inclusive, so the count itself is also tried as an index.
    for (int b = 0; b <= BULLET_ATTR_COUNT; ++b)
        for (int m = 0; m <= MONSTER_ATTR_COUNT; ++m)
            a.getAttributeRestriction(static_cast<BulletAttr>(b), static_cast<MonsterAttr>(m));
}

} // namespace zrfuzz
