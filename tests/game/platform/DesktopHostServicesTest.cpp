// The desktop's host services: the device id, headless answers, and the stand-ins for the
// phone's charges, videos and rewarded videos, all reported through the bridge's entry points.

#ifdef ZR_HAVE_DESKTOP_HOST

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/base/String.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DesktopHostServices.h"

using namespace zrtest;

namespace {

// Checks a headless desktop host, whose second constructor argument is the answer it gives to
// questions. Charges, the exit warning and rewarded videos do not answer inside the call that
// asks: the result comes on a later frame or tick() and then travels through the bridge, the
// director or a notification. The fixture runs an empty scene, so that cards and overlays have
// something to cover. Tests that run frames install() the service, the others call tick() by hand,
// and a service set as the bridge's host is swapped back for the fixture's own before it goes out
// of scope.
class DesktopServicesTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        scene = zen::Scene::create();
        zen::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    /// A machine-id file holding `text`.
    std::string machineId(const std::string& text) const
    {
        // Each call overwrites the same file. The temporary stream closes at the end of its
        // statement, so the text is on disk before the path is returned.
        const std::filesystem::path path = root_ / "machine-id";
        std::ofstream(path) << text;
        return path.string();
    }
    zen::Scene* scene = nullptr;
};

// Collects the payload text of notifications. A payload that is null or no string is kept as an
// empty entry, so the size of `names` still counts the posts.
class Seen : public zen::Ref {
public:
    void note(zen::Ref* object)
    {
        auto* s = dynamic_cast<zen::String*>(object);
        names.push_back(s ? s->str() : "");
    }
    std::vector<std::string> names;
};

TEST_F(DesktopServicesTest, DeviceIdComesFromTheMachineIdWithoutRevealingIt)
{
    const std::string path = machineId("0123456789abcdef0123456789abcdef\n");
    DesktopHostServices first(true, false, path);
    DesktopHostServices second(true, false, path);
    const std::string id = first.getDeviceId();
    // rfind from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(id.rfind("desktop-", 0), 0u) << id;
    // The machine id is this block of 16 digits written twice, so either half showing up in the
    // device id would be found.
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos) << "a digest, not the machine id itself";
    EXPECT_EQ(second.getDeviceId(), id) << "stable for this machine";
    EXPECT_TRUE(std::filesystem::exists(data_ / "device_id")) << "kept in the data folder";
    // Another machine with a data folder of its own gets an id of its own.
    ASSERT_TRUE(zen::FileUtils::instance().setWritablePath((root_ / "other-data").string()));
    // This replaces the file that the first two services were given; their id is already held in
    // `id`, so the comparison still sees the first machine.
    DesktopHostServices other(true, false, machineId("fedcba9876543210fedcba9876543210"));
    EXPECT_NE(other.getDeviceId(), id);
}

TEST_F(DesktopServicesTest, WithoutAMachineIdTheIdIsMadeOnceAndKept)
{
    DesktopHostServices first(true, false, (root_ / "missing").string());
    const std::string id = first.getDeviceId();
    // The prefix has 8 characters, so the whole id is 40 long.
    EXPECT_EQ(id.size(), std::string("desktop-").size() + 32);
    EXPECT_TRUE(std::filesystem::exists(data_ / "device_id"));
    // An empty machine-id file offers nothing to derive an id from, so an equal id can only have
    // come from the kept device_id.
    DesktopHostServices later(true, false, machineId(""));
    EXPECT_EQ(later.getDeviceId(), id) << "the next run reads the kept id";
}

TEST_F(DesktopServicesTest, HeadlessQuestionsAreAnsweredFromTheFlagAndLogged)
{
    for (bool yes : {true, false}) {
        DesktopHostServices services(true, yes);
        // Cleared after the service is built, so the single line counted below belongs to the
        // question.
        logs.clear();
        EXPECT_EQ(services.confirm("Title", "Really?"), yes);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("Really?"), std::string::npos);
        EXPECT_NE(logs[0].find(yes ? "yes" : "no"), std::string::npos);
    }
}

