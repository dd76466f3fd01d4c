#pragma once
// The page that explains the five bullet attributes in pictures.

#include "game/ui/CModalLayer.h"

namespace zen {
class MenuItem;
class Sprite;
} // namespace zen

/// A pop-up on the running scene (z 10, above the attribute panel), closed by its button.
class CAttributeDescribe : public CModalLayer {
public:
    /// Pictures on the page, top to bottom.
    static constexpr int kPictureCount = 5;
    /// Frame names of those pictures.
    static const char* const kPictures[kPictureCount];

    /// The page, not yet shown. Autoreleased; null when a picture is missing.
    static CAttributeDescribe* create();
    /// Loads the attribute sheet (unless already loaded) and builds the page.
    bool init() override;
    /// Unloads the sheet if this page loaded it.
    ~CAttributeDescribe() override;

    /// The close button: removes the page.
    void menu_close(zen::Ref* sender);

    /// Picture `i` (0..4), or null.
    zen::Sprite* getPicture(int i) const;
    /// The background.
    zen::Sprite* getBackground() const { return m_pBackground; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }

    /// Use create(); public for the engine's two-phase construction.
    CAttributeDescribe() = default;

private:
    bool m_bSheetLoaded = false;                  ///< this page loaded the sheet
    zen::Sprite* m_pBackground = nullptr;         ///< child
    zen::Sprite* m_aPictures[kPictureCount] = {}; ///< children of the background
    zen::MenuItem* m_pCloseButton = nullptr;      ///< child of the menu
};
