// The hero's construction: abilities from the archive, pets, effects and failures.

#include "tests/support/HeroFixture.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/run/CPet.h"

using zrtest::HeroTest;

// Effects are built together with the hero but start switched off, so the props only have to turn
// them on. With no pets chosen in the archive, both pet pointers stay null, and code using them
// has to allow for that.
TEST_F(HeroTest, BuildsTheSelectedActorWithItsEffects)
{
    CPlayer* p = makeHero(ACTOR_MAN);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTag(), ACTOR_MAN);
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    EXPECT_NE(p->getAnimation(), nullptr);
    EXPECT_NE(p->getDieForReviveAnimation(), nullptr);
    EXPECT_NE(p->getReviveAnimation(), nullptr);
    for (int i = 0; i < CPlayer::kCollectEffectCount; ++i) {
        ASSERT_NE(p->getCollectEffect(i), nullptr);
        EXPECT_FALSE(p->getCollectEffect(i)->isActive());
    }
    EXPECT_FALSE(p->getSkillSprite()->isVisible());
    EXPECT_EQ(p->getSkillSprite()->getBlendFunc(), zen::BlendFunc::additive());
    // The beam is as tall as the whole display, so it reaches the top edge from wherever the hero
    // stands.
    EXPECT_FLOAT_EQ(p->getSkillSprite()->getContentSize().height, CDisplay::height);
    EXPECT_FALSE(p->getDoubleScoreSprite()->isVisible());
    EXPECT_FALSE(p->getMagnetParticle()->isActive());
    EXPECT_FALSE(p->getReviveFire()->isActive());
    EXPECT_EQ(p->getLeftPet(), nullptr);
    EXPECT_EQ(p->getRightPet(), nullptr);
}

namespace {

// Rows are filled by position, so the order of the fields must match the tables below. Levels 0
// and 3 together show the gain per level: damage goes from 10 to 16, or 2 a level, while the shoot
// interval falls from 0.25 to 0.22, or 0.01 a level.
struct AbilityCase {
    ActorType actor;
    int level; // every ability at this level
    int damage;
    float shootRate, skillDamage, skillDuration, doubleInjureMult, doubleInjureDuration, sprintMult, sprintDuration;
    int magnetRange, magnetDuration;
    float doubleScoreMult, doubleScoreDuration, slowMult, slowDuration;
    int extraLives;
};

// The fixture's rows: value = base + level x advance (see tests/fixtures/run_hero/advance.json).
const AbilityCase kAbilityCases[] = {
    {ACTOR_MAN, 0, 10, 0.25f, 100, 3, 1.5f, 6, 800, 4, 150, 8, 2, 10, 0.5f, 5, 0},
    {ACTOR_MAN, 3, 16, 0.22f, 130, 4.5f, 1.8f, 9, 950, 7, 180, 11, 2, 13, 0.5f, 8, 0},
    {ACTOR_WOMAN, 0, 10, 0.25f, 100, 3, 1.5f, 6, 800, 4, 150, 8, 2, 10, 0.5f, 5, 1},
    // The second heroine's magnet reaches 200 whatever its upgrade.
    {ACTOR_WOMAN2, 3, 16, 0.22f, 130, 4.5f, 1.8f, 9, 950, 7, 200, 11, 2, 13, 0.5f, 8, 0},
};

} // namespace

// Writes one level to every upgrade in the archive, then builds the hero, since the abilities are
// read during construction. Each round removes its hero so that the next one is built from the new
// levels.
TEST_F(HeroTest, ReadsItsAbilitiesFromTheUpgradeLevels)
{
    for (const AbilityCase& c : kAbilityCases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.actor << " level " << c.level);
        // The actor is unlocked first because the table also includes heroines besides ACTOR_MAN.
        archive->setActorLocked(c.actor, false);
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            archive->setAdvanceLevel(c.actor, static_cast<AdvanceType>(t), c.level);
        }
        archive->setBulletAttr(c.actor, BULLET_ATTR_DARK);
        CPlayer* p = makeHero(c.actor);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getDamage(), c.damage);
        EXPECT_FLOAT_EQ(p->getShootRate(), c.shootRate);
        EXPECT_FLOAT_EQ(p->getSkillDamage(), c.skillDamage);
        EXPECT_FLOAT_EQ(p->getSkillDuration(), c.skillDuration);
        EXPECT_FLOAT_EQ(p->getDoubleInjureMult(), c.doubleInjureMult);
        EXPECT_FLOAT_EQ(p->getDoubleInjureDuration(), c.doubleInjureDuration);
        EXPECT_FLOAT_EQ(p->getSprintMult(), c.sprintMult);
        EXPECT_FLOAT_EQ(p->getSprintDuration(), c.sprintDuration);
        EXPECT_EQ(p->getMagnetRange(), c.magnetRange);
        EXPECT_EQ(p->getMangetDuration(), c.magnetDuration);
        EXPECT_FLOAT_EQ(p->getDoubleScoreMult(), c.doubleScoreMult);
        EXPECT_FLOAT_EQ(p->getDoubleScoreDuration(), c.doubleScoreDuration);
        EXPECT_FLOAT_EQ(p->getSlowMult(), c.slowMult);
        EXPECT_FLOAT_EQ(p->getSlowDuration(), c.slowDuration);
        EXPECT_EQ(p->getExtraLife(), c.extraLives);
        EXPECT_EQ(p->getBulletAttr(), BULLET_ATTR_DARK);
        EXPECT_EQ(p->getTag(), c.actor);
        EXPECT_FLOAT_EQ(p->getSpeed(), 200.f);
        p->removeFromParent();
        hero = nullptr;
    }
}

