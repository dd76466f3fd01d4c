/*
 * Lists the pets that can be fused into the selected one, fuses the one the player confirms, and
 * plays an effect over the result. The table asks this layer for its cells, and the layer passes
 * touches on to the menus inside them, so it can tell a tap from a scroll. A tap stores a pet id,
 * the message box confirms it, and the archive is changed and saved before the effect starts. The
 * effect then runs as a chain: two pictures meet, the animation is polled to its half, the kept
 * pet bobs, and the list is read again. A missing picture or animation shortens that chain but
 * does not undo the fusion.
 */
#include "game/menus/ConfusionLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPetPictures.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr int kCellMenuTag = 1;
// The table's window inside the background, as fractions of it.
constexpr float kTableLeft = 0.06f, kTableBottom = 0.11f, kTableWidth = 0.8f, kTableHeight = 0.75f;
constexpr float kRowHeight = 176.f;
// The effect dims the screen so that the pictures and the flash stand out.
constexpr zen::Color4B kEffectDim{0, 0, 0, 170};

// Turns fractions of a node's size into a position for its children, so the layout follows the
// picture's size: (0.5, 0.5) is the middle.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string bigPicture(const PetArchiveInfo& pet)
{
    return CPetPictures::bigPictureFile(pet.style, pet.rare);
}

} // namespace

// [SECTION] Factory and layout

ConfusionLayer* ConfusionLayer::create()
{
    return zen::createObject<ConfusionLayer>();
}

zen::Scene* ConfusionLayer::scene()
{
    CBaseScene* scene = CBaseScene::create();
    // The layer stays null when the scene could not be made, so the one test below covers both
    // failures.
    ConfusionLayer* layer = scene ? create() : nullptr;
    if (!layer)
        return nullptr;
    scene->setMainLayer(layer);
    return scene;
}

ConfusionLayer::~ConfusionLayer()
{
    // An effect still on screen belongs to the running scene; it must not outlive its pictures' sheet.
    if (m_pEffectLayer && m_pEffectLayer->getParent())
        m_pEffectLayer->removeFromParent();
    // The flags limit the unloading to what init() really loaded, also when init() gave up
    // halfway.
    if (m_bEffectLoaded)
        zen::SkeletonCache::instance().removeFileInfo(kEffectFile);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

void ConfusionLayer::show()
{
    if (getParent())
        return;
    // Z-order 10 is one below kEffectZOrder, so the fusion's effect layer lies above this one when
    // both have the same parent.
    if (zen::Scene* running = zen::Director::getInstance()->getRunningScene())
        running->addChild(this, 10);
}

bool ConfusionLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    m_pArchive = CArchiveUtil::sharedArchive();
    // The sheet has to be loaded before buildLayout(), which takes its heading, slider and back
    // button from it.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The fusion screen's pictures are missing.");
        return false;
    }
    // Without its animation the fusion still happens; the effect is then cut short.
    m_bEffectLoaded = zen::SkeletonCache::instance().addFileInfo(kEffectFile);
    if (!buildLayout())
        return false;
    // Comes after buildLayout() because it uses the table, the slider and the empty label without
    // testing them for null.
    reloadList();
    return true;
}

