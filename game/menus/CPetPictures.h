#pragma once
// File names of a pet's pictures and icons, shared by the pet screens.

#include <string>

#include "game/data/GameEnums.h"

/// Builds the names of the pictures that show a pet (by its picture number and rare flag),
/// its bullet type and its attribute.
class CPetPictures {
public:
    /// Icon of an empty following slot.
    static constexpr const char* kEmptyIconFile = "ui/pet/PetIconItem/icon_empty.png";

    /// "ui/pet/PetIconItem/pet_<style>_<rare>.png".
    static std::string iconFile(int style, bool rare);
    /// "ui/pet/petIcon/pet_big_<style>_<rare>.webp".
    static std::string bigPictureFile(int style, bool rare);
    /// "ui/pet/bulletTypeIcon/pet_bulletType_<type>.png".
    static std::string bulletTypeIconFile(PetBulletType type);
    /// "ui/pet/propertyIcon/pet_attr_<attr>.png".
    static std::string attributeIconFile(BulletAttr attr);

private:
    CPetPictures() = delete;
};
