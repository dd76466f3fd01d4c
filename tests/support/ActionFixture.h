#pragma once
// A running scene with one node to act on, and a probe action that records its progress.

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

#include <vector>

namespace zrtest {

/// An action derived the way frame animations and progress bars derive theirs: records every t.
class ProbeAction : public zen::ActionInterval {
public:
    static ProbeAction* create(float duration, std::vector<float>* ts)
    {
        return zen::createObject<ProbeAction>(duration, ts);
    }
    bool init(float duration, std::vector<float>* ts)
    {
        ts_ = ts;
        return initWithDuration(duration);
    }
    ProbeAction* clone() const override { return create(duration_, ts_); }
    void update(float t) override { ts_->push_back(t); }

private:
    std::vector<float>* ts_ = nullptr;
};

/// A director with a running scene and a node in it.
class ActionTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        scene = zen::Scene::create();
        node = zen::Node::create();
        scene->addChild(node);
        director()->runWithScene(scene);
        director()->stepFrame(0.f);
    }
    std::size_t running() const { return node->numberOfRunningActions(); }

    zen::RefPtr<zen::Scene> scene;
    zen::RefPtr<zen::Node> node;
};

/// Counts calls; a target for call-back actions.
struct Counter : zen::Ref {
    void hit()
    {
        ++hits;
        if (journal)
            journal->push_back(name);
    }
    void hitNode(zen::Node* n)
    {
        ++hits;
        lastNode = n;
    }
    void hitObject(zen::Ref* o)
    {
        ++hits;
        lastObject = o;
    }
    int hits = 0;
    zen::Node* lastNode = nullptr;
    zen::Ref* lastObject = nullptr;
    std::string name;
    std::vector<std::string>* journal = nullptr;
};

inline zen::RefPtr<Counter> makeCounter(const std::string& name = "", std::vector<std::string>* journal = nullptr)
{
    auto* c = new Counter();
    c->name = name;
    c->journal = journal;
    zen::RefPtr<Counter> r(c);
    c->release();
    return r;
}

} // namespace zrtest
