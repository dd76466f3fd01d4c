// The hero's bullet: flight, removal, draw order and the damage chain.

#include <climits>

#include "tests/support/HeroFixture.h"

#include "game/run/CBoss.h"
#include "game/run/CBullet.h"

using zrtest::HeroTest;
using zrtest::kFrame;

namespace {

// Follows a single bullet through its life: created for an actor and level, moved by step, hidden
// by setUsed or a hit, and reported by removeable once it can go. Damage takes one path, in which
// getDamageWithBuff works out the amount and collideMonster deals it. Two flags change the rules
// along the way: a skill bullet survives its hits, and a deadly one kills ordinary monsters
// outright. The tests call these methods directly on bullets from makeBullet, so no collision has
// to be simulated.
zen::RefPtr<CBullet> makeBullet(float damage = 10)
{
    zen::RefPtr<CBullet> bullet = CBullet::create(1, 1, 1000);
    // A failed creation is passed on as null, so the caller's assertion reports it instead of a
    // crash here.
    if (bullet) {
        bullet->setDamage(damage);
    }
    return bullet;
}

} // namespace

TEST_F(HeroTest, BulletLoadsThePictureOfItsActorAndLevel)
{
    zen::RefPtr<CBullet> bullet = CBullet::create(2, 3, 900);
    ASSERT_TRUE(bullet);
    EXPECT_FLOAT_EQ(bullet->getSpeed(), 900.f);
    EXPECT_EQ(CBullet::imageName(2, 3), "game/bullet/bullet2_3.webp");
    EXPECT_GT(bullet->getContentSize().width, 0.f);
    EXPECT_TRUE(bullet->getHitEffect());
    EXPECT_FALSE(bullet->getDeady());
    // No picture exists for this actor and level, and creation then returns null.
    EXPECT_EQ(CBullet::create(9, 99, 900), nullptr);
}

TEST_F(HeroTest, BulletRisesAtRealTimeSpeedAndSkillBulletsThreeTimesFaster)
{
    zen::RefPtr<CBullet> bullet = makeBullet();
    ASSERT_TRUE(bullet);
    bullet->setLocation(100, 100);
    // The second argument is the x to follow, so the bullet jumps from 100 to 120 while rising
    // 1000 / 60 = 16.7 units.
    bullet->step(kFrame, 120);
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 120.f);
    EXPECT_NEAR(bullet->getPositionY(), 100.f + 1000.f * kFrame, 1e-3f);

    // Slow prop: half the frame time, but the bullet still rises 1000 units per real second.
    manager()->setTimeScale(0.5f);
    bullet->setLocation(100, 100);
    // Sixty steps of half a frame add up to 0.5 s of game time. Dividing by the time scale of 0.5
    // makes that one real second, hence 100 + 1000.
    for (int i = 0; i < 60; ++i) {
        bullet->step(kFrame * 0.5f, 100);
    }
    EXPECT_NEAR(bullet->getPositionY(), 1100.f, 0.05f);

    // The scale is set back first, otherwise the threefold skill speed would be mixed with the
    // slow-motion correction.
    manager()->setTimeScale(1.f);
    bullet->setIsSkill(true);
    bullet->setLocation(100, 100);
    bullet->step(kFrame, 100);
    EXPECT_NEAR(bullet->getPositionY(), 100.f + 3000.f * kFrame, 1e-3f);
}

TEST_F(HeroTest, LowerBulletsDrawOverHigherOnes)
{
    zen::RefPtr<CBullet> bullet = makeBullet();
    ASSERT_TRUE(bullet);
    bullet->setLocation(0, 250.7f);
    // The order is the negated y cut towards zero: 250.7 becomes -250, and -30.2 becomes 30, not
    // 31.
    EXPECT_EQ(bullet->getZOrder(), -250);
    bullet->setLocation(0, -30.2f);
    EXPECT_EQ(bullet->getZOrder(), 30);
    // Parked far below, the order saturates instead of overflowing.
    bullet->setLocation(CBullet::kParkedCoordinate, CBullet::kParkedCoordinate);
    EXPECT_EQ(bullet->getZOrder(), INT_MAX);
}

