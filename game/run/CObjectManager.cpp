// The run simulation.
//
// Index
//   [SECTION] Lifecycle          singleton, resources, hero, reset
//   [SECTION] Frame step         step and its phases
//   [SECTION] Score and gold     kills, boss, results
//   [SECTION] Factories          monsters, articles, bullets, missiles, boss
//   [SECTION] Removal            deferred bodies, pools, mass effects, hero events
//   [SECTION] Scheduling         waves, missile warnings, boss, stages
//   [SECTION] Pure rules         wave composition, missile columns, drop boosts

#include "game/run/CObjectManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include <box2d/box2d.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "engine/scene/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CPet.h"
#include "game/run/CPetBullet.h"
#include "game/run/CPetCoolBullet.h"
#include "game/run/CPetElectBullet.h"
#include "game/run/CPetExplodeBullet.h"
#include "game/run/CPetIntelBullet.h"
#include "game/run/CPhysicsObject.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "game/run/FrameAnimation.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CHudLayer.h"

// Simulates one run: it owns the hero, monsters, articles, missiles and boss, and advances them
// one frame at a time. reset() prepares the counters, wave queue and tables; step() then moves the
// hero, and his scroll distance drives the travelled distance, the boss countdown and the missile
// gaps. A wave slot opens when the previous one has counted down to zero and is filled with
// monsters, a missile volley or a boss. Monsters and articles move between live lists and pools,
// while Box2D bodies taken from objects wait in a queue until the world is unlocked. The game
// layer may be absent, in which case bodies, display and prompts are skipped.
CObjectManager* CObjectManager::m_pInstance = nullptr;
std::mutex CObjectManager::m_obMutex;

namespace {

CArchiveUtil* archive()
{
    return CArchiveUtil::sharedArchive();
}

/// Run distance of a scroll of `delta` design units.
float distanceOf(float delta)
{
    return delta / CPhysicsObject::kPtmRatio * CArchiveUtil::GlobalConfig.pixelToDistant;
}

/// Result figures are truncated and never negative; huge ones stop at the largest int.
int clampResult(double value)
{
    if (!(value > 0)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

/// The sheets the run loads besides the pets' own.
// Loose pictures that a run shows only after a while: the frozen mark, the floating score digits,
// the warnings, the boss's warning, death line and score digits.
constexpr const char* kRunPictures[] = {
    "game/effect/frozen.png",          "game/ui/score_num_mult.png", "game/ui/score_num.png",
    "game/effect/warn_line.png",       "game/effect/warn_mark.png",  "game/effect/boss_warning_back.png",
    "game/effect/boss_warning_lv.png", "game/effect/boss/line.png",  "game/ui/boss_score.png",
};

// Used three times, to preload pictures, to add frames and to remove them, so a sheet added here
// is also released by unloadResouce().
constexpr const char* kRunSheets[] = {
    "game/monster/monster.plist",
    "game/monster/missile.plist",
    "game/monster/boss.plist",
    "game/article/article.plist",
    "game/ui/game_ui.plist",
    "game/effect/explode.plist",
    "game/effect/double_score.plist",
    "game/effect/sprint.plist",
    "game/effect/actor_die.plist",
    "game/effect/boss/boss_explode.plist",
    "game/effect/pet_explode_eff.plist",
    "game/effect/hit.plist",
    "game/effect/use_prop_tip.plist",
    "game/effect/boss_warning.plist",
    "game/effect/boss_kill.plist",
    "game/effect/revive.plist",
};

/// Top edge of a node in its parent's space (design units).
float topEdge(const zen::Node* node)
{
    return node->getPositionY() + (1.f - node->getAnchorPoint().y) * node->getContentSize().height;
}

// Gives the create functions of the different pet bullet classes one common signature, so that
// they fit in a table of function pointers. The speed loses its fraction here.
template <class T>
CPetBullet* makePetBullet(CPet* pet, PetBulletType type, float speed)
{
    return T::create(pet, type, static_cast<int>(speed));
}

/// The sheet of the pet followed in `slot`, "" when the slot holds no pet.
std::string petSheet(PetFollowType slot)
{
    const PetArchiveInfo* pet = archive()->getFollowPetInfo(slot);
    if (!pet) {
        return {};
    }
    char name[64];
    std::snprintf(name, sizeof name, "game/pet/pet%d.plist", pet->style);
    return name;
}

} // namespace

// [SECTION] Lifecycle ------------------------------------------------------------------------

CObjectManager::CObjectManager()
{
    m_vMonsters.reserve(64);
    m_vMonsterPool.reserve(64);
    m_vMissiles.reserve(32);
    m_vArticles.reserve(128);
    m_vArticlePool.reserve(128);
    m_vArticleQueue.reserve(128);
    // addPendingDrop() compares the queue's size with its capacity, so the reserve a few lines
    // above also sets how many drops gather before the consumed front is cut off.
    m_vBodiesToDestroy.reserve(32);
    m_vWaveIds.reserve(8);
    // The whole table is filled with the plain bullet first and the special kinds overwrite their
    // entries below. A type without a class of its own therefore still has a valid creator, and
    // newPetBullet() can call through the table without a null test.
    for (int type = 0; type < PET_BULLET_TYPE_COUNT; ++type) {
        m_aPetBulletCreators[static_cast<std::size_t>(type)] = &makePetBullet<CPetBullet>;
    }
    m_aPetBulletCreators[PET_BULLET_INTEL] = &makePetBullet<CPetIntelBullet>;
    m_aPetBulletCreators[PET_BULLET_COOL] = &makePetBullet<CPetCoolBullet>;
    m_aPetBulletCreators[PET_BULLET_ELECT] = &makePetBullet<CPetElectBullet>;
    m_aPetBulletCreators[PET_BULLET_EXPLODE] = &makePetBullet<CPetExplodeBullet>;
}

// Creation and init() happen under the mutex, which is not recursive. Nothing reached from the
// constructor or init() may call sharedManager(), purgeObjectManager() or hasSharedManager(), or
// the thread would lock itself out.
CObjectManager* CObjectManager::sharedManager()
{
    std::lock_guard<std::mutex> lock(m_obMutex);
    if (!m_pInstance) {
        m_pInstance = new CObjectManager();
        m_pInstance->init();
    }
    return m_pInstance;
}

// The destructor runs while the mutex is held, so objects released by it must not ask for the
// shared manager. A later sharedManager() call builds a fresh instance, which makes pointers kept
// from before the purge invalid.
void CObjectManager::purgeObjectManager()
{
    std::lock_guard<std::mutex> lock(m_obMutex);
    delete m_pInstance;
    m_pInstance = nullptr;
}

// Lets a caller test for the instance without creating it, which sharedManager() would do.
bool CObjectManager::hasSharedManager()
{
    std::lock_guard<std::mutex> lock(m_obMutex);
    return m_pInstance != nullptr;
}

CObjectManager::~CObjectManager()
{
    removeAllMonsters();
    removeAllArticle();
    removeAllMissile();
    player = nullptr;
    boss = nullptr;
    // Queued bodies die with the world; the game layer may already be gone, so it is not asked.
    m_vBodiesToDestroy.clear();
    archive()->setLastPlayTime(zen::wallTimeSeconds());
}

bool CObjectManager::init()
{
    archive()->setSelectActor(archive()->getSelectActor());
    return true;
}

// Null while no game layer is set. The factories test the result and then produce objects without
// a body.
CPhysicsWorld* CObjectManager::getPhysicsWorld() const
{
    return gameLayer ? gameLayer->getPhysicsWorld() : nullptr;
}

CDisplayLayer* CObjectManager::getDisplay() const
{
    return gameLayer ? gameLayer->getDisplay() : nullptr;
}

CFrontStaticLayer* CObjectManager::getFrontStaticLayer() const
{
    return gameLayer ? gameLayer->getFrontStaticLayer() : nullptr;
}

// Looks in the run's own copy of the table, whose drop weights may be boosted, not in the archive.
// The pointer refers into that map, so it must not be kept across reset(), which assigns the map
// anew.
const MonsterData* CObjectManager::getMonsterData(int id) const
{
    auto it = monsterData.find(id);
    return it == monsterData.end() ? nullptr : &it->second;
}

// The order matters: pictures are decoded first, then the sheets define their frames, and the
// animations come last because they are put together from those frames by name.
void CObjectManager::loadResource()
{
    zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
    // Every picture of the run's sheets and loose pictures is entered first, decoded several at
    // once (on worker threads while the game layer is built): decoding is most of the run's
    // start-up. The sheets below then find theirs in the cache.
    std::vector<std::string> pictures;
    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT}) {
        if (const std::string sheet = petSheet(slot); !sheet.empty()) {
            pictures.push_back(frames.sheetPicture(sheet));
        }
    }
    for (const char* sheet : kRunSheets) {
        pictures.push_back(frames.sheetPicture(sheet));
    }
    pictures.insert(pictures.end(), std::begin(kRunPictures), std::end(kRunPictures));
    zen::TextureCache::instance().preloadImages(pictures);

    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT}) {
        const std::string sheet = petSheet(slot);
        if (!sheet.empty()) {
            frames.addSpriteFramesWithFile(sheet);
        }
    }
    for (const char* sheet : kRunSheets) {
        frames.addSpriteFramesWithFile(sheet);
    }
    // Decoded with the sheets, so that no frame of the run stops to read a picture file (each
    // such frame took well over a millisecond); the texture cache keeps them from then on.
    zen::FileUtils& files = zen::FileUtils::instance();
    for (const char* picture : kRunPictures) {
        if (files.isFileExist(picture)) {
            zen::TextureCache::instance().addImage(picture);
        }
    }

    zen::AnimationCache& animations = zen::AnimationCache::instance();
    char pattern[64];
    char name[64];
    for (const auto& [id, row] : archive()->getMonsterMap()) {
        (void)row;
        // The doubled percent sign survives this formatting as a placeholder for the frame number:
        // id 3 gives "monster3_%d.png", which createFrameAnimation() receives as its pattern.
        std::snprintf(pattern, sizeof pattern, "monster%d_%%d.png", id);
        zen::Animation* animation = createFrameAnimation(pattern, 0.1f);
        if (!animation) {
            break;
        }
        // This name is the key under which a monster finds its loop, so it has to match the
        // "monster%d_ani" form that CMonster uses.
        std::snprintf(name, sizeof name, "monster%d_ani", id);
        animations.addAnimation(animation, name);
    }
    animations.addAnimation(createFrameAnimation("double_score_%d.png", 0.08f), "double_score");
    animations.addAnimation(createFrameAnimation("sprint_%d.png", 0.08f), "sprint");
    animations.addAnimation(createFrameAnimation("monster_hit_%d.png", 0.08f), "monster_hit");
}

