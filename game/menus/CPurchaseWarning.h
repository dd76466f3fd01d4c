#pragma once
// The target of a purchase screen's warning box: remembers which screen the box leads to.

#include "engine/base/Ref.h"
#include "game/data/GameEnums.h"

/// Kept alive by its message box; the box's ok button opens the purchase screen of its sale type.
class CPurchaseWarning : public zen::Ref {
public:
    /// A warning target for `type`. Autoreleased.
    static CPurchaseWarning* create(SaleType type);
    bool init(SaleType type);

    /// The box's ok button: opens the purchase screen (without a further warning).
    void onOk(zen::Ref* sender);
    /// The sale type of the screen it opens.
    SaleType getSaleType() const { return m_eType; }

    /// Use create(); public for the engine's two-phase construction.
    CPurchaseWarning() = default;

private:
    SaleType m_eType = SALE_POWER; ///< screen to open
};
