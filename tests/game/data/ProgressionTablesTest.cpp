// Loaders and lookups of the progression tables, fed with small parsed arrays.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GlobalGuard.h"

using zen::Json;

namespace {

// Each test gets a fresh fixture object and with it an empty archive, so no table loaded by one
// test is seen by the next. A table counts as missing until the test body calls load.
class ProgressionTables : public zrtest::GuardedTest {
protected:
    // Taking the loader as a pointer to member lets one helper feed every table. The parsed Json
    // is a local that dies on return, while the tests read the archive afterwards, so a loader has
    // to copy what it needs and must not keep pointers into the root.
    void load(void (CArchiveUtil::*loader)(const zen::Json*), const char* text)
    {
        const Json root = Json::parse(text);
        (archive.get()->*loader)(&root);
    }

    std::unique_ptr<CArchiveUtil> archive = std::make_unique<CArchiveUtil>();
};

} // namespace

TEST_F(ProgressionTables, HeroExperienceArraysGiveMaxLevelsAndNeeds)
{
    // The outer position is the hero and the inner position the level. The highest level is the
    // element count minus one: three numbers give level 2, the single 50 gives level 0.
    load(&CArchiveUtil::loadActorExpDataFromJson, "[[100, 200, 300], [50], [10, 20]]");
    // The heroes are unlocked first, because expOfLevel answers 0 for a locked hero whatever the
    // table holds, and the needs below would then not be tested.
    for (ActorType a : {ACTOR_MAN, ACTOR_WOMAN, ACTOR_WOMAN2})
        archive->setActorLocked(a, false);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_MAN), 2);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_WOMAN), 0);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_WOMAN2), 1);
    // ACTOR_COUNT is no hero and has no array. It answers -1, the same value an empty array gives
    // (0 - 1).
    EXPECT_EQ(archive->getMaxLevel(ACTOR_COUNT), -1);
    struct Case {
        ActorType actor;
        int level;
        int need;
    };
    // The cases take both ends of the range: the last level with a number, one past it, and a
    // negative one. ACTOR_WOMAN2 has two numbers, so level 2 is already outside. Outside levels
    // need 0.
    for (const Case& c : {Case{ACTOR_MAN, 1, 200}, Case{ACTOR_MAN, 2, 300}, Case{ACTOR_MAN, 3, 0},
                          Case{ACTOR_MAN, -1, 0}, Case{ACTOR_WOMAN, 0, 50}, Case{ACTOR_WOMAN2, 2, 0}})
        EXPECT_EQ(archive->expOfLevel(c.actor, c.level), c.need) << c.actor << " at " << c.level;

    archive->setActorLocked(ACTOR_MAN, true);
    EXPECT_EQ(archive->expOfLevel(ACTOR_MAN, 1), 0); // a locked hero needs nothing
}

TEST_F(ProgressionTables, HeroExperienceElementsOfTheWrongKind)
{
    // A wrong element keeps its place in the list, so the levels after it do not shift: "x" at
    // level 1 reads 0, four elements still give highest level 3, and 2.9 is cut to 2.
    load(&CArchiveUtil::loadActorExpDataFromJson, R"([[100, "x", null, 2.9], 5, []])");
    archive->setActorLocked(ACTOR_MAN, false);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_MAN), 3);
    EXPECT_EQ(archive->expOfLevel(ACTOR_MAN, 1), 0);
    EXPECT_EQ(archive->expOfLevel(ACTOR_MAN, 3), 2);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_WOMAN), -1); // a number is no array
    // An empty array is a valid list of no levels and ends at -1, just like the number in the
    // middle.
    EXPECT_EQ(archive->getMaxLevel(ACTOR_WOMAN2), -1);

    // This table wants an array at the root. The member "a" holds an array but is not taken as a
    // hero, and the failed load still removes the earlier rows: the highest level falls from 3 to
    // -1.
    load(&CArchiveUtil::loadActorExpDataFromJson, R"({"a": [1]})");
    EXPECT_EQ(archive->getMaxLevel(ACTOR_MAN), -1);
}