void CObjectManager::unloadResouce()
{
    zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT}) {
        const std::string sheet = petSheet(slot);
        if (!sheet.empty()) {
            frames.removeSpriteFramesFromFile(sheet);
        }
    }
    for (const char* sheet : kRunSheets) {
        frames.removeSpriteFramesFromFile(sheet);
    }
    frames.removeSpriteFramesFromFile("game/pet/pet1.plist");
    zen::AnimationCache::instance().removeAll();
}

// Replaces the current hero, if there is one. The bullets' bodies and the hero's own are queued
// rather than destroyed, because the call may come while the physics world is stepping. When
// creation fails, player stays null and step() does nothing until a hero exists.
CPlayer* CObjectManager::createPlayer()
{
    if (player) {
        player->queueBulletBodies();
        destoryBody(player);
        player->removeFromParent();
        player = nullptr;
    }
    CPlayer* hero = CPlayer::create();
    if (!hero) {
        zen::log("Cannot create the hero.");
        return nullptr;
    }
    if (CPhysicsWorld* world = getPhysicsWorld()) {
        attachBody(hero, world->createPlayerBody(hero));
    }
    if (CDisplayLayer* display = getDisplay()) {
        display->addChild(hero, 3);
    }
    hero->setLocation(CDisplay::cx, CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset));
    player = hero;
    return hero;
}

