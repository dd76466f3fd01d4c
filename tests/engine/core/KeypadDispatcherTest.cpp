// Keypad dispatch: every delegate once per press, changes during a press, layers.
#include "engine/core/KeypadDispatcher.h"

#include "engine/core/KeypadDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

#include <functional>

using namespace zrtest;

using namespace zen;

namespace {

// Delegates write into one shared journal, so the order between them can be checked as well as the
// number of calls. The onBack hook lets a test change the dispatcher in the middle of a delivery.
struct Keys : KeypadDelegate {
    Keys(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void keyBackClicked() override
    {
        journal->push_back(name + ".back");
        // Calling an empty std::function throws, and most tests set no hook.
        if (onBack)
            onBack();
    }
    void keyMenuClicked() override { journal->push_back(name + ".menu"); }
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onBack;
};

TEST(KeypadDispatcherTest, EveryDelegateGetsEachPressOnceInRegistrationOrder)
{
    KeypadDispatcher kd;
    std::vector<std::string> journal;
    Keys a("a", &journal), b("b", &journal);
    kd.addDelegate(&a);
    kd.addDelegate(&b);
    kd.addDelegate(&a); // once only
    kd.keyBackClicked();
    kd.keyMenuClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.back", "b.back", "a.menu", "b.menu"}));
}

// The first press reaches a alone: b is removed before its turn, and c, added during the press,
// has to wait. Since a also removes itself, the second press finds only c, which leaves a count of
// 1.
TEST(KeypadDispatcherTest, ChangesDuringAPressTakeEffectSafely)
{
    KeypadDispatcher kd;
    std::vector<std::string> journal;
    Keys a("a", &journal), b("b", &journal), c("c", &journal);
    a.onBack = [&] {
        kd.removeDelegate(&b);
        kd.addDelegate(&c);
        kd.removeDelegate(&a);
    };
    kd.addDelegate(&a);
    kd.addDelegate(&b);
    kd.keyBackClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.back"}));
    journal.clear();
    kd.keyBackClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.back"}));
    EXPECT_EQ(kd.delegateCount(), 1u);
}

TEST(KeypadDispatcherTest, PressesAreDroppedWhileDispatchIsOff)
{
    KeypadDispatcher kd;
    std::vector<std::string> journal;
    Keys a("a", &journal);
    kd.addDelegate(&a);
    kd.setDispatchEvents(false);
    kd.keyBackClicked();
    EXPECT_TRUE(journal.empty());
}

// The observer writes into the delegates' journal, which is how the test can see that it is told
// before any of them.
TEST(KeypadDispatcherTest, TheObserverSeesEveryDispatchedPressFirst)
{
    struct KeyLog : KeypadObserver {
        void onKeyInput(bool back) override { journal->push_back(back ? "seen.back" : "seen.menu"); }
        std::vector<std::string>* journal = nullptr;
    };
    KeypadDispatcher kd;
    std::vector<std::string> journal;
    Keys a("a", &journal);
    KeyLog log;
    log.journal = &journal;
    kd.addDelegate(&a);
    kd.setObserver(&log);
    kd.keyBackClicked();
    kd.keyMenuClicked();
    // A press that is dropped reaches nobody, so it is not seen either.
    kd.setDispatchEvents(false);
    kd.keyBackClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"seen.back", "a.back", "seen.menu", "a.menu"}));
}

class KeyLayer : public Layer {
public:
    static KeyLayer* create()
    {
        // A new object starts with one reference, which autorelease hands to the pool. Tests
        // therefore hold the layer in a RefPtr to keep it past the next drain.
        auto* l = new KeyLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

class LayerKeypadTest : public zrtest::DirectorTest {};

TEST_F(LayerKeypadTest, RunningLayersWithTheKeypadOnGetTheBackKey)
{
    RefPtr<Scene> scene = Scene::create();
    RefPtr<KeyLayer> main = KeyLayer::create(), off = KeyLayer::create();
    // Switched on before the layer is running; the registration takes effect once the scene has
    // entered.
    main->setKeypadEnabled(true);
    scene->addChild(main);
    scene->addChild(off);
    director()->runWithScene(scene);
    // The scene enters during this step. Before it the layers are not running and would not get
    // the key.
    director()->stepFrame(0.f);
    KeypadDispatcher* kd = director()->getKeypadDispatcher();
    kd->keyBackClicked();
    EXPECT_EQ(main->backs, 1);
    EXPECT_EQ(off->backs, 0);

    main->setKeypadEnabled(false);
    kd->keyBackClicked();
    EXPECT_EQ(main->backs, 1);
    // Switched on again so that the removal below has a registration to take away; otherwise the
    // count of 0 would prove nothing about leaving the scene.
    main->setKeypadEnabled(true);
    main->removeFromParent(); // leaving the scene unregisters it
    kd->keyBackClicked();
    EXPECT_EQ(main->backs, 1);
    EXPECT_EQ(kd->delegateCount(), 0u);
}

} // namespace
