#pragma once
// The widget tests: a running scene and scripted touches through the real dispatcher.

#include "engine/core/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include "tests/support/GlobalGuard.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrtest {

/// A fresh director with one running scene; touches go through the real dispatcher.
class SceneFixture : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        scene = zen::Scene::create();
        ASSERT_NE(scene, nullptr);
        zen::Director::getInstance()->runWithScene(scene);
        frame(0.f);
        ASSERT_EQ(zen::Director::getInstance()->getRunningScene(), scene);
    }
    /// One director frame of `dt` seconds.
    void frame(float dt) { zen::Director::getInstance()->stepFrame(dt); }
    /// `n` frames of `dt` seconds.
    void frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    zen::TouchDispatcher& touches() { return *zen::Director::getInstance()->getTouchDispatcher(); }
    void began(const zen::Vec2& p, int id = 1) { touches().touchBegan(id, p); }
    void moved(const zen::Vec2& p, int id = 1) { touches().touchMoved(id, p); }
    void ended(const zen::Vec2& p, int id = 1) { touches().touchEnded(id, p); }
    void cancelled(const zen::Vec2& p, int id = 1) { touches().touchCancelled(id, p); }
    /// A tap: down and up at `p`.
    void tap(const zen::Vec2& p, int id = 1)
    {
        began(p, id);
        ended(p, id);
    }

    zen::Scene* scene = nullptr;
};

/// A layer that records the touches it receives, at a chosen priority.
class RecordingLayer : public zen::Layer {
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
    bool onTouchBegan(zen::Touch*) override
    {
        ++began;
        return claims_;
    }
    void onTouchEnded(zen::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;

private:
    bool claims_ = true;
};

} // namespace zrtest
