/*
 * Builds a pop-up grid of pet kinds once, at creation, and afterwards only reacts to taps.
 * Creation loads the sprite sheet, takes the sorted book list and the two following pets from the
 * archive, then walks the entries in ascending order, matching them against the list through one
 * forward-moving cursor. The outcome of a match stays in the button's tag, which a tap passes to
 * the description card through the archive's temporary selection. The archive's pet pointers are
 * read just while the grid is being built.
 */
#include "game/menus/CPetHandBook.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetHandBookDesc.h"
#include "game/menus/CPetPictures.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr zen::Color4B kDimColor{0, 0, 0, 200};
constexpr const char* kFont = "Arial";

// Turns fractions of a node's size into a point in that node's own space, so the result suits its
// children, not its siblings. For a 400 x 600 node, (0.5, 0.985) gives (200, 591).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string iconFile(int n)
{
    return CPetPictures::iconFile(CPetHandBook::entryStyle(n), CPetHandBook::entryRare(n));
}

/// Handbook order of a pet kind: picture number x 10 + rare, as the book list is sorted.
long long bookKey(int style, bool rare)
{
    // The cast comes before the multiplication, so the product is computed in 64 bits. Picture 3
    // gives 30 for the normal form and 31 for the rare one.
    return static_cast<long long>(style) * 10 + (rare ? 1 : 0);
}

} // namespace

CPetHandBook* CPetHandBook::create()
{
    return zen::createObject<CPetHandBook>();
}

CPetHandBook::~CPetHandBook()
{
    // The flag is set from the load's result, so a handbook whose init() failed earlier does not
    // remove a sheet it never added.
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

void CPetHandBook::show()
{
    if (getParent())
        return;
    if (zen::Scene* running = zen::Director::getInstance()->getRunningScene())
        running->addChild(this, 10);
}

int CPetHandBook::countEntries()
{
    const zen::FileUtils& files = zen::FileUtils::instance();
    int n = 0;
    // Probes the icon files from entry 0 upwards. The first missing index equals the count, so a
    // gap in the files hides every entry behind it.
    while (files.isFileExist(iconFile(n)))
        ++n;
    return n;
}

bool CPetHandBook::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    // The sheet has to be in the cache before buildLayout(), which creates sprites by frame name.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The handbook's pictures are missing.");
        return false;
    }
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->getPetBookList(m_vBookList);
    m_aFollowPets[0] = archive->getFollowPetInfo(PET_FOLLOW_LEFT);
    m_aFollowPets[1] = archive->getFollowPetInfo(PET_FOLLOW_RIGHT);
    return buildLayout();
}

// Merges two ascending sequences: `next` only moves forward, so the caller must start it at 0 and
// ask for entries in rising order. With list keys 10, 20, 31, entry 0 (key 10) takes the first
// pet, entry 1 (key 11) finds none and leaves the cursor on 20, and entry 2 (key 20) takes the
// second.
const PetArchiveInfo* CPetHandBook::collectedPet(int n, std::size_t& next) const
{
    const long long key = bookKey(entryStyle(n), entryRare(n));
    // Pets of kinds without an entry before this one (no picture, say) are passed over, so one
    // unknown pet does not stop the count of every entry after it.
    while (next < m_vBookList.size() && bookKey(m_vBookList[next]->style, m_vBookList[next]->rare) < key)
        ++next;
    if (next < m_vBookList.size() && bookKey(m_vBookList[next]->style, m_vBookList[next]->rare) == key)
        return m_vBookList[next++];
    // Following pets are looked up separately, without touching the cursor, so they count as
    // collected even when the book list has no pet of their kind.
    for (const PetArchiveInfo* pet : m_aFollowPets)
        if (pet && bookKey(pet->style, pet->rare) == key)
            return pet;
    return nullptr;
}

bool CPetHandBook::buildLayout()
{
    zen::Sprite* background = zen::Sprite::create("ui/pet/pet_handBook_BackGround.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("pet_handBook_title.png");
    zen::Sprite* counterPan = zen::Sprite::createWithSpriteFrameName("digitalPan.png");
    zen::Menu* menu = zen::Menu::create();
    if (!background || !heading || !counterPan || !menu)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    heading->setPosition(inside(background, 0.5f, 0.985f));
    background->addChild(heading, 2);
    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 1);
    setModelMenu(menu);

    const zen::Size& size = background->getContentSize();
    const int entries = countEntries();
    std::size_t next = 0;
    for (int n = 0; n < entries; ++n) {
        zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("pet_handBook_item.png");
        zen::Sprite* icon = zen::Sprite::create(iconFile(n));
        if (!face || !icon)
            return false;
        icon->setPosition(inside(face, 0.5f, 0.5f));
        face->addChild(icon);
        CMenuItemSimple* item = CMenuItemSimple::createWithSprite(face, this,
                                                                  zen::toSelCallFuncO(&CPetHandBook::menu_entry));
        if (!item)
            return false;
        // -1 marks the entry as not collected until a pet is found; menu_entry() ignores buttons
        // with this tag.
        item->setTag(-1);
        // Fills rows from the left, top row first. Entry 5 is column 1, row 1, which puts it at
        // 0.39 of the width and 0.69 of the height.
        item->setPosition((0.18f + 0.21f * static_cast<float>(n % kColumns)) * size.width,
                          (0.87f - 0.18f * static_cast<float>(n / kColumns)) * size.height);
        menu->addChild(item);
        m_vEntries.push_back(item);

        if (const PetArchiveInfo* pet = collectedPet(n, next)) {
            icon->setColor(zen::Color3B{255, 255, 255});
            item->setTag(pet->id);
            ++m_nCollected;
        } else {
            icon->setColor(zen::Color3B{0, 0, 0});
        }
    }

    char counter[32];
    // The text is made after the loop because m_nCollected is final only then. Two ints with
    // signs, the slash and the terminator need at most 24 characters.
    std::snprintf(counter, sizeof counter, "%d/%d", m_nCollected, entries);
    m_pCounter = zen::LabelTrueType::create(counter, kFont, 27.f);
    m_pCloseItem = CMenuItemSimple::createWithSpriteFrameName("pet_handBook_ensure_Btn.png", this,
                                                              zen::toSelCallFuncO(&CPetHandBook::menu_close));
    if (!m_pCounter || !m_pCloseItem)
        return false;
    counterPan->setPosition(inside(background, 0.27f, 0.04f));
    background->addChild(counterPan, 1);
    m_pCounter->setPosition(inside(counterPan, 0.58f, 0.5f));
    counterPan->addChild(m_pCounter);
    m_pCloseItem->setPosition(inside(background, 0.73f, 0.04f));
    menu->addChild(m_pCloseItem);
    return true;
}

zen::MenuItem* CPetHandBook::getEntry(int n) const
{
    return n >= 0 && n < getEntryCount() ? m_vEntries[static_cast<std::size_t>(n)] : nullptr;
}

void CPetHandBook::menu_entry(zen::Ref* sender)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    auto* item = dynamic_cast<zen::MenuItem*>(sender);
    if (!item || item->getTag() == -1)
        return;
    // The selection must be stored before the card is created, since the card reads the id in its
    // init().
    CArchiveUtil::sharedArchive()->setTempSelectPet(item->getTag());
    if (CPetHandBookDesc* card = CPetHandBookDesc::create())
        card->show();
}

void CPetHandBook::menu_close(zen::Ref* sender)
{
    (void)sender;
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    // Removal comes last because it may drop the final reference to this layer.
    removeFromParent();
}
