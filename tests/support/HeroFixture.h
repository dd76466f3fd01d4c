#pragma once
// The hero tests: every global reset, a running scene holding a display node, the generated
// assets, the hero and pet tables of the fixtures, a fresh object manager with the run's
// resources, the recording audio engine and a seeded generator.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPet.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "tests/support/Frame.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Parses `text` into a JSON tree; fails the test when it is not JSON.
inline zen::Json parse(const std::string& text)
{
    zen::Json json;
    EXPECT_TRUE(zen::parseJson(text, json)) << text;
    return json;
}

/// Reads a fixture table of tests/fixtures/run_hero.
inline zen::Json fixture(const std::string& name)
{
    zen::Json json;
    const std::string path = std::string(ZR_TEST_FIXTURES) + "/run_hero/" + name;
    EXPECT_TRUE(zen::readJsonFile(path, json)) << path;
    return json;
}

class HeroTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(dir_));
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);

        archive = CArchiveUtil::sharedArchive();
        archive->setSoundOpen(true);
        archive->setBgmOpen(true);
        archive->loadMonsterData();
        archive->loadArticleData();
        archive->loadStageData();
        const zen::Json advance = fixture("advance.json");
        archive->loadAdvanceDataFromJson(&advance);
        const zen::Json pets = fixture("pet.json");
        archive->loadPetTypeDataFromJson(&pets);
        // Every pairing neutral unless a test says otherwise.
        const zen::Json neutral = parse("[]");
        archive->loadAttributeRestrictionFromJson(&neutral);
        seedRandom(7);

        scene = zen::Scene::create();
        display = zen::Node::create();
        scene->addChild(display);
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->stepFrame(0.f);
    }

    void TearDown() override
    {
        hero = nullptr;
        if (CObjectManager::hasSharedManager()) {
            CObjectManager::sharedManager()->unloadResouce();
        }
        CObjectManager::purgeObjectManager();
        display = nullptr;
        scene = nullptr;
        for (const std::string& sheet : petSheets_) {
            zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
        }
        world = nullptr;
        GuardedTest::TearDown();
    }

    /// The object manager, with the run's sheets and animations loaded.
    CObjectManager* manager()
    {
        CObjectManager* m = CObjectManager::sharedManager();
        if (!resourcesLoaded_) {
            m->loadResource();
            resourcesLoaded_ = true;
        }
        return m;
    }

    /// Adds an owned pet (type row of the fixture) and returns its id.
    int ownPet(PetBulletType type, bool rare, int level, int style = 1, BulletAttr attr = BULLET_ATTR_WATER)
    {
        const int id = nextPetId_++;
        char text[256];
        std::snprintf(text, sizeof text,
                      "{\"id\":%d,\"bullet_type\":%d,\"attr\":%d,\"rare\":%d,\"style\":%d,\"level\":%d,\"exp\":0}", id,
                      static_cast<int>(type), static_cast<int>(attr), rare ? 1 : 0, style, level);
        const zen::Json element = parse(text);
        archive->addNewPet(&element);
        // The run loads the sheets of the followed pets; tests load every owned pet's.
        std::snprintf(text, sizeof text, "game/pet/pet%d.plist", style);
        if (zen::FileUtils::instance().isFileExist(text)) {
            zen::SpriteFrameCache::instance().addSpriteFramesWithFile(text);
            petSheets_.push_back(text);
        }
        return id;
    }

    /// A hero of `actor` on the display at the hero's line, retained by the test.
    CPlayer* makeHero(ActorType actor = ACTOR_MAN)
    {
        archive->setSelectActor(actor);
        manager();
        hero = CPlayer::create();
        if (!hero) {
            ADD_FAILURE() << "the hero could not be created";
            return nullptr;
        }
        display->addChild(hero, 3);
        hero->setLocation(CDisplay::cx, CDisplay::bottom + 50.f);
        return hero;
    }

    /// A hero (of the first actor) carrying the owned pet `id` on its left, retained by the test.
    CPet* heroWithPet(int id)
    {
        archive->setFollowPetId(PET_FOLLOW_LEFT, id);
        CPlayer* p = makeHero();
        return p ? p->getLeftPet() : nullptr;
    }

    /// A physics world for tests that need bodies (not stepped unless a test does).
    CPhysicsWorld* physics()
    {
        if (!world) {
            world = CPhysicsWorld::create();
        }
        return world;
    }

    /// A monster of table id 1 with `hp` hit points at (x, y), active in the manager and on the display.
    CMonster* monsterAt(float x, float y, int hp = 100)
    {
        CMonster* monster = manager()->createMonster(1, 0.f);
        if (!monster) {
            ADD_FAILURE() << "no monster";
            return nullptr;
        }
        if (!monster->getParent()) {
            display->addChild(monster, 1);
        }
        monster->resetHp(hp);
        monster->setOriginalPosition(x, y);
        return monster;
    }

    /// Runs `n` engine frames of dt seconds (actions and scheduled callbacks).
    static void frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) {
            zen::Director::getInstance()->stepFrame(dt);
        }
    }

    /// Steps the hero past the 0.4 s of protection it starts with (its revive timer starts at -0.1).
    void passStartProtection() { stepHero(25); }

    /// Steps the hero `n` times with dt.
    void stepHero(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) {
            hero->step(dt);
        }
    }

    zen::RecordingAudioEngine audio;
    std::vector<std::string> logs;
    CArchiveUtil* archive = nullptr;
    zen::RefPtr<zen::Scene> scene;
    zen::RefPtr<zen::Node> display;
    zen::RefPtr<CPlayer> hero;
    zen::RefPtr<CPhysicsWorld> world;

