#pragma once
// The run simulation: owns the hero, the monsters, the boss, the missiles, the articles and
// the queues between them, keeps the run's score, gold, experience and distance, schedules
// waves, missiles and bosses, and advances everything once per frame.

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/data/TableRows.h"

class b2Body;
class CArticle;
class CBoss;
class CBossBullet;
class CBullet;
class CDisplayLayer;
class CFrontStaticLayer;
class CGameLayer;
class CMissile;
class CMonster;
class CPet;
class CPetBullet;
class CPhysicsObject;
class CPhysicsWorld;
class CPlayer;

/// A pending drop: an article waiting to be thrown up on a later frame.
struct ArticleStruct {
    ArticleType type = ARTICLE_NONE; ///< what drops
    zen::Vec2 position;              ///< where it is thrown from, design units
    float forceUp = 0;               ///< upward speed it is given, metres per second
    float forceHorizontal = 0;       ///< largest sideways speed, metres per second (random sign and size)
};

/// The run simulation, a process-wide singleton that lives for one visit of the game scene.
class CObjectManager {
public:
    /// Makes a pet bullet of a type for a pet with a speed (design units per second).
    using PetBulletCreator = CPetBullet* (*)(CPet* pet, PetBulletType type, float speed);
    /// Countable objects that must cross the wave trigger before the next wave may start.
    static constexpr int kWaveSize = 5;
    /// Number of columns monsters and missiles fall in.
    static constexpr int kColumns = 5;
    /// Distance between two distance milestones.
    static constexpr int kDistancePromptStep = 500;
    /// Skill and slow props usable in one run.
    static constexpr int kPropUsesPerRun = 9;
    /// Seconds a boss stays after bossDie before it is released.
    static constexpr float kBossReleaseDelay = 3.0f;
    /// Boss countdown used when the stage has no boss row (run distance units).
    static constexpr float kDefaultBossCountDown = 2000.f;
    /// Most missiles the run holds, on screen or free; a volley and the boss's need a dozen or so.
    static constexpr std::size_t kMaxMissiles = 64;

    // [SECTION] Lifecycle
    /// The singleton, created (and initialised) on first call.
    static CObjectManager* sharedManager();
    /// Destroys the singleton (stores the last play time in the archive, not saved).
    static void purgeObjectManager();
    /// True when the singleton exists.
    static bool hasSharedManager();
    /// Releases every object of the run; stores the last play time.
    ~CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;
    /// Re-applies the archive's selected actor; true.
    bool init();

    /// The game layer (not owned), or null.
    void setGameLayer(CGameLayer* layer) { gameLayer = layer; }
    CGameLayer* getGameLayer() const { return gameLayer; }
    /// The game layer's physics world, or null.
    CPhysicsWorld* getPhysicsWorld() const;
    /// The hero (retained), or null.
    CPlayer* getPlayer() const { return player.get(); }
    /// The boss (retained), or null when no boss is present.
    CBoss* getBoss() const { return boss.get(); }
    /// The stage row of the current stage.
    const StageData& getCurStageData() const { return curStageData; }
    /// Multiplier of the frame interval (1, or the hero's slow factor while slow runs).
    float getTimeScale() const { return timeScale; }
    void setTimeScale(float scale) { timeScale = scale; }
    /// A unique article already dropped during the current wave.
    bool getUniqueAticleGened() const { return uniqueAticleGened; }
    void setUniqueAticleGened(bool gened) { uniqueAticleGened = gened; }
    /// Seconds a killed boss still stays before it is released (≤ 0: not counting).
    float getWaveDelayAfterDestroyBoss() const { return waveDelayAfterDestroyBoss; }
    void setWaveDelayAfterDestroyBoss(float seconds) { waveDelayAfterDestroyBoss = seconds; }
    /// The run's copy of the monster table (id → row).
    const std::map<int, MonsterData>& getMonsterData() const { return monsterData; }
    void setMonsterData(const std::map<int, MonsterData>& data) { monsterData = data; }
    /// The run's copy of one monster row, or null.
    const MonsterData* getMonsterData(int id) const;

    /// Loads the run's sprite sheets and registers its named animations.
    void loadResource();
    /// Removes the run's sprite sheets and purges the animation cache.
    void unloadResouce();
    /// Replaces the hero with a new one of the selected actor, on the display at z 3; null on failure.
    CPlayer* createPlayer();
    /// Starts a run: counters, tables, scheduling, pools, hero and blessing.
    void reset();
    /// Advances the run by one frame of dt seconds (frame interval x time scale).
    void step(float dt);

