#pragma once
// The results and purchase screens' tests: the screen fixture with small experience tables in
// place of the shipped ones, frames that leave the clock alone, and taps that run a frame after.

#include <string>

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/Json.h"
#include "engine/scene/MenuItem.h"
#include "game/app/CBaseScene.h"
#include "game/data/CArchiveUtil.h"
#include "game/ui/CMsgBox.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CPowerSchedule.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "tests/support/ScreenFixture.h"

namespace zrtest {

class ScreenTestBase : public ScreenFixture {
protected:
    /// Hero 0 needs 100, 200, 400 and 800 to leave levels 0 to 3; level 3 is the top.
    static constexpr const char* kHeroExp = "[[100, 200, 400, 800], [100, 200, 400, 800], [100, 200, 400, 800]]";
    /// Pets need 60 and 80 at levels 0 and 1; level 2 is a fusion gate; 100 at level 3; level 4 is the top.
    static constexpr const char* kPetExp = "[60, 80, -1, 100, 0]";

    ScreenTestBase() { tables = Tables::None; }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        loadTables(kHeroExp, kPetExp);
    }

    static void loadTables(const char* heroExp, const char* petExp)
    {
        zen::Json hero, pet;
        ASSERT_TRUE(zen::parseJson(heroExp, hero));
        ASSERT_TRUE(zen::parseJson(petExp, pet));
        archive()->loadActorExpDataFromJson(&hero);
        archive()->loadPetExpDataFromJson(&pet);
    }

    /// Gives the player pet `id` (picture `style`) at `level` with `exp`, following in `slot`.
    static void ownPet(int id, int style, int level, int exp, PetFollowType slot)
    {
        zen::Json pet;
        ASSERT_TRUE(zen::parseJson("{\"id\": " + std::to_string(id) + ", \"style\": " + std::to_string(style) +
                                       ", \"level\": " + std::to_string(level) + ", \"exp\": " + std::to_string(exp) +
                                       "}",
                                   pet));
        archive()->addNewPet(&pet);
        archive()->setFollowPetId(slot, id);
    }

    /// Shows `layer` as the main layer of a new running scene (null: a plain screen), then one frame.
    CBaseScene* runScreen(CBaseLayer* layer = nullptr)
    {
        CBaseScene* scene = CBaseScene::create();
        scene->setMainLayer(layer ? layer : zen::createObject<CBaseLayer>());
        zen::Director::getInstance()->runWithScene(scene);
        frame();
        return scene;
    }

    /// One frame; the manual clock stays where it is.
    static void frame() { zen::Director::getInstance()->stepFrame(kFrame); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// Frames for about `seconds`.
    static void runFor(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    /// A tap on the centre of `node` through the real touch dispatcher, then one frame.
    static void tap(const zen::Node* node, int id = 1)
    {
        const zen::Vec2 p = centreOf(node);
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(id, p);
        touches->touchEnded(id, p);
        frame();
    }
    /// Taps the left (cancel) or right button of the box on screen; false without one.
    static bool tapBox(bool right)
    {
        CMsgBox* box = shownBox();
        zen::MenuItem* button = box ? (right ? box->getRightButton() : box->getLeftButton()) : nullptr;
        if (!button)
            return false;
        tap(button);
        return true;
    }

    /// The "data" object of the saved "archive.dat" (null when there is none).
    zen::Json savedArchiveData() const
    {
        const zen::Json root = readArchiveOnDisk();
        if (!root.is_object() || !root.contains("data"))
            return zen::Json();
        return root["data"];
    }
};

} // namespace zrtest
