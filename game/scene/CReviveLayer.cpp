/*
 * Stops a lost run with a choice between paying to go on and ending it, and settles the run's
 * results when it ends. showAfter opens the offer and uses up one of the allowed revives,
 * startCountdown schedules countdownTick, and the count running out leads to endGame, as does the
 * cancel button. Diamonds or a finished video lead to revive instead, which resumes the game layer
 * and hides the offer. m_bEnded is set once by endGame and from then on blocks showing, reviving
 * and ending again.
 */
#include "game/scene/CReviveLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"
#include "game/scene/CGameLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kCountdownFont = "game/ui/fnt_revive_countdown.png";
constexpr const char* kDiamondFont = "game/ui/fnt_diamond.png";

void playTouch()
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
}

void setNumber(zen::LabelFixedWidth* label, int value)
{
    // Room for the longest 32-bit value: -2147483648 takes 11 characters and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

} // namespace

CReviveLayer* CReviveLayer::create()
{
    return zen::createObject<CReviveLayer>();
}

CReviveLayer::~CReviveLayer()
{
    // The flag is set only after init has registered both observers, so a layer whose init failed
    // has none to remove.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CReviveLayer::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The revive offer's pictures are missing.");
        return false;
    }
    // Needs the sheet loaded above, and must come before the observers: onDiamondChange writes to
    // a label that is made here.
    if (!buildBoard())
        return false;
    zen::NotificationCenter* centre = zen::NotificationCenter::getInstance();
    centre->addObserver(this, &CReviveLayer::onVideoReviveDone, "reward_video_done");
    centre->addObserver(this, &CReviveLayer::onDiamondChange, "diamond_change");
    m_bObserving = true;
    setVisible(false);
    return true;
}

// [SECTION] Layout

bool CReviveLayer::buildBoard()
{
    m_pBoard = zen::Sprite::createWithSpriteFrameName("revive_bkg.png");
    m_pPurchaseButton = CMenuItemSimple::createWithSpriteFrameName("btn_purchase_diamond.png", this,
                                                                   zen::toSelCallFuncO(&CReviveLayer::onPurchase));
    m_pReviveButton = CMenuItemSimple::createWithSpriteFrameName("btn_revive.png", this,
                                                                 zen::toSelCallFuncO(&CReviveLayer::onRevive));
    m_pCancelButton = CMenuItemSimple::createWithSpriteFrameName("btn_cancel.png", this,
                                                                 zen::toSelCallFuncO(&CReviveLayer::onCancel));
    m_pCountdownLabel = zen::LabelFixedWidth::create("0", kCountdownFont, 27, 36, '0');
    m_pReviveCountLabel = zen::LabelFixedWidth::create("0", kCountdownFont, 27, 36, '0');
    m_pDiamondLabel = zen::LabelFixedWidth::create("0", kDiamondFont, 14, 16, '0');
    // Everything is created and checked before the first addChild, so a failed build leaves
    // nothing attached to the layer.
    if (!m_pBoard || !m_pPurchaseButton || !m_pReviveButton || !m_pCancelButton || !m_pCountdownLabel ||
        !m_pReviveCountLabel || !m_pDiamondLabel)
        return false;
    zen::Menu* menu = zen::Menu::createWithItems({m_pPurchaseButton, m_pReviveButton, m_pCancelButton});
    if (!menu)
        return false;

    m_pBoard->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pBoard);
    const zen::Size& board = m_pBoard->getContentSize();
    // Turns fractions of the board into its own coordinates: on a board of 500 by 600, (0.5, 0.32)
    // becomes (250, 192).
    auto at = [&](float fx, float fy) { return zen::Vec2{fx * board.width, fy * board.height}; };

    // With the menu at the board's origin, the buttons inside it can use the same board
    // coordinates as the labels.
    menu->setPosition(0.f, 0.f);
    m_pBoard->addChild(menu, kTopZOrder);
    // Names this menu as the modal one, so the touches the base class takes reach these buttons.
    setModelMenu(menu);
    m_pPurchaseButton->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    m_pPurchaseButton->setPosition(at(0.18f, 0.97f));
    m_pReviveButton->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    m_pReviveButton->setPosition(at(0.5f, 0.32f));
    m_pCancelButton->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    m_pCancelButton->setPosition(at(0.5f, 0.18f));

    m_pCountdownLabel->setScale(kCountdownScale);
    m_pCountdownLabel->setPosition(at(0.7f, 0.48f));
    m_pBoard->addChild(m_pCountdownLabel);
    m_pReviveCountLabel->setScale(kCountdownScale);
    m_pReviveCountLabel->setPosition(at(0.7f, 0.43f));
    m_pBoard->addChild(m_pReviveCountLabel);
    // Anchored at its right edge, so a longer number grows to the left and its last digit stays in
    // place.
    m_pDiamondLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pDiamondLabel->setPosition(at(0.87f, 0.965f));
    m_pBoard->addChild(m_pDiamondLabel);
    refreshDiamondLabel();
    return true;
}

