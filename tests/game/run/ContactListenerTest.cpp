// Which call a contact between two categories turns into, and which contacts are resolved.

#include <gtest/gtest.h>

#include <vector>

#include "game/run/CContactListener.h"
#include "game/run/CPhysicsWorld.h"

namespace {

// Tests the static classification of two contact categories, without a world or bodies. The table
// below holds the expected rules and findRule looks a pair up in either order, so the first test
// can compare classify with it for every ordered pair of the eight categories. The later tests tie
// the rules to the collision masks, and cover category values that no rule knows and the one pair
// left to the physics.
const std::vector<uint16_t> kAllCategories = {
    CATEGORY_PLAYER,  CATEGORY_PLAYER_BULLET, CATEGORY_BOSS_BULLET,  CATEGORY_MONSTER,
    CATEGORY_MISSILE, CATEGORY_ARTICLE,       CATEGORY_WAVE_TRIGGER, CATEGORY_WALL,
};

// A row names an unordered pair, but the order of its kinds matters: the same pair given the other
// way round must be reported with swapped set.
struct RuleCase {
    uint16_t first; // the rule's first kind
    uint16_t second;
    ContactRule rule;
};

// Every pair that leads to a call; every other pair of categories is ignored.
const RuleCase kRules[] = {
    {CATEGORY_PLAYER_BULLET, CATEGORY_MONSTER, ContactRule::BulletMonster},
    {CATEGORY_PLAYER_BULLET, CATEGORY_MISSILE, ContactRule::BulletMissile},
    {CATEGORY_PLAYER_BULLET, CATEGORY_BOSS_BULLET, ContactRule::BulletBossBullet},
    {CATEGORY_PLAYER, CATEGORY_ARTICLE, ContactRule::PlayerArticle},
    {CATEGORY_PLAYER, CATEGORY_MONSTER, ContactRule::PlayerMonster},
    {CATEGORY_PLAYER, CATEGORY_MISSILE, ContactRule::PlayerMissile},
    {CATEGORY_PLAYER, CATEGORY_BOSS_BULLET, ContactRule::PlayerBossBullet},
    {CATEGORY_WAVE_TRIGGER, CATEGORY_MONSTER, ContactRule::TriggerMonster},
    {CATEGORY_WAVE_TRIGGER, CATEGORY_MISSILE, ContactRule::TriggerMissile},
};

// The expected answer for (a, b), or null if no row has the pair. For example, monster then player
// bullet matches the first row reversed and sets swapped to true. On null, swapped is left as it
// was.
const RuleCase* findRule(uint16_t a, uint16_t b, bool& swapped)
{
    for (const RuleCase& c : kRules) {
        if (c.first == a && c.second == b) {
            swapped = false;
            return &c;
        }
        if (c.first == b && c.second == a) {
            swapped = true;
            return &c;
        }
    }
    return nullptr;
}

} // namespace

TEST(ContactListenerClassify, EveryCategoryPairInBothOrders)
{
    for (uint16_t a : kAllCategories) {
        for (uint16_t b : kAllCategories) {
            bool swapped = false;
            const RuleCase* expected = findRule(a, b, swapped);
            const ContactMatch match = CContactListener::classify(a, b);
            SCOPED_TRACE(testing::Message() << "categories " << a << " and " << b);
            // Nine rows seen in both orders make 18 of the 64 pairs; for the other 46 only the
            // rule is checked, as swapped has no meaning without one.
            if (!expected) {
                EXPECT_EQ(match.rule, ContactRule::None);
                continue;
            }
            EXPECT_EQ(match.rule, expected->rule);
            EXPECT_EQ(match.swapped, swapped);
        }
    }
}

TEST(ContactListenerClassify, RulesThatCallSomethingAreExactlyThePairsTheMasksAllow)
{
    // A pair can only begin to touch when each mask names the other's category; every such pair
    // but article-wall (resolved physically) has a rule, and no rule waits for a pair that never touches.
    struct Filter {
        uint16_t category, mask;
    };
    const Filter filters[] = {
        {CATEGORY_PLAYER, MASK_PLAYER},
        {CATEGORY_PLAYER_BULLET, MASK_PLAYER_BULLET},
        {CATEGORY_BOSS_BULLET, MASK_BOSS_BULLET},
        {CATEGORY_MONSTER, MASK_MONSTER},
        {CATEGORY_MISSILE, MASK_MISSILE},
        {CATEGORY_ARTICLE, MASK_ARTICLE},
        {CATEGORY_WAVE_TRIGGER, MASK_WAVE_TRIGGER},
        {CATEGORY_WALL, MASK_WALL},
    };
    for (const Filter& a : filters) {
        for (const Filter& b : filters) {
            const bool canTouch = (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
            const bool hasRule = CContactListener::classify(a.category, b.category).rule != ContactRule::None;
            const bool wallPair = CContactListener::isArticleWallPair(a.category, b.category);
            SCOPED_TRACE(testing::Message() << "categories " << a.category << " and " << b.category);
            // The equality works both ways: a pair that can touch but has no rule fails, and so
            // does a rule for a pair that the masks keep apart.
            EXPECT_EQ(canTouch, hasRule || wallPair);
        }
    }
}

TEST(ContactListenerClassify, UnknownAndEmptyCategoriesAreIgnored)
{
    EXPECT_EQ(CContactListener::classify(0, CATEGORY_MONSTER).rule, ContactRule::None);
    EXPECT_EQ(CContactListener::classify(CATEGORY_PLAYER, 0).rule, ContactRule::None);
    // Categories are compared as whole values and not bit by bit, so two bits set at once match
    // neither the player's nor the bullet's rule.
    EXPECT_EQ(CContactListener::classify(CATEGORY_PLAYER | CATEGORY_PLAYER_BULLET, CATEGORY_MONSTER).rule,
              ContactRule::None);
}

TEST(ContactListenerClassify, OnlyArticleAgainstWallIsResolved)
{
    for (uint16_t a : kAllCategories) {
        for (uint16_t b : kAllCategories) {
            const bool expected = (a == CATEGORY_ARTICLE && b == CATEGORY_WALL) ||
                                  (a == CATEGORY_WALL && b == CATEGORY_ARTICLE);
            EXPECT_EQ(CContactListener::isArticleWallPair(a, b), expected) << a << " and " << b;
        }
    }
}