private:
    TempDir tmp_;
    std::string dir_;
    std::vector<std::string> petSheets_;
    bool resourcesLoaded_ = false;
    int nextPetId_ = 1;
};

} // namespace zrtest

#include "engine/base/Clock.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseScene.h"
#include "game/app/CSceneManager.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/scene/CGameLayer.h"

namespace zrtest {

/// A whole run around the hero: the game layer with every layer it builds, the shipped tables
/// and a manual clock, so the hero reaches the HUD, the effects and the physics world.
class HeroInGameTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(dir_));
        zen::setClockSource(&clock);
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);

        archive = CArchiveUtil::sharedArchive();
        archive->setBgmOpen(true);
        archive->setSoundOpen(true);
        archive->loadAttributeRestriction();
        archive->loadBossAttackData();
        archive->loadBossRankData();
        archive->loadMonsterWaveData();
        archive->loadStageData();
        archive->loadMonsterData();
        archive->loadBossData();
        archive->loadArticleData();
        const zen::Json advance = fixture("advance.json");
        archive->loadAdvanceDataFromJson(&advance);
        const zen::Json pets = fixture("pet.json");
        archive->loadPetTypeDataFromJson(&pets);
        seedRandom(11);
    }

    void TearDown() override { GuardedTest::TearDown(); }

    /// Builds the game layer in a running scene; the run moves (null when it cannot be built).
    CGameLayer* startGame()
    {
        CBaseScene* scene = CBaseScene::create();
        CGameLayer* layer = CGameLayer::create();
        if (!scene || !layer) {
            ADD_FAILURE() << "the game layer could not be built";
            return nullptr;
        }
        scene->setMainLayer(layer);
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->stepFrame(0.f);
        layer->setPauseAll(false);
        return layer;
    }

    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    static CPlayer* player() { return manager()->getPlayer(); }

    /// Runs `n` engine frames, moving the manual clock along.
    void frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) {
            clock.advanceSeconds(dt);
            zen::Director::getInstance()->stepFrame(dt);
        }
    }

    zen::ManualClock clock;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host;
    std::vector<std::string> logs;
    CArchiveUtil* archive = nullptr;

private:
    TempDir tmp_;
    std::string dir_;
};

} // namespace zrtest
