#pragma once
// One pet the player owns, as the archive stores it.

#include "game/data/GameEnums.h"

/// An owned pet; the archive keeps them in a map ordered by id.
struct PetArchiveInfo {
    int id = 0;                                   ///< unique pet id (1-based), the map key
    PetBulletType bulletType = PET_BULLET_PLAIN1; ///< kind of bullet it fires
    BulletAttr attr = BULLET_ATTR_NONE;           ///< elemental attribute of its bullets
    bool rare = false;                            ///< rare form
    int style = 0;                                ///< picture number
    int level = 0;                                ///< level (0-based)
    int exp = 0;                                  ///< experience within the level; -1 on a fusion gate
};