void CReviveLayer::refreshDiamondLabel()
{
    setNumber(m_pDiamondLabel, CArchiveUtil::sharedArchive()->getDiamond());
}

// [SECTION] The offer

void CReviveLayer::show()
{
    showAfter(0.f);
}

void CReviveLayer::showAfter(float boardDelay)
{
    // A repeated call while the offer is open must not use up another revive or restart the count.
    if (isVisible() || m_bEnded)
        return;
    // With no revives left the offer is skipped and the run is settled at once.
    if (m_nReviveCount < 1) {
        endGame();
        return;
    }
    setVisible(true);
    refreshDiamondLabel();
    m_nCountdown = kCountdownStart;
    setNumber(m_pCountdownLabel, m_nCountdown);
    setNumber(m_pReviveCountLabel, m_nReviveCount);
    // Counted when the offer opens, not when it is accepted, and after the label was set. With 2
    // left, the first offer shows 2 and the second shows 1; a third call goes to endGame.
    --m_nReviveCount;
    if (!m_pBoard || boardDelay <= 0.f) {
        startCountdown();
        return;
    }
    // The board pops up once the explosion has had its moment; until then only the dimming
    // (and the modal layer's grip on touches) tells that the run has stopped. The countdown
    // waits for the board, so the player has every one of its seconds to choose.
    m_pBoard->stopAllActions();
    // Hidden and slightly shrunk for the wait. Show reveals the board after the delay, the
    // countdown is scheduled next, and the board then springs from 0.8 to full size.
    m_pBoard->setVisible(false);
    m_pBoard->setScale(0.8f);
    m_pBoard->runAction(zen::Sequence::create(zen::DelayTime::create(boardDelay), zen::Show::create(),
                                              zen::CallFunc::create(this, &CReviveLayer::startCountdown),
                                              zen::EaseBackOut::create(zen::ScaleTo::create(0.15f, 1.f))));
}

void CReviveLayer::startCountdown()
{
    // Checked again because the call can come a while after showAfter, when the offer may already
    // be closed.
    if (isVisible() && !m_bEnded)
        schedule(&CReviveLayer::countdownTick, kCountdownInterval);
}

bool CReviveLayer::isBoardShown() const
{
    // During the delay the layer is visible but its board is not, so both have to be asked.
    return isVisible() && m_pBoard && m_pBoard->isVisible();
}

bool CReviveLayer::isCountingDown() const
{
    return isScheduled(&CReviveLayer::countdownTick);
}

bool CReviveLayer::isPurchaseInProgress()
{
    if (CPurchaseLayer::isShowed() || CPlatformUtil::sharedInstance()->isPurchasing())
        return true;
    // The warning box that leads to the diamond screen counts too: the player is on the way
    // to buying and must not lose the offer while reading it.
    const zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    const zen::Node* box = scene ? scene->getChildByTag(CMsgBox::kShowTag) : nullptr;
    return box && box->isVisible();
}

void CReviveLayer::countdownTick(float)
{
    // The tick is skipped, not stopped: the schedule runs on and the count continues from the same
    // figure once the purchase is over.
    if (isPurchaseInProgress())
        return;
    --m_nCountdown;
    // Zero is still shown for a full interval. From 1, the next tick shows 0 and the one after it
    // ends the run.
    if (m_nCountdown < 0) {
        endGame();
        return;
    }
    setNumber(m_pCountdownLabel, m_nCountdown);
}

bool CReviveLayer::onTouchBegan(zen::Touch* touch)
{
    // Every pop-up takes touches at the same priority, so the order among them is the
    // dispatcher's: whatever it asks first, a purchase opened above this offer gets the touch.
    if (isPurchaseInProgress())
        return false;
    return CModalLayer::onTouchBegan(touch);
}