// Starts a run from any earlier state. The stage row has to be in place before the missile draws,
// which read their ranges from it, and m_nStage before the boss draw, which looks up its row by
// stage.
void CObjectManager::reset()
{
    m_nScore = 0;
    m_fDistance = 0;
    m_nGold = 0;
    m_nExperience = 0;
    // The index counts from 1 because stepDistance() multiplies it by the prompt step; 0 would
    // announce a milestone at distance zero.
    m_nDistancePromptIndex = 1;
    m_nStage = 1;
    m_nWaveIndex = 0;
    m_nWaveCountDown = 0;
    // Wave numbers start at 1 once stepWave() has run, so -1 matches no wave and both kinds of
    // warning are free to appear.
    m_nRandMissileWave = -1;
    m_nMissileGroupWave = -1;
    m_bMissileLimitLogged = false;
    m_nMonstersKilled = 0;
    m_nBossesKilled = 0;
    uniqueAticleGened = false;
    timeScale = 1.0f;
    if (const StageData* row = archive()->getStageData(1)) {
        curStageData = *row;
    } else {
        curStageData = StageData{};
    }

    // A fresh copy is taken for each run. boostDropWeights() changes the weights in place, so
    // working on the table of the previous run would apply a boost on top of an earlier one.
    monsterData = archive()->getMonsterMap();
    m_nSkillUses = kPropUsesPerRun;
    m_nSlowUses = kPropUsesPerRun;

    fillWaveQueue();

    // Takes the body and node of a remaining boss away. It also starts the release delay, which is
    // why the boss pointer and the delay are cleared right after it.
    bossDie();
    // A new run starts without a boss: the one just ended is not kept for its release delay.
    boss = nullptr;
    waveDelayAfterDestroyBoss = 0;
    // With no boss and a count of zero, the first step() opens wave 1 at once.
    m_nWaveCountDown = 0;
    generateNextMissileGroupWaveInfo();
    generateNextMissileRandWaveInfo();
    generateNextBossWaveInfo();

    cleanMonstersOnDisplay();
    cleanArticleOnDisplay(true);

    if (player) {
        player->reset();
        player->setSpeed(static_cast<float>(curStageData.actorSpeed));
    }

    archive()->setSelectActor(archive()->getSelectActor());

    const BlessType bless = archive()->getBlessProp();
    // Blessings up to BLESS_SPRINT_3000 in the enum's order are not used up here; the later ones
    // set their flags, are consumed and the archive is saved.
    if (bless > BLESS_SPRINT_3000) {
        m_bDoubleGold = bless == BLESS_DOUBLE_GOLD;
        m_bGemDropBoost = bless == BLESS_GEM_DROP;
        m_bPropDropBoost = bless == BLESS_PROP_DROP;
        archive()->useConsumeProp(CONSUME_BLESS);
        archive()->saveArchive();
    }
    boostDropWeights(monsterData, m_bGemDropBoost, m_bPropDropBoost);
}

// The rows are stored in reverse, so the row in force is at the back. stepWave() can then drop
// finished rows with pop_back(), and the other readers take back() as the current one.
void CObjectManager::fillWaveQueue()
{
    m_dqWaveData.clear();
    const std::vector<MonsterWaveData>& rows = archive()->getMonsterWaveList();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_dqWaveData.push_back(*it);
    }
}

// [SECTION] Frame step -----------------------------------------------------------------------

void CObjectManager::step(float dt)
{
    if (!gameLayer || !player) {
        return;
    }
    // The hero may be replaced by something its step sets off; keep this one alive meanwhile.
    zen::RefPtr<CPlayer> hero = player;
    // The hero moves first because getDistDelta() must hold this frame's scroll before distance,
    // countdown, missile gaps and offsets are worked out from it.
    hero->step(dt);
    const int delta = hero->getDistDelta();
    stepDistance(delta);
    stepWave();
    m_fBossCountDown -= distanceOf(static_cast<float>(delta));
    stepBossOrMissiles(dt);
    stepMonsters(dt);
    stepArticles(dt);
    stepPendingDrop();
    stepMissiles(dt);
    // Comes last so that bodies queued by any phase above are freed in the same frame, after the
    // walks that queued them have ended.
    destroyQueuedBodies();
}

// At most one milestone is announced per call, and it must be passed, not just reached. The index
// advances even without a HUD, so a prompt is not repeated later.
void CObjectManager::stepDistance(int scrollDelta)
{
    m_fDistance += distanceOf(static_cast<float>(scrollDelta));
    const int milestone = m_nDistancePromptIndex * kDistancePromptStep;
    if (m_fDistance > static_cast<float>(milestone)) {
        if (CHudLayer* hud = gameLayer ? gameLayer->getHudLayer() : nullptr) {
            hud->distancePrompt(milestone);
        }
        m_nDistancePromptIndex += 1;
    }
}

// Opens the next wave slot once the previous one is used up. The slot goes to one of these, in
// this order: a boss when its countdown has run out, monsters while the hero sprints, monsters
// until a missile volley is due, or the volley itself.
void CObjectManager::stepWave()
{
    // A defeated boss still blocks new waves until stepBossOrMissiles() clears the pointer after
    // the release delay.
    if (boss || m_nWaveCountDown >= 1) {
        return;
    }
    m_nWaveCountDown = kWaveSize;
    m_nWaveIndex += 1;
    uniqueAticleGened = false;
    if (m_dqWaveData.empty()) {
        return;
    }
    // Skips rows whose last wave has passed but keeps at least one, so the final row serves for
    // the rest of the run. With rows ending at waves 5 and 10, wave 6 drops the first and uses the
    // second, and so does wave 11.
    while (m_dqWaveData.size() >= 2 && m_dqWaveData.back().endWave < m_nWaveIndex) {
        m_dqWaveData.pop_back();
    }

    if (m_fBossCountDown <= 0) {
        // Draws the next countdown before the stage can change below, so the value comes from the
        // row of the stage being played.
        generateNextBossWaveInfo();
        if (player && player->isOpeningSprint()) {
            // The opening sprint flies past the boss: its stage is over.
            createWaveOfMoster();
            enterNewStage();
        } else if (createBoss()) {
            if (CBackStaticLayer* back = gameLayer ? gameLayer->getBackStaticLayer() : nullptr) {
                back->fadeIn();
            }
        } else {
            // Without a boss the slot would wait for ever for five objects to cross the line.
            m_nWaveCountDown = 0;
        }
    } else if (player && player->isSprint()) {
        // The volley counter is left alone during a sprint, so waves flown through in that state
        // do not bring the next volley nearer.
        createWaveOfMoster();
    } else {
        m_nWavesToMissileGroup -= 1;
        if (m_nWavesToMissileGroup > 0) {
            createWaveOfMoster();
        } else {
            // No monsters are made in this slot. The gap is the way the wave still has to travel
            // before stepMissileSchedule() shows the volley's warnings.
            m_fMissileGroupGap = static_cast<float>(
                randomIntBetween(static_cast<int>(curStageData.missileGroupAppearOffsetMin),
                                 static_cast<int>(curStageData.missileGroupAppearOffsetMax)));
        }
    }
    // Unlike the volley counter, this one goes down in boss and sprint slots too.
    m_nWavesToRandMissile -= 1;
}

