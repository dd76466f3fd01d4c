/*
 * Takes one seeded autoplay run from its first frame to the end of the closing screen's show and
 * reports it as JSON. Two hooks enclose a frame: beforeFrame moves the manual clock, takes the
 * first archive reading and lets the bot act, while afterFrame copies the run's results and moves
 * the phase on. The phases follow one another from run to offers to closing to done, and done is
 * reached through finish, which reads the archive a second time and ends the director. The clock
 * set in init counts as the wall clock only between start and stop.
 */
#include "game/qa/CAutoPilotClosing.h"
#include "game/qa/AutoPilotSupport.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/Json.h"
#include "engine/scene/ProgressTimer.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/qa/CAutoPilot.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CClosingLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

using autopilot::parseLong;

// A null bar counts as standing still, so a bar that does not exist cannot hold up the end of the
// show.
bool barIsMoving(const zen::ProgressTimer* bar)
{
    return bar && zen::Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(bar) > 0;
}

// Serves both archive readings, so "archive_before" and "archive_after" have the same keys and can
// be compared one by one.
zen::Json figuresJson(const CAutoPilotClosing::ArchiveFigures& f)
{
    zen::Json j = zen::Json::object();
    j["gold"] = f.gold;
    j["diamond"] = f.diamond;
    j["high_score"] = f.highScore;
    j["high_distance"] = f.highDistance;
    j["top_monster_score"] = f.topMonsterScore;
    j["top_gold"] = f.topGold;
    j["hero_level"] = f.heroLevel;
    j["hero_exp"] = f.heroExp;
    j["left_pet_level"] = f.leftPetLevel;
    j["left_pet_exp"] = f.leftPetExp;
    j["right_pet_level"] = f.rightPetLevel;
    j["right_pet_exp"] = f.rightPetExp;
    return j;
}

} // namespace

// ---- installation ------------------------------------------------------------------------

bool CAutoPilotClosing::wanted(const std::map<std::string, std::string>& flags)
{
    // Only the presence of the two flags counts; their values are not read.
    return flags.count("autoplay") != 0 && flags.count("until-closing") != 0;
}

bool CAutoPilotClosing::installFromFlags(const std::map<std::string, std::string>& flags)
{
    if (!wanted(flags))
        return true;
    long seed = 0;
    auto it = flags.find("seed");
    // A missing seed leaves 0, while one that does not parse stops the installation here, before
    // an already installed check is touched.
    if (it != flags.end() && !parseLong(it->second, seed)) {
        zen::log("--seed takes a whole number.");
        return false;
    }
    // The old check has to go before a new one takes the clock: its stop() sets the clock source
    // to null, which would otherwise cut off the new check's clock.
    uninstall();
    return autopilot::InstalledTool<CAutoPilotClosing>::install(create(seed, flags.count("summary") != 0));
}

CAutoPilotClosing* CAutoPilotClosing::getInstalled()
{
    return autopilot::InstalledTool<CAutoPilotClosing>::get();
}

void CAutoPilotClosing::uninstall()
{
    autopilot::InstalledTool<CAutoPilotClosing>::clear();
}

CAutoPilotClosing* CAutoPilotClosing::create(long seed, bool printSummary)
{
    return zen::createObject<CAutoPilotClosing>(seed, printSummary);
}

bool CAutoPilotClosing::init(long seed, bool printSummary)
{
    m_nSeed = seed;
    m_bPrintSummary = printSummary;
    // The clock counts in microseconds, so seed 7 starts it 7,000,000 after the base.
    m_obClock.setMicros((CAutoPilot::kClockBaseSeconds + seed) * 1'000'000);
    // The bot plays without a budget and prints nothing: the check decides when the run is over.
    m_pBot = CAutoPilot::create(seed, 0, false);
    return m_pBot != nullptr;
}

CAutoPilotClosing::~CAutoPilotClosing()
{
    // While started, the engine's clock source points at m_obClock, a member of this object, so it
    // has to be reset before the member is gone.
    stop();
}

void CAutoPilotClosing::start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    // The run seeds its generator from the clock when its layer is built: the seed fixes it.
    zen::setClockSource(&m_obClock);
    // One call hooks both ends of the frame. The returned target belongs to the after-frame hook
    // and is kept because stop needs it to unschedule that hook.
    m_pAfterHook = autopilot::scheduleAroundFrame(this, zen::toSelSchedule(&CAutoPilotClosing::beforeFrame),
                                                  CAutoPilot::kBeforePriority, CAutoPilot::kAfterPriority);
}

void CAutoPilotClosing::stop()
{
    // Without this test, destroying a check that was not started would take away a clock source
    // set by someone else.
    if (!m_bStarted)
        return;
    m_bStarted = false;
    autopilot::unscheduleAroundFrame(this, m_pAfterHook);
    zen::setClockSource(nullptr);
}

// ---- the frame -----------------------------------------------------------------------------

CObjectManager* CAutoPilotClosing::currentRun()
{
    return autopilot::runInProgress();
}