    // [SECTION] Score, gold, experience, distance
    /// Score earned from kills in this run.
    int getScore() const { return m_nScore; }
    void setScore(int score) { m_nScore = score; }
    /// Gold collected in this run.
    int getGold() const { return m_nGold; }
    /// Experience earned in this run.
    int getExperience() const { return m_nExperience; }
    void setExperience(int exp) { m_nExperience = exp; }
    /// Distance flown (run distance units).
    float getDistance() const { return m_fDistance; }
    void setDistance(float distance) { m_fDistance = distance; }
    /// Adds gold (doubled by the double-gold blessing); amounts ≤ 0 are ignored.
    void appendGold(int amount);
    /// Scores a killed monster; noBonus suppresses the distance multiplier.
    void getScoreFromMonster(CMonster* monster, bool noBonus);
    /// Scores the killed boss by phase and level and shows the kill banner.
    void getScoreFromBoss();
    /// Score result of the run: (score + distance) x (1.005 + 0.005 x main actor level), ≥ 0.
    int getClearingScore() const;
    /// Gold result of the run: gold x (1.005 + 0.005 x main actor level), ≥ 0.
    int getClearingGold() const;
    /// Distance multiplier of a kill dy design units above the hero (5 nearest … 1 farthest; 1 for dy ≤ 0).
    static int getDistanceMultiplier(float dy, bool noBonus);
    /// Monsters killed in this run (every death is scored once, with or without points).
    int getMonstersKilled() const { return m_nMonstersKilled; }
    /// Bosses killed in this run.
    int getBossesKilled() const { return m_nBossesKilled; }

    // [SECTION] Run state
    /// Current stage number (1-based).
    int getStage() const { return m_nStage; }
    /// Waves started in this run.
    int getWaveIndex() const { return m_nWaveIndex; }
    /// Objects of the current wave still to cross the wave trigger (< 1: a new wave may start).
    int getWaveCountDown() const { return m_nWaveCountDown; }
    void setWaveCountDown(int count) { m_nWaveCountDown = count; }
    /// Next distance milestone number (milestone n is at n x 500).
    int getDistancePromptIndex() const { return m_nDistancePromptIndex; }
    /// Monster waves left before the next missile group.
    int getWavesToMissileGroup() const { return m_nWavesToMissileGroup; }
    void setWavesToMissileGroup(int waves) { m_nWavesToMissileGroup = waves; }
    /// Design units still to scroll before the pending missile group is announced.
    float getMissileGroupGap() const { return m_fMissileGroupGap; }
    void setMissileGroupGap(float gap) { m_fMissileGroupGap = gap; }
    /// Waves left before the next random missile.
    int getWavesToRandMissile() const { return m_nWavesToRandMissile; }
    void setWavesToRandMissile(int waves) { m_nWavesToRandMissile = waves; }
    /// Design units still to scroll before the pending random missile is announced.
    int getRandMissileGap() const { return m_nRandMissileGap; }
    void setRandMissileGap(int gap) { m_nRandMissileGap = gap; }
    /// Run distance left before the stage boss.
    float getBossCountDown() const { return m_fBossCountDown; }
    void setBossCountDown(float distance) { m_fBossCountDown = distance; }
    /// Skill props still usable in this run.
    int getSkillUses() const { return m_nSkillUses; }
    void setSkillUses(int uses) { m_nSkillUses = uses; }
    /// Slow props still usable in this run.
    int getSlowUses() const { return m_nSlowUses; }
    void setSlowUses(int uses) { m_nSlowUses = uses; }
    /// Blessing effects of this run.
    bool getDoubleGold() const { return m_bDoubleGold; }
    bool getGemDropBoost() const { return m_bGemDropBoost; }
    bool getPropDropBoost() const { return m_bPropDropBoost; }

    /// Active monsters in spawn order.
    const std::vector<zen::RefPtr<CMonster>>& getMonsters() const { return m_vMonsters; }
    /// Recycled monsters.
    const std::vector<zen::RefPtr<CMonster>>& getMonsterPool() const { return m_vMonsterPool; }
    /// Active articles.
    const std::vector<zen::RefPtr<CArticle>>& getArticles() const { return m_vArticles; }
    /// Recycled articles.
    const std::vector<zen::RefPtr<CArticle>>& getArticlePool() const { return m_vArticlePool; }
    /// Every missile ever created; one without a parent node is free.
    const std::vector<zen::RefPtr<CMissile>>& getMissiles() const { return m_vMissiles; }
    /// Number of pending drops.
    std::size_t getPendingDropCount() const { return m_vArticleQueue.size() - m_nArticleQueueHead; }
    /// Pending drop i (0 is the next one spawned).
    const ArticleStruct& getPendingDrop(std::size_t i) const { return m_vArticleQueue[m_nArticleQueueHead + i]; }
    /// Queues a drop; spawned on a later frame, one per frame.
    void addPendingDrop(const ArticleStruct& drop);
    /// Bodies waiting for destruction at the end of the step.
    std::size_t getQueuedBodyCount() const { return m_vBodiesToDestroy.size(); }
    /// The wave table queue (current row at the back).
    const std::deque<MonsterWaveData>& getWaveQueue() const { return m_dqWaveData; }

