#pragma once
// The whole-run check of the QA flags: a seeded autoplay run followed through the hero's death,
// the declined offers and the closing screen, with the archive before and after.

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class CAutoPilot;
class CObjectManager;

/// Plays a run with the autoplay bot (which steers and fires until the hero's last life is
/// gone), then uses nothing: the rescue offer runs out, the revive offer is declined with its
/// cancel button kDeclineDelay seconds after it opens, and the closing screen plays its show.
/// When the show is over it prints one JSON line on stdout (with the summary on): the bot's
/// figures, the run's results and the archive before and after; then it ends the director. A check
/// that ends short of the show (its own frame limit, or giveUp) prints the line all the same.
/// Like the bot it owns the wall clock while installed (kClockBaseSeconds + seed at the start,
/// one frame interval per frame), so the whole check is fixed by the seed.
class CAutoPilotClosing : public zen::Ref {
public:
    /// Where the check is.
    enum Phase : int {
        PHASE_RUN = 0,     ///< the bot plays the run
        PHASE_OFFERS = 1,  ///< the last life is gone: rescue and revive offers, declined
        PHASE_CLOSING = 2, ///< the closing scene is on its way or playing its show
        PHASE_DONE = 3,    ///< the summary has been printed
    };

    /// What the summary reports of the archive (-1 for a pet slot without a pet).
    struct ArchiveFigures {
        int gold = 0;            ///< gold owned
        int diamond = 0;         ///< diamonds owned
        int highScore = 0;       ///< "high_score"
        int highDistance = 0;    ///< "high_distance"
        int topMonsterScore = 0; ///< "top_monster_score"
        int topGold = 0;         ///< "top_gold"
        int heroLevel = 0;       ///< the main hero's level
        int heroExp = 0;         ///< the main hero's experience within its level
        int leftPetLevel = -1;   ///< the left pet's level
        int leftPetExp = -1;     ///< the left pet's experience
        int rightPetLevel = -1;  ///< the right pet's level
        int rightPetExp = -1;    ///< the right pet's experience
    };

    /// The run's results as the object manager had them when the run ended.
    struct RunResults {
        float distance = 0.f;   ///< run distance
        int score = 0;          ///< score from kills
        int gold = 0;           ///< gold collected
        int experience = 0;     ///< experience earned
        int clearingScore = 0;  ///< total score with the level bonus
        int clearingGold = 0;   ///< gold with the level bonus
        int stage = 0;          ///< stage reached
        int monstersKilled = 0; ///< monsters scored
        int bossesKilled = 0;   ///< bosses scored
        int hitsTaken = 0;      ///< times the hero was hit, the last one included
    };

    /// Seconds the revive offer is shown before the check declines it.
    static constexpr float kDeclineDelay = 0.5f;
    /// Frames after which the check gives up (30 minutes of game time), whatever the phase.
    static constexpr long kFrameLimit = 60L * 60L * 30L;
    /// Id of the finger that presses the cancel button.
    static constexpr int kTouchId = 7002;

    /// Installs the check when the flags ask for it ("autoplay" and "until-closing", with "seed"
    /// and "summary"); true when there is nothing to do or it is installed, false (logged) on a
    /// bad seed.
    static bool installFromFlags(const std::map<std::string, std::string>& flags);
    /// True when the flags ask for the whole-run check.
    static bool wanted(const std::map<std::string, std::string>& flags);
    /// The check installed by installFromFlags, or null.
    static CAutoPilotClosing* getInstalled();
    /// Stops and drops the installed check.
    static void uninstall();

    /// A check for `seed` that prints the summary when `printSummary`. Autoreleased; not started.
    static CAutoPilotClosing* create(long seed, bool printSummary);
    /// Sets the clock to the seed's start and makes the bot; false when the bot cannot be made.
    bool init(long seed, bool printSummary);
    /// Stops first.
    ~CAutoPilotClosing() override;

    /// Takes over the clock and hooks into every frame of the director.
    void start();
    /// Gives the clock back and leaves the frames.
    void stop();
    /// True between start and stop.
    bool isStarted() const { return m_bStarted; }

    /// Before the frame's updates: moves the clock and lets the bot play.
    void beforeFrame(float dt);
    /// After them: follows the run, declines the offers, waits for the closing show, finishes.
    void afterFrame(float dt);

    /// Where the check is.
    Phase getPhase() const { return m_ePhase; }
    /// True once the summary has been made (or the check gave up).
    bool isFinished() const { return m_ePhase == PHASE_DONE; }
    /// Frames run since the check started.
    long getFrames() const { return m_nFrames; }
    /// The bot that plays the run.
    CAutoPilot* getBot() const { return m_pBot.get(); }
    /// The archive when the check saw it first.
    const ArchiveFigures& getArchiveBefore() const { return m_tBefore; }
    /// The archive when the closing show was over.
    const ArchiveFigures& getArchiveAfter() const { return m_tAfter; }
    /// The run's results.
    const RunResults& getResults() const { return m_tResults; }
    /// True once the closing screen's show was seen to its end.
    bool reachedClosing() const { return m_bReachedClosing; }
    /// Ends the check now, short of the closing screen (the frames ran out): the summary says so.
    void giveUp();
    /// The summary as one JSON object on one line ("reached_closing" false when it ended short).
    std::string summaryLine() const;

    /// What the summary reports of the archive as it is now.
    static ArchiveFigures readArchive();
    /// True when the closing screen on screen has finished its bars and its counting.
    static bool closingShowIsOver();

    /// Use create(); public for the engine's two-phase construction.
    CAutoPilotClosing() = default;

private:
    /// The manager of a run that exists now, with its game layer and hero; null otherwise.
    static CObjectManager* currentRun();
    /// True when the run waits on its last life: frozen with the hero hit or dead.
    static bool lastLifeGone(CObjectManager* manager);
    /// Copies the run's results from the manager.
    void recordResults(CObjectManager* manager);
    /// Presses the revive offer's cancel button once it has been up long enough.
    void declineRevive(CObjectManager* manager, float dt);
    /// Makes the summary (printed when asked) and ends the director; `reached` when the closing
    /// show was seen to its end.
    void finish(bool reached);

    long m_nSeed = 0;                   ///< the seed
    bool m_bPrintSummary = false;       ///< print the JSON line when finished
    bool m_bStarted = false;            ///< hooked into the frames
    bool m_bSawArchive = false;         ///< the archive before has been taken
    bool m_bSeenRun = false;            ///< a run has existed since start
    bool m_bDeclined = false;           ///< the cancel button has been pressed
    bool m_bReachedClosing = false;     ///< the closing show was seen to its end
    Phase m_ePhase = PHASE_RUN;         ///< where the check is
    long m_nFrames = 0;                 ///< frames since start
    int m_nLastState = -1;              ///< hero state at the end of the previous frame
    float m_fOfferSeconds = 0.f;        ///< seconds the revive offer has been up
    zen::ManualClock m_obClock;         ///< the wall clock while started
    zen::RefPtr<CAutoPilot> m_pBot;     ///< the bot that plays the run (never started itself)
    zen::RefPtr<zen::Ref> m_pAfterHook; ///< the target of the after-frame hook
    ArchiveFigures m_tBefore;           ///< the archive when first seen
    ArchiveFigures m_tAfter;            ///< the archive when the show was over
    RunResults m_tResults;              ///< the run's results
};