bool ConfusionLayer::buildLayout()
{
    m_pBackground = zen::Sprite::create("ui/pet/pet_handBook_BackGround.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("confusion_word.png");
    zen::Menu* menu = zen::Menu::create();
    if (!m_pBackground || !heading || !menu)
        return false;
    m_pBackground->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pBackground);
    heading->setPosition(inside(m_pBackground, 0.5f, 0.935f));
    m_pBackground->addChild(heading, 2);

    const zen::Size& bg = m_pBackground->getContentSize();
    m_obTableSize = zen::Size{kTableWidth * bg.width, kTableHeight * bg.height};
    // Set before the table is created with this layer as its source, since cellSize() answers from
    // this field.
    m_obCellSize = zen::Size{m_obTableSize.width, kRowHeight};
    m_pTableView = zen::TableView::create(this, m_obTableSize);
    if (!m_pTableView)
        return false;
    m_pTableView->setDirection(zen::ScrollView::Direction::Vertical);
    m_pTableView->setFillOrder(zen::TableView::FillOrder::TopDown);
    m_pTableView->setTableListener(this);
    // This layer tells taps from drags itself (summed travel), so the view must not cancel menus.
    m_pTableView->setCancelsMenusOnDrag(false);
    m_pTableView->setPosition(kTableLeft * bg.width, kTableBottom * bg.height);
    m_pBackground->addChild(m_pTableView, 1);

    m_pEmptyLabel = zen::LabelTrueType::create(CStringSet::sharedInstance()->getLocalValue("without_pet"), kFont, 28.f,
                                               zen::Size{0.8f * bg.width, 0.f}, zen::TextAlign::Center);
    if (!m_pEmptyLabel)
        return false;
    m_pEmptyLabel->setPosition(inside(m_pBackground, 0.5f, 0.5f));
    m_pBackground->addChild(m_pEmptyLabel, 2);

    // The slider's value is the table's position, 3 at the top to 97 at the bottom; with nothing
    // to scroll it stands at the end.
    m_pSlider = zen::Slider::create("confusion_progress.png", "confusion_thumd_icon.png",
                                    zen::Slider::Orientation::Vertical);
    if (!m_pSlider)
        return false;
    // Centres the slider on the table's height, just right of its edge: x is 0.06 + 0.8 + 0.055 =
    // 0.915 of the background's width, y is 0.11 + 0.375 = 0.485 of its height.
    m_pSlider->setPosition((kTableLeft + kTableWidth + 0.055f) * bg.width,
                           (kTableBottom + 0.5f * kTableHeight) * bg.height);
    m_pSlider->setFollowThreshold(0.1f);
    m_pSlider->setFollowLimits(3.f, 97.f);
    m_pBackground->addChild(m_pSlider, 2);
    m_pSlider->followScrollView(m_pTableView);

    menu->setPosition(0.f, 0.f);
    m_pBackground->addChild(menu, 3);
    m_pBackItem = CMenuItemSimple::createWithSpriteFrameName("confusion_back_item.png", this,
                                                             zen::toSelCallFuncO(&ConfusionLayer::menu_back));
    if (!m_pBackItem)
        return false;
    m_pBackItem->setPosition(inside(m_pBackground, 0.5f, 0.055f));
    menu->addChild(m_pBackItem);
    return true;
}

// [SECTION] The candidate list

void ConfusionLayer::reloadList()
{
    std::vector<PetArchiveInfo*> pets;
    // The pointers are used only inside this call to copy the ids; later code looks each pet up
    // again by id, as a fusion or another archive change may have altered the records.
    m_pArchive->getCompoundPetList(pets, m_pArchive->getTempSelectPet());
    m_vCandidates.clear();
    for (const PetArchiveInfo* pet : pets)
        m_vCandidates.push_back(pet->id);
    // Rounds up, so a partly filled row counts: 7 candidates give (7 + 2) / 3 = 3 rows, and 0
    // candidates give 2 / 3 = 0.
    m_nRows = (static_cast<int>(m_vCandidates.size()) + kColumns - 1) / kColumns;
    m_pEmptyLabel->setVisible(m_vCandidates.empty());
    // A touch that followed a button of the old rows ends here.
    if (m_pTouchMenu)
        m_pTouchMenu->cancelTracking();
    m_pTouchMenu = nullptr;
    m_bMenuTouched = false;
    // The ids and the row count must be up to date before this call, because the table gets its
    // content through cellCount() and cellAt(). The slider is synchronised last, from the reloaded
    // table.
    m_pTableView->reloadData();
    m_pSlider->syncWithScrollView();
}

std::size_t ConfusionLayer::cellCount(zen::TableView* table)
{
    (void)table;
    return static_cast<std::size_t>(m_nRows);
}

zen::Size ConfusionLayer::cellSize(zen::TableView* table, std::size_t index)
{
    (void)table;
    (void)index;
    return m_obCellSize;
}