TEST_F(HeroTest, RaisesATinyShootIntervalToAHundredthOfASecond)
{
    // Both advance values are 0, so the result is the bare base whatever the level. Damage 7.9 is
    // cut to 7, not rounded to 8, and the interval of 0.001 s is lifted to the minimum, which
    // keeps the hero from firing many times in one frame.
    const zen::Json rows = zrtest::parse(
        R"([{"id":1,"advanceType":1,"base1":7.9,"advance1":0,"base2":0.001,"advance2":0,"maxLv":8}])");
    archive->loadAdvanceDataFromJson(&rows);
    CPlayer* p = makeHero(ACTOR_MAN);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getDamage(), 7); // truncated
    EXPECT_FLOAT_EQ(p->getShootRate(), CPlayer::kMinShootRate);
}

TEST_F(HeroTest, CarriesItsPetsBesideIt)
{
    const int left = ownPet(PET_BULLET_PLAIN1, false, 0);
    const int right = ownPet(PET_BULLET_COOL, false, 0, 2);
    archive->setFollowPetId(PET_FOLLOW_LEFT, left);
    archive->setFollowPetId(PET_FOLLOW_RIGHT, right);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    const zen::Size size = p->getContentSize();
    ASSERT_NE(p->getLeftPet(), nullptr);
    ASSERT_NE(p->getRightPet(), nullptr);
    EXPECT_EQ(p->getLeftPet()->getParent(), p);
    // Positions are relative to the hero, the pets' parent, and scale with its size. For a hero
    // 100 wide the pets stand at -30 and 130, each 30 units outside its edge.
    EXPECT_FLOAT_EQ(p->getLeftPet()->getPositionX(), -0.3f * size.width);
    EXPECT_FLOAT_EQ(p->getLeftPet()->getPositionY(), 0.3f * size.height);
    EXPECT_FLOAT_EQ(p->getRightPet()->getPositionX(), 1.3f * size.width);
    EXPECT_EQ(p->getLeftPetId(), left);
    EXPECT_EQ(p->getRightPetId(), right);
    EXPECT_EQ(p->getRightPet()->getBulletType(), PET_BULLET_COOL);
}

TEST_F(HeroTest, LeavesTheRightPetOutWhileItsSlotIsLocked)
{
    const int right = ownPet(PET_BULLET_PLAIN1, false, 0);
    archive->setFollowPetId(PET_FOLLOW_RIGHT, right);
    // Storing a pet id leaves the slot unlocked. The -1 that follows replaces the id, and the hero
    // must then be built without a right pet instead of failing.
    ASSERT_TRUE(archive->isRightPetSoltUnlock());
    archive->setFollowPetId(PET_FOLLOW_RIGHT, -1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getRightPet(), nullptr);
}

TEST_F(HeroTest, FailsWhenARequestedPetCannotBeBuilt)
{
    // Owned, but its (type, rarity) has no row in the pet table.
    const zen::Json onlyPlain = zrtest::parse(R"([{"type":0,"rarity":0,"baseAttackRate":1}])");
    // The replacement table knows only type 0 with rarity 0, so the pet handed over next finds no
    // row.
    archive->loadPetTypeDataFromJson(&onlyPlain);
    archive->setFollowPetId(PET_FOLLOW_LEFT, ownPet(PET_BULLET_EXPLODE, true, 0));
    // CPlayer::create() takes no actor, so the choice has to be made through the archive
    // beforehand.
    archive->setSelectActor(ACTOR_MAN);
    manager();
    // A pet that cannot be built fails the whole hero: the caller gets null, not a hero lacking
    // its pet.
    EXPECT_EQ(CPlayer::create(), nullptr);
}