TEST_F(ProgressionTables, PetExperienceGatesAndTheTopLevel)
{
    EXPECT_EQ(archive->petExpOfLevel(0), -2); // no table
    // Two negative answers have to be told apart: -1 is a gate written in the table, -2 means
    // there is no next level.
    load(&CArchiveUtil::loadPetExpDataFromJson, "[10, 20, -1, 40, 50]");
    struct Case {
        int level;
        int need;
    };
    // Level 4 has the number 50 but is the last entry, so it answers -2 like the levels beyond it.
    // INT_MAX and INT_MIN are there because a bound check that computes level + 1 or level - 1
    // would overflow on them.
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, -1}, Case{3, 40}, Case{4, -2}, Case{5, -2}, Case{-1, -2},
                          Case{INT_MAX, -2}, Case{INT_MIN, -2}})
        EXPECT_EQ(archive->petExpOfLevel(c.level), c.need) << c.level;
    // Text is read as 0 and does not become a gate; a gate has to be the number -1.
    load(&CArchiveUtil::loadPetExpDataFromJson, R"([10, "gate", 30])");
    EXPECT_EQ(archive->petExpOfLevel(1), 0);
}

TEST_F(ProgressionTables, AdvanceValuesUseTheLevelLimitedToMaxLvButThePriceDoesNot)
{
    // The ids and types in the file count from 1: id 2 is ACTOR_WOMAN, id 1 is ACTOR_MAN, type 1
    // is ADVANCE_BULLET. The second row repeats the pair of the first and must lose, or base1
    // would be 999.
    load(&CArchiveUtil::loadAdvanceDataFromJson,
         R"([{"id": 2, "advanceType": 1, "advanceable": 1, "base1": 10, "advance1": 2, "base2": 0.2,
              "advance2": -0.01, "maxLv": 5, "initConsume": 500, "consumeInc": 250.5},
             {"id": 2, "advanceType": 1, "base1": 999},
             {"id": 1, "advanceType": 8}])");
    // Level 7 lies above maxLv 5, so the two rules part here: the values are computed with L = 5
    // and the price with 7.
    archive->setAdvanceLevel(ACTOR_WOMAN, ADVANCE_BULLET, 7);
    // The vector starts with a stale 42. A size of 3 afterwards shows that the call replaces the
    // content instead of appending to it.
    std::vector<float> values{42};
    archive->getAdvanceData(ACTOR_WOMAN, ADVANCE_BULLET, values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 20.0f); // 10 + 5 x 2
    // 0.2 + 5 x -0.01 = 0.15. A negative step makes the value shrink with the level.
    EXPECT_FLOAT_EQ(values[1], 0.2f - 0.05f);
    EXPECT_FLOAT_EQ(values[2], 250.5f * 6);                                     // consumeInc x (1 + L)
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_WOMAN, ADVANCE_BULLET), 2253); // 500 + 7 x 250.5, truncated

    // The setter keeps the negative level as given. The limit is applied when the values are
    // computed, which is why the price still sees -3.
    archive->setAdvanceLevel(ACTOR_WOMAN, ADVANCE_BULLET, -3);
    archive->getAdvanceData(ACTOR_WOMAN, ADVANCE_BULLET, values);
    EXPECT_FLOAT_EQ(values[0], 10.0f);                                          // limited to 0
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_WOMAN, ADVANCE_BULLET), -251); // 500 - 751.5 toward zero

    // The row for ADVANCE_SLOW holds only its keys, so everything else shows the defaults. With
    // maxLv 1, initConsume 1 and consumeInc 0 it is a valid row that cannot be advanced.
    const AdvanceData* slow = archive->findAdvanceData(ACTOR_MAN, ADVANCE_SLOW);
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->actor, ACTOR_MAN);
    EXPECT_EQ(slow->advanceType, ADVANCE_SLOW);
    EXPECT_FALSE(slow->advanceable);
    EXPECT_EQ(slow->maxLv, 1);
    EXPECT_EQ(slow->initConsume, 1);
    EXPECT_FLOAT_EQ(slow->consumeInc, 0);

    // Without a row the old values are cleared, and the price is INT_MAX rather than 0, so a
    // missing row never looks free.
    archive->getAdvanceData(ACTOR_MAN, ADVANCE_LIGHT, values);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_MAN, ADVANCE_LIGHT), INT_MAX);
}

