#pragma once
// The QA and balancing bot: plays a run by itself, reproducibly, and reports its figures.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class CArticle;
class CGameLayer;
class CObjectManager;

/// Plays runs with a simple bot: it drags the hero toward the emptiest lane (the screen cut in
/// kLanes lanes, four to each wave column), where nothing will reach the hero that its bullets
/// cannot shoot down in time, fires the skill when a boss is hurt or a missile volley is close,
/// and buys nothing.
/// While installed it owns the wall clock (a manual clock starting at kClockBaseSeconds + seed
/// and moving one frame interval per frame), so the run, which seeds its generator from the
/// clock, is fixed by the seed. It counts the run's figures every frame and, when the frame
/// budget is spent or the run ends, prints them as one JSON line on stdout (with the summary
/// on) and ends the director.
class CAutoPilot : public zen::Ref {
public:
    /// Number of lanes the bot chooses from (four to each of the waves' five columns).
    static constexpr int kLanes = 20;
    /// Clock reading of seed 0, whole seconds since the Unix epoch.
    static constexpr int64_t kClockBaseSeconds = 1'700'000'000;
    /// Id of the bot's finger on the touch dispatcher.
    static constexpr int kTouchId = 7001;
    /// Id of the finger that double-taps for the skill.
    static constexpr int kSkillTouchId = 7003;
    /// Largest horizontal step of the hero per frame, design units.
    static constexpr float kMaxStepPerFrame = 18.f;
    /// Priority of the hook that runs before the game layer's update (smaller runs first).
    static constexpr int kBeforePriority = -1000;
    /// Priority of the hook that runs after it.
    static constexpr int kAfterPriority = 1000;

    /// How a boss encounter ended.
    enum BossOutcome : int {
        BOSS_FIGHTING = 0, ///< still there when the run ended
        BOSS_KILLED = 1,   ///< killed by the hero
        BOSS_LEFT = 2,     ///< left when its schedule ran out
    };
    /// One boss met in the run.
    struct BossEncounter {
        int stage = 0;                       ///< stage the boss belongs to
        long frame = 0;                      ///< frame in which it appeared
        long endFrame = -1;                  ///< frame in which it was killed or left (-1: still there)
        BossOutcome outcome = BOSS_FIGHTING; ///< how it ended
    };
    /// Most boss encounters and stages a summary keeps (the lists are reserved up front).
    static constexpr std::size_t kMaxListed = 64;

    /// The figures of a run.
    struct Figures {
        long frames = 0;                   ///< frames run since the bot started
        float distance = 0.f;              ///< run distance
        int score = 0;                     ///< score earned from kills
        int gold = 0;                      ///< gold collected
        int stage = 0;                     ///< stage reached
        int monstersKilled = 0;            ///< monsters scored
        int bossesKilled = 0;              ///< bosses scored
        int hitsTaken = 0;                 ///< times the hero was hit
        int articlesCollected = 0;         ///< articles the hero picked up
        double stepTimeMeanUs = 0;         ///< mean time of one run step (game layer update), microseconds
        double stepTimeMaxUs = 0;          ///< longest run step, microseconds
        long firstBossFrame = -1;          ///< frame in which the first boss appeared (-1: none)
        std::vector<long> stageFrames;     ///< frame in which stage 1, 2, … was first seen
        std::vector<BossEncounter> bosses; ///< every boss met, in order
        int deathCause = 0;                ///< CPlayer::HitCause of the fatal hit (0: no death)
    };

    /// Installs a bot when the flags ask for one ("autoplay", with "seed", "frames", "summary"; the
    /// menu walker for "autoplay-menus" or "autoplay" with "menus");
    /// true when there is nothing to do or the bot is installed, false (logged) on a bad value.
    static bool installFromFlags(const std::map<std::string, std::string>& flags);
    /// The bot installed by installFromFlags, or null.
    static CAutoPilot* getInstalled();
    /// Stops and drops the installed bot.
    static void uninstall();

    /// A bot for `seed` that stops after `frames` frames (0: when the run ends) and prints the
    /// summary when `printSummary`. Autoreleased; not started.
    static CAutoPilot* create(long seed, long frames, bool printSummary);
    bool init(long seed, long frames, bool printSummary);
    ~CAutoPilot() override;

    /// Takes over the clock and hooks into every frame of the director.
    void start();
    /// Gives the clock back, lifts the finger and leaves the frames.
    void stop();
    /// True between start and stop.
    bool isStarted() const { return m_bStarted; }

    /// Before the run's step: moves the clock, steers and fires the skill.
    void beforeFrame(float dt);
    /// After the run's step: counts the figures; finishes when the budget is spent or the run ended.
    void afterFrame(float dt);

