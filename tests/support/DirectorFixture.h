#pragma once
// The engine's scene tests: a clean director per test, a renderer that records solid quads and a
// node that records what happens to it.

#include "engine/core/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrtest {

/// Gives each test a director with its defaults, and every global reset after it.
class DirectorTest : public GuardedTest {
protected:
    zen::Director* director() { return zen::Director::getInstance(); }
    /// Journal for JournalNodes; outlives the scenes that the director holds until TearDown.
    std::vector<std::string> journal;
    /// Runs `frames` frames of `dt` seconds.
    void step(int frames, float dt = 1.f / 60.f)
    {
        for (int i = 0; i < frames; ++i)
            director()->stepFrame(dt);
    }
};

/// Records frames and solid quads; counts the other calls. With `keeps` set it says its target
/// keeps an undrawn frame on show, as a window does, so the director may skip unchanged frames.
class CaptureRenderer : public zen::Renderer {
public:
    struct Solid {
        zen::Vec2 bl, br, tl, tr;
        zen::Color4B color;
        zen::BlendFunc blend;
    };
    void beginFrame() override
    {
        ++begun;
        solids.clear();
    }
    void endFrame() override { ++ended; }
    bool keepsUndrawnFrame() const override { return keeps; }
    void drawQuad(const zen::TextureView&, const zen::Quad&, const zen::BlendFunc&) override { ++quads; }
    void drawSolidQuad(const zen::Vec2& bl, const zen::Vec2& br, const zen::Vec2& tl, const zen::Vec2& tr,
                       const zen::Color4B& color, const zen::BlendFunc& blend) override
    {
        solids.push_back(Solid{bl, br, tl, tr, color, blend});
    }
    void drawTriangleFan(const zen::TextureView&, const zen::Vertex*, int, const zen::BlendFunc&) override {}
    void pushClipRect(const zen::Rect& r) override { clips.push_back(r); }
    void popClipRect() override { ++clipPops; }

    int begun = 0, ended = 0, quads = 0;
    std::vector<zen::Rect> clips; ///< every clip pushed, in design units
    int clipPops = 0;
    std::vector<Solid> solids;
    bool keeps = false;
};

/// A node that appends "<name>:<event>" to a shared journal for every lifecycle event, draw and
/// callback, so tests can read the order in which things happened.
class JournalNode : public zen::Node {
public:
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal)
    {
        auto* n = new JournalNode();
        n->init();
        n->setName(name);
        n->journal_ = journal;
        n->autorelease();
        return n;
    }
    void onEnter() override
    {
        note("enter");
        zen::Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note("finish");
        zen::Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("exitStart");
        zen::Node::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note("exit");
        zen::Node::onExit();
    }
    void cleanup() override
    {
        note("cleanup");
        zen::Node::cleanup();
    }
    void draw(zen::Renderer&, const zen::AffineTransform&) override { note("draw"); }
    void update(float) override { note("update"); }
    void tick(float dt)
    {
        note("tick");
        lastDt = dt;
        ++ticks;
    }
    void tock(float) { note("tock"); }
    void note(const std::string& what)
    {
        if (journal_)
            journal_->push_back(getName() + ":" + what);
    }

    float lastDt = 0.f;
    int ticks = 0;

private:
    std::vector<std::string>* journal_ = nullptr;
};

/// Entries of `journal` that end with ":<event>", in order (names only).
inline std::vector<std::string> namesWith(const std::vector<std::string>& journal, const std::string& event)
{
    std::vector<std::string> out;
    const std::string suffix = ":" + event;
    for (const std::string& e : journal)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.substr(0, e.size() - suffix.size()));
    return out;
}

} // namespace zrtest