TEST_F(DesktopServicesTest, ASimulatedChargeIsAnsweredOnTheNextFrameThroughTheBridge)
{
    for (bool yes : {true, false}) {
        DesktopHostServices services(true, yes);
        CPlatformUtil::sharedInstance()->setHostServices(&services);
        services.install();
        // Read anew each round: the yes round runs first and leaves 110 more diamonds, from which
        // the no round has to measure.
        const int before = CArchiveUtil::sharedArchive()->getDiamond();
        logs.clear();
        // With no target and no callback, the outcome shows only in the overlay and the archive.
        CPlatformUtil::sharedInstance()->purchaseProps(5, nullptr, nullptr);
        EXPECT_TRUE(CPlatformUtil::sharedInstance()->isPurchasing()) << "the overlay shows until the answer";
        EXPECT_TRUE(logs.empty()) << "no question inside the screen's own call";
        frames(1);
        EXPECT_FALSE(CPlatformUtil::sharedInstance()->isPurchasing());
        EXPECT_EQ(CArchiveUtil::sharedArchive()->getDiamond(), before + (yes ? 110 : 0));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("simulated purchase"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find("30.00"), std::string::npos) << "the question names the pack's price";
        // The service ends with this round, and the bridge must not keep the address of a
        // destroyed host.
        CPlatformUtil::sharedInstance()->setHostServices(&host);
    }
}

TEST_F(DesktopServicesTest, TheExitWarningEndsTheGameOnlyOnYes)
{
    // The no round goes first, since nothing resets the director in between and an end request
    // from the yes round could still stand.
    for (bool yes : {false, true}) {
        DesktopHostServices services(true, yes);
        services.showExitWarning();
        // Zero seconds are enough: the question waits for a tick, not for time to pass.
        services.tick(0.f);
        EXPECT_EQ(zen::Director::getInstance()->isEndRequested(), yes);
    }
}

TEST_F(DesktopServicesTest, AVideoIsATitleCardThatEndsThroughVideoDone)
{
    Seen seen;
    zen::NotificationCenter::getInstance()->addObserver(&seen, &Seen::note, "video_done");
    // The answer is set to no, and the card must still run and report its end.
    DesktopHostServices services(true, false);
    services.install();
    ASSERT_TRUE(services.playVideo("video/story.mp4"));
    EXPECT_TRUE(services.isShowingVideoCard());
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the card covers the running scene";
    runFor(DesktopHostServices::kVideoCardSeconds - 0.5f);
    EXPECT_TRUE(seen.names.empty()) << "the card stays up for a few seconds";
    // Together with the run above this is 0.1 s past the card's time, a margin for whole frames.
    runFor(0.6f);
    EXPECT_EQ(seen.names, std::vector<std::string>{"video/story.mp4"});
    EXPECT_FALSE(services.isShowingVideoCard());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The notification centre outlives this local observer, so it has to be taken out before the
    // test returns.
    zen::NotificationCenter::getInstance()->removeAllObservers(&seen);
}

TEST_F(DesktopServicesTest, ARewardedVideoWatchedToTheEndIsReported)
{
    for (bool yes : {false, true}) {
        Seen seen;
        zen::NotificationCenter::getInstance()->addObserver(&seen, &Seen::note, "reward_video_done");
        DesktopHostServices services(true, yes);
        services.offerRewardVideo();
        EXPECT_TRUE(seen.names.empty());
        services.tick(0.f);
        // On a no, nothing is posted under this name, not even an entry without text.
        EXPECT_EQ(seen.names.size(), yes ? 1u : 0u);
        zen::NotificationCenter::getInstance()->removeAllObservers(&seen);
    }
}

TEST_F(DesktopServicesTest, TheBackKeyOnTheEntranceAsksToQuitAndYesEndsTheGame)
{
    writeOpeningPictures();
    for (bool yes : {false, true}) {
        // The yes answer ends in an end request, so each round starts from a reset director. The
        // fixture's own `scene` plays no part after this.
        zen::Director::getInstance()->reset();
        CSceneManager::sharedManager()->restoreDefaults();
        DesktopHostServices services(true, yes);
        CPlatformUtil::sharedInstance()->setHostServices(&services);
        services.install();
        CSceneManager::sharedManager()->runSceneByTag(SCENE_ENTRANCE, true);
        frames(2);
        // Whatever starting the entrance has logged is dropped, which leaves the quit question as
        // the one line expected.
        logs.clear();
        zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
        frames(1);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("Quit Zenith Run?"), std::string::npos) << logs[0];
        EXPECT_EQ(zen::Director::getInstance()->isEndRequested(), yes);
        CPlatformUtil::sharedInstance()->setHostServices(&host);
    }
}

TEST_F(DesktopServicesTest, VibrationWithoutAWindowIsALogLine)
{
    DesktopHostServices services(true, false);
    logs.clear();
    // The call reports success although the log line is its whole effect here.
    EXPECT_TRUE(services.vibrat());
    EXPECT_EQ(logs, std::vector<std::string>{"Vibrate."});
}

} // namespace

#endif
