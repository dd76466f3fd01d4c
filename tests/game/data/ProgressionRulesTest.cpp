// Progression rules: currencies and their notifications, hero levels, advances, props, pets.

#include <cstdlib>

#include "tests/support/ArchiveFixture.h"
#include "engine/core/NotificationCenter.h"

using namespace zrtest;

namespace {

/// Records the names of the notifications it observes.
class NotificationRecorder : public zen::Ref {
public:
    NotificationRecorder()
    {
        auto* center = zen::NotificationCenter::getInstance();
        center->addObserver(this, &NotificationRecorder::onGold, "gold_change");
        center->addObserver(this, &NotificationRecorder::onDiamond, "diamond_change");
    }
    ~NotificationRecorder() override { zen::NotificationCenter::getInstance()->removeAllObservers(this); }

    void onGold(zen::Ref*) { posts.push_back("gold_change"); }
    void onDiamond(zen::Ref*) { posts.push_back("diamond_change"); }

    std::vector<std::string> posts;
};

} // namespace

class ProgressionRules : public ArchiveTestBase {
protected:
    void SetUp() override
    {
        ArchiveTestBase::SetUp();
        // After the guard, which empties the notification centre.
        recorder = new NotificationRecorder();
        // Gives the starting values the tests count on: 2000 gold, no diamonds and no pets. The
        // recorder already listens here.
        archive->restoreArchive();
    }

    void loadTable(void (CArchiveUtil::*loader)(const TableJson*), const std::string& text)
    {
        const zen::Json root = json(text);
        (archive.get()->*loader)(&root);
    }

    /// Adds an owned pet through the archive's own loader.
    void ownPet(int id, int level, int exp, int style = 1, bool rare = false)
    {
        const zen::Json pet = {{"id", id}, {"level", level}, {"exp", exp}, {"style", style}, {"rare", rare ? 1 : 0}};
        archive->addNewPet(&pet);
    }

    static std::vector<int> idsOf(const std::vector<PetArchiveInfo*>& pets)
    {
        std::vector<int> ids;
        for (const PetArchiveInfo* p : pets)
            ids.push_back(p->id);
        return ids;
    }

    NotificationRecorder* recorder = nullptr;
    void TearDown() override
    {
        // Releasing the recorder runs its destructor, which takes it off the centre before the
        // base class cleans up.
        recorder->release();
        ArchiveTestBase::TearDown();
    }
};

// ---- Currencies -----------------------------------------------------------------------

TEST_F(ProgressionRules, SpendingIsRefusedWithoutAPostWhenTheAmountIsNotPositiveOrTooLarge)
{
    struct Case {
        int amount;
        bool spent;
        int goldAfter;
    };
    for (Case c : {Case{0, false, 2000}, Case{-5, false, 2000}, Case{2001, false, 2000}, Case{2000, true, 0},
                   Case{1, true, 1999}}) {
        SCOPED_TRACE(c.amount);
        // Each case starts from 2000 again, and the list is cleared after the restore so that only
        // the spending can add to it. The whole stock may be spent, one more than that may not.
        archive->restoreArchive();
        recorder->posts.clear();
        EXPECT_EQ(archive->spendGold(c.amount), c.spent);
        EXPECT_EQ(archive->getGold(), c.goldAfter);
        EXPECT_EQ(recorder->posts, c.spent ? std::vector<std::string>{"gold_change"} : std::vector<std::string>{});
    }
}

TEST_F(ProgressionRules, DiamondsFollowTheSameRulesWithTheirOwnNotification)
{
    EXPECT_FALSE(archive->spendDiamond(1));
    archive->addDiamond(0);
    archive->addDiamond(-3);
    EXPECT_TRUE(recorder->posts.empty());

    archive->addDiamond(10);
    EXPECT_TRUE(archive->spendDiamond(4));
    EXPECT_FALSE(archive->spendDiamond(7));
    EXPECT_EQ(archive->getDiamond(), 6);
    EXPECT_EQ(recorder->posts, (std::vector<std::string>{"diamond_change", "diamond_change"}));
    EXPECT_EQ(archive->getGold(), 2000);
}