bool CAutoPilotClosing::lastLifeGone(CObjectManager* manager)
{
    // A hit with a free life left runs its revive animation while the run moves; only the
    // last one freezes the run (for the rescue offer or the revive offer).
    return manager->getGameLayer()->getPauseAll() && !manager->getPlayer()->canBeHurt() &&
           !manager->getGameLayer()->isPausedByUser();
}

void CAutoPilotClosing::beforeFrame(float dt)
{
    // Moves by the configured interval and not by dt, so a slow frame does not change the run: at
    // 1/60 s, 60 frames are one second however long they took. It comes before the phase test, so
    // time goes on after the check is done.
    m_obClock.advanceSeconds(zen::Director::getInstance()->getAnimationInterval());
    if (m_ePhase == PHASE_DONE)
        return;
    ++m_nFrames;
    if (!m_bSawArchive) {
        // The archive is loaded at start-up, before the first frame, and nothing that the
        // figures hold changes before the run ends.
        m_tBefore = readArchive();
        m_bSawArchive = true;
    }
    // After the run phase the bot gets no more frames, which leaves the touches to declineRevive.
    if (m_ePhase == PHASE_RUN)
        m_pBot->beforeFrame(dt);
}

void CAutoPilotClosing::afterFrame(float dt)
{
    if (m_ePhase == PHASE_DONE)
        return;
    CObjectManager* manager = currentRun();
    // The results are copied anew in each frame that has a manager, so the last copy is still
    // there for the summary once the manager is gone.
    if (manager) {
        m_bSeenRun = true;
        recordResults(manager);
    }
    switch (m_ePhase) {
    case PHASE_RUN:
        // The run ends when its manager disappears or when the last life is gone. m_bSeenRun keeps
        // the frames before the run, which have no manager either, from passing for its end.
        if ((m_bSeenRun && !manager) || (manager && lastLifeGone(manager))) {
            // From here on the bot would call the run over; its finger leaves the screen.
            m_ePhase = PHASE_OFFERS;
            m_nRunFrames = m_nFrames;
            if (manager)
                m_pBot->noteDeath(manager->getPlayer()->getLastHitCause());
            // The bot no longer gets a frame in which to lift its finger, so the touch is
            // cancelled for it under the bot's own id.
            zen::Director::getInstance()->getTouchDispatcher()->touchCancelled(CAutoPilot::kTouchId, {0.f, 0.f});
        } else {
            m_pBot->afterFrame(dt);
        }
        break;
    case PHASE_OFFERS:
        if (manager)
            declineRevive(manager, dt);
        if (CSceneManager::sharedManager()->getCurrentSceneTag() == SCENE_CLOSING)
            m_ePhase = PHASE_CLOSING;
        break;
    // The scene tag can be ahead of the show, so this phase simply asks again in the next frame
    // until closingShowIsOver says yes.
    case PHASE_CLOSING:
        if (closingShowIsOver())
            finish(true);
        break;
    case PHASE_DONE:
        break;
    }
    // Tested after the switch, so a show that ends in frame 108,000, the limit itself, still
    // counts as reached: finish has set PHASE_DONE by then.
    if (m_ePhase != PHASE_DONE && m_nFrames >= kFrameLimit) {
        zen::log("The whole-run check gave up after %ld frames.", m_nFrames);
        finish(false);
    }
}

void CAutoPilotClosing::recordResults(CObjectManager* manager)
{
    m_tResults.distance = manager->getDistance();
    m_tResults.score = manager->getScore();
    m_tResults.gold = manager->getGold();
    m_tResults.experience = manager->getExperience();
    m_tResults.clearingScore = manager->getClearingScore();
    m_tResults.clearingGold = manager->getClearingGold();
    m_tResults.stage = manager->getStage();
    m_tResults.monstersKilled = manager->getMonstersKilled();
    m_tResults.bossesKilled = manager->getBossesKilled();
    const int state = manager->getPlayer()->getState();
    // Counts the entry into the hit state, not the frames spent in it: hit, hit, other, hit adds
    // up to two.
    if (state == ACTOR_STATE_HIT && m_nLastState != ACTOR_STATE_HIT)
        ++m_tResults.hitsTaken;
    m_nLastState = state;
}

void CAutoPilotClosing::declineRevive(CObjectManager* manager, float)
{
    CReviveLayer* offer = manager->getGameLayer()->getReviveLayer();
    // The offer counts from the moment its board shows, as a player's reaction would.
    if (m_bDeclined || !offer || !offer->isBoardShown() || offer->isEnded())
        return;
    // The offer counts in real seconds; the check waits frames of the configured interval.
    m_fOfferSeconds += static_cast<float>(zen::Director::getInstance()->getAnimationInterval());
    // At 60 frames a second the press comes after about 30 frames with the board shown. Frames
    // without a shown board return above and add nothing.
    if (m_fOfferSeconds < kDeclineDelay)
        return;
    CMenuItemSimple* cancel = offer->getCancelButton();
    const zen::Size& size = cancel->getContentSize();
    // The middle is taken in the button's own space, (50, 20) for a 100 by 40 button, and then
    // converted, so the press lands wherever the layer has placed it.
    const zen::Vec2 at = cancel->convertToWorldSpace({0.5f * size.width, 0.5f * size.height});
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    // Touch down and up at the same point in one frame make a whole tap. m_bDeclined then keeps it
    // from being repeated.
    touches->touchBegan(kTouchId, at);
    touches->touchEnded(kTouchId, at);
    m_bDeclined = true;
}

