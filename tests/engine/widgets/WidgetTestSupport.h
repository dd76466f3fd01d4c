#pragma once
// Shared helpers of the widget tests: a running scene, scripted touches, captured log lines.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zen::test {

/// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { setLogSink(nullptr); }
};

/// A fresh director with one running scene; touches go through the real dispatcher.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        ASSERT_NE(scene, nullptr);
        Director::getInstance()->runWithScene(scene);
        frame(0.f);
        ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
    }
    /// One director frame of `dt` seconds.
    void frame(float dt) { Director::getInstance()->stepFrame(dt); }
    /// `n` frames of `dt` seconds.
    void frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }
    void began(const Vec2& p, int id = 1) { touches().touchBegan(id, p); }
    void moved(const Vec2& p, int id = 1) { touches().touchMoved(id, p); }
    void ended(const Vec2& p, int id = 1) { touches().touchEnded(id, p); }
    void cancelled(const Vec2& p, int id = 1) { touches().touchCancelled(id, p); }
    /// A tap: down and up at `p`.
    void tap(const Vec2& p, int id = 1)
    {
        began(p, id);
        ended(p, id);
    }

    Scene* scene = nullptr;
};

/// A layer that records the touches it receives, at a chosen priority.
class RecordingLayer : public Layer {
public:
    static RecordingLayer* create(int priority, bool swallows, bool claims)
    {
        auto* l = new RecordingLayer();
        l->init();
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        l->setTouchEnabled(true);
        l->claims_ = claims;
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch*) override
    {
        ++began;
        return claims_;
    }
    void onTouchEnded(Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;

private:
    bool claims_ = true;
};

} // namespace zen::test