TEST_F(ProgressionRules, AddingGoldPostsAndStopsAtTheLargestInt)
{
    archive->addGold(0);
    EXPECT_TRUE(recorder->posts.empty());
    archive->addGold(500);
    EXPECT_EQ(archive->getGold(), 2500);
    // 2500 plus the largest int would overflow; the sum stops at the limit and still posts,
    // because the stock has changed.
    archive->addGold(2147483647);
    EXPECT_EQ(archive->getGold(), 2147483647) << "a huge gain does not wrap to a negative stock";
    EXPECT_EQ(recorder->posts, (std::vector<std::string>{"gold_change", "gold_change"}));
}

// ---- Hero levels and experience -------------------------------------------------------

TEST_F(ProgressionRules, HeroExperienceLevelsUpAndRefillsPowerOnlyOnALevelGained)
{
    // One row per hero, in the order of ActorType, and one number per level: the experience needed
    // to leave it. The last number is the size of the bar on the top level.
    loadTable(&CArchiveUtil::loadActorExpDataFromJson, "[[100, 200], [10, 20, 30, 40], [5]]");
    struct Case {
        ActorType actor;
        int level, exp, gain;
        int levelAfter, expAfter;
        bool refilled;
    };
    // The gain is added to the experience held, and each need is taken off while it is met: 50 +
    // 100 = 150, less 100, leaves 50 on level 1. On the last level the rest is cut to the bar, as
    // 950 is to 200. Adding the largest int to 15 must not wrap to a negative value.
    const Case cases[] = {
        {ACTOR_MAN, 0, 50, 100, 1, 50, true},
        {ACTOR_MAN, 0, 50, 1000, 1, 200, true}, // the last level keeps a full bar
        {ACTOR_MAN, 0, 50, 30, 0, 80, false},
        {ACTOR_MAN, 0, 50, 50, 1, 0, true}, // reaching the need exactly levels up
        {ACTOR_MAN, 0, 50, 0, 0, 50, false},
        {ACTOR_MAN, 0, 50, -20, 0, 50, false},
        {ACTOR_WOMAN, 0, 0, 65, 3, 5, true}, // 10 + 20 + 30 across three levels
        {ACTOR_WOMAN, 1, 15, 2147483647, 3, 40, true},
        {ACTOR_WOMAN2, 0, 1, 100, 0, 5, false}, // a single level: the bar fills, no level is gained
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.actor << " gain " << c.gain);
        archive->setActorLocked(c.actor, false);
        // The level goes first because setExp is limited by the need of the level held at that
        // moment: on level 0 of the second hero, 15 would be cut to 10.
        archive->setLevel(c.actor, c.level);
        archive->setExp(c.actor, c.exp);
        archive->setPower(2, false);
        archive->appendActorExp(c.actor, c.gain);
        EXPECT_EQ(archive->getLevel(c.actor), c.levelAfter);
        // Called with an ActorType, this overload returns the hero's experience; a plain number
        // would ask for the pet with that id.
        EXPECT_EQ(archive->getPetExp(c.actor), c.expAfter);
        EXPECT_EQ(archive->getPower(), c.refilled ? 6 : 2);
    }
}

TEST_F(ProgressionRules, HeroAtOrBeyondTheEndOfItsTableGainsNothing)
{
    loadTable(&CArchiveUtil::loadActorExpDataFromJson, "[[100, 200]]");
    // loadData stores level 5 directly, past the limit setLevel applies. The gain is judged by
    // this stored level, so nothing is added; judged by the 1 that getLevel reports, the bar would
    // fill to 200.
    loadData(*archive, R"({"actor_0":{"level":5,"exp":7}})");
    archive->setPower(1, false);
    archive->appendActorExp(ACTOR_MAN, 500);
    EXPECT_EQ(archive->getPetExp(ACTOR_MAN), 7);
    EXPECT_EQ(archive->getPower(), 1);
    EXPECT_EQ(archive->getLevel(ACTOR_MAN), 1) << "the stored 5 reads as the maximum level";
}

