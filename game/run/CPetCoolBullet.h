#pragma once
// The freezing pet bullet (type 6): slows the monster it hits, or a whole row with its ability.

#include "game/run/CPetBullet.h"

/// A freezing bullet; it passes through the boss. Its area flag freezes the whole row.
class CPetCoolBullet : public CPetBullet {
public:
    /// Slow factor given to a frozen monster.
    static constexpr float kFreezeFactor = 2.f;
    /// Seconds a monster stays frozen.
    static constexpr float kFreezeSeconds = 2.f;
    /// Largest y difference of a monster in the frozen row, design units.
    static constexpr float kRowRange = 10.f;

    /// A freezing bullet for `pet`. Autoreleased; null (logged) when the picture is missing.
    static CPetCoolBullet* create(CPet* pet, PetBulletType type, int speed);

    /// Freezes the hit monster (or its row), damages it and is used up; ignores the boss and the dead.
    void collideMonster(CMonster* monster) override;
    /// Used up; also clears the area flag.
    void setUsed() override;
    /// Sets the area flag.
    void triggerAbility() override;

    /// Freezes the whole row on a hit.
    bool getArea() const { return m_bArea; }
    void setArea(bool area) { m_bArea = area; }

protected:
    CPetCoolBullet() = default;
    friend class CPetBullet;

private:
    bool m_bArea = false;
};