bool CAutoPilotClosing::closingShowIsOver()
{
    auto* closing = dynamic_cast<CClosingLayer*>(CSceneManager::sharedManager()->getMainLayer());
    // Bars at rest are not enough, since they also rest before they start to move; the layer's
    // state and the end of its counting are asked first.
    if (!closing || closing->getState() != CClosingLayer::FNT_PETS || closing->isScheduled(&CClosingLayer::countStep))
        return false;
    return !barIsMoving(closing->getHeroBar()) && !barIsMoving(closing->getPetBar(PET_FOLLOW_LEFT)) &&
           !barIsMoving(closing->getPetBar(PET_FOLLOW_RIGHT));
}

void CAutoPilotClosing::giveUp()
{
    // A second finish would print another summary and overwrite a reached closing screen with
    // false.
    if (m_ePhase == PHASE_DONE)
        return;
    zen::log("The whole-run check ended after %ld frames, short of the closing screen.", m_nFrames);
    finish(false);
}

void CAutoPilotClosing::finish(bool reached)
{
    // The second reading, the phase and the outcome have to be set before summaryLine, which reads
    // the archive figures and m_bReachedClosing.
    m_tAfter = readArchive();
    m_ePhase = PHASE_DONE;
    m_bReachedClosing = reached;
    if (m_bPrintSummary) {
        std::fputs((summaryLine() + "\n").c_str(), stdout);
        // Output to a pipe is buffered, so the line is pushed out before the director is told to
        // end.
        std::fflush(stdout);
    }
    zen::Director::getInstance()->end();
}

// ---- figures -----------------------------------------------------------------------------------

CAutoPilotClosing::ArchiveFigures CAutoPilotClosing::readArchive()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    ArchiveFigures f;
    f.gold = archive->getGold();
    f.diamond = archive->getDiamond();
    f.highScore = archive->getHeighScore();
    f.highDistance = archive->getHeightDistance();
    f.topMonsterScore = archive->getTopMonsterScore();
    f.topGold = archive->getTopGold();
    // The hero is the one selected at the time of the call, so two readings describe the same hero
    // only while that selection stands.
    const ActorType hero = archive->getFirstActor();
    f.heroLevel = archive->getLevel(hero);
    f.heroExp = archive->getPetExp(hero);
    if (const PetArchiveInfo* left = archive->getFollowPetInfo(PET_FOLLOW_LEFT)) {
        f.leftPetLevel = left->level;
        f.leftPetExp = left->exp;
    }
    if (const PetArchiveInfo* right = archive->getFollowPetInfo(PET_FOLLOW_RIGHT)) {
        f.rightPetLevel = right->level;
        f.rightPetExp = right->exp;
    }
    return f;
}

std::string CAutoPilotClosing::summaryLine() const
{
    zen::Json summary;
    // The bot's own summary is the base, and the keys set below replace those of the same name. If
    // it does not parse to an object, the check's figures are still reported, on an empty one.
    if (!zen::parseJson(m_pBot->summaryLine(), summary) || !summary.is_object())
        summary = zen::Json::object();
    // The bot stops counting in the frame the last life goes (the fatal hit included); the
    // run's figures are the manager's at the end, and the frames are those of the whole check.
    summary["frames"] = m_nFrames;
    summary["run_frames"] = m_nRunFrames < 0 ? m_nFrames : m_nRunFrames;
    // Rounds to two decimals: 123.456 becomes 12346.1, is cut to 12346 and gives 123.46. The last
    // division is done in double, so the float's stray digits do not show. Cutting rounds
    // correctly only for distances of 0 or more.
    summary["distance"] = static_cast<double>(static_cast<long long>(m_tResults.distance * 100.f + 0.5f)) / 100.0;
    summary["score"] = m_tResults.score;
    summary["gold"] = m_tResults.gold;
    summary["stage"] = m_tResults.stage;
    summary["monsters_killed"] = m_tResults.monstersKilled;
    summary["bosses_killed"] = m_tResults.bossesKilled;
    summary["hits_taken"] = m_tResults.hitsTaken;
    summary["clearing_score"] = m_tResults.clearingScore;
    summary["clearing_gold"] = m_tResults.clearingGold;
    summary["experience"] = m_tResults.experience;
    summary["archive_before"] = figuresJson(m_tBefore);
    summary["archive_after"] = figuresJson(m_tAfter);
    summary["reached_closing"] = m_bReachedClosing;
    return summary.dump();
}