TEST_F(HeroTest, BulletIsRemovableAboveTheScreenOrWhenUsedUp)
{
    zen::RefPtr<CBullet> bullet = makeBullet();
    ASSERT_TRUE(bullet);
    // The lower edge lies at y - h × ay. The cases place it exactly at the top, where the bullet
    // stays, and one unit above, where it may go.
    const float h = bullet->getContentSize().height;
    const float ay = bullet->getAnchorPoint().y;
    struct Case {
        const char* name;
        float y;
        bool visible, skill, removable;
    };
    const Case cases[] = {
        {"in flight", 500, true, false, false},
        {"lower edge at the top", CDisplay::top + h * ay, true, false, false},
        {"lower edge above the top", CDisplay::top + h * ay + 1, true, false, true},
        {"used up", 500, false, false, true},
        {"hidden skill bullet on screen", 500, false, true, false},
        {"skill bullet above the top", CDisplay::top + h * ay + 1, false, true, true},
    };
    for (const Case& c : cases) {
        bullet->setLocation(0, c.y);
        bullet->setVisible(c.visible);
        bullet->setIsSkill(c.skill);
        EXPECT_EQ(bullet->removeable(), c.removable) << c.name;
        // Hidden means used up for a normal bullet only. A skill bullet may be invisible and still
        // active, so it goes by its position alone.
        EXPECT_EQ(bullet->isUsed(), !c.visible && !c.skill) << c.name;
    }
}

TEST_F(HeroTest, SetUsedHidesAndClearsSkillAndDeadly)
{
    zen::RefPtr<CBullet> bullet = makeBullet();
    ASSERT_TRUE(bullet);
    bullet->setIsSkill(true);
    bullet->setDeady(true);
    // The skill flag has to be cleared along with the picture, because isUsed is false for a
    // hidden bullet that still counts as a skill.
    bullet->setUsed();
    EXPECT_FALSE(bullet->isVisible());
    EXPECT_FALSE(bullet->getIsSkill());
    EXPECT_FALSE(bullet->getDeady());
    EXPECT_TRUE(bullet->isUsed());
}

TEST_F(HeroTest, DamageAgainstMonstersAndBosses)
{
    // Water (2) against monster attribute 1 is raised by half; fire (1) against it halved.
    const zen::Json restrictions = zrtest::parse(R"([
        {"bulletAttr": 3, "bossAttr": 1, "damageBuff": 1.5},
        {"bulletAttr": 2, "bossAttr": 1, "damageBuff": 0.5}])");
    archive->loadAttributeRestrictionFromJson(&restrictions);
    CMonster* monster = monsterAt(100, 500, 500);
    ASSERT_NE(monster, nullptr);
    // Lowering the hp to 20 tells the two readings of a deadly shot apart: the expected 500 is the
    // maximum, not what is left.
    monster->beinjure(480); // 20 hp left of 500
    struct Case {
        const char* name;
        BulletAttr attr;
        MonsterAttr target;
        bool deadly, skill, boss;
        float expected;
    };
    const Case cases[] = {
        {"plain shot", BULLET_ATTR_NONE, MONSTER_ATTR_1, false, false, false, 10},
        {"deadly shot kills by max hp", BULLET_ATTR_NONE, MONSTER_ATTR_1, true, false, false, 500},
        {"deadly skill bullet is plain", BULLET_ATTR_NONE, MONSTER_ATTR_1, true, true, false, 10},
        {"restriction ignored against monsters", BULLET_ATTR_WATER, MONSTER_ATTR_1, false, false, false, 10},
        {"restriction raises boss damage", BULLET_ATTR_WATER, MONSTER_ATTR_1, false, false, true, 15},
        {"restriction never lowers it", BULLET_ATTR_FIRE, MONSTER_ATTR_1, false, false, true, 10},
        {"deadly means nothing to a boss", BULLET_ATTR_NONE, MONSTER_ATTR_1, true, false, true, 10},
        {"restricted deadly shot on a boss", BULLET_ATTR_WATER, MONSTER_ATTR_1, true, false, true, 15},
        {"attribute outside the table", BULLET_ATTR_COUNT, MONSTER_ATTR_1, false, false, true, 10},
        {"boss attribute outside the table", BULLET_ATTR_WATER, MONSTER_ATTR_COUNT, false, false, true, 10},
    };
    zen::RefPtr<CBullet> bullet = makeBullet(10);
    ASSERT_TRUE(bullet);
    // One bullet and one monster serve all cases, so each case sets all of the attributes and
    // flags it depends on. Whether the target counts as a boss is an argument, which lets an
    // ordinary monster cover the boss rules: 10 × 1.5 = 15, while 10 × 0.5 stays at 10.
    for (const Case& c : cases) {
        bullet->setBulletAttr(c.attr);
        bullet->setDeady(c.deadly);
        bullet->setIsSkill(c.skill);
        monster->setMonsterAttr(c.target);
        EXPECT_FLOAT_EQ(bullet->getDamageWithBuff(monster, c.boss), c.expected) << c.name;
    }
}

