// A seeded autoplay run, headless, for several minutes of game time: the run progresses and
// its state stays consistent.

#include <cmath>
#include <utility>

#include <box2d/box2d.h>

#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CPhysicsObject.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "tests/support/AutoplayFixture.h"

namespace zrtest {
namespace {

constexpr long kSeed = 3;
constexpr long kMaxFrames = 6 * 60 * 60; // six minutes of game time

/// What a watcher saw of a run, frame by frame.
struct RunLog {
    long frames = 0;
    float distance = 0.f;
    bool distanceWentBack = false;
    std::vector<float> distanceEachMinute;
    int lastWave = 0;
    std::vector<int> waveAtVolley; // wave index when each missile group was announced
    int lastWavesToGroup = 0;
    long framesWithVolleyMissiles = 0;
    bool bossPresent = false;
    int bossArrivals = 0;
    int bossDepartures = 0;
    bool bossHurt = false;
    bool bossLeftByFlight = false;
    long botFrameAtFirstBoss = -1; // the bot's frame count when a boss was first there
    std::size_t maxMonsters = 0, maxArticles = 0, maxMissiles = 0, maxHeroBullets = 0, maxBossBullets = 0;
    int maxBodies = 0;
    int fixedBodies = -1; // bodies without a game object nor queued (the wave trigger and the walls)
    int bodyCountErrors = 0;
    int bodyOwnerErrors = 0;
    int nonFinite = 0;
};

bool finite(const zen::Vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

class RunProgressTest : public AutoplayTest {
protected:
    /// Checks every body of the world: a finite position, and either no game object (the
    /// fixed bodies) or a game object that still holds that very body.
    void checkBodies(CObjectManager* m, RunLog& log)
    {
        CPhysicsWorld* world = m->getPhysicsWorld();
        if (!world || !world->getWorld())
            return;
        int withoutObject = 0;
        int count = 0;
        for (b2Body* body = world->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            ++count;
            if (!std::isfinite(body->GetPosition().x) || !std::isfinite(body->GetPosition().y))
                ++log.nonFinite;
            auto* object = reinterpret_cast<CPhysicsObject*>(body->GetUserData().pointer);
            if (!object)
                ++withoutObject;
            else if (object->getPhysicsBody() != body)
                ++log.bodyOwnerErrors;
        }
        // Bodies queued for destruction (by a callback after the step) have no object either;
        // they go at the end of the next step.
        withoutObject -= static_cast<int>(m->getQueuedBodyCount());
        if (log.fixedBodies < 0)
            log.fixedBodies = withoutObject;
        else if (withoutObject != log.fixedBodies)
            ++log.bodyCountErrors;
        log.maxBodies = std::max(log.maxBodies, count);
    }

    void watch(RunLog& log)
    {
        ++log.frames;
        if (!CObjectManager::hasSharedManager())
            return;
        CObjectManager* m = CObjectManager::sharedManager();
        CPlayer* hero = m->getPlayer();
        if (!hero)
            return;
        if (m->getDistance() < log.distance)
            log.distanceWentBack = true;
        log.distance = m->getDistance();
        if (log.frames % 3600 == 0)
            log.distanceEachMinute.push_back(log.distance);

        if (m->getWavesToMissileGroup() > 0 && log.lastWavesToGroup <= 0 && log.frames > 1)
            log.waveAtVolley.push_back(m->getWaveIndex());
        log.lastWavesToGroup = m->getWavesToMissileGroup();
        log.lastWave = m->getWaveIndex();
        for (const auto& missile : m->getMissiles()) {
            if (missile->getParent() && missile->isVisible() && missile->getCountable()) {
                ++log.framesWithVolleyMissiles;
                break;
            }
        }

        CBoss* boss = m->getBoss();
        if (boss && !log.bossPresent)
            ++log.bossArrivals;
        if (boss && log.botFrameAtFirstBoss < 0)
            log.botFrameAtFirstBoss = bot->getFigures().frames;
        if (!boss && log.bossPresent)
            ++log.bossDepartures;
        log.bossPresent = boss != nullptr;
        if (boss) {
            log.bossHurt = log.bossHurt || boss->getHp() < boss->getMaxHp();
            log.bossLeftByFlight = log.bossLeftByFlight || boss->getBossState() == BOSS_STATE_LEAVE;
            log.maxBossBullets = std::max(log.maxBossBullets, boss->getBossBullets().size());
        }

        log.maxMonsters = std::max(log.maxMonsters, m->getMonsters().size() + m->getMonsterPool().size());
        log.maxArticles = std::max(log.maxArticles, m->getArticles().size() + m->getArticlePool().size());
        log.maxMissiles = std::max(log.maxMissiles, m->getMissiles().size());
        log.maxHeroBullets = std::max(log.maxHeroBullets,
                                      hero->getActiveBullets().size() + hero->getBulletPool().size());

        if (log.frames % 10 != 0)
            return;
        if (!finite(hero->getPosition()))
            ++log.nonFinite;
        for (const auto& monster : m->getMonsters())
            log.nonFinite += finite(monster->getPosition()) ? 0 : 1;
        for (const auto& article : m->getArticles())
            log.nonFinite += finite(article->getPosition()) ? 0 : 1;
        for (const auto& missile : m->getMissiles())
            log.nonFinite += finite(missile->getPosition()) ? 0 : 1;
        if (boss)
            log.nonFinite += finite(boss->getPosition()) ? 0 : 1;
        checkBodies(m, log);
    }
};

TEST_F(RunProgressTest, SeededAutoplayRunProgressesAndStaysConsistent)
{
    saveVeteranArchive();
    launch(kSeed, kMaxFrames);
    RunLog log;
    play(kMaxFrames, [&](long) { watch(log); });
    const CAutoPilot::Figures& f = bot->getFigures();
    SCOPED_TRACE(bot->summaryLine());

    // Several minutes of game time.
    EXPECT_GE(f.frames, 3 * 60 * 60);
    // Distance only grows, and it grows every minute.
    EXPECT_FALSE(log.distanceWentBack);
    for (std::size_t i = 1; i < log.distanceEachMinute.size(); ++i)
        EXPECT_GT(log.distanceEachMinute[i], log.distanceEachMinute[i - 1]) << "minute " << i;
    EXPECT_FLOAT_EQ(f.distance, log.distance);
    // Waves alternate with missile volleys: several volleys, with waves between them, and the
    // volleys' countable missiles really fell.
    ASSERT_GE(log.waveAtVolley.size(), 2u);
    for (std::size_t i = 1; i < log.waveAtVolley.size(); ++i)
        EXPECT_GT(log.waveAtVolley[i], log.waveAtVolley[i - 1]) << "volley " << i;
    EXPECT_GT(log.framesWithVolleyMissiles, 0);
    EXPECT_GT(log.lastWave, static_cast<int>(log.waveAtVolley.size()));
    // A boss came, was fought and went (killed, or flown off when its schedule ran out).
    EXPECT_GE(log.bossArrivals, 1);
    EXPECT_TRUE(log.bossHurt);
    EXPECT_GE(log.bossDepartures, 1);
    EXPECT_TRUE(f.bossesKilled >= 1 || log.bossLeftByFlight);
    EXPECT_GE(f.stage, 2);
    // The bot's own record of the run: when each stage began, when the first boss came, and
    // how each boss met ended, agreeing with the run's counters.
    EXPECT_EQ(f.firstBossFrame, log.botFrameAtFirstBoss);
    ASSERT_EQ(f.stageFrames.size(), static_cast<std::size_t>(f.stage));
    for (std::size_t i = 1; i < f.stageFrames.size(); ++i)
        EXPECT_GT(f.stageFrames[i], f.stageFrames[i - 1]) << "stage " << i + 1;
    ASSERT_FALSE(f.bosses.empty());
    EXPECT_EQ(f.bosses.front().frame, f.firstBossFrame);
    EXPECT_EQ(f.bosses.size(), static_cast<std::size_t>(log.bossArrivals));
    int killed = 0;
    for (std::size_t i = 0; i < f.bosses.size(); ++i) {
        const CAutoPilot::BossEncounter& met = f.bosses[i];
        SCOPED_TRACE(i);
        EXPECT_GE(met.stage, 1);
        EXPECT_LE(met.stage, f.stage);
        if (i + 1 < f.bosses.size()) {
            EXPECT_NE(met.outcome, CAutoPilot::BOSS_FIGHTING) << "a later boss came, so this one ended";
            EXPECT_GT(f.bosses[i + 1].frame, met.endFrame);
        }
        if (met.outcome != CAutoPilot::BOSS_FIGHTING) {
            EXPECT_GT(met.endFrame, met.frame);
        }
        killed += met.outcome == CAutoPilot::BOSS_KILLED ? 1 : 0;
    }
    EXPECT_EQ(killed, f.bossesKilled);
    // The run paid out.
    EXPECT_GT(f.monstersKilled, 0);
    EXPECT_GT(f.articlesCollected, 0);
    EXPECT_EQ(static_cast<std::size_t>(f.articlesCollected), collectSounds()) << "each pick-up counted once";
    EXPECT_GT(f.gold, 0);
    EXPECT_GT(f.score, 0);
    // Consistent state: finite positions, every body owned or fixed, bounded pools.
    EXPECT_EQ(log.nonFinite, 0);
    EXPECT_EQ(log.bodyOwnerErrors, 0);
    EXPECT_EQ(log.bodyCountErrors, 0) << "bodies without a game object appeared";
    EXPECT_GT(log.fixedBodies, 0);
    // Pools reach a high-water mark and stay there: a wave is five monsters and the boss's
    // minions twelve, a volley ten missiles, a boss shower a few dozen articles.
    EXPECT_LE(log.maxMonsters, 48u);
    EXPECT_LE(log.maxMissiles, 30u);
    EXPECT_LE(log.maxArticles, 200u);
    EXPECT_LE(log.maxHeroBullets, 60u);
    EXPECT_LE(log.maxBossBullets, 400u);
    EXPECT_LE(log.maxBodies, 1000);
}

TEST_F(RunProgressTest, SameSeedPlaysTheSameRun)
{
    // The summary without the timings, which are the only figures allowed to differ.
    auto session = [&](long seed) {
        saveVeteranArchive();
        launch(seed, 60 * 60);
        play(60 * 60);
        const std::string line = bot->summaryLine();
        const int score = bot->getFigures().score;
        endSession();
        return std::make_pair(line.substr(0, line.find("\"step_time")), score);
    };
    const auto first = session(kSeed);
    const auto second = session(kSeed);
    const auto other = session(kSeed + 1);
    EXPECT_EQ(first.first, second.first);
    EXPECT_NE(first.first, other.first) << "another seed, another run";
    EXPECT_GT(first.second, 0) << "the run scored";
}

} // namespace
} // namespace zrtest