TEST_F(ProgressionRules, LevelAndExperienceSettersRespectTheTable)
{
    loadTable(&CArchiveUtil::loadActorExpDataFromJson, "[[100, 200, 300]]");
    // Three numbers mean levels 0 to 2, so 9 becomes 2. Experience is then limited by the need of
    // the current level: 300 here, 200 on level 1.
    archive->setLevel(ACTOR_MAN, 9);
    EXPECT_EQ(archive->getLevel(ACTOR_MAN), 2);
    archive->setExp(ACTOR_MAN, 999);
    EXPECT_EQ(archive->getPetExp(ACTOR_MAN), 300);
    archive->setLevel(ACTOR_MAN, 1);
    archive->setExp(ACTOR_MAN, 150);
    EXPECT_EQ(archive->getPetExp(ACTOR_MAN), 150);
}

// ---- Advances -------------------------------------------------------------------------

TEST_F(ProgressionRules, TheBulletStopsOneLevelBelowItsMaximumForBuyers)
{
    // Only two advance types of one hero have a row. A type or hero without one, like ADVANCE_SLOW
    // or ACTOR_WOMAN here, cannot be raised.
    loadTable(&CArchiveUtil::loadAdvanceDataFromJson,
              R"([{"id":1,"advanceType":1,"maxLv":5},{"id":1,"advanceType":5,"maxLv":5}])");
    struct Case {
        AdvanceType type;
        int level;
        bool canLevelup, levelsUp;
    };
    // advanceLevelup by itself goes up to the maximum of 5, while advanceCanLevelup already says
    // no to the bullet at 4. Code that sells levels has to ask advanceCanLevelup first, or the
    // bullet would reach 5.
    for (Case c : {Case{ADVANCE_BULLET, 3, true, true}, Case{ADVANCE_BULLET, 4, false, true},
                   Case{ADVANCE_BULLET, 5, false, false}, Case{ADVANCE_MAGNET, 4, true, true},
                   Case{ADVANCE_MAGNET, 5, false, false}, Case{ADVANCE_SLOW, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        archive->setAdvanceLevel(ACTOR_MAN, c.type, c.level);
        EXPECT_EQ(archive->advanceCanLevelup(ACTOR_MAN, c.type), c.canLevelup);
        EXPECT_EQ(archive->advanceLevelup(ACTOR_MAN, c.type), c.levelsUp);
        EXPECT_EQ(archive->getAdvanceLevel(ACTOR_MAN, c.type), c.levelsUp ? c.level + 1 : c.level);
    }
    EXPECT_FALSE(archive->advanceLevelup(ACTOR_WOMAN, ADVANCE_BULLET)) << "no row for that hero";
}

TEST_F(ProgressionRules, RelayNeedsASpareHeroThatIsNotInPlay)
{
    struct Case {
        int spare;
        ActorType inPlay;
        bool canChange;
    };
    // -1 means no spare hero. A spare of 1 is ACTOR_WOMAN, who is already in play and cannot take
    // over from herself.
    for (Case c : {Case{0, ACTOR_WOMAN, true}, Case{-1, ACTOR_WOMAN, false}, Case{1, ACTOR_WOMAN, false},
                   Case{2, ACTOR_MAN, true}}) {
        archive->setFirstActor(ACTOR_WOMAN);
        archive->setSpareActor(c.spare);
        archive->setSelectActor(c.inPlay);
        EXPECT_EQ(archive->canChangeActor(), c.canChange) << "spare " << c.spare;
    }
}

// ---- Props and the blessing -----------------------------------------------------------

TEST_F(ProgressionRules, StoredBlessingsOutsideZeroToSixReadAsNone)
{
    // The comma operator sets the value and then reads it within one expression. The last entry is
    // the smallest int, written as a subtraction because 2147483648 does not fit an int.
    for (int stored : {-1, 7, 8, 100, -2147483647 - 1})
        EXPECT_EQ((archive->setConsumePropCount(CONSUME_BLESS, stored), archive->getBlessProp()), BLESS_NONE) << stored;
    for (int stored = 0; stored <= 6; ++stored)
        EXPECT_EQ((archive->setConsumePropCount(CONSUME_BLESS, stored), archive->getBlessProp()),
                  static_cast<BlessType>(stored));
}

TEST_F(ProgressionRules, UsingAPropSpendsOneAndSavesOnlyOnSuccess)
{
    EXPECT_FALSE(archive->useConsumeProp(CONSUME_LIGHT));
    EXPECT_FALSE(archive->useConsumeProp(CONSUME_BLESS)) << "no blessing held (-1)";
    EXPECT_FALSE(fileExists("archive.dat"));

    archive->setConsumePropCount(CONSUME_RELAY, 2);
    EXPECT_TRUE(archive->useConsumeProp(CONSUME_RELAY));
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_RELAY), 1);
    EXPECT_NE(savedArchiveText().find("\"relay\":1"), std::string::npos);

    // The blessing slot holds which blessing is owned, not how many, so using it puts back -1
    // instead of counting down by one.
    archive->setBlessProp(BLESS_SIX);
    EXPECT_TRUE(archive->useConsumeProp(CONSUME_BLESS));
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_BLESS), -1);
    EXPECT_EQ(archive->getBlessProp(), BLESS_NONE);
    EXPECT_NE(savedArchiveText().find("\"bless\":-1"), std::string::npos);

    archive->setConsumePropCount(CONSUME_SPRINT, -3);
    EXPECT_FALSE(archive->useConsumeProp(CONSUME_SPRINT));
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_SPRINT), -3);
}