TEST_F(ProgressionTables, PetTypesAreKeyedByTypeAndRarity)
{
    // The second row repeats type 3, rarity 1 with another damage. The third has the same type but
    // rarity 0, so it gets an entry of its own.
    load(&CArchiveUtil::loadPetTypeDataFromJson,
         R"([{"type": 3, "rarity": 1, "styles": "4,60;14,40", "attributes": "0,0;1,50;2,50;3,0;4,0",
              "bulletSpeed": 800, "baseAttackRate": 0.6, "incAttackRate": -0.01, "baseDamage": 9,
              "incDamage": 2, "abilityProb": 0.2},
             {"type": 3, "rarity": 1, "baseDamage": 1},
             {"type": 3, "rarity": 0, "attributes": "0,40;1,15"},
             {"rarity": 2}])");
    const PetTypeData* rare = archive->findPetTypeData(PET_BULLET_PLAIN4, true);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->baseDamage, 9); // the first row of a key stays
    EXPECT_EQ(rare->styles, (IntPairList{{4, 60}, {14, 40}}));
    // The key 41 fits (3 + 1) x 10 + 1 for type 3 and rarity 1. Code that reads the map directly
    // depends on this form.
    EXPECT_EQ(archive->getPetTypeMap().count(41), 1u);

    // The list starts with an attribute the row gives weight 0, so a call that only appended would
    // be caught. Pairs of weight 0 are left out: of 0,0;1,50;2,50;3,0;4,0 just 1 and 2 remain.
    std::vector<BulletAttr> attrs{BULLET_ATTR_DARK};
    archive->getPetAttr(PET_BULLET_PLAIN4, true, attrs);
    EXPECT_EQ(attrs, (std::vector<BulletAttr>{BULLET_ATTR_FIRE, BULLET_ATTR_WATER}));
    archive->getPetAttr(PET_BULLET_PLAIN4, false, attrs);
    EXPECT_EQ(attrs, (std::vector<BulletAttr>{BULLET_ATTR_NONE, BULLET_ATTR_FIRE}));
    // A type without a row empties the list too, so the caller cannot go on with the attributes of
    // the pet before.
    archive->getPetAttr(PET_BULLET_EXPLODE, false, attrs);
    EXPECT_TRUE(attrs.empty());

    // "rarity" 2 is not rare; "type" defaults to 0.
    const PetTypeData* plain = archive->findPetTypeData(PET_BULLET_PLAIN1, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->bulletSpeed, 1);
    EXPECT_FLOAT_EQ(plain->baseAttackRate, 1);
    EXPECT_FLOAT_EQ(plain->incAttackRate, 1);
    EXPECT_EQ(archive->findPetTypeData(PET_BULLET_PLAIN1, true), nullptr);
}

TEST_F(ProgressionTables, EggRowsKeepTheSecondNumbersOfTheTypeWeights)
{
    // In the text "0,10;1,0;2,5" the first number of each pair is dropped and the position stands
    // for the type. A weight of 0 must therefore be kept, or the 5 would move to type 1.
    load(&CArchiveUtil::loadPetGenDataFromJson,
         R"([{"mode": 0, "normalWeight": 90, "rareWeight": 10, "typeWeight": "0,10;1,0;2,5"}, {}])");
    const PetGenData* normal = archive->findPetGenData(0);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->typeWeight, (std::vector<int>{10, 0, 5}));
    EXPECT_EQ(normal->rareWeight, 10);
    // The empty object is found at 1, its place in the array, though it names no mode.
    const PetGenData* advanced = archive->findPetGenData(1);
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->normalWeight, 0);
    EXPECT_TRUE(advanced->typeWeight.empty());
    EXPECT_EQ(archive->findPetGenData(2), nullptr);
    EXPECT_EQ(archive->findPetGenData(-1), nullptr);
}

TEST_F(ProgressionTables, ShopRowsByPosition)
{
    // The second row has no "index" and takes its position, 1. Its title is a number, which reads
    // as empty text and does not drop the row.
    load(&CArchiveUtil::loadShopDataFromJson,
         R"([{"index": 0, "title": "Bullet", "describe": "d", "price": -1}, {"title": 5}])");
    ASSERT_NE(archive->getShopItemInfo(0), nullptr);
    EXPECT_EQ(archive->getShopItemInfo(0)->title, "Bullet");
    EXPECT_EQ(archive->getShopItemInfo(0)->price, -1);
    const ShopData* second = archive->getShopItemInfo(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->title, "");
    EXPECT_EQ(second->price, 0);
    EXPECT_EQ(archive->getShopItemInfo(2), nullptr);
    EXPECT_EQ(archive->getShopItemInfo(-1), nullptr);
}