TEST_F(HeroTest, AHitDealsTruncatedDamageAndUsesTheBulletUp)
{
    CMonster* monster = monsterAt(100, 500, 100);
    ASSERT_NE(monster, nullptr);
    zen::RefPtr<CBullet> bullet = makeBullet(7.9f);
    ASSERT_TRUE(bullet);
    bullet->collideMonster(monster);
    // 7.9 is cut to 7, leaving 93; rounding would have left 92.
    EXPECT_EQ(monster->getHp(), 93);
    EXPECT_TRUE(bullet->isUsed());

    zen::RefPtr<CBullet> deadly = makeBullet(1);
    deadly->setDeady(true);
    deadly->collideMonster(monster);
    EXPECT_FALSE(monster->isAlive());
}

TEST_F(HeroTest, SkillBulletsPierceEveryMonsterTheyTouch)
{
    CMonster* first = monsterAt(100, 500, 100);
    CMonster* second = monsterAt(100, 600, 100);
    ASSERT_TRUE(first && second);
    zen::RefPtr<CBullet> beam = makeBullet(30);
    // Hidden but flagged as a skill, which is the state in which a bullet remains active without
    // being drawn.
    beam->setVisible(false);
    beam->setIsSkill(true);
    beam->collideMonster(first);
    beam->collideMonster(second);
    // A second touch hurts again, 100 - 30 - 30 = 40, so the bullet keeps no record of what it has
    // already hit.
    beam->collideMonster(second);
    EXPECT_EQ(first->getHp(), 70);
    EXPECT_EQ(second->getHp(), 40);
    EXPECT_FALSE(beam->isUsed());
    EXPECT_TRUE(beam->getIsSkill());
}

TEST_F(HeroTest, BossTakesRestrictedDamage)
{
    // Both tables have to be loaded before CBoss::create, which returns null without a boss row.
    archive->loadBossData();
    archive->loadBossAttackData();
    manager();
    zen::RefPtr<CBoss> boss = CBoss::create();
    ASSERT_TRUE(boss);
    display->addChild(boss);
    // The boss draws its attribute at random, so the same factor is listed for each of the four
    // and the result does not depend on the draw.
    const zen::Json restrictions = zrtest::parse(R"([
        {"bulletAttr": 5, "bossAttr": 1, "damageBuff": 2.0}, {"bulletAttr": 5, "bossAttr": 2, "damageBuff": 2.0},
        {"bulletAttr": 5, "bossAttr": 3, "damageBuff": 2.0}, {"bulletAttr": 5, "bossAttr": 4, "damageBuff": 2.0}])");
    archive->loadAttributeRestrictionFromJson(&restrictions);
    zen::RefPtr<CBullet> bullet = makeBullet(12);
    bullet->setBulletAttr(BULLET_ATTR_DARK);
    bullet->setDeady(true);
    // 12 × 2.0 = 24, with the deadly flag ignored. This asks for the amount without dealing it, so
    // the boss need not be attacking.
    EXPECT_FLOAT_EQ(bullet->getDamageWithBuff(boss, boss->isBoss()), 24.f);
}
