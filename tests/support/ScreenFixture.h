#pragma once
// The fixture for tests of the game's screens, as a player meets them.
//
// zrtest::ScreenFixture gives every test:
//   - every global reset before and after it (GlobalGuard);
//   - the director with the null renderer at the 640 x 960 design size and the display metrics;
//   - the generated asset tree as asset root (ZR_ASSET_DIR) and a fresh temporary writable folder;
//   - a manual clock (starting at kScreenTestNow seconds) that step() moves along frame by frame;
//   - the recording audio engine (`audio`) and host (`host`), the captured log (`logs`);
//   - the channel, the translation table and the shipped data tables loaded, and the archive at
//     its defaults with music and sound on (nothing saved yet).
//
// Writing a screen test (tests/game/scene/ClosingLayerTest.cpp has this one):
//
//     class ClosingScreenTest : public zrtest::ScreenFixture {};
//
//     TEST_F(ClosingScreenTest, TheReadyButtonLeavesAndTheGoldIsOnDisk)
//     {
//         setGold(777);
//         ASSERT_TRUE(openScene(SCENE_CLOSING));       // through the scene manager, fade included
//         auto* closing = mainLayerAs<CClosingLayer>();  // the running scene's main layer
//         ASSERT_NE(closing, nullptr);
//         tapNode(closing->getReadyButton());          // through the real touch dispatcher
//         stepFor(1.f);
//         EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
//         EXPECT_EQ(readArchiveOnDisk()["data"]["gold"], 777);
//     }
//
// Before SetUp runs, a derived fixture may choose fewer tables (`tables = Tables::Run` or
// `Tables::None`) in its constructor. Derived SetUp/TearDown call ScreenFixture's first/last.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/io/Json.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CSceneManager.h"
#include "game/data/GameEnums.h"
#include "game/platform/CRecordingHostServices.h"
#include "tests/support/Frame.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

class CArchiveUtil;
class CBaseScene;
class CMsgBox;

namespace zen {
class TouchDispatcher;
} // namespace zen

namespace zrtest {

/// Seconds since the epoch that the manual clock of screen tests starts at.
inline constexpr long long kScreenTestNow = 1'700'000'000;

class ScreenFixture : public GuardedTest {
protected:
    /// Which data tables SetUp loads into the archive.
    enum class Tables { All, Run, None };

    void SetUp() override;
    void TearDown() override;

    // ---- the archive ---------------------------------------------------------------------
    static CArchiveUtil* archive();
    /// Sets the gold / diamonds / power stock of the archive in memory (not saved).
    static void setGold(int gold);
    static void setDiamond(int diamonds);
    static void setPower(int power);
    /// Saves the archive to the writable folder; false when it could not be written.
    static bool saveArchive();
    /// The whole archive saved on disk, decrypted ({"mid": ..., "data": {...}}); null when there
    /// is no "archive.dat" or it does not open.
    zen::Json readArchiveOnDisk() const;
    /// Pet `id` of the archive on disk (null when it is not saved there).
    zen::Json savedPet(int id) const;
    /// The bytes of a file of the writable folder ("" when missing).
    std::string readWritable(const std::string& name) const;
    /// The writable folder.
    const std::filesystem::path& writableFolder() const { return data_; }
    /// Gives the player pet `id` with picture `style` and rare flag, at `level` with `exp`, of
    /// bullet `type` and attribute `attr` (in memory; no slot, not saved).
    static void ownPet(int id, int style, bool rare, int level, int exp = 0, PetBulletType type = PET_BULLET_PLAIN1,
                       BulletAttr attr = BULLET_ATTR_NONE);