    // [SECTION] Factories
    /// A monster of `id` falling at `speed` (pooled or new), active and on the display; null on failure.
    CMonster* createMonster(int id, float speed);
    /// An article of `type` (pooled or new), active, on the display and reused; null on failure.
    CArticle* createArticle(ArticleType type);
    /// A hero bullet of actor number, level number and speed, on the display's bullet batch; null on failure.
    CBullet* newBullet(int actor, int level, int speed);
    /// A pet bullet of `type` from the creator table, with a bullet body, on the display at z 4; null on failure.
    CPetBullet* newPetBullet(CPet* pet, PetBulletType type, int speed);
    /// A boss bullet with its body, on the display; null on failure.
    CBossBullet* newBossBullet();
    /// Gives `bullet` (made earlier, not yet in the run) its body and puts it on the display.
    void attachBossBullet(CBossBullet* bullet);
    /// Puts a missile at (x, visible top + its height) on the display at z 2 (free or new); null on
    /// failure or when kMaxMissiles are all in flight.
    CMissile* launchMissile(float x, bool countable);
    /// Starts the boss phase; the boss, or null when it cannot be created.
    CBoss* createBoss();

    // [SECTION] Removal and mass effects
    /// Detaches the object's body and queues it for destruction after the step.
    void destoryBody(CPhysicsObject* object);
    /// Moves the monster from the active list to the pool and recycles it.
    void destroyMonster(CMonster* monster);
    /// Moves the article from the active list to the pool and recycles it.
    void destoryArticle(CArticle* article);
    /// Recycles every active monster into the pool.
    void cleanMonstersOnDisplay();
    /// Recycles every active article; with `clearPending` also drops the pending drops.
    void cleanArticleOnDisplay(bool clearPending);
    /// Releases every monster (active and pooled).
    void removeAllMonsters();
    /// Releases every missile.
    void removeAllMissile();
    /// Releases every article (active and pooled) and the pending drops.
    void removeAllArticle();
    /// Kills every active monster without bonus, explodes every visible missile, clears warnings.
    void killAllEnemies();
    /// Deals every active monster its full hit points, so each dies with drops and score.
    void attackMonsterOnDisplay();
    /// Kills every active monster whose y lies strictly within (y - range, y + range).
    void cleanMonstersOnDisplay(float y, float range, bool noBonus);
    /// Damages every active monster whose y lies strictly within (y - range, y + range).
    void hitMonsterOnDisplay(float y, float range, int damage);
    /// Hides every bullet of the current boss.
    void cleanBulletOnDisplay();
    /// Ends the boss phase: queues the boss body, takes it off the display, starts the release delay.
    void bossDie();
    /// Resets the hero, kills every enemy and hides the boss bullets.
    void revivePlayer();
    /// The hero lost its last life: the game layer offers a revive.
    void playerHit();
    /// The hero's death animation ended: the game layer ends the run.
    void playerDieOver();
    /// Switches the hero in the middle of a run (relay); nothing when it already is `actor`.
    void changeActor(ActorType actor);

    // [SECTION] Waves, missiles and bosses
    /// Spawns the monsters of one wave from the current wave row; false when none or one failed.
    bool createWaveOfMoster();
    /// Announces a missile group of five warnings in different columns.
    void createWaveOfWarning();
    /// A warning line and a warning mark at x; each launches a missile when it has run its course.
    void warningShow(float x, bool follow, float delay);
    /// m_nWavesToMissileGroup = random in [min, max] of the stage + 1.
    void generateNextMissileGroupWaveInfo();
    /// m_nWavesToRandMissile and m_nRandMissileGap drawn from the stage row.
    void generateNextMissileRandWaveInfo();
    /// m_fBossCountDown = boss distance + random offset of the stage's boss row, 2000 without one.
    void generateNextBossWaveInfo();
    /// Advances to the next stage (the last row stays in use) and sets the hero's speed.
    void enterNewStage();
    /// How far monsters and warnings move down this frame: wave speed x dt + hero scroll delta.
    float getMonsterOffset(float dt) const;
    /// How far missiles move down this frame: stage missile speed x dt + hero scroll delta.
    float getMissileOffset(float dt) const;