// While a boss is set, no missile warnings are scheduled. The boss is not in m_vMonsters, so it
// gets its step here and not in stepMonsters().
void CObjectManager::stepBossOrMissiles(float dt)
{
    if (!boss) {
        stepMissileSchedule(dt);
        return;
    }
    // This extra reference keeps the boss alive to the end of the function, even if its step or
    // the lines below clear the member.
    zen::RefPtr<CBoss> current = boss;
    current->step(dt);
    if (waveDelayAfterDestroyBoss > 0) {
        waveDelayAfterDestroyBoss -= dt;
        if (waveDelayAfterDestroyBoss < 0) {
            // Clearing the pointer is what lets stepWave() open the next slot, since bossDie() has
            // already set the wave count to zero.
            boss = nullptr;
        }
    } else if (current->getPositionY() + current->getContentSize().height < CDisplay::bottom) {
        current->destory();
    }
}

// A warning needs its wave counter used up and then its gap. The gap shrinks by the distance
// monsters fall in a frame, rounded up: with 6.4 units per frame a gap of 100 loses 7 each time
// and is used up after 15 frames.
void CObjectManager::stepMissileSchedule(float dt)
{
    // Each kind of warning comes at most once per wave. Counters drawn at or below zero (an
    // empty, truncated or zero-filled stage row) would otherwise announce one every frame, and
    // their missiles would pile up for the rest of the run.
    if (m_nWavesToRandMissile <= 0 && m_nRandMissileWave != m_nWaveIndex) {
        if (m_nRandMissileGap > 0) {
            m_nRandMissileGap -= static_cast<int>(std::ceil(getMonsterOffset(dt)));
        }
        if (m_nRandMissileGap <= 0) {
            m_nRandMissileWave = m_nWaveIndex;
            generateNextMissileRandWaveInfo();
            // The single missile's warning starts at the hero's x and is told to follow, whereas
            // volley warnings stay in their columns.
            warningShow(player ? player->getPositionX() : CDisplay::cx, true, 0.f);
        }
    }
    if (m_nWavesToMissileGroup <= 0 && m_nMissileGroupWave != m_nWaveIndex) {
        if (m_fMissileGroupGap > 0) {
            m_fMissileGroupGap -= std::ceil(getMonsterOffset(dt));
        }
        if (m_fMissileGroupGap <= 0) {
            m_nMissileGroupWave = m_nWaveIndex;
            generateNextMissileGroupWaveInfo();
            createWaveOfWarning();
        }
    }
}

// Monsters leave only after they have stopped counting for the wave and their upper edge is below
// the screen. One is taken out per frame, after the loop, because destroyMonster() erases from the
// list being walked; others that are due keep stepping until a later frame.
void CObjectManager::stepMonsters(float dt)
{
    // Indices, not iterators: a monster's death may spawn or kill others during the walk.
    CMonster* leaving = nullptr;
    for (std::size_t i = 0; i < m_vMonsters.size(); ++i) {
        CMonster* monster = m_vMonsters[i];
        if (!leaving && !monster->getCountable() && topEdge(monster) < CDisplay::bottom) {
            leaving = monster;
            continue;
        }
        monster->step(dt, true);
    }
    if (leaving) {
        destroyMonster(leaving);
    }
}

// An invisible article leaves like one that has fallen off the screen. As with monsters, one is
// pooled per frame and only after the walk.
void CObjectManager::stepArticles(float dt)
{
    CArticle* leaving = nullptr;
    for (std::size_t i = 0; i < m_vArticles.size(); ++i) {
        CArticle* article = m_vArticles[i];
        if (!leaving && (topEdge(article) < CDisplay::bottom || !article->isVisible())) {
            leaving = article;
            continue;
        }
        article->step(dt);
    }
    if (leaving) {
        destoryArticle(leaving);
    }
}

// Throws at most one queued drop per frame, so many deaths in one frame have their drops spread
// over the following frames. A drop whose article cannot be created is still taken off the queue.
void CObjectManager::stepPendingDrop()
{
    if (getPendingDropCount() == 0) {
        return;
    }
    // Copied, not referenced, because the clear() below destroys the element before it is used.
    const ArticleStruct drop = m_vArticleQueue[m_nArticleQueueHead];
    m_nArticleQueueHead += 1;
    // Consumed drops stay in the vector in front of the head index, which avoids shifting the rest
    // each frame. Once the head reaches the end, everything is consumed and the vector starts
    // again from empty.
    if (m_nArticleQueueHead == m_vArticleQueue.size()) {
        m_vArticleQueue.clear();
        m_nArticleQueueHead = 0;
    }
    if (CArticle* article = createArticle(drop.type)) {
        article->throwUp(drop.position, drop.forceUp, drop.forceHorizontal);
    }
}

void CObjectManager::stepMissiles(float dt)
{
    // Missiles travel a full screen height below the bottom edge before they are recycled.
    const float floor = CDisplay::bottom - CDisplay::height;
    CMissile* leaving = nullptr;
    for (std::size_t i = 0; i < m_vMissiles.size(); ++i) {
        CMissile* missile = m_vMissiles[i];
        if (!leaving && !missile->getCountable() && missile->getPositionY() < floor) {
            leaving = missile;
            continue;
        }
        // A missile without a parent is a free one waiting in the same list for launchMissile(),
        // so it is not moved.
        if (missile->getParent()) {
            missile->step(dt);
        }
    }
    if (leaving) {
        leaving->recycle();
    }
}

// Box2D does not allow bodies to be destroyed while the world is locked, as it is during its step
// and contact callbacks. In that case the queue is left as it is and the next frame tries again.
void CObjectManager::destroyQueuedBodies()
{
    CPhysicsWorld* world = getPhysicsWorld();
    if (m_vBodiesToDestroy.empty() || !world || !world->getWorld() || world->getWorld()->IsLocked()) {
        return;
    }
    for (b2Body* body : m_vBodiesToDestroy) {
        world->getWorld()->DestroyBody(body);
    }
    m_vBodiesToDestroy.clear();
}

void CObjectManager::addPendingDrop(const ArticleStruct& drop)
{
    // Keep the consumed front from growing the buffer for ever when the queue never empties.
    if (m_nArticleQueueHead > 0 && m_vArticleQueue.size() == m_vArticleQueue.capacity()) {
        m_vArticleQueue.erase(m_vArticleQueue.begin(),
                              m_vArticleQueue.begin() + static_cast<long>(m_nArticleQueueHead));
        m_nArticleQueueHead = 0;
    }
    m_vArticleQueue.push_back(drop);
}

// [SECTION] Score and gold -------------------------------------------------------------------