zen::TableViewCell* ConfusionLayer::cellAt(zen::TableView* table, std::size_t index)
{
    // A recycled cell already carries its menu, found by tag; only a new cell gets one built.
    zen::TableViewCell* cell = table->dequeueCell();
    zen::Menu* menu = cell ? dynamic_cast<zen::Menu*>(cell->getChildByTag(kCellMenuTag)) : nullptr;
    if (!cell) {
        cell = zen::TableViewCell::create();
        menu = zen::Menu::create();
        if (!cell || !menu)
            return nullptr;
        // The layer hands this menu its touches, so it must not take them itself.
        menu->setTouchEnabled(false);
        menu->setPosition(0.f, 0.f);
        menu->setTag(kCellMenuTag);
        cell->addChild(menu);
    }
    if (!menu)
        return cell;
    // A recycled cell still holds the buttons of the row it showed before, so they go before the
    // new ones are added.
    menu->removeAllChildren();

    for (int column = 0; column < kColumns; ++column) {
        // Row 2, column 1 is candidate 2 * 3 + 1 = 7; with 7 candidates (0 to 6) the loop stops
        // there and the last row shows a single button.
        const std::size_t at = index * kColumns + static_cast<std::size_t>(column);
        if (at >= m_vCandidates.size())
            break;
        // A pet that is no longer found is skipped and leaves a gap; the others keep their places,
        // since a button's position comes from its column and not from how many were added.
        const PetArchiveInfo* pet = m_pArchive->getOwnPetArchive(m_vCandidates[at]);
        zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("confusion_pet_item.png");
        if (!pet || !face)
            continue;
        if (zen::Sprite* icon = zen::Sprite::create(CPetPictures::iconFile(pet->style, pet->rare))) {
            icon->setPosition(inside(face, 0.5f, 0.5f));
            face->addChild(icon, 1);
        }
        if (pet->attr != BULLET_ATTR_NONE) {
            if (zen::Sprite* attr = zen::Sprite::create(CPetPictures::attributeIconFile(pet->attr))) {
                attr->setPosition(inside(face, 0.13f, 0.2f));
                face->addChild(attr, 2);
            }
        }
        CMenuItemSimple* button = CMenuItemSimple::createWithSprite(
            face, this, zen::toSelCallFuncO(&ConfusionLayer::menu_cofusion));
        if (!button)
            continue;
        // The tag carries the pet's id to menu_cofusion(), and getCandidateButton() searches by it
        // too.
        button->setTag(pet->id);
        // Centres each button in its third of the row: at 1/6, 1/2 and 5/6 of the width.
        button->setPosition((static_cast<float>(column) + 0.5f) * m_obCellSize.width / kColumns,
                            0.5f * m_obCellSize.height);
        menu->addChild(button);
    }
    return cell;
}

zen::MenuItem* ConfusionLayer::getCandidateButton(int id) const
{
    // Tries every row and skips those for which the table has no cell at the moment, so a
    // candidate can exist in the list and still give null here.
    for (std::size_t row = 0; row < static_cast<std::size_t>(m_nRows); ++row) {
        zen::TableViewCell* cell = m_pTableView->cellAtIndex(row);
        zen::Node* menu = cell ? cell->getChildByTag(kCellMenuTag) : nullptr;
        if (!menu)
            continue;
        if (auto* item = dynamic_cast<zen::MenuItem*>(menu->getChildByTag(id)))
            return item;
    }
    return nullptr;
}

// [SECTION] Taps against drags

bool ConfusionLayer::onTouchBegan(zen::Touch* touch)
{
    // Clears what an earlier touch left behind before any early return, so a refused touch cannot
    // act on an old menu.
    m_bMenuTouched = false;
    m_pTouchMenu = nullptr;
    m_fTouchTravel = 0.f;
    if (!touch || !isVisible() || !m_pTableView->containsWorldPoint(touch->getLocation()))
        return false;
    m_obTouchStart = touch->getLocation();
    // Offers the touch to the rows' menus in turn and stops at the first that takes it, so at most
    // one menu follows a touch.
    for (std::size_t row = 0; row < static_cast<std::size_t>(m_nRows) && !m_bMenuTouched; ++row) {
        zen::TableViewCell* cell = m_pTableView->cellAtIndex(row);
        auto* menu = cell ? dynamic_cast<zen::Menu*>(cell->getChildByTag(kCellMenuTag)) : nullptr;
        if (menu && menu->onTouchBegan(touch)) {
            m_pTouchMenu = menu;
            m_bMenuTouched = true;
        }
    }
    // The touch is taken even when no button was hit; m_bMenuTouched then stays false and the
    // later handlers pass nothing on.
    return true;
}

void ConfusionLayer::onTouchMoved(zen::Touch* touch)
{
    // The distance from the start is added on every move, as the screen always measured it.
    m_fTouchTravel += std::fabs(touch->getLocation().y - m_obTouchStart.y);
    if (m_bMenuTouched && m_pTouchMenu)
        m_pTouchMenu->onTouchMoved(touch);
}

void ConfusionLayer::onTouchEnded(zen::Touch* touch)
{
    if (m_bMenuTouched && m_pTouchMenu) {
        // The local reference keeps the menu alive while its button's callback runs. The fields
        // are cleared first, so a reloadList() during that callback finds no touch to cancel.
        zen::RefPtr<zen::Menu> menu = m_pTouchMenu;
        m_pTouchMenu = nullptr;
        m_bMenuTouched = false;
        // A total of exactly 20 is still a tap. Beyond that the menu gets a cancel instead of an
        // end, so that scrolling the table does not press the button under the finger.
        if (m_fTouchTravel <= kTapTravel)
            menu->onTouchEnded(touch);
        else
            menu->onTouchCancelled(touch);
    }
}