    /// Monster ids of one wave drawn from `row` (main monsters, blast monster, sub monsters, at most five); false when the row has no main ids.
    static bool composeWave(const MonsterWaveData& row, std::vector<int>& ids);
    /// Five different columns in the random order of a missile group.
    static std::array<int, kColumns> drawMissileGroupColumns();
    /// Doubles the weights of the drop positions of the boost (gem: 2–4, prop: 5–8) and takes them off entry 0.
    static void boostDropWeights(std::map<int, MonsterData>& table, bool gemBoost, bool propBoost);
    /// Centre x of column c (design units).
    static float columnCentre(int column);

    // [SECTION] Frame step phases (called by step in this order; public for tests)
    /// Adds the hero's scroll delta (design units) to the distance; announces at most one milestone.
    void stepDistance(int scrollDelta);
    /// Starts the next wave when no boss is present and the countdown is below 1.
    void stepWave();
    /// Boss step and release, or missile scheduling without a boss.
    void stepBossOrMissiles(float dt);
    /// Random missile and missile group scheduling (no boss present).
    void stepMissileSchedule(float dt);
    /// Steps the active monsters; the first one gone below the screen goes to the pool.
    void stepMonsters(float dt);
    /// Steps the active articles; the first one gone below the screen or collected goes to the pool.
    void stepArticles(float dt);
    /// Spawns the first pending drop, if any.
    void stepPendingDrop();
    /// Steps the missiles on display; the first one far below the screen is recycled.
    void stepMissiles(float dt);
    /// Destroys the queued bodies (outside the world step).
    void destroyQueuedBodies();

private:
    CObjectManager();
    /// The game layer's display layer, or null.
    CDisplayLayer* getDisplay() const;
    /// The game layer's front static layer, or null.
    CFrontStaticLayer* getFrontStaticLayer() const;
    /// Pushes the archive's wave rows so the first row is at the back.
    void fillWaveQueue();
    /// The body of a newly made object; false without a world.
    bool attachBody(CPhysicsObject* object, b2Body* body);

    static CObjectManager* m_pInstance;
    static std::mutex m_obMutex;

    CGameLayer* gameLayer = nullptr;
    zen::RefPtr<CPlayer> player;
    zen::RefPtr<CBoss> boss;

    int m_nScore = 0;
    int m_nGold = 0;
    int m_nExperience = 0;
    float m_fDistance = 0;
    int m_nDistancePromptIndex = 1;
    int m_nStage = 1;
    StageData curStageData;
    int m_nWaveIndex = 0;
    int m_nWaveCountDown = 0;
    int m_nWavesToMissileGroup = 0;
    int m_nWavesToRandMissile = 0;
    float m_fBossCountDown = 0;
    float m_fMissileGroupGap = 0;
    int m_nRandMissileGap = 0;
    int m_nRandMissileWave = -1;        ///< wave of the last random missile warning (-1: none yet)
    int m_nMissileGroupWave = -1;       ///< wave of the last missile group (-1: none yet)
    bool m_bMissileLimitLogged = false; ///< the missile limit has been reported this run
    float waveDelayAfterDestroyBoss = 0;
    bool uniqueAticleGened = false;
    float timeScale = 1.0f;
    int m_nSkillUses = kPropUsesPerRun;
    int m_nSlowUses = kPropUsesPerRun;
    bool m_bDoubleGold = false;
    bool m_bGemDropBoost = false;
    bool m_bPropDropBoost = false;
    int m_nMonstersKilled = 0;
    int m_nBossesKilled = 0;

    std::map<int, MonsterData> monsterData;
    std::deque<MonsterWaveData> m_dqWaveData;
    std::vector<zen::RefPtr<CMonster>> m_vMonsters;
    std::vector<zen::RefPtr<CMonster>> m_vMonsterPool;
    std::vector<zen::RefPtr<CMissile>> m_vMissiles;
    std::vector<zen::RefPtr<CArticle>> m_vArticles;
    std::vector<zen::RefPtr<CArticle>> m_vArticlePool;
    // Pending drops: a vector consumed from m_nArticleQueueHead, so steady state never allocates.
    std::vector<ArticleStruct> m_vArticleQueue;
    std::size_t m_nArticleQueueHead = 0;
    std::vector<b2Body*> m_vBodiesToDestroy;
    std::vector<int> m_vWaveIds; ///< scratch list of the wave being composed
    std::array<PetBulletCreator, PET_BULLET_TYPE_COUNT> m_aPetBulletCreators{};
};
