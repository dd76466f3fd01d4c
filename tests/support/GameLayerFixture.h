#pragma once
// The run presentation tests: the screen fixture with the shipped run tables and the game layer
// built straight into a running scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "game/app/CBaseScene.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CPropsPromptLayer.h"
#include "game/scene/CReviveLayer.h"
#include "tests/support/ScreenFixture.h"

namespace zrtest {

/// True when s ends with tail.
inline bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class SceneTest : public ScreenFixture {
protected:
    SceneTest() { tables = Tables::Run; }

    /// Builds the game layer in a scene and runs that scene (entered, transition finished):
    /// the run is moving. Null when the layer cannot be built.
    CGameLayer* startGame()
    {
        CBaseScene* scene = CBaseScene::create();
        CGameLayer* layer = CGameLayer::create();
        if (!scene || !layer)
            return nullptr;
        scene->setMainLayer(layer);
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->stepFrame(0.f);
        return layer;
    }

    /// The run's object manager.
    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    /// The hero.
    static CPlayer* player() { return manager()->getPlayer(); }

    /// Runs `n` frames of `dt` seconds each, moving the manual clock along.
    void frames(int n, float dt = kFrame) { step(n, dt); }
    /// Runs frames for about `seconds`.
    void run(float seconds, float dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

} // namespace zrtest
