#pragma once
// A collectible dropped by killed monsters and bosses: coins and gems add gold, prop
// pick-ups start the hero's timed props. Thrown up by an impulse, it falls under its own
// gravity and bounces off the side walls; the magnet pulls it to the hero.

#include "game/data/GameEnums.h"
#include "game/run/CPhysicsObject.h"

/// A pooled article. Positions are design units, forces metres per second.
class CArticle : public CPhysicsObject {
public:
    /// Number of article types with an effect (0..7).
    static constexpr int kTypeCount = 8;
    /// An effect of a type, bound to the article row's two parameters.
    using Trigger = void (CArticle::*)(float parameter1, float parameter2);

    /// An article of `type`. Autoreleased; null (logged) when its picture is missing.
    static CArticle* createWithType(ArticleType type);
    /// Plain sprite, trigger table, then switchType(type); false when the picture is missing.
    bool initWithType(ArticleType type);

    /// Switches to `type` (picture "article%d.png" with type + 1, body radius) when it changes.
    void switchType(ArticleType type);
    /// Radius of the circle fixture = 0.4 × x scale × content width / 128 metres.
    void resetShape();
    /// Visible again; the body at rest with the global articleGravity as gravity scale.
    void reuse();
    /// Moves to `point` and gives the body the velocity (h, up) m/s, h random in [-horizontal, horizontal).
    void throwUp(const zen::Vec2& point, float up, float horizontal);
    /// Runs the type's effect and hides the article; nothing for type 8.
    void collecteByPlayer();
    /// One frame of dt seconds: magnet pull towards the hero, or the sprite follows the body.
    void step(float dt);
    /// Back to the pool: off the display, body parked keeping its angle.
    void recycle();

    /// The article's type (8 none).
    ArticleType getType() const { return m_eType; }
    /// True when the hero's magnet pulls the article this frame.
    bool isAttracted() const;

    // ---- effects per type (parameters of the article table row) ---------------------------
    /// Coin: (int) parameter1 gold to the run, "sound/get_coin.ogg".
    void triggerCoin(float parameter1, float parameter2);
    /// Ruby: (int) parameter1 gold, "sound/get_gem.ogg".
    void triggerRuby(float parameter1, float parameter2);
    /// Sapphire: (int) parameter1 gold, "sound/get_gem.ogg".
    void triggerSapphire(float parameter1, float parameter2);
    /// Beryl: (int) parameter1 gold, "sound/get_gem.ogg".
    void triggerBeryl(float parameter1, float parameter2);
    /// Magnet: the hero's magnet prop, "sound/get_item.ogg"; nothing without a hero.
    void triggerMagnet(float parameter1, float parameter2);
    /// Sprint: the hero's sprint prop, "sound/get_invincible.ogg"; nothing without a hero.
    void triggerSprint(float parameter1, float parameter2);
    /// Double injure: the hero's double damage prop, "sound/get_item.ogg"; nothing without a hero.
    void triggerDoubleInjure(float parameter1, float parameter2);
    /// Double score: the hero's double score prop, "sound/get_item.ogg"; nothing without a hero.
    void triggerDoubleScore(float parameter1, float parameter2);

    /// The step of a magnet pull towards an offset `d` (design units) for dt seconds at `force`
    /// design units per second: each axis limited so as not to pass d.
    static zen::Vec2 magnetStep(const zen::Vec2& d, float dt, float force);

protected:
    CArticle() = default;
    /// Binds the eight effects to the article table's parameters.
    void bindTriggers();
    /// Adds gold to the run and plays `sound`.
    void addGold(float parameter1, const char* sound);

    /// An effect bound to its two parameters.
    struct BoundTrigger {
        Trigger action = nullptr; ///< the effect
        float parameter1 = 0;     ///< the row's parameter1
        float parameter2 = 0;     ///< the row's parameter2
    };

    ArticleType m_eType = ARTICLE_NONE;
    BoundTrigger m_aTriggers[kTypeCount]; ///< one per type 0..7
};
