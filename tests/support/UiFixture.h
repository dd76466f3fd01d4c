/*
 * Gives UI tests a running screen to work on. Before each test the set-up points file lookups at a
 * temporary folder, collects log lines, draws the message box pictures and then starts a scene
 * with a main layer, in that order, so the pictures are on disk before the first frame is stepped.
 * Tests then tap through the director's dispatcher and look at the results in the recorders, which
 * store button senders and count touches, or in the collected log lines.
 */
#pragma once
// The UI kit tests: every global reset, a screen running (scene with a main layer), a temporary
// asset folder with the message box pictures, touches through the real dispatcher and the log.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CSceneManager.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Records the calls of button handlers.
class HandlerProbe : public zen::Ref {
public:
    // Just the pointer is stored, with no retain, so it can be compared but must not be used once
    // the sender is gone.
    void onFirst(zen::Ref* sender) { first.push_back(sender); }
    void onSecond(zen::Ref* sender) { second.push_back(sender); }
    std::vector<zen::Ref*> first;
    std::vector<zen::Ref*> second;
};

/// The probe's two handlers as button selectors.
inline const zen::SelCallFuncO kFirst = zen::toSelCallFuncO(&HandlerProbe::onFirst);
inline const zen::SelCallFuncO kSecond = zen::toSelCallFuncO(&HandlerProbe::onSecond);

/// A layer standing for whatever lies below a pop-up: it claims every touch it sees.
class TouchRecorder : public zen::Layer {
public:
    static TouchRecorder* create(int priority)
    {
        auto* layer = zen::createObject<TouchRecorder>();
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(true);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(zen::Touch*) override
    {
        ++began;
        return true;
    }
    void onTouchEnded(zen::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class UiTest : public GuardedTest {
protected:
    static constexpr float kBgW = 400.f, kBgH = 300.f;
    static constexpr float kBtnW = 120.f, kBtnH = 50.f;

    void SetUp() override
    {
        // The base set-up comes first so that the asset root and log sink set below are laid over
        // its resets.
        GuardedTest::SetUp();
        ASSERT_FALSE(tmp_.path().empty());
        root_ = tmp_.path();
        zen::FileUtils::instance().setAssetRoot(root_.string());
        // The sink captures this fixture, so it must not be called once the fixture is destroyed.
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });

        writePicture("messagebox/msg_background.png", static_cast<int>(kBgW), static_cast<int>(kBgH));
        // Six buttons with a normal and a _hover picture each, plus the background, make 13 files.
        for (const char* name : {"msg_btn_unlock", "msg_btn_update", "msg_btn_ok", "msg_btn_ignore", "msg_btn_cancel",
                                 "msg_btn_purchase"}) {
            writePicture(std::string("messagebox/") + name + ".png", static_cast<int>(kBtnW), static_cast<int>(kBtnH));
            writePicture(std::string("messagebox/") + name + "_hover.png", static_cast<int>(kBtnW),
                         static_cast<int>(kBtnH));
        }

        scene = CBaseScene::create();
        mainLayer = zen::createObject<CBaseLayer>();
        scene->setMainLayer(mainLayer);
        zen::Director::getInstance()->runWithScene(scene);
        frame();
    }

    void writePicture(const std::string& name, int w, int h) const
    {
        const std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        zen::Image image(w, h, zen::Color4B{90, 160, 220, 255});
        // ASSERT_TRUE leaves only this helper: a failed save marks the test failed while SetUp
        // carries on with its next step.
        ASSERT_TRUE(image.savePng(path.string()));
    }

    static void frame() { zen::Director::getInstance()->stepFrame(1.f / 60.f); }
    static zen::TouchDispatcher* touches() { return zen::Director::getInstance()->getTouchDispatcher(); }
    static void tap(const zen::Vec2& p, int id = 1)
    {
        touches()->touchBegan(id, p);
        touches()->touchEnded(id, p);
    }
    /// World position of the centre of `node`.
    static zen::Vec2 centreOf(const zen::Node* node)
    {
        // The middle is taken in the node's own coordinates, so a 120 by 50 button gives (60, 25),
        // and is then converted to world space.
        const zen::Size& s = node->getContentSize();
        return node->convertToWorldSpace(zen::Vec2{s.width * 0.5f, s.height * 0.5f});
    }
    // Counts lines equal to the whole of line, not lines that merely contain it.
    int logCount(const std::string& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }
    static zen::Vec2 winCentre()
    {
        const zen::Size& win = zen::Director::getInstance()->getWinSize();
        return {win.width * 0.5f, win.height * 0.5f};
    }

    TempDir tmp_;
    std::filesystem::path root_;
    std::vector<std::string> logs;
    CBaseScene* scene = nullptr;
    CBaseLayer* mainLayer = nullptr;
};

} // namespace zrtest
