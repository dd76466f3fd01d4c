#pragma once
// The enemy tests: every global reset, the real asset tree (sheets, particles, pictures), small
// data tables from the fixtures, a physics world for the bodies, a running scene so that
// scheduled callbacks and actions run, the recording audio engine and the captured log.

#include <cstdio>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "game/run/FrameAnimation.h"
#include "tests/support/Frame.h"
#include "tests/support/GlobalGuard.h"

namespace zrtest {

class EnemiesTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::FileUtils::instance().setAssetRoot(ZR_ASSET_DIR);
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);

        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->setSoundOpen(true);
        loadTable("monster.json", &CArchiveUtil::loadMonsterDataFromJson);
        loadTable("article.json", &CArchiveUtil::loadArticleDataFromJson);
        loadTable("boss.json", &CArchiveUtil::loadBossDataFromJson);
        loadTable("boss_attack.json", &CArchiveUtil::loadBossAttackDataFromJson);
        loadTable("stage.json", &CArchiveUtil::loadStageDataFromJson);
        loadTable("attribute.json", &CArchiveUtil::loadAttributeRestrictionFromJson);
        // The hero's abilities come from the shipped upgrade table.
        archive->loadAdvanceData();
        archive->loadActorExpData();
        archive->loadBossRankData();

        zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
        for (const char* sheet : {"game/monster/monster.plist", "game/monster/missile.plist", "game/monster/boss.plist",
                                  "game/article/article.plist", "game/ui/game_ui.plist"}) {
            ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet)) << sheet;
        }
        registerMonsterAnimations();

        seedRandom(7);
        world = CPhysicsWorld::create();
        ASSERT_NE(world.get(), nullptr);
        scene = zen::Scene::create();
        layer = zen::Layer::create();
        scene->addChild(layer.get());
        zen::Director::getInstance()->runWithScene(scene.get());
        zen::Director::getInstance()->stepFrame(0);
        // A fresh run with the fixture tables and the run's sheets (hero, effects).
        CObjectManager::sharedManager()->loadResource();
        CObjectManager::sharedManager()->reset();
        audio.clearCalls();
    }

    void TearDown() override
    {
        CObjectManager::purgeObjectManager();
        zen::Director::getInstance()->reset();
        layer = nullptr;
        scene = nullptr;
        world = nullptr;
        GuardedTest::TearDown();
    }

    using Loader = void (CArchiveUtil::*)(const zen::Json*);
    static void loadTable(const std::string& name, Loader loader)
    {
        zen::Json json;
        std::FILE* f = std::fopen((std::string(ZR_TEST_FIXTURES) + "/run_enemies/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        std::string text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(f);
        ASSERT_TRUE(zen::parseJson(text, json)) << name;
        (CArchiveUtil::sharedArchive()->*loader)(&json);
    }

    /// "monster%d_ani" for every monster sheet that has frames, as the run registers them.
    static void registerMonsterAnimations()
    {
        for (int id : {0, 1, 2, 3, 4, 5, 101, 102, 106}) {
            char pattern[32];
            std::snprintf(pattern, sizeof pattern, "monster%d_%%d.png", id);
            char name[32];
            std::snprintf(name, sizeof name, "monster%d_ani", id);
            if (zen::Animation* animation = createFrameAnimation(pattern, 0.1f)) {
                zen::AnimationCache::instance().addAnimation(animation, name);
            }
        }
    }

    static CObjectManager* run() { return CObjectManager::sharedManager(); }

    /// Gives `object` the body the run gives its kind.
    void attachMonsterBody(CMonster* monster, bool isBoss = false)
    {
        monster->setPhysicsBody(world->createMonsterBody(monster, isBoss));
        if (!isBoss) {
            monster->resetShape();
        }
    }

    /// A monster of `id` in the run's active list, with a body, on the layer at (x, y).
    CMonster* spawnMonster(int id, float x, float y, float speed = 0)
    {
        CMonster* monster = run()->createMonster(id, speed);
        EXPECT_NE(monster, nullptr) << "monster " << id;
        if (!monster) {
            return nullptr;
        }
        if (!monster->getPhysicsBody()) {
            attachMonsterBody(monster);
        }
        if (!monster->getParent()) {
            layer->addChild(monster, 1);
        }
        monster->setOriginalPosition(x, y);
        return monster;
    }

    /// A boss of the current stage with a body, on the layer at (x, y).
    CBoss* spawnBoss(float x, float y)
    {
        CBoss* boss = CBoss::create();
        EXPECT_NE(boss, nullptr);
        if (!boss) {
            return nullptr;
        }
        attachMonsterBody(boss, true);
        boss->setCountable(false);
        layer->addChild(boss, 1);
        boss->setOriginalPosition(x, y);
        return boss;
    }

    /// An article of `type` with its body, on the layer, reused as the run does.
    CArticle* spawnArticle(ArticleType type)
    {
        CArticle* article = CArticle::createWithType(type);
        EXPECT_NE(article, nullptr);
        if (!article) {
            return nullptr;
        }
        article->setPhysicsBody(world->createArticleBody(article));
        article->resetShape();
        layer->addChild(article);
        article->reuse();
        return article;
    }

    /// A missile with its body, on the layer at (x, y).
    CMissile* spawnMissile(float x, float y)
    {
        CMissile* missile = CMissile::create();
        EXPECT_NE(missile, nullptr);
        if (!missile) {
            return nullptr;
        }
        missile->setPhysicsBody(world->createMissileBody(missile));
        layer->addChild(missile, 2);
        missile->setLocation(x, y);
        return missile;
    }

    /// The run's hero of `actor` with its body, on the layer at (x, y); null (test failure) when it cannot be built.
    CPlayer* makeHero(ActorType actor = ACTOR_MAN, float x = 320, float y = 110)
    {
        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->setActorLocked(actor, false);
        archive->setSelectActor(actor);
        CPlayer* hero = run()->createPlayer();
        EXPECT_NE(hero, nullptr) << "hero " << actor << ": " << joinedLogs();
        if (!hero) {
            return nullptr;
        }
        if (!hero->getPhysicsBody()) {
            hero->setPhysicsBody(world->createPlayerBody(hero));
        }
        if (!hero->getParent()) {
            layer->addChild(hero, 3);
        }
        hero->setLocation(x, y);
        return hero;
    }

    /// Runs `frames` director frames (scheduler and actions) of kFrame each.
    static void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            zen::Director::getInstance()->stepFrame(kFrame);
        }
    }

    /// Number of recorded effects played with `path`.
    std::size_t effectsPlayed(const char* path) const { return audio.countCalls("playEffect", path); }

    /// The body position in design units.
    static zen::Vec2 bodyPosition(const CPhysicsObject* object)
    {
        const b2Vec2& p = object->getPhysicsBody()->GetPosition();
        return zen::Vec2{p.x * CPhysicsObject::kPtmRatio, p.y * CPhysicsObject::kPtmRatio};
    }

    std::string joinedLogs() const
    {
        std::string all;
        for (const std::string& line : logs) {
            all += line + "\n";
        }
        return all;
    }

    zen::RecordingAudioEngine audio;
    std::vector<std::string> logs;
    zen::RefPtr<CPhysicsWorld> world;
    zen::RefPtr<zen::Scene> scene;
    zen::RefPtr<zen::Layer> layer;
};

} // namespace zrtest