// ---- Pet experience, gates and fusion -------------------------------------------------

TEST_F(ProgressionRules, PetExperienceStopsAtAFusionGateUntilFused)
{
    // Indexed by level: the experience each level needs, with -1 marking level 2 as a fusion gate.
    // A pet on the gate also carries -1 as its own experience.
    loadTable(&CArchiveUtil::loadPetExpDataFromJson, "[10, 20, -1, 40, 50]");
    ownPet(1, 0, 0);
    ownPet(2, 2, -1);
    ownPet(3, 2, -1);
    ownPet(4, 1, 0);

    archive->appendPetExp(1, 35); // 35 - 10 = 25 at level 1, 25 - 20 = 5 at level 2: the gate
    EXPECT_EQ(archive->getPetLevel(1), 2);
    EXPECT_EQ(archive->getPetExp(1), -1);

    archive->appendPetExp(1, 500);
    EXPECT_EQ(archive->getPetLevel(1), 2) << "experience never passes a gate";
    EXPECT_EQ(archive->getPetExp(1), -1);

    std::vector<PetArchiveInfo*> candidates;
    // The list holds the other pets on the same gate: pet 1 itself is left out, and pet 4 is still
    // on level 1.
    archive->getCompoundPetList(candidates, 1);
    EXPECT_EQ(idsOf(candidates), (std::vector<int>{2, 3}));

    // The second pet is used up and the first moves one level past the gate. Its experience stays
    // at -1, so it is set to 0 below to make the next sums plain.
    EXPECT_TRUE(archive->compoundPet(1, 3));
    EXPECT_EQ(archive->getPetLevel(1), 3);
    EXPECT_EQ(archive->getPetExp(1), -1);
    EXPECT_EQ(archive->getOwnPetArchive(3), nullptr);

    // Past the gate, experience counts again; the top level ends with -1.
    archive->setPetExp(1, 0);
    // 45 is more than 40, so 5 go on to level 4, the top. There 5 + 46 = 51 passes the 50 needed,
    // and with no further level the pet ends full, marked by -1.
    archive->appendPetExp(1, 45);
    EXPECT_EQ(archive->getPetLevel(1), 4);
    EXPECT_EQ(archive->getPetExp(1), 5);
    archive->appendPetExp(1, 46);
    EXPECT_EQ(archive->getPetLevel(1), 4);
    EXPECT_EQ(archive->getPetExp(1), -1);
}

