#pragma once
// The pet handbook: every pet kind in its normal and rare form, the collected ones in colour.

#include <vector>

#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Ref;
class Sprite;
} // namespace zen
struct PetArchiveInfo;

/// A pop-up grid of handbook entries over the pet screen. Entry n is pet picture n / 2 + 1 in
/// its normal (n even) or rare (n odd) form; the grid ends at the first entry without an icon.
class CPetHandBook : public CModalLayer {
public:
    /// Entries per row.
    static constexpr int kColumns = 4;
    /// Sheet of the handbook's and the description card's pictures.
    static constexpr const char* kSheetFile = "ui/pet/petHandBook.plist";

    /// A handbook built from the archive. Autoreleased; null when its pictures are missing.
    static CPetHandBook* create();
    bool init() override;
    /// Unloads the sheet.
    ~CPetHandBook() override;
    /// Adds the handbook to the running scene at z-order 10.
    void show();

    /// Picture number of entry `n`.
    static int entryStyle(int n) { return n / 2 + 1; }
    /// Rare flag of entry `n`.
    static bool entryRare(int n) { return n % 2 == 1; }
    /// Number of entries: icons exist for entries 0 .. count - 1.
    static int countEntries();

    /// An entry: opens the description card of the collected pet behind it.
    void menu_entry(zen::Ref* sender);
    /// The confirm button: closes the handbook.
    void menu_close(zen::Ref* sender);

    /// Number of entries.
    int getEntryCount() const { return static_cast<int>(m_vEntries.size()); }
    /// Number of collected entries.
    int getCollectedCount() const { return m_nCollected; }
    /// The button of entry `n`, or null; its tag is the collected pet's id, -1 when not collected.
    zen::MenuItem* getEntry(int n) const;
    /// The "%d/%d" counter.
    zen::LabelTrueType* getCounterLabel() const { return m_pCounter; }
    /// The confirm button.
    zen::MenuItem* getCloseButton() const { return m_pCloseItem; }

    /// Use create(); public for the engine's two-phase construction.
    CPetHandBook() = default;

private:
    bool buildLayout();
    /// The pet collected for entry `n` (advancing through the book list), or null.
    const PetArchiveInfo* collectedPet(int n, std::size_t& next) const;

    bool m_bSheetLoaded = false;                 ///< petHandBook.plist is loaded
    int m_nCollected = 0;                        ///< collected entries
    std::vector<PetArchiveInfo*> m_vBookList;    ///< one pet per kind, in handbook order
    const PetArchiveInfo* m_aFollowPets[2] = {}; ///< the two following pets (null when none)
    std::vector<zen::MenuItem*> m_vEntries;      ///< children of the menu, by entry
    zen::LabelTrueType* m_pCounter = nullptr;    ///< child of the counter panel
    zen::MenuItem* m_pCloseItem = nullptr;       ///< child of the menu
};
