#pragma once
// The pause, prop offer and revive tests: the screen fixture with a run in the game scene, and
// helpers to reach each state of a run's life and to read the saved archive.

#include <string>

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CPropsPromptLayer.h"
#include "game/scene/CReviveLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "tests/support/ScreenFixture.h"

namespace zrtest {

/// A run opened the way the game opens it, with the shipped run tables.
class RunTest : public ScreenFixture {
protected:
    RunTest() { tables = Tables::Run; }

    /// Opens the game scene through the scene manager and runs until the run moves (the fade is
    /// over and the opening offer has been asked for). Null when the scene cannot be built.
    CGameLayer* startGame()
    {
        CSceneManager::sharedManager()->runSceneByTag(SCENE_GAME, false);
        for (int i = 0; i < 120; ++i) {
            frames(1);
            CGameLayer* game = gameLayer();
            if (game && !game->getPauseAll())
                return game;
        }
        return nullptr;
    }

    /// The game layer of the run that exists now, or null.
    static CGameLayer* gameLayer()
    {
        return CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getGameLayer() : nullptr;
    }
    /// The run's object manager.
    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    /// The hero.
    static CPlayer* player() { return manager()->getPlayer(); }

    /// Runs `n` frames of `dt` seconds each, moving the manual clock along.
    void frames(int n, float dt = kFrame) { step(n, dt); }
    /// Runs frames for about `seconds`.
    void run(float seconds, float dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
    /// Taps the centre of `node`.
    void tap(const zen::Node* node) { tapNode(node); }

    /// Takes the hero's last life: the hit that asks the game layer for the end-of-life offer.
    void lastHit()
    {
        CPlayer* hero = player();
        hero->setExtraLife(0);
        // The protection after a revive (or at the start) would make the hit do nothing.
        for (int i = 0; i < 200 && hero->getReviveTime() > -0.5f; ++i)
            frames(1);
        hero->hit();
    }

    /// Runs until the revive offer is up (at most `seconds`); true when it is.
    bool runUntilReviveOffer(float seconds = 8.f)
    {
        // The offer is up for the player once its board shows (it waits for the hero's explosion).
        auto shown = [this]() {
            CGameLayer* game = gameLayer();
            CReviveLayer* revive = game ? game->getReviveLayer() : nullptr;
            return revive && revive->isBoardShown();
        };
        const int limit = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < limit; ++i) {
            if (shown())
                return true;
            frames(1);
        }
        return shown();
    }

    /// The "data" object of the archive saved on disk; false when there is none.
    bool savedArchive(zen::Json& data) const
    {
        const zen::Json root = readArchiveOnDisk();
        if (!root.is_object() || !root.contains("data"))
            return false;
        data = root["data"];
        return true;
    }
    /// A number of the saved archive's "data" object (-9999 when missing).
    int savedNumber(const char* key) const
    {
        zen::Json data;
        if (!savedArchive(data) || !data.contains(key))
            return -9999;
        return data[key].get<int>();
    }
};

} // namespace zrtest