TEST_F(ProgressionRules, PetExperienceBelowTheNeedStaysInTheLevel)
{
    loadTable(&CArchiveUtil::loadPetExpDataFromJson, "[10, 20, -1, 40, 50]");
    ownPet(5, 0, 0);
    // Heroes rise on reaching the need exactly, but a pet stays on its level at exactly 10 and
    // rises with the next point.
    archive->appendPetExp(5, 10);
    EXPECT_EQ(archive->getPetLevel(5), 0) << "only more than the need levels up";
    EXPECT_EQ(archive->getPetExp(5), 10);
    archive->appendPetExp(5, 19); // 29 - 10 = 19 within level 1's 20
    EXPECT_EQ(archive->getPetLevel(5), 1);
    EXPECT_EQ(archive->getPetExp(5), 19);

    // Id 0, an unknown id, and amounts of zero or less are ignored, and no pet is created for
    // them.
    for (auto [id, amount] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{5, -4}, std::pair{99, 5}})
        archive->appendPetExp(id, amount);
    EXPECT_EQ(archive->getPetExp(5), 19);
    EXPECT_EQ(archive->getOwnPetCount(), 1);
}

TEST_F(ProgressionRules, FusionIsRefusedUnlessBothPetsQualify)
{
    loadTable(&CArchiveUtil::loadPetExpDataFromJson, "[10, 20, -1, 40, 50]");
    ownPet(1, 2, -1); // on the gate
    ownPet(2, 2, -1);
    ownPet(3, 1, 4); // an ordinary level
    ownPet(4, 1, 0);
    ownPet(5, 3, 0);
    ownPet(6, 4, -1); // the top level
    ownPet(7, 4, -1);
    ownPet(8, 5, -1); // beyond the table
    ownPet(9, 5, -1);
    struct Case {
        int kept, consumed;
        bool fused;
    };
    // Refused in turn: a pet with itself, an unknown pet on either side, two pets on an ordinary
    // level, pets on different levels, and pets beyond the table. The two fusions come last
    // because they use up one pet and raise the other, which would spoil the cases before them.
    for (Case c : {Case{1, 1, false}, Case{1, 99, false}, Case{99, 1, false}, Case{3, 4, false}, Case{1, 5, false},
                   Case{8, 9, false}, Case{6, 7, true}, Case{1, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.kept << " <- " << c.consumed);
        const int levelBefore = archive->getPetLevel(c.kept);
        EXPECT_EQ(archive->compoundPet(c.kept, c.consumed), c.fused);
        EXPECT_EQ(archive->getOwnPetArchive(c.consumed) == nullptr, c.fused || c.consumed == 99);
        EXPECT_EQ(archive->getPetLevel(c.kept), c.fused ? levelBefore + 1 : levelBefore);
    }
    std::vector<PetArchiveInfo*> none;
    archive->getCompoundPetList(none, 3);
    EXPECT_TRUE(none.empty()) << "a pet off the gate has no fusion partners";
}

TEST_F(ProgressionRules, FusingAFollowingPetEmptiesItsSlot)
{
    loadTable(&CArchiveUtil::loadPetExpDataFromJson, "[10, -1, 20]");
    ownPet(1, 1, -1);
    ownPet(2, 1, -1);
    ownPet(3, 1, -1);
    archive->setFollowPetId(PET_FOLLOW_LEFT, 2);
    archive->setFollowPetId(PET_FOLLOW_RIGHT, 3);

    EXPECT_FALSE(archive->removePet(2)) << "a following pet cannot be removed";
    EXPECT_FALSE(archive->removePet(3));
    EXPECT_FALSE(archive->removePet(42));

    // Fusion may use up a following pet although removePet refuses it, so it has to empty the
    // slot; otherwise the slot would name a pet that is gone.
    EXPECT_TRUE(archive->compoundPet(1, 3));
    EXPECT_EQ(archive->getFollowPetId(PET_FOLLOW_RIGHT), 0);
    EXPECT_TRUE(archive->isRightPetSoltUnlock());
    EXPECT_EQ(archive->getFollowPetInfo(PET_FOLLOW_RIGHT), nullptr);
    EXPECT_EQ(archive->getFollowPetId(PET_FOLLOW_LEFT), 2);
    ASSERT_NE(archive->getFollowPetInfo(PET_FOLLOW_LEFT), nullptr);
    EXPECT_EQ(archive->getFollowPetInfo(PET_FOLLOW_LEFT)->id, 2);

    archive->setFollowPetId(PET_FOLLOW_LEFT, 0);
    EXPECT_TRUE(archive->removePet(2));
    EXPECT_EQ(archive->getOwnPetArchive(2), nullptr);
}

TEST_F(ProgressionRules, PetSettersAreLimitedByTheTable)
{
    loadTable(&CArchiveUtil::loadPetExpDataFromJson, "[10, 20, -1, 40, 50]");
    ownPet(1, 0, 0);
    archive->setPetLevel(1, 12);
    EXPECT_EQ(archive->getPetLevel(1), 4);
    archive->setPetLevel(1, 1);
    archive->setPetExp(1, 99);
    EXPECT_EQ(archive->getPetExp(1), 20);
    archive->setPetLevel(77, 1);
    archive->setPetExp(77, 1);
    EXPECT_EQ(archive->getPetLevel(77), 0);
    EXPECT_EQ(archive->getPetExp(77), 0);
}

TEST_F(ProgressionRules, PetListsAreOrderedByIdAndByPicture)
{
    ownPet(9, 0, 0, 2, false);
    ownPet(2, 0, 0, 1, true);
    ownPet(4, 0, 0, 2, false);
    ownPet(6, 0, 0, 1, false);
    ownPet(7, 0, 0, 1, true);
    // The null entry shows that getPetList empties the vector first; if it stayed, idsOf would
    // follow it.
    std::vector<PetArchiveInfo*> pets = {nullptr};
    archive->getPetList(pets);
    EXPECT_EQ(idsOf(pets), (std::vector<int>{2, 4, 6, 7, 9}));
    // Pets 2 and 7 share key 11, and 4 and 9 share key 20; of each pair the lower id is kept, so
    // five pets give three entries.
    archive->getPetBookList(pets);
    // Keys style x 10 + rare: 10 (pet 6), 11 (pet 2, the lower id), 20 (pet 4).
    EXPECT_EQ(idsOf(pets), (std::vector<int>{6, 2, 4}));
}

TEST_F(ProgressionRules, PetSlotsCountAgainstOwnedPets)
{
    archive->setPetSlot(2);
    // A slot is free only while the slots outnumber the pets: 2 against 1 is enough, 2 against 2
    // is not.
    EXPECT_TRUE(archive->hasMorePetSlot());
    ownPet(1, 0, 0);
    EXPECT_TRUE(archive->hasMorePetSlot());
    ownPet(2, 0, 0);
    EXPECT_FALSE(archive->hasMorePetSlot());
}

// ---- Pet generation -------------------------------------------------------------------

class PetGeneration : public ProgressionRules {
protected:
    // Weight lists are pairs of a value and its weight, parted by semicolons. The second table is
    // looked up by type and rarity, so egg 1, which can give type 0 or 1 as normal or rare, needs
    // all four of those rows.
    void SetUp() override
    {
        ProgressionRules::SetUp();
        // Egg 0 only ever gives rare pets of type 3 with style 7 and attribute water;
        // egg 1 is a coin toss at every step.
        loadTable(&CArchiveUtil::loadPetGenDataFromJson,
                  R"([{"normalWeight":0,"rareWeight":10,"typeWeight":"0,0;1,0;2,0;3,4"},
                      {"normalWeight":1,"rareWeight":1,"typeWeight":"0,1;1,1"}])");
        loadTable(&CArchiveUtil::loadPetTypeDataFromJson,
                  R"([{"type":3,"rarity":1,"styles":"5,0;7,3","attributes":"0,0;1,0;2,9"},
                      {"type":0,"rarity":0,"styles":"1,1;2,1","attributes":"0,1;1,1"},
                      {"type":0,"rarity":1,"styles":"1,1;2,1","attributes":"0,1;1,1"},
                      {"type":1,"rarity":0,"styles":"1,1;2,1","attributes":"0,1;1,1"},
                      {"type":1,"rarity":1,"styles":"1,1;2,1","attributes":"0,1;1,1"}])");
    }
};

