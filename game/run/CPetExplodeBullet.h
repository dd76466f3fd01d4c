#pragma once
// The exploding pet bullet (type 8): explodes on the monster it hits; with its ability it
// damages the whole row and flies on.

#include "game/run/CPetBullet.h"

/// An exploding bullet with an area flag.
class CPetExplodeBullet : public CPetBullet {
public:
    /// An exploding bullet for `pet`. Autoreleased; null (logged) when the picture is missing.
    static CPetExplodeBullet* create(CPet* pet, PetBulletType type, int speed);

    /// The explosion: the row (area flag) or an ordinary hit, and the explosion effect.
    void collideMonster(CMonster* monster) override;
    /// Used up; also clears the area flag.
    void setUsed() override;
    /// Sets the area flag.
    void triggerAbility() override;

    /// Damages the whole row and keeps flying.
    bool getArea() const { return m_bArea; }
    void setArea(bool area) { m_bArea = area; }

protected:
    CPetExplodeBullet() = default;
    friend class CPetBullet;

private:
    bool m_bArea = false;
};
