#pragma once
// Turns each new contact of the run's world into a call on the game objects involved.

#include <box2d/box2d.h>
#include <cstdint>

/// The contact rules, in the order they are tested.
enum class ContactRule {
    None,             ///< any other pair: ignored
    BulletMonster,    ///< player bullet + monster or boss
    BulletMissile,    ///< player bullet + missile
    BulletBossBullet, ///< player bullet + boss bullet
    PlayerArticle,    ///< player + article
    PlayerMonster,    ///< player + monster or boss
    PlayerMissile,    ///< player + missile
    PlayerBossBullet, ///< player + boss bullet
    TriggerMonster,   ///< wave trigger + monster or boss
    TriggerMissile,   ///< wave trigger + missile
};

/// Which rule a pair of fixture categories falls under, and whether the pair had to be
/// swapped so that `first` is the rule's first kind (bullet, player or trigger).
struct ContactMatch {
    ContactRule rule = ContactRule::None; ///< the rule, or None
    bool swapped = false;                 ///< true when the second category is the rule's first kind
};

/// The run's contact listener. Contacts are only reported, never resolved, except articles
/// against the walls.
class CContactListener : public b2ContactListener {
public:
    /// The rule for two category bits, whichever order they come in.
    static ContactMatch classify(uint16_t categoryA, uint16_t categoryB);
    /// True when the pair is an article against a wall (the only contact left enabled).
    static bool isArticleWallPair(uint16_t categoryA, uint16_t categoryB);

    /// Dispatches a new contact by category.
    void BeginContact(b2Contact* contact) override;
    /// Disables every contact except article against wall.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// Does nothing.
    void EndContact(b2Contact* contact) override;
    /// Does nothing.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};