TEST_F(PetGeneration, WeightsDecideRarityTypeStyleAndAttribute)
{
    // The counter holds the next id: the pet takes 5 and the counter moves to 6.
    archive->setPetIndexCount(5);
    PetArchiveInfo* pet = archive->getPet(0);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->id, 5);
    EXPECT_TRUE(pet->rare);
    EXPECT_EQ(pet->bulletType, PET_BULLET_PLAIN4);
    EXPECT_EQ(pet->style, 7);
    EXPECT_EQ(pet->attr, BULLET_ATTR_WATER);
    EXPECT_EQ(pet->level, 0);
    EXPECT_EQ(pet->exp, 0);
    EXPECT_EQ(archive->getPetIndexCount(), 6);
    EXPECT_EQ(archive->getOwnPetArchive(5), pet);
}

TEST_F(PetGeneration, DrawsComeInTheOrderRarityTypeStyleAttribute)
{
    // The same seed as the archive uses: the time in seconds, one value dropped.
    srand48(static_cast<long>(kTestNow));
    lrand48();
    double draws[4];
    // lrand48 gives 0 up to 2^31 - 1, so dividing by 2^31 leaves a value from 0 to just below 1.
    // The array order is the order in which the archive must draw; swapping two steps could give
    // other pets from the same seed.
    for (double& d : draws)
        d = static_cast<double>(lrand48()) / 2147483648.0;

    PetArchiveInfo* pet = archive->getPet(1);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->level, 9) << "the advanced egg starts at level 9";
    // Every step has two entries of weight 1: the draw picks the second when it is 0.5 or more.
    EXPECT_EQ(pet->rare, draws[0] * 2 > 1);
    // At exactly 0.5 these three take their second entry, whereas the strict comparison for rarity
    // gives a normal pet.
    EXPECT_EQ(pet->bulletType, draws[1] >= 0.5 ? PET_BULLET_PLAIN2 : PET_BULLET_PLAIN1);
    EXPECT_EQ(pet->style, draws[2] >= 0.5 ? 2 : 1);
    EXPECT_EQ(pet->attr, draws[3] >= 0.5 ? BULLET_ATTR_FIRE : BULLET_ATTR_NONE);
}