void CObjectManager::appendGold(int amount)
{
    if (amount <= 0) {
        return;
    }
    const long long add = m_bDoubleGold ? 2LL * amount : amount;
    m_nGold = static_cast<int>(std::min<long long>(static_cast<long long>(m_nGold) + add, INT_MAX));
}

// Closer kills earn more. The space above the hero is cut into five bands: with a band height of
// 1000, dy 150 falls in band 0 and gives 5, dy 450 in band 2 gives 3, and 800 or more gives 1. A
// monster level with or below the hero also gives 1.
int CObjectManager::getDistanceMultiplier(float dy, bool noBonus)
{
    if (!(dy > 0) || noBonus) {
        return 1;
    }
    const float band = CDisplay::height - static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset);
    if (!(band > 0)) {
        return 1;
    }
    const int index = std::clamp(static_cast<int>(std::floor(dy / band * 5.f)), 0, 4);
    return 5 - index;
}

void CObjectManager::getScoreFromMonster(CMonster* monster, bool noBonus)
{
    if (!monster) {
        return;
    }
    // The kill is counted before the checks below, so a monster without a row or a score still
    // raises the kill total but brings neither points nor experience.
    m_nMonstersKilled += 1;
    const MonsterData* row = getMonsterData(monster->getId());
    if (!player || !row || row->score <= 0) {
        return;
    }
    const float dy = std::ceil(monster->getPositionY() - player->getPositionY());
    const int multiplier = getDistanceMultiplier(dy, noBonus);
    // A row score of 10 with multiplier 3 shows 30; with a double score factor of 2 the run then
    // gains 60.
    int points = static_cast<int>(static_cast<float>(row->score) * static_cast<float>(multiplier));
    if (CFrontStaticLayer* front = getFrontStaticLayer()) {
        front->showMonsterScore(multiplier, points, monster->getPosition());
    }
    // The doubled points are counted but not shown.
    if (player->isDoubleScore()) {
        points = static_cast<int>(static_cast<float>(points) * player->getDoubleScoreMult());
    }
    m_nScore += points;
    m_nExperience += std::max(row->exp, 0);
}

// Reads the boss's state, level and tick count, so it has to be called while the boss pointer is
// still set; without a boss nothing is counted.
void CObjectManager::getScoreFromBoss()
{
    if (!boss) {
        return;
    }
    m_nBossesKilled += 1;
    const BossData& row = boss->getBossData();
    const int points = CBoss::killScore(row, boss->getState(), boss->getLevel());
    m_nScore += points;
    m_nExperience += row.exp;
    const int rank = archive()->getKillBossRank(boss->getTickCount());
    if (CHudLayer* hud = gameLayer ? gameLayer->getHudLayer() : nullptr) {
        hud->bossKilledPrompt(points, rank);
    }
}

// Score and distance are added, then raised by the first actor's level: 1000 points and distance
// 500 at level 10 give 1500 × 1.055 = 1582.5, which is cut to 1582.
int CObjectManager::getClearingScore() const
{
    const int level = archive()->getLevel(archive()->getFirstActor());
    return clampResult((static_cast<double>(m_nScore) + m_fDistance) * (1.005 + 0.005 * level));
}

// Uses the same level factor as the score but without distance: 300 gold at level 10 gives 316.5,
// cut to 316.
int CObjectManager::getClearingGold() const
{
    const int level = archive()->getLevel(archive()->getFirstActor());
    return clampResult(static_cast<double>(m_nGold) * (1.005 + 0.005 * level));
}

// [SECTION] Factories ------------------------------------------------------------------------

CMonster* CObjectManager::createMonster(int id, float speed)
{
    CMonster* monster = nullptr;
    if (!m_vMonsterPool.empty()) {
        m_vMonsters.push_back(std::move(m_vMonsterPool.back()));
        m_vMonsterPool.pop_back();
        monster = m_vMonsters.back();
        monster->switchType(id);
    } else {
        monster = CMonster::createWithId(id);
        if (!monster) {
            return nullptr;
        }
        // The list takes its reference at once, since createWithId() returns an autoreleased
        // object and the raw pointer alone would not keep it.
        m_vMonsters.emplace_back(monster);
        if (CPhysicsWorld* world = getPhysicsWorld()) {
            attachBody(monster, world->createMonsterBody(monster, false));
        }
        // The fixture comes with the body, so the radius can be set only after attachBody().
        monster->resetShape();
    }
    monster->setSpeed(speed);
    if (CDisplayLayer* display = getDisplay()) {
        display->addMonster(monster);
    }
    return monster;
}

// Follows the same path as createMonster(): the pool first, then a new object with its own body
// and radius. reuse() runs for both, after the article has been handed to the display.
CArticle* CObjectManager::createArticle(ArticleType type)
{
    CArticle* article = nullptr;
    if (!m_vArticlePool.empty()) {
        m_vArticles.push_back(std::move(m_vArticlePool.back()));
        m_vArticlePool.pop_back();
        article = m_vArticles.back();
        article->switchType(type);
    } else {
        article = CArticle::createWithType(type);
        if (!article) {
            return nullptr;
        }
        m_vArticles.emplace_back(article);
        if (CPhysicsWorld* world = getPhysicsWorld()) {
            attachBody(article, world->createArticleBody(article));
        }
        article->resetShape();
    }
    if (CDisplayLayer* display = getDisplay()) {
        display->addArticle(article);
    }
    article->reuse();
    return article;
}

// Bullets are not pooled: each call creates an object and a body. That body has to go back through
// destoryBody() before the bullet is dropped, or it would stay in the world.
CBullet* CObjectManager::newBullet(int actor, int level, int speed)
{
    CBullet* bullet = CBullet::create(actor, level, speed);
    if (!bullet) {
        return nullptr;
    }
    if (CPhysicsWorld* world = getPhysicsWorld()) {
        attachBody(bullet, world->createBulletBody(bullet));
    }
    if (CDisplayLayer* display = getDisplay()) {
        display->addBullet(bullet);
    }
    return bullet;
}

CPetBullet* CObjectManager::newPetBullet(CPet* pet, PetBulletType type, int speed)
{
    // The type is used as an index into the creator table, so values outside the enum are refused
    // before the lookup.
    if (type < 0 || type >= PET_BULLET_TYPE_COUNT) {
        zen::log("Unknown pet bullet type.");
        return nullptr;
    }
    CPetBullet* bullet = m_aPetBulletCreators[static_cast<std::size_t>(type)](pet, type, static_cast<float>(speed));
    if (!bullet) {
        return nullptr;
    }
    if (CPhysicsWorld* world = getPhysicsWorld()) {
        attachBody(bullet, world->createBulletBody(bullet));
    }
    if (CDisplayLayer* display = getDisplay()) {
        display->addChild(bullet, 4);
    }
    return bullet;
}