TEST_F(ProgressionTables, DescriptionTables)
{
    // Style and rarity form the key together, the first row of a key stays, and a row without
    // "rarity" counts as not rare.
    load(&CArchiveUtil::loadPetIntroducesFromJson,
         R"([{"style": 4, "rarity": 1, "name": "Gear King", "type": "Blaster", "introduce": "i"},
             {"style": 4, "rarity": 1, "name": "second"},
             {"style": 4, "name": "Sprocket"},
             {"name": "no style"}])");
    ASSERT_NE(archive->getPetIntroduce(4, true), nullptr);
    EXPECT_EQ(archive->getPetIntroduce(4, true)->name, "Gear King");
    EXPECT_EQ(archive->getPetIntroduce(4, false)->name, "Sprocket");
    EXPECT_EQ(archive->getPetIntroduce(-1, false)->name, "no style"); // "style" defaults to -1
    EXPECT_EQ(archive->getPetIntroduce(5, false), nullptr);

    // Here "attr_type" counts from 0, so 1 is fire and a missing one is BULLET_ATTR_NONE. The
    // attribute restriction table counts from 1 instead, where fire is 2.
    load(&CArchiveUtil::loadBulletAttrIntroducesFromJson,
         R"([{"attr_type": 1, "attr_name": "Fire", "introduce": "burns"}, {"attr_type": 1, "attr_name": "x"},
             {"attr_name": "None"}])");
    ASSERT_NE(archive->getAttrIntroduce(BULLET_ATTR_FIRE), nullptr);
    EXPECT_EQ(archive->getAttrIntroduce(BULLET_ATTR_FIRE)->attrName, "Fire");
    EXPECT_EQ(archive->getAttrIntroduce(BULLET_ATTR_NONE)->attrName, "None");
    EXPECT_EQ(archive->getAttrIntroduce(BULLET_ATTR_DARK), nullptr);

    load(&CArchiveUtil::loadPetTypeIntroducesFromJson,
         R"([{"type": 5, "name": "first"}, {"name": "second", "ordinary": "o", "rare": "r"}])");
    ASSERT_NE(archive->getPetTypeIntroduce(PET_BULLET_PLAIN1), nullptr);
    EXPECT_EQ(archive->getPetTypeIntroduce(PET_BULLET_PLAIN1)->name, "first"); // by position, not by "type"
    // The second row has no "type" and takes its position.
    EXPECT_EQ(archive->getPetTypeIntroduce(PET_BULLET_PLAIN2)->type, 1);
    EXPECT_EQ(archive->getPetTypeIntroduce(PET_BULLET_PLAIN2)->rare, "r");
    EXPECT_EQ(archive->getPetTypeIntroduce(PET_BULLET_PLAIN3), nullptr);
    // A negative enum value has to be refused before it is used as an index.
    EXPECT_EQ(archive->getPetTypeIntroduce(static_cast<PetBulletType>(-1)), nullptr);
}

TEST_F(ProgressionTables, EmptyTablesAnswerWithTheirNeutralValues)
{
    // No loader is called in this test. Both output vectors start filled, so they show that a
    // lookup in a missing table clears them instead of returning early.
    std::vector<float> values{1};
    archive->getAdvanceData(ACTOR_MAN, ADVANCE_BULLET, values);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(archive->advanceLevelupPrice(ACTOR_MAN, ADVANCE_BULLET), INT_MAX);
    EXPECT_EQ(archive->getMaxLevel(ACTOR_MAN), -1);
    EXPECT_EQ(archive->getShopItemInfo(0), nullptr);
    EXPECT_EQ(archive->getPetIntroduce(1, false), nullptr);
    EXPECT_EQ(archive->getAttrIntroduce(BULLET_ATTR_NONE), nullptr);
    EXPECT_EQ(archive->getPetTypeIntroduce(PET_BULLET_PLAIN1), nullptr);
    EXPECT_EQ(archive->findPetGenData(0), nullptr);
    std::vector<BulletAttr> attrs{BULLET_ATTR_FIRE};
    archive->getPetAttr(PET_BULLET_PLAIN1, false, attrs);
    EXPECT_TRUE(attrs.empty());
}