TEST_F(PetGeneration, EggsOpenedInTheSameSecondAreTwinsWithNewIds)
{
    PetArchiveInfo first = *archive->getPet(1);
    // The seed is the time in whole seconds, so 0.9 s later it is unchanged and the draws repeat;
    // only the id, taken from the counter, moves on.
    clock.advanceSeconds(0.9);
    PetArchiveInfo second = *archive->getPet(1);
    EXPECT_EQ(first.id + 1, second.id);
    EXPECT_EQ(first.rare, second.rare);
    EXPECT_EQ(first.bulletType, second.bulletType);
    EXPECT_EQ(first.style, second.style);
    EXPECT_EQ(first.attr, second.attr);
}

TEST_F(PetGeneration, MissingRowsGiveNoPetButStillUseAnId)
{
    // The id is used up even when the egg row is not found, so each failed attempt moves the
    // counter: 1, 2, 3.
    EXPECT_EQ(archive->getPet(2), nullptr) << "no egg row 2";
    EXPECT_EQ(archive->getPetIndexCount(), 2);

    // Loading an empty list replaces the former rows, which leaves egg 0 with a type but no row to
    // build it from.
    loadTable(&CArchiveUtil::loadPetTypeDataFromJson, "[]");
    EXPECT_EQ(archive->getPet(0), nullptr) << "no pet type row";
    EXPECT_EQ(archive->getPetIndexCount(), 3);
    EXPECT_EQ(archive->getOwnPetCount(), 0);
}

TEST_F(PetGeneration, ACounterBehindTheOwnedIdsDoesNotReplaceAPet)
{
    // Style 42 marks this pet, so a replacement would show. With the counter on its id 1, getPet
    // steps to the free id 2 and leaves the counter at 3.
    ownPet(1, 3, 0, 42);
    archive->setPetIndexCount(1);
    PetArchiveInfo* pet = archive->getPet(0);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->id, 2);
    EXPECT_EQ(archive->getOwnPetArchive(1)->style, 42);
    EXPECT_EQ(archive->getPetIndexCount(), 3);
}