CBossBullet* CObjectManager::newBossBullet()
{
    CBossBullet* bullet = CBossBullet::create();
    if (!bullet) {
        return nullptr;
    }
    attachBossBullet(bullet);
    return bullet;
}

void CObjectManager::attachBossBullet(CBossBullet* bullet)
{
    if (CPhysicsWorld* world = getPhysicsWorld()) {
        attachBody(bullet, world->createBossBulletBody(bullet));
    }
    if (CDisplayLayer* display = getDisplay()) {
        display->addBossBullet(bullet);
    }
}

// Free missiles stay in m_vMissiles and are recognised by having no parent, so there is no
// separate pool. The first free one is reused together with its body; a new one is made only below
// kMaxMissiles. Returns null when the limit is reached or creation fails.
CMissile* CObjectManager::launchMissile(float x, bool countable)
{
    CMissile* missile = nullptr;
    for (CMissile* candidate : m_vMissiles) {
        if (!candidate->getParent()) {
            missile = candidate;
            break;
        }
    }
    if (!missile && m_vMissiles.size() >= kMaxMissiles) {
        // Only warnings scheduled faster than missiles leave get here; keeping them all would
        // grow the run without end, so the extra ones are not launched.
        if (!m_bMissileLimitLogged) {
            zen::log("Too many missiles at once; the extra ones are not launched.");
            m_bMissileLimitLogged = true;
        }
        return nullptr;
    }
    if (!missile) {
        missile = CMissile::create();
        if (!missile) {
            return nullptr;
        }
        m_vMissiles.emplace_back(missile);
        if (CPhysicsWorld* world = getPhysicsWorld()) {
            attachBody(missile, world->createMissileBody(missile));
        }
    }
    missile->setCountable(countable);
    missile->setLocation(x, CDisplay::top + missile->getContentSize().height);
    if (CDisplayLayer* display = getDisplay()) {
        display->addChild(missile, 2);
    }
    return missile;
}

CBoss* CObjectManager::createBoss()
{
    // A faster run shortens the announcement: a time scale of 1.5 gives 2 seconds instead of 3.
    // The boss and its warning get the same value so that they stay in step.
    const float ready = 3.f / timeScale;
    CBoss* created = CBoss::create();
    if (!created) {
        zen::log("Cannot create the boss.");
        return nullptr;
    }
    boss = created;
    if (CPhysicsWorld* world = getPhysicsWorld()) {
        attachBody(created, world->createMonsterBody(created, true));
    }
    // The boss does not run the wave count down by crossing the trigger line; its slot ends when
    // bossDie() sets the count to zero.
    created->setCountable(false);
    created->setOriginalPosition(CDisplay::cx, CDisplay::top + created->getContentSize().height *
                                                                   (1.f - created->getAnchorPoint().y));
    created->setSpeed(static_cast<float>(curStageData.actorSpeed));
    created->getReady(ready);
    if (CDisplayLayer* display = getDisplay()) {
        display->addMonster(created);
    }
    if (CFrontStaticLayer* front = getFrontStaticLayer()) {
        front->bossWarning(ready, created->getLevel(), created->getMonsterAttr());
    }
    return created;
}

bool CObjectManager::attachBody(CPhysicsObject* object, b2Body* body)
{
    if (!object || !body) {
        return false;
    }
    object->setPhysicsBody(body);
    return true;
}

// [SECTION] Removal --------------------------------------------------------------------------

void CObjectManager::destoryBody(CPhysicsObject* object)
{
    if (!object || !object->getPhysicsBody()) {
        return;
    }
    b2Body* body = object->getPhysicsBody();
    body->GetUserData().pointer = 0;
    object->setPhysicsBody(nullptr);
    m_vBodiesToDestroy.push_back(body);
}

// The reference moves into the pool before the erase, which keeps the monster alive for recycle().
// A monster that is not in the live list is ignored, so calling this twice cannot put it in the
// pool twice.
void CObjectManager::destroyMonster(CMonster* monster)
{
    auto it = std::find(m_vMonsters.begin(), m_vMonsters.end(), monster);
    if (it == m_vMonsters.end()) {
        return;
    }
    m_vMonsterPool.push_back(std::move(*it));
    m_vMonsters.erase(it);
    monster->recycle();
}

void CObjectManager::destoryArticle(CArticle* article)
{
    auto it = std::find(m_vArticles.begin(), m_vArticles.end(), article);
    if (it == m_vArticles.end()) {
        return;
    }
    m_vArticlePool.push_back(std::move(*it));
    m_vArticles.erase(it);
    article->recycle();
}

// Returns the live monsters to the pool without deaths, so there are no drops, effects or score.
// Each is taken off the list before recycle(), and the local reference holds it in between.
void CObjectManager::cleanMonstersOnDisplay()
{
    while (!m_vMonsters.empty()) {
        zen::RefPtr<CMonster> monster = std::move(m_vMonsters.back());
        m_vMonsters.pop_back();
        monster->recycle();
        m_vMonsterPool.push_back(std::move(monster));
    }
}

// With clearPending false, drops still in the queue survive and are thrown in later frames.
void CObjectManager::cleanArticleOnDisplay(bool clearPending)
{
    while (!m_vArticles.empty()) {
        zen::RefPtr<CArticle> article = std::move(m_vArticles.back());
        m_vArticles.pop_back();
        article->recycle();
        m_vArticlePool.push_back(std::move(article));
    }
    if (clearPending) {
        m_vArticleQueue.clear();
        m_nArticleQueueHead = 0;
    }
}

void CObjectManager::removeAllMonsters()
{
    m_vMonsters.clear();
    m_vMonsterPool.clear();
}

void CObjectManager::removeAllMissile()
{
    m_vMissiles.clear();
}

void CObjectManager::removeAllArticle()
{
    m_vArticles.clear();
    m_vArticlePool.clear();
    m_vArticleQueue.clear();
    m_nArticleQueueHead = 0;
}