void CReviveLayer::revive()
{
    if (m_bEnded || !CObjectManager::hasSharedManager())
        return;
    CObjectManager* manager = CObjectManager::sharedManager();
    // The hero is restored before the game layer resumes, so the run does not go on with a dead
    // one.
    manager->revivePlayer();
    if (CGameLayer* game = manager->getGameLayer())
        game->resume();
    unschedule(&CReviveLayer::countdownTick);
    setVisible(false);
    if (m_pBoard) {
        // A video can finish while the board still waits for its delay. Its sequence is stopped,
        // and scale and visibility are put back, because an offer without delay shows the board as
        // it finds it.
        m_pBoard->stopAllActions();
        m_pBoard->setScale(1.f);
        m_pBoard->setVisible(true);
    }
}

void CReviveLayer::endGame()
{
    // The countdown and the cancel button both lead here; the run must be settled, and its gold
    // paid, only once.
    if (m_bEnded)
        return;
    unschedule(&CReviveLayer::countdownTick);
    if (!CObjectManager::hasSharedManager()) {
        zen::log("There is no run to end.");
        return;
    }
    // Set only when there is a run to settle.
    m_bEnded = true;
    CObjectManager* manager = CObjectManager::sharedManager();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();

    // The fraction is cut off, and the record below is compared with the whole number: 1234.9
    // counts as 1234 and does not beat a record of 1234.
    const int distance = static_cast<int>(manager->getDistance());
    const int score = manager->getScore();
    const int totalScore = manager->getClearingScore();
    const int clearingGold = manager->getClearingGold();
    // The temporary values carry this run's results in the archive, apart from the records updated
    // further down.
    archive->setTempDistance(distance);
    archive->setTempFightScore(score);
    archive->setTempTotalScore(totalScore);
    archive->setTempGold(clearingGold);
    // The player keeps the gold the closing screen shows (and the gold record counts): the
    // collected gold with the level bonus, not the smaller amount picked up.
    archive->addGold(clearingGold);

    const int level = archive->getLevel(archive->getFirstActor());
    // Half a percent for each level plus another half: level 3 gives 0.015 + 0.005 = 0.02.
    archive->setTempLevelAddn(0.005f * static_cast<float>(level) + 0.005f);
    archive->setTempExp(static_cast<float>(manager->getExperience()));

    archive->setHeighScore(std::max(archive->getHeighScore(), totalScore));
    // Tested with an if rather than std::max because a new distance record also fills the power;
    // equalling the record does not.
    if (distance > archive->getHeightDistance()) {
        archive->setHeightDistance(distance);
        archive->fillPower();
    }
    archive->setTopMonsterScore(std::max(archive->getTopMonsterScore(), score));
    archive->setTopGold(std::max(archive->getTopGold(), clearingGold));
    // Gold, records and power are all written before the scene changes.
    archive->saveArchive();

    CSceneManager::sharedManager()->runSceneByTag(SCENE_CLOSING, true);
}

// [SECTION] Buttons and notifications

void CReviveLayer::onRevive(zen::Ref*)
{
    playTouch();
    // A tap after the run has ended must not spend diamonds.
    if (m_bEnded)
        return;
    if (CArchiveUtil::sharedArchive()->spendDiamond(kReviveCost)) {
        // The payment is saved before the run goes on, so the archive already holds the new
        // balance.
        CArchiveUtil::sharedArchive()->saveArchive();
        revive();
        return;
    }
    // Reached when the diamonds could not be spent. The offer stays open, and its count waits
    // while the purchase is up.
    CPurchaseLayer::show(SALE_DIAMOND, true);
}

void CReviveLayer::onCancel(zen::Ref*)
{
    playTouch();
    endGame();
}

void CReviveLayer::onPurchase(zen::Ref*)
{
    playTouch();
    if (!m_bEnded)
        CPurchaseLayer::show(SALE_DIAMOND, false);
}

void CReviveLayer::onVideoReviveDone(zen::Ref*)
{
    // A video reported while no offer is open must not reset the hero in the middle of a run.
    if (isVisible() && !m_bEnded)
        revive();
}

void CReviveLayer::onDiamondChange(zen::Ref*)
{
    // Also done while the offer is hidden, which is harmless as the label exists from init on.
    refreshDiamondLabel();
}
