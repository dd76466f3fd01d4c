// The desktop's stand-ins for what only a phone has: prices, ending the video stand-in early, the
// rewarded-video hint. (The device id, dialogs and the card's own timing: tests/game/platform.)
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/app/CStringSet.h"
#include "game/platform/CPlatformUtil.h"
#include "hosts/desktop/DesktopHostServices.h"
#include "tests/support/DesktopHostFixture.h"

#include <climits>

using namespace zen;
using namespace zrtest;

namespace {

// Waits for a notification and keeps what came with it.
struct Listener : Layer {
    std::vector<std::string> videos;
    int rewards = 0;
    // A notification can arrive with no object or with one that is not a zen::String. The cast
    // then gives null and "(none)" is stored, so a test still sees that a video ended.
    void onVideo(Ref* object)
    {
        auto* name = dynamic_cast<zen::String*>(object);
        videos.push_back(name ? name->str() : std::string("(none)"));
    }
    void onReward(Ref*) { ++rewards; }
};

// Runs a scene with a listener in it that hears "video_done", so a test can play a video and then
// read listener->videos.
class DesktopHostServicesTest : public DesktopHostTestBase {
protected:
    void SetUp() override
    {
        DesktopHostTestBase::SetUp();
        FileUtils::instance().setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(FileUtils::instance().setWritablePath(dir.file("data")));
        CStringSet::sharedInstance()->loadTranslateFile();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The scene enters on its first frame, so it is already running when the listener is added
        // below.
        Director::getInstance()->stepFrame(0.f);
        listener = new Listener();
        listener->init();
        listener->autorelease();
        scene->addChild(listener);
        NotificationCenter::getInstance()->addObserver(listener, &Listener::onVideo, "video_done");
    }
    void TearDown() override
    {
        // Drops the listener under every name at once, since a test may have added
        // "reward_video_done" as well.
        NotificationCenter::getInstance()->removeAllObservers(listener);
        // The services object was a local of the test body and is gone by now, so the singleton
        // must not keep its address.
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        DesktopHostTestBase::TearDown();
    }
    Scene* scene = nullptr;
    Listener* listener = nullptr;
};

TEST_F(DesktopHostServicesTest, PricesCarryACurrencyOrAreLeftToTheGame)
{
    DesktopHostServices services(true, false, "");
    struct Case {
        // Pack 0 has an empty price but still "5.00 USD" for the question; pack 6 gives "2.00 USD"
        // for both. Packs -1 and 7 give empty text for both.
        int pack;
        const char* price;
        const char* question;
    } cases[] = {
        {0, "", "5.00 USD"},         {3, "", "10.00 USD"}, {5, "", "30.00 USD"},
        {6, "2.00 USD", "2.00 USD"}, {-1, "", ""},         {7, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(services.getPriceDesc(c.pack), c.price);
        EXPECT_EQ(services.priceForQuestion(c.pack), c.question);
    }
}

TEST_F(DesktopHostServicesTest, ATapOnTheCardEndsItAndTheTapGoesNoFurther)
{
    DesktopHostServices services(true, false, "");
    CPlatformUtil::sharedInstance()->setHostServices(&services);
    TouchLog below; // a pop-up's priority, registered before the card
    // No int is below INT_MIN, so the card cannot get ahead of this delegate by a lower number.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&below, INT_MIN, true);
    ASSERT_TRUE(services.playVideo("video/story.mp4"));
    Director::getInstance()->stepFrame(0.f); // the card enters and registers
    // The middle of the 640 × 960 design, sent straight to the dispatcher with no window pixels to
    // convert.
    Director::getInstance()->getTouchDispatcher()->touchBegan(1, Vec2{320.f, 480.f});
    Director::getInstance()->getTouchDispatcher()->touchEnded(1, Vec2{320.f, 480.f});
    EXPECT_TRUE(below.events.empty()) << "the card takes the tap";
    // A step of zero gives the card no time to run out, so only the tap can have ended it.
    services.tick(0.f); // the next frame
    EXPECT_FALSE(services.isShowingVideoCard());
    EXPECT_EQ(listener->videos, (std::vector<std::string>{"video/story.mp4"}));
    // The dispatcher was given the address of a local, so it is removed before the test returns.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(&below);
}

TEST_F(DesktopHostServicesTest, TheBackKeyEndsTheCardAndIsTakenOnlyWhileItIsUp)
{
    DesktopHostServices services(true, false, "");
    CPlatformUtil::sharedInstance()->setHostServices(&services);
    EXPECT_FALSE(services.takeBackKey());
    ASSERT_TRUE(services.playVideo("video/story.mp4"));
    // No frame has run since playVideo: the key works at once, whereas the tap test needs a frame
    // for the card to register.
    EXPECT_TRUE(services.takeBackKey());
    services.tick(0.f);
    EXPECT_FALSE(services.isShowingVideoCard());
    EXPECT_EQ(listener->videos.size(), 1u);
    // Once the card has gone, the key is left for the game again.
    EXPECT_FALSE(services.takeBackKey());
}

TEST_F(DesktopHostServicesTest, TheRewardedVideoHintShowsWhileAVisibleOfferWaitsForAVideo)
{
    DesktopHostServices window(false, false, "");
    EXPECT_FALSE(DesktopHostServices::rewardVideoOfferOpen());
    // An offer built hidden, as the revive panel is until the hero falls.
    Layer* offer = Layer::create();
    offer->setVisible(false);
    scene->addChild(offer);
    // The listener plays the waiting offer from here on. The layer above observes nothing and
    // stays hidden, so only the listener's visibility changes the answer.
    NotificationCenter::getInstance()->addObserver(listener, &Listener::onReward, "reward_video_done");
    listener->setVisible(false);
    window.tick(0.f);
    EXPECT_FALSE(window.isShowingRewardHint()) << "an offer that is not shown takes no video";
    listener->setVisible(true);
    // The hint is read after a tick each time the visibility changes.
    window.tick(0.f);
    EXPECT_TRUE(DesktopHostServices::rewardVideoOfferOpen());
    EXPECT_TRUE(window.isShowingRewardHint());
    listener->setVisible(false);
    window.tick(0.f);
    EXPECT_FALSE(window.isShowingRewardHint());
    // Headless there is no key to press, so no hint either.
    listener->setVisible(true);
    // The offer is still open and visible, and only the first argument differs from the window's
    // services.
    DesktopHostServices headless(true, false, "");
    headless.tick(0.f);
    EXPECT_FALSE(headless.isShowingRewardHint());
}

} // namespace