void CObjectManager::killAllEnemies()
{
    // An index is used because a death may change the list during the walk, which would invalidate
    // iterators. The boss is spared, since createBoss() does not put it in this list.
    for (std::size_t i = 0; i < m_vMonsters.size(); ++i) {
        m_vMonsters[i]->kill(false);
    }
    // A free missile is visible too, but it is not on screen and must stay ready for launching.
    for (CMissile* missile : m_vMissiles) {
        if (missile->isVisible() && missile->getParent()) {
            missile->explode();
        }
    }
    if (CBackStaticLayer* back = gameLayer ? gameLayer->getBackStaticLayer() : nullptr) {
        back->cleanAllLine();
    }
    if (CFrontStaticLayer* front = getFrontStaticLayer()) {
        front->cleanAllMark();
    }
}

// Deals each monster its own max hp as damage, so the deaths go through beinjure() and not through
// kill() as in killAllEnemies().
void CObjectManager::attackMonsterOnDisplay()
{
    for (std::size_t i = 0; i < m_vMonsters.size(); ++i) {
        CMonster* monster = m_vMonsters[i];
        monster->beinjure(monster->getMaxHp());
    }
}

// Tests the node position, not its edges, against an open interval: y 300 and range 50 reach
// monsters between 250 and 350, and those exactly on a limit are left out.
void CObjectManager::cleanMonstersOnDisplay(float y, float range, bool noBonus)
{
    for (std::size_t i = 0; i < m_vMonsters.size(); ++i) {
        CMonster* monster = m_vMonsters[i];
        const float my = monster->getPositionY();
        if (my > y - range && my < y + range) {
            monster->kill(noBonus);
        }
    }
}

void CObjectManager::hitMonsterOnDisplay(float y, float range, int damage)
{
    for (std::size_t i = 0; i < m_vMonsters.size(); ++i) {
        CMonster* monster = m_vMonsters[i];
        const float my = monster->getPositionY();
        if (my > y - range && my < y + range) {
            monster->beinjure(damage);
        }
    }
}

// The boss's bullets are hidden but stay in its list. Once the boss has been released there is
// nothing to do.
void CObjectManager::cleanBulletOnDisplay()
{
    if (!boss) {
        return;
    }
    for (CBossBullet* bullet : boss->getBossBullets()) {
        bullet->setVisible(false);
    }
}

// Takes the body and node away but keeps the boss object for kBossReleaseDelay, during which
// stepBossOrMissiles() goes on using it. The background fade and the wave count are handled even
// without a boss, as reset() relies on.
void CObjectManager::bossDie()
{
    if (boss) {
        destoryBody(boss);
        boss->removeFromParent();
        waveDelayAfterDestroyBoss = kBossReleaseDelay;
    }
    if (CBackStaticLayer* back = gameLayer ? gameLayer->getBackStaticLayer() : nullptr) {
        back->fadeOut();
    }
    m_nWaveCountDown = 0;
}

// Clears the screen as well as restoring the hero, so he does not come back among the monsters and
// missiles that were there.
void CObjectManager::revivePlayer()
{
    if (player) {
        player->reset();
    }
    killAllEnemies();
    cleanBulletOnDisplay();
}

void CObjectManager::playerHit()
{
    if (player && gameLayer) {
        gameLayer->gameOverChoose();
    }
}

void CObjectManager::playerDieOver()
{
    if (gameLayer) {
        gameLayer->gameOver();
    }
}

// Swaps the hero during a run and keeps his place. Choosing the actor already selected returns
// early, without clearing enemies or resuming the game.
void CObjectManager::changeActor(ActorType actor)
{
    if (archive()->getSelectActor() == actor) {
        return;
    }
    zen::Vec2 position{CDisplay::cx, CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset)};
    if (player) {
        position = player->getPosition();
        player->queueBulletBodies();
        destoryBody(player);
        player->removeFromParent();
    }
    // createPlayer() takes no actor, so the selection must be stored before it is called. The old
    // hero's body is already queued at this point, and the second removal inside createPlayer()
    // finds none left.
    archive()->setSelectActor(actor);
    if (CPlayer* hero = createPlayer()) {
        hero->setLocation(position);
    }
    killAllEnemies();
    cleanBulletOnDisplay();
    if (CDisplayLayer* display = getDisplay()) {
        display->resetBulletbatch();
    }
    if (gameLayer) {
        gameLayer->gameOverResume();
    }
}

// [SECTION] Scheduling -----------------------------------------------------------------------

bool CObjectManager::createWaveOfMoster()
{
    if (m_dqWaveData.empty()) {
        return false;
    }
    const MonsterWaveData& row = m_dqWaveData.back();
    if (!composeWave(row, m_vWaveIds)) {
        return false;
    }
    for (std::size_t i = 0; i < m_vWaveIds.size(); ++i) {
        CMonster* monster = createMonster(m_vWaveIds[i], static_cast<float>(row.speed));
        if (!monster) {
            return false;
        }
        // A pooled monster has lost this flag by crossing the trigger line, so it has to be set
        // again for the new wave.
        monster->setCountable(true);
        // Lower edge on the top of the screen.
        monster->setOriginalPosition(columnCentre(static_cast<int>(i)),
                                     CDisplay::top + monster->getContentSize().height * monster->getAnchorPoint().y);
    }
    return true;
}

// Announces one missile per column in a shuffled order, each a step later than the one before: a
// step of 0.2 gives delays of 0, 0.2, 0.4 and so on. k picks which two consecutive warnings get a
// fixed shift; the others are scattered around their column centres.
void CObjectManager::createWaveOfWarning()
{
    const std::array<int, kColumns> columns = drawMissileGroupColumns();
    const int k = randomIntBetween(1, 4);
    const float offset = static_cast<float>(curStageData.missileGroupPositionOffset);
    // The gap is 0.7 of the hero's content width, so it changes with the actor; without a hero it
    // is twice the stage's scatter offset.
    const int gap = player ? static_cast<int>(0.7f * player->getContentSize().width) : static_cast<int>(2.f * offset);
    float delayStep = curStageData.missileGroupDelayEachMin;
    if (curStageData.missileGroupDelayEachMin != curStageData.missileGroupDelayEachMax) {
        delayStep = randomFloatBetween(curStageData.missileGroupDelayEachMin, curStageData.missileGroupDelayEachMax);
    }
    // Two neighbours of the volley stand a hero's width apart at the column edges: a way through.
    for (int i = 0; i < kColumns; ++i) {
        const float centre = columnCentre(columns[static_cast<std::size_t>(i)]);
        float x = 0;
        if (i == k - 1) {
            x = centre - static_cast<float>(gap) / 2.f;
        } else if (i == k) {
            x = centre + static_cast<float>(gap) / 2.f;
        } else {
            x = centre + randomFloatBetween(-offset, offset);
        }
        warningShow(x, false, static_cast<float>(i) * delayStep);
    }
}