void ConfusionLayer::onTouchCancelled(zen::Touch* touch)
{
    if (m_bMenuTouched && m_pTouchMenu)
        m_pTouchMenu->onTouchCancelled(touch);
    m_pTouchMenu = nullptr;
    m_bMenuTouched = false;
}

// [SECTION] Fusion

void ConfusionLayer::menu_cofusion(zen::Ref* sender)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    auto* item = dynamic_cast<zen::MenuItem*>(sender);
    // Only the id is remembered here; the fusion waits for menu_ensureConfusion(). A sender that
    // is not a menu item gives -1 and opens no box.
    m_nChosenId = item ? item->getTag() : -1;
    if (m_nChosenId == -1)
        return;
    CMsgBox* box = CMsgBox::create(CStringSet::sharedInstance()->getLocalValue("confusion_tip"), MSG_BTN_CANCEL,
                                   MSG_BTN_OK, this, nullptr,
                                   zen::toSelCallFuncO(&ConfusionLayer::menu_ensureConfusion));
    if (box)
        box->show();
}

void ConfusionLayer::menu_ensureConfusion(zen::Ref* sender)
{
    (void)sender;
    CPlatformUtil* platform = CPlatformUtil::sharedInstance();
    platform->playEffect("sound/touch.ogg");
    platform->playEffect("sound/confusionPet.ogg");

    const int keptId = m_pArchive->getTempSelectPet();
    const int chosenId = m_nChosenId;
    // Both pets are looked up afresh, as time has passed since the button was pressed. A running
    // effect also refuses the fusion, since it uses the same picture and layer fields.
    const PetArchiveInfo* kept = m_pArchive->getOwnPetArchive(keptId);
    const PetArchiveInfo* chosen = m_pArchive->getOwnPetArchive(chosenId);
    if (!kept || !chosen || isAnimating())
        return;
    // The record is copied because the fusion consumes this pet; its picture is made from the copy
    // afterwards, and `chosen` is not read again.
    const PetArchiveInfo chosenBefore = *chosen;
    if (!m_pArchive->compoundPet(keptId, chosenId))
        return;
    // Saved before the effect begins, so whatever cuts the effect short, the fusion itself is
    // already stored.
    m_pArchive->saveArchive();
    m_nChosenId = -1;
    m_nKeptId = keptId;
    // The consumed pet leaves the list before anything else can be pressed.
    reloadList();

    m_pEffectLayer = CModalLayer::createWithColor(kEffectDim);
    zen::Menu* swallow = zen::Menu::create();
    // The pointer is reset even if only the menu failed: isAnimating() tests it, and a leftover
    // layer would block every later fusion.
    if (!m_pEffectLayer || !swallow) {
        m_pEffectLayer = nullptr;
        return;
    }
    // An empty menu: the layer only holds every touch back while the effect plays.
    m_pEffectLayer->setModelMenu(swallow);
    // The layer becomes a sibling of this one, not a child, so it does not go away together with
    // it; the destructor removes it for that reason.
    zen::Node* host = getParent() ? getParent() : zen::Director::getInstance()->getRunningScene();
    if (host)
        host->addChild(m_pEffectLayer.get(), kEffectZOrder);

    const zen::Vec2 centre{CDisplay::cx, CDisplay::cy};
    m_pChosenPicture = zen::Sprite::create(bigPicture(chosenBefore));
    // Looked up again after the fusion, so the picture matches the style and rarity the kept pet
    // has now.
    if (const PetArchiveInfo* keptAfter = m_pArchive->getOwnPetArchive(keptId))
        m_pKeptPicture = zen::Sprite::create(bigPicture(*keptAfter));
    if (m_pKeptPicture) {
        m_pKeptPicture->setPosition(CDisplay::left + 30.f, CDisplay::cy);
        m_pEffectLayer->addChild(m_pKeptPicture.get(), 5);
        m_pKeptPicture->runAction(
            zen::Sequence::create({zen::DelayTime::create(0.2f), zen::MoveTo::create(0.4f, centre)}));
    }
    if (!m_pChosenPicture) {
        // Nothing to wait for: the animation starts at once.
        onPicturesMet();
        return;
    }
    // Mirrors the kept pet's path from the other side. Both wait 0.2 s and move for 0.4 s, so they
    // meet after 0.6 s; only this picture's sequence reports the meeting, which keeps it to one
    // call.
    m_pChosenPicture->setPosition(CDisplay::right - 30.f, CDisplay::cy);
    m_pEffectLayer->addChild(m_pChosenPicture.get(), 5);
    m_pChosenPicture->runAction(zen::Sequence::create({zen::DelayTime::create(0.2f), zen::MoveTo::create(0.4f, centre),
                                                       zen::CallFunc::create(this, &ConfusionLayer::onPicturesMet)}));
}

