#pragma once
// The autoplay tests: every global reset, the real start-up of the game, headless (no renderer,
// recording audio and host), the generated assets, a temporary writable folder, and the bot.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/qa/CAutoPilot.h"
#include "game/run/CObjectManager.h"
#include "tests/support/Frame.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

class AutoplayTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        ASSERT_FALSE(tmp_.path().empty());
        data_ = tmp_.path();
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(data_.string()));
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);
    }

    void TearDown() override
    {
        endSession();
        // A bot installed from flags outlives the session that installed it.
        CAutoPilot::uninstall();
        GuardedTest::TearDown();
    }

    /// Saves the archive of a player some way into the game: the second hero (who survives
    /// one hit) with a few attack upgrades, skill props in stock and two pets following (a
    /// homing one and an exploding one).
    void saveVeteranArchive()
    {
        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->restoreArchive();
        archive->setActorLocked(kVeteranActor, false);
        archive->setFirstActor(kVeteranActor);
        archive->setAdvanceLevel(kVeteranActor, ADVANCE_BULLET, kVeteranAttackLevel);
        archive->setConsumePropCount(CONSUME_LIGHT, 9);
        addPet(1, PET_BULLET_INTEL, 2);
        addPet(2, PET_BULLET_EXPLODE, 3);
        archive->setFollowPetId(PET_FOLLOW_LEFT, 1);
        archive->setFollowPetId(PET_FOLLOW_RIGHT, 2);
        ASSERT_TRUE(archive->saveArchive());
        archive->restoreArchive();
        // The hero of a run is the one chosen on the selection screen, which this run skips.
        archive->setSelectActor(kVeteranActor);
    }

    /// Starts the game on the game scene with a bot of `seed` that stops after `frames` frames.
    void launch(long seed, long frames)
    {
        startBot(seed, frames);
        startGame();
    }

    /// Makes and starts the bot of `seed` that stops after `frames` frames (0: with the run).
    void startBot(long seed, long frames)
    {
        bot = CAutoPilot::create(seed, frames, false);
        ASSERT_TRUE(bot);
        // The bot owns the clock before the run seeds its generator from it.
        bot->start();
    }

    /// Starts the game itself on `first` (the game scene by default).
    void startGame(SceneTag first = SCENE_GAME)
    {
        app = std::make_unique<CGameApp>();
        app->setFirstScene(first);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    /// Takes the game down: the bot, the scenes, the run, the caches and the archive in memory.
    void endSession()
    {
        if (bot) {
            bot->stop();
            bot = nullptr;
        }
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        app.reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CPlatformUtil::sharedInstance()->stopBackground();
        zen::AnimationCache::instance().removeAll();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        CArchiveUtil::sharedArchive()->restoreArchive();
    }

    /// Runs frames until the bot finishes (at most `limit`), calling `watch` after each.
    long play(long limit, const std::function<void(long frame)>& watch = nullptr)
    {
        long frame = 0;
        zen::Director* director = zen::Director::getInstance();
        while (frame < limit && !bot->isFinished()) {
            director->stepFrame(frame == 0 ? 0.f : kFrame);
            ++frame;
            if (watch)
                watch(frame);
        }
        return frame;
    }

    /// The veteran's hero.
    static constexpr ActorType kVeteranActor = ACTOR_WOMAN;
    /// Sounds that only a collected article plays, so far.
    std::size_t collectSounds() const
    {
        return audio.countCalls("playEffect", "sound/get_coin.ogg") +
               audio.countCalls("playEffect", "sound/get_gem.ogg") +
               audio.countCalls("playEffect", "sound/get_item.ogg") +
               audio.countCalls("playEffect", "sound/get_invincible.ogg");
    }

    /// Attack upgrade level of the veteran hero.
    static constexpr int kVeteranAttackLevel = 3;

    static void addPet(int id, PetBulletType type, int style)
    {
        char text[160];
        std::snprintf(text, sizeof text,
                      "{\"id\":%d,\"bullet_type\":%d,\"attr\":1,\"rare\":0,\"style\":%d,\"level\":2,\"exp\":0}", id,
                      static_cast<int>(type), style);
        zen::Json element;
        ASSERT_TRUE(zen::parseJson(text, element));
        CArchiveUtil::sharedArchive()->addNewPet(&element);
    }

    zen::RefPtr<CAutoPilot> bot;
    std::unique_ptr<CGameApp> app;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host{"autoplay-device"};
    std::vector<std::string> logs;
    std::filesystem::path data_;

private:
    TempDir tmp_;
};

} // namespace zrtest
