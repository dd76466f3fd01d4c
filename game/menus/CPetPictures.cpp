/*
 * Formats picture paths from a pet's numbers. No file is looked for, so a caller must cope with a
 * picture that doesn't exist. Style 7 with the rare flag gives "pet_7_1.png" as the icon's name.
 */
#include "game/menus/CPetPictures.h"

#include <cstdio>

std::string CPetPictures::iconFile(int style, bool rare)
{
    char name[64];
    std::snprintf(name, sizeof name, "ui/pet/PetIconItem/pet_%d_%d.png", style, rare ? 1 : 0);
    return name;
}

std::string CPetPictures::bigPictureFile(int style, bool rare)
{
    char name[64];
    std::snprintf(name, sizeof name, "ui/pet/petIcon/pet_big_%d_%d.webp", style, rare ? 1 : 0);
    return name;
}

std::string CPetPictures::bulletTypeIconFile(PetBulletType type)
{
    // The longest of these paths: 41 fixed characters, up to 11 for an int and the terminator make
    // 53, within 64.
    char name[64];
    std::snprintf(name, sizeof name, "ui/pet/bulletTypeIcon/pet_bulletType_%d.png", static_cast<int>(type));
    return name;
}

std::string CPetPictures::attributeIconFile(BulletAttr attr)
{
    char name[64];
    std::snprintf(name, sizeof name, "ui/pet/propertyIcon/pet_attr_%d.png", static_cast<int>(attr));
    return name;
}