    /// The figures so far.
    const Figures& getFigures() const { return m_tFigures; }
    /// True once the bot has finished (budget spent or run over).
    bool isFinished() const { return m_bFinished; }
    /// True once the bot has seen a run moving.
    bool hasSeenRun() const { return m_bSeenRun; }
    /// The seed.
    long getSeed() const { return m_nSeed; }
    /// The figures as one JSON object on one line.
    std::string summaryLine() const;
    /// Notes that the run ended with the hero's death by `cause` (a CPlayer::HitCause).
    void noteDeath(int cause) { m_tFigures.deathCause = cause; }
    /// Name of a CPlayer::HitCause in the summary ("monster", "missile", "boss_bullet", "none").
    static const char* hitCauseName(int cause);
    /// Name of a boss outcome in the summary ("fighting", "killed", "left").
    static const char* bossOutcomeName(BossOutcome outcome);
    /// Lane the bot steers to now (-1 before it saw a run).
    int getTargetLane() const { return m_nTargetLane; }
    /// Skills the bot asked for.
    int getSkillsFired() const { return m_nSkillsFired; }

    /// Lane of a horizontal position, design units (clamped to 0…kLanes − 1).
    static int laneOf(float x);
    /// Centre of a lane, design units.
    static float laneCentre(int lane);
    /// The emptiest lane: least threat plus a little per lane away from `current`; the current
    /// one is kept unless another is clearly emptier.
    static int pickLane(const std::array<float, kLanes>& threat, int current);

    /// Use create(); public for the engine's two-phase construction.
    CAutoPilot() = default;

private:
    struct Threat {
        float xMin;      ///< leftmost centre while it crosses the hero's height, design units
        float xMax;      ///< rightmost centre while it crosses the hero's height, design units
        float halfWidth; ///< half its width, design units
        float eta;       ///< seconds until it reaches the hero's height (0: there now)
        float hp;        ///< hit points the hero must shoot away (huge: cannot be shot)
        /// Horizontal distance from `x` to where its centre passes, design units.
        float offset(float x) const { return x < xMin ? xMin - x : (x > xMax ? x - xMax : 0.f); }
    };
    struct SeenArticle {
        const CArticle* article; ///< identity only, never dereferenced after the run is gone
        bool visible;            ///< visible at the end of the frame
        float top;               ///< top edge at the end of the frame, design units
        float velocityY;         ///< vertical speed of its body, metres per second
        float gravityY;          ///< vertical acceleration of its body, metres per second squared
    };

    /// Clock reading at the start, microseconds since the Unix epoch.
    int64_t clockStartMicros() const;
    /// The manager of a run that exists now, with its game layer and hero; null otherwise.
    static CObjectManager* currentRun();
    /// What will reach the hero's height, nearest first.
    void collectThreats(CObjectManager* manager, const zen::Vec2& hero);
    /// Threat of each lane for the hero at `hero`.
    void measureThreat(CObjectManager* manager, const zen::Vec2& hero, std::array<float, kLanes>& threat);
    /// Danger of something arriving in `eta` seconds.
    static float danger(float eta);
    /// Drags the finger so that the hero moves toward the emptiest lane.
    void steer(CObjectManager* manager);
    /// Fires the skill when a boss is hurt or a volley is close.
    void maybeFireSkill(CObjectManager* manager);
    /// Counts hits and collected articles and copies the run's counters.
    void observe(CObjectManager* manager);
    /// Notes stages reached and bosses met, killed or gone.
    void observeProgress(CObjectManager* manager);
    /// Counts the articles collected in the frame just run (`stepped`: the run moved in it).
    void countCollectedArticles(CObjectManager* manager, bool stepped);
    /// Lifts the bot's finger if it is down.
    void liftFinger();
    /// Prints the summary (when asked) and ends the director.
    void finish();

    long m_nSeed = 0;                   ///< the seed
    long m_nFrameLimit = 0;             ///< frames to run (0: until the run ends)
    bool m_bPrintSummary = false;       ///< print the JSON line when finished
    bool m_bStarted = false;            ///< hooked into the frames
    bool m_bFinished = false;           ///< budget spent or run over
    bool m_bSeenRun = false;            ///< a run has moved since start
    bool m_bLiveFrame = false;          ///< the run moves in the current frame
    float m_fStepDt = 0.f;              ///< time step of the current frame, seconds
    zen::ManualClock m_obClock;         ///< the wall clock while started
    long m_nClockFrames = 0;            ///< frames the clock has moved
    zen::RefPtr<zen::Ref> m_pAfterHook; ///< the target of the after-frame hook

    bool m_bFingerDown = false;        ///< the bot's finger is on the screen
    zen::Vec2 m_tFinger;               ///< where the finger is, design units
    int m_nTargetLane = -1;            ///< lane steered to
    int m_nSkillsFired = 0;            ///< skills asked for
    int m_nLastState = -1;             ///< hero state at the end of the previous frame
    const void* m_pSeenBoss = nullptr; ///< identity of the boss seen last frame (never dereferenced)
    bool m_bBossOpen = false;          ///< that boss is being fought
    bool m_bBossDone = false;          ///< that boss was killed or left

    std::vector<Threat> m_vThreats;                     ///< scratch: what falls toward the hero
    std::vector<SeenArticle> m_vSeen;                   ///< articles at the end of the previous frame
    std::vector<SeenArticle> m_vSeenNext;               ///< scratch for the current frame
    std::chrono::steady_clock::time_point m_tStepStart; ///< start of the run's step
    double m_fStepTimeTotalUs = 0;                      ///< sum of the measured steps, microseconds
    long m_nStepsMeasured = 0;                          ///< number of measured steps
    Figures m_tFigures;                                 ///< figures so far
};