void ConfusionLayer::onPicturesMet()
{
    if (!m_pEffectLayer)
        return;
    // The kept pet's picture is only hidden, because revealKeptPet() shows it again; the consumed
    // pet's picture is dropped for good.
    if (m_pKeptPicture)
        m_pKeptPicture->setVisible(false);
    if (m_pChosenPicture) {
        m_pChosenPicture->removeFromParent();
        m_pChosenPicture = nullptr;
    }
    m_pEffectNode = m_bEffectLoaded ? zen::SkeletonNode::create(kEffectArmature) : nullptr;
    if (!m_pEffectNode || !m_pEffectNode->getAnimation()->playWithIndex(0)) {
        // Without the animation the kept pet shows itself at once.
        m_pEffectNode = nullptr;
        revealKeptPet();
        return;
    }
    m_pEffectNode->setPosition(CDisplay::cx, CDisplay::cy);
    m_pEffectLayer->addChild(m_pEffectNode.get(), 10);
    // Without this reset a value left from an earlier effect, say 0.6, would make a first poll of
    // 0.0 look like a wrap and end the wait at once.
    m_fLastProgress = 0.f;
    schedule(&ConfusionLayer::pollEffect);
}

void ConfusionLayer::pollEffect(float dt)
{
    (void)dt;
    zen::SkeletonPlayer* player = m_pEffectNode ? m_pEffectNode->getAnimation() : nullptr;
    if (player) {
        const float progress = player->getProgress();
        // A looping movement may start over between two polls; that counts as past the half.
        const bool wrapped = progress < m_fLastProgress;
        m_fLastProgress = progress;
        // Waits only while the movement plays in its first half. Polls of 0.3 and 0.48 wait and
        // 0.55 goes on; polls of 0.45 and then 0.1 go on too, as the value fell. A movement that
        // stopped or completed also goes on, so the touch-blocking layer cannot stay up waiting
        // for it.
        if (progress < 0.5f && !wrapped && !player->isComplete() && player->isPlaying())
            return;
    }
    // Stops the polling first, so the reveal is started once. The animation's node stays in the
    // layer and goes away with it in onEffectDone().
    unschedule(&ConfusionLayer::pollEffect);
    revealKeptPet();
}

void ConfusionLayer::revealKeptPet()
{
    if (!m_pKeptPicture) {
        onEffectDone();
        return;
    }
    m_pKeptPicture->setVisible(true);
    // If the consumed pet's picture was missing, the kept one may still be on its way to the
    // middle; that move would disturb the bobbing, so it is stopped before the position is set.
    m_pKeptPicture->stopAllActions();
    m_pKeptPicture->setPosition(CDisplay::cx, CDisplay::cy);
    const zen::Vec2 up{0.f, 100.f}, down{0.f, -100.f};
    // The moves cancel out, so the picture fades at the centre: four moves and the fade, 0.2 s
    // each, take 1 s before onEffectDone() runs.
    m_pKeptPicture->runAction(zen::Sequence::create({zen::MoveBy::create(0.2f, up), zen::MoveBy::create(0.2f, down),
                                                     zen::MoveBy::create(0.2f, up), zen::MoveBy::create(0.2f, down),
                                                     zen::FadeOut::create(0.2f),
                                                     zen::CallFunc::create(this, &ConfusionLayer::onEffectDone)}));
}

void ConfusionLayer::onEffectDone()
{
    unschedule(&ConfusionLayer::pollEffect);
    if (m_pEffectLayer)
        m_pEffectLayer->removeFromParent();
    // Clearing this makes isAnimating() false and allows the next fusion. The node and the
    // pictures are children of the layer and leave the screen with it; the fields only drop their
    // references.
    m_pEffectLayer = nullptr;
    m_pEffectNode = nullptr;
    m_pKeptPicture = nullptr;
    m_pChosenPicture = nullptr;
    m_nKeptId = 0;
    reloadList();
}

void ConfusionLayer::menu_back(zen::Ref* sender)
{
    (void)sender;
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CSceneManager::sharedManager()->runPrevSceneWithTransition();
}