    // ---- screens -------------------------------------------------------------------------
    /// Opens the screen of `tag` through the scene manager and steps until it runs (the fade
    /// through black is over, at most two seconds); false when it never came.
    bool openScene(SceneTag tag, bool record = false);
    /// Shows `layer` as the main layer of a new running scene (null: a plain screen) and steps
    /// one frame; returns the scene.
    CBaseScene* runScreen(CBaseLayer* layer = nullptr);
    /// The scene manager's current screen.
    static SceneTag runningTag();
    /// The scene the director shows, or null.
    static zen::Scene* runningScene();
    /// The running scene's main layer as a T, or null when there is none or it is another kind.
    template <class T>
    static T* mainLayerAs()
    {
        return dynamic_cast<T*>(CSceneManager::sharedManager()->getMainLayer());
    }
    /// Every child of the running scene that is a T, bottom first (none without a scene).
    template <class T>
    static std::vector<T*> layersOf()
    {
        std::vector<T*> found;
        if (zen::Scene* scene = runningScene())
            for (zen::Node* child : scene->getChildren())
                if (auto* layer = dynamic_cast<T*>(child))
                    found.push_back(layer);
        return found;
    }
    /// The child of the running scene on top that is a T, or null.
    template <class T>
    static T* topmost()
    {
        const std::vector<T*> layers = layersOf<T>();
        return layers.empty() ? nullptr : layers.back();
    }
    /// A screen with nothing but what a test puts on it; fits the scene manager's factories.
    static CBaseLayer* plainScreen();
    /// Steps until the screen of `tag` runs, no scene is on its way and its main layer is a T
    /// (at most `seconds`); the layer, or null when it never came.
    template <class T>
    T* waitFor(SceneTag tag, float seconds = 3.f)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            step(1);
            if (runningTag() == tag && !nextSceneQueued())
                if (T* layer = mainLayerAs<T>())
                    return layer;
        }
        return nullptr;
    }
    /// The topmost child of the running scene that is a T (a panel or dialogue over the screen), or null.
    template <class T>
    static T* shownOnTop()
    {
        return dynamic_cast<T*>(topmostOnScreen([](zen::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    /// True while the director has a scene on its way in.
    static bool nextSceneQueued();

    // ---- time ----------------------------------------------------------------------------
    /// Runs `n` frames of `dt` seconds, moving the manual clock along with them.
    void step(int n = 1, float dt = kFrame);
    /// Runs frames for about `seconds`.
    void stepFor(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }
    /// Called after every frame that step() runs (none by default): a test's watch on the screens.
    std::function<void()> afterEachFrame;

    // ---- touches -------------------------------------------------------------------------
    /// A tap (down and up) at a design point through the real touch dispatcher, a fresh finger
    /// each time; no frame is run.
    void tapAt(const zen::Vec2& point);
    /// A tap on the centre of `node` in world space.
    void tapNode(const zen::Node* node);
    /// A tap on the centre of `node`, then one frame; fails the test when there is no node.
    void press(const zen::Node* node);
    /// World position of the centre of `node`.
    static zen::Vec2 centreOf(const zen::Node* node);
    /// The director's touch dispatcher, for drags and multi-finger gestures.
    static zen::TouchDispatcher* touches();

    // ---- what the player sees and hears -----------------------------------------------------
    /// The message box on screen, or null.
    static CMsgBox* shownBox();
    /// The text of the message box on screen ("" without one).
    static std::string boxText();
    /// The localised text of `key`.
    static std::string local(const char* key);
    /// Number of times the effect `path` was played.
    std::size_t effects(const char* path) const { return audio.countCalls("playEffect", path); }
    /// True when the log has exactly this line.
    bool logged(const std::string& line) const;
    /// From now on frames are drawn off-screen at 640 x 960 by the SDL renderer; false when SDL
    /// cannot draw here (skip the test then).
    bool drawOffscreen();
    /// The last frame drawn off-screen, also saved as screenshots/`name`.png in the build tree.
    zen::Image shoot(const std::string& name);

    Tables tables = Tables::All;
    zen::ManualClock clock{kScreenTestNow * 1'000'000};
    zen::NullRenderer renderer;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host{"screen-test-device"};
    std::vector<std::string> logs;
    std::filesystem::path data_;

private:
    /// The topmost child of the running scene that `wanted` accepts, or null.
    static zen::Node* topmostOnScreen(const std::function<bool(zen::Node*)>& wanted);

    TempDir tmp_;
    std::unique_ptr<zen::SdlRenderer> offscreen_;
    int nextTouch_ = 100;
};

} // namespace zrtest