// The line on the back layer and the mark on the front layer get the same place and delay, so they
// appear as one warning.
void CObjectManager::warningShow(float x, bool follow, float delay)
{
    if (CBackStaticLayer* back = gameLayer ? gameLayer->getBackStaticLayer() : nullptr) {
        back->warningLine(x, follow, delay);
    }
    if (CFrontStaticLayer* front = getFrontStaticLayer()) {
        front->warningMark(x, follow, delay);
    }
}

void CObjectManager::generateNextMissileGroupWaveInfo()
{
    // The extra 1 makes up for stepWave() lowering the counter before it tests it: a draw of 2 is
    // stored as 3 and gives two monster waves, then the volley.
    m_nWavesToMissileGroup = randomIntBetween(curStageData.missileGroupRangeMin, curStageData.missileGroupRangeMax) + 1;
}

// Draws both the number of wave slots to wait and the distance to travel within the last of them.
// stepWave() lowers this counter at the end of a slot, so no extra 1 is needed.
void CObjectManager::generateNextMissileRandWaveInfo()
{
    m_nWavesToRandMissile = randomIntBetween(curStageData.missileRandRangeMin, curStageData.missileRandRangeMax);
    m_nRandMissileGap = randomIntBetween(curStageData.missileRandAppearOffsetMin,
                                         curStageData.missileRandAppearOffsetMax);
}

// The distance to the next boss is the row's base plus a random part: 500 with an offset of 100
// gives 500 to 600. Without a row for the stage, the default countdown applies.
void CObjectManager::generateNextBossWaveInfo()
{
    if (const BossData* row = archive()->getBossData(m_nStage, static_cast<MonsterAttr>(1))) {
        m_fBossCountDown = static_cast<float>(row->bossAppearDistant + randomIntBetween(0, row->bossAppearOffset));
    } else {
        m_fBossCountDown = kDefaultBossCountDown;
    }
}

void CObjectManager::enterNewStage()
{
    m_nStage += 1;
    // When there is no row for the new stage number, the data of the previous stage stay in force
    // while the number keeps rising.
    if (const StageData* row = archive()->getStageData(m_nStage)) {
        curStageData = *row;
    }
    if (player) {
        player->setSpeed(static_cast<float>(curStageData.actorSpeed));
    }
}

// The distance a monster of the current wave row moves down in dt seconds: its own fall plus the
// hero's scroll. A speed of 300 at 1/60 s with a scroll of 5 gives 10 units.
float CObjectManager::getMonsterOffset(float dt) const
{
    const float speed = m_dqWaveData.empty() ? 0.f : static_cast<float>(m_dqWaveData.back().speed);
    return speed * dt + (player ? static_cast<float>(player->getDistDelta()) : 0.f);
}

float CObjectManager::getMissileOffset(float dt) const
{
    return static_cast<float>(curStageData.missileSpeed) * dt +
           (player ? static_cast<float>(player->getDistDelta()) : 0.f);
}

// Columns count from 0 at the left. With five columns on a width of 640, column 0 is centred at 64
// and column 4 at 576.
float CObjectManager::columnCentre(int column)
{
    return (static_cast<float>(column) + 0.5f) * CDisplay::width / kColumns;
}

// [SECTION] Pure rules -----------------------------------------------------------------------

bool CObjectManager::composeWave(const MonsterWaveData& row, std::vector<int>& ids)
{
    ids.clear();
    if (row.mainIds.empty()) {
        return false;
    }
    const int mainId = row.mainIds[static_cast<std::size_t>(randomNext31()) % row.mainIds.size()];
    const int count = randomIntBetween(row.mainMin, row.mainMax);
    ids.assign(static_cast<std::size_t>(std::max(count, 0)), mainId);
    // A count above the wave size makes this negative, so nothing is added and the resize below
    // cuts the list. A count of -1 leaves one slot too many, which the same resize removes.
    int freeSlots = kWaveSize - count;

    // The range includes the current size, so an id can also land behind the last one.
    auto insertAtRandom = [&ids](int id) {
        const int at = randomIntBetween(0, static_cast<int>(ids.size()));
        ids.insert(ids.begin() + at, id);
    };
    if (freeSlots > 0) {
        // subWeight is a share of 10000: a value of 2500 brings the blast monster in about a
        // quarter of the waves that have a free slot.
        if (randomNext31() % 10000 <= row.subWeight) {
            insertAtRandom(0); // the blast monster
            freeSlots -= 1;
        }
    }
    // Fillers rank below the main kind: main id 3 allows 1 and 2, while main ids up to 2 allow
    // only 1.
    const int subMax = mainId > 2 ? mainId - 1 : 1;
    while (freeSlots > 0) {
        freeSlots -= 1;
        insertAtRandom(randomIntBetween(1, subMax));
    }
    if (ids.size() > static_cast<std::size_t>(kWaveSize)) {
        ids.resize(kWaveSize);
    }
    return true;
}

// Returns every column exactly once in random order. A draw that hits a taken column moves right
// to the next free one and wraps at the edge: with five columns, drawing 4 twice gives 4 and then
// 0. The search ends because at least one column is still free in each round.
std::array<int, CObjectManager::kColumns> CObjectManager::drawMissileGroupColumns()
{
    std::array<int, kColumns> order{};
    bool taken[kColumns] = {};
    for (int i = 0; i < kColumns; ++i) {
        int column = static_cast<int>(randomNext31() % kColumns);
        while (taken[column]) {
            column = (column + 1) % kColumns;
        }
        taken[column] = true;
        order[static_cast<std::size_t>(i)] = column;
    }
    return order;
}

void CObjectManager::boostDropWeights(std::map<int, MonsterData>& table, bool gemBoost, bool propBoost)
{
    std::size_t first = 0, last = 0;
    // The indices are places in a row's drop list. The gem boost comes first, so with both flags
    // set the prop range is left unchanged.
    if (gemBoost) {
        first = 2;
        last = 4;
    } else if (propBoost) {
        first = 5;
        last = 8;
    } else {
        return;
    }
    for (auto& [id, row] : table) {
        (void)id;
        std::vector<DropData>& drops = row.drops;
        // The size test lets rows with short drop lists pass; they are changed as far as their
        // entries reach.
        for (std::size_t i = first; i <= last && i < drops.size(); ++i) {
            drops[i].weight *= 2;
            drops[0].weight -= drops[i].weight;
        }
    }
}
