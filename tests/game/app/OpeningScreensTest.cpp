// The splash, entrance and story screens.

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/base/String.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CEntranceLayer.h"
#include "game/app/CGameStory.h"
#include "game/app/SplashLayer.h"

using namespace zrtest;

namespace {

// Stands in for the hub, whose screen these tests only open.
CBaseLayer* makeHubStandIn()
{
    // A bare layer, so opening the hub needs none of its pictures or data.
    return zen::createObject<CBaseLayer>();
}

class OpeningTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        // Written anew for each test, which is why a test may delete single pictures without
        // disturbing the next.
        writeOpeningPictures();
    }
    static CSceneManager* manager() { return CSceneManager::sharedManager(); }
    /// Sprites among the children of the running main layer.
    static std::vector<zen::Sprite*> sprites()
    {
        std::vector<zen::Sprite*> out;
        // There is no main layer before the first frame or during a fade, and then the list is
        // empty. Only direct children are looked at; a sprite nested deeper is not found.
        if (CBaseLayer* layer = manager()->getMainLayer())
            for (zen::Node* child : layer->getChildren())
                if (auto* s = dynamic_cast<zen::Sprite*>(child))
                    out.push_back(s);
        return out;
    }
    /// The sprite whose texture came from `name`, or null.
    static zen::Sprite* spriteOf(const std::string& name)
    {
        // Compares the end of the path, so a short asset name also matches a full path. Null can
        // also mean that the screen is not running yet.
        for (zen::Sprite* s : sprites())
            if (s->getTexture() && s->getTexture()->getPath().ends_with(name))
                return s;
        return nullptr;
    }
};

// ---- splash ----------------------------------------------------------------------------------------

int g_launchTimeSavedWhenEntranceWasBuilt = -1;
// A factory is a plain function and cannot carry anything from the test, so the folder and the
// result travel through globals.
std::string g_savedTextDir;

// Stands in for the entrance and looks at the file on disk, not at the archive in memory, so it
// tells a real save from a mere count. If the file is missing, cannot be opened or does not parse,
// the result stays at -1 and the test fails.
CBaseLayer* entranceProbe()
{
    // Reads what the splash saved, at the moment the entrance is built.
    std::ifstream in(g_savedTextDir + "/archive.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    zen::Json root;
    if (ArchiveCrypto::openArchive(bytes, text) && zen::parseJson(text, root))
        g_launchTimeSavedWhenEntranceWasBuilt = root["data"].value("launch_time", -1);
    auto* layer = new CBaseLayer();
    layer->init();
    // Hands the only reference to the autorelease pool; the scene that takes the layer keeps it
    // alive from then on.
    layer->autorelease();
    return layer;
}

TEST_F(OpeningTest, SplashCountsTheLaunchAndSavesBeforeOpeningTheEntrance)
{
    CArchiveUtil::sharedArchive()->setLaunchTime(4);
    // The global outlives a test, so a value from an earlier run has to be cleared.
    g_launchTimeSavedWhenEntranceWasBuilt = -1;
    g_savedTextDir = data_.string();
    manager()->setFactory(SCENE_ENTRANCE, &entranceProbe);

    manager()->runSceneByTag(SCENE_SPLASH, true);
    // The logo stays for about 3 s: 2.9 s is still before the switch, and the further 0.3 s takes
    // the time to 3.2 s, after it.
    runFor(2.9f);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getLaunchTime(), 4) << "the logo is still showing";
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_SPLASH);

    runFor(0.3f);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getLaunchTime(), 5);
    EXPECT_EQ(g_launchTimeSavedWhenEntranceWasBuilt, 5);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_ENTRANCE);
    // The splash asks to be recorded when it opens the entrance, so it lies on the back stack.
    EXPECT_EQ(manager()->getSceneRecord(), (std::deque<SceneTag>{SCENE_SPLASH}));

    runFor(5.f);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getLaunchTime(), 5) << "one launch is counted once";
}

TEST_F(OpeningTest, SplashFadesTheLogoInOnWhite)
{
    manager()->runSceneByTag(SCENE_SPLASH, true);
    frames(1);
    // One frame is enough to find it: the first screen is shown without a fade, so its main layer
    // is there at once and the logo is still fully transparent.
    zen::Sprite* logo = spriteOf("logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getOpacity(), 0);
    EXPECT_FLOAT_EQ(logo->getPositionX(), CDisplay::cx);
    EXPECT_FLOAT_EQ(logo->getPositionY(), CDisplay::cy);
    zen::LayerColor* white = nullptr;
    for (zen::Node* child : manager()->getMainLayer()->getChildren())
        if (auto* c = dynamic_cast<zen::LayerColor*>(child))
            white = c;
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getColor4B(), (zen::Color4B{255, 255, 255, 255}));
    runFor(0.4f);
    EXPECT_EQ(logo->getOpacity(), 255);
}

TEST_F(OpeningTest, SplashWithoutItsLogoStillMovesOn)
{
    // Deleted before the scene is built, since that is when the picture is loaded. Counting the
    // launch and moving on must not depend on the logo.
    std::filesystem::remove(assets_ / "logo.png");
    manager()->runSceneByTag(SCENE_SPLASH, true);
    runFor(3.1f);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_ENTRANCE);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getLaunchTime(), 1);
}

// ---- entrance --------------------------------------------------------------------------------------

TEST_F(OpeningTest, EntranceShowsTheMainHero)
{
    // Each hero's picture has its own size: 11, 12 and 13 pixels.
    for (int actor : {0, 1, 2}) {
        // Each pass starts over, so that the entrance is again the first screen and shows without
        // a fade; otherwise its main layer would be missing after a single frame.
        zen::Director::getInstance()->reset();
        manager()->restoreDefaults();
        CArchiveUtil::sharedArchive()->setFirstActor(static_cast<ActorType>(actor));
        manager()->runSceneByTag(SCENE_ENTRANCE, true);
        frames(1);
        // Actors count from 0 and files from 1: actor 0 is shown by actor1.webp, 11 pixels wide.
        // The width check below makes sure the picture really belongs to the file.
        zen::Sprite* hero = spriteOf("entrance/actor" + std::to_string(actor + 1) + ".webp");
        ASSERT_NE(hero, nullptr) << actor;
        EXPECT_FLOAT_EQ(hero->getContentSize().width, 11.f + actor);
        EXPECT_FLOAT_EQ(hero->getPositionY(), CDisplay::cy - 0.2f * CDisplay::height);
        EXPECT_EQ(hero->getOpacity(), 0);
        runFor(0.6f);
        EXPECT_EQ(hero->getOpacity(), 255);
    }
}

TEST_F(OpeningTest, EntranceWithoutTheHeroPictureStillShows)
{
    // The hero is the one optional picture here; the test below covers the three without which
    // create() gives null.
    std::filesystem::remove(assets_ / "entrance/actor1.webp");
    EXPECT_NE(CEntranceLayer::create(), nullptr);
}

TEST_F(OpeningTest, EntranceCannotBeBuiltWithoutItsBackgroundTitleOrPrompt)
{
    for (const char* missing : {"entrance/background.webp", "entrance/title.webp", "comm/press.png"}) {
        // Puts back the picture deleted in the pass before, so that exactly one is missing each
        // time.
        writeOpeningPictures();
        // Without this a texture decoded in an earlier pass could be found in the cache and hide
        // the missing file.
        zen::TextureCache::instance().removeAllTextures();
        std::filesystem::remove(assets_ / missing);
        EXPECT_EQ(CEntranceLayer::create(), nullptr) << missing;
    }
}

TEST_F(OpeningTest, EntranceLaysOutItsPicturesOnATallScreen)
{
    zen::Director::getInstance()->setFrameSize(zen::Size{720.f, 1280.f});
    // The frame size changed after the fixture was set up, and the entrance lays itself out from
    // these metrics, so they must be computed again before it is built.
    CDisplay::init();
    manager()->runSceneByTag(SCENE_ENTRANCE, true);
    frames(1);
    zen::Sprite* background = spriteOf("entrance/background.webp");
    zen::Sprite* title = spriteOf("entrance/title.webp");
    zen::Sprite* press = spriteOf("comm/press.png");
    ASSERT_TRUE(background && title && press);
    EXPECT_NEAR(background->getScale(), CDisplay::height / 96.f, 1e-4f);
    // The highest order there is keeps the title and the prompt above whatever else the layer
    // holds.
    EXPECT_EQ(title->getZOrder(), INT_MAX);
    EXPECT_EQ(press->getZOrder(), INT_MAX);
    EXPECT_FLOAT_EQ(press->getPositionX(), CDisplay::cx);
    EXPECT_FLOAT_EQ(press->getPositionY(), CDisplay::bottom + 0.25f * CDisplay::height);
    // The title flies in from the left edge and brightens.
    EXPECT_LT(title->getPositionX(), CDisplay::cx);
    runFor(0.3f);
    EXPECT_NEAR(title->getPositionX(), CDisplay::cx, 1e-3f);
    EXPECT_FLOAT_EQ(title->getPositionY(), CDisplay::top - 0.25f * CDisplay::height);
    EXPECT_EQ(title->getOpacity(), 255);
    // The prompt keeps blinking.
    bool dimmed = false;
    // Looks at every frame, because the moment of the dip is not fixed. The limit of 200 frames, a
    // little over 3 s, ends the loop if the prompt never dims.
    for (int i = 0; i < 200 && !dimmed; ++i) {
        frames(1);
        dimmed = press->getOpacity() < 50;
    }
    EXPECT_TRUE(dimmed);
}

TEST_F(OpeningTest, ATapDuringTheTitleFlyInOpensTheHub)
{
    manager()->setFactory(SCENE_RANK_LIST, &makeHubStandIn);
    manager()->runSceneByTag(SCENE_ENTRANCE, true);
    frames(2); // 1/60 s: the title is still flying
    // Goes straight to the dispatcher, at a point away from the prompt and the title: a tap
    // anywhere counts.
    zen::Director::getInstance()->getTouchDispatcher()->touchBegan(0, zen::Vec2{100.f, 100.f});
    // The tag changes with the request itself; no frame has to run in between.
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_EQ(manager()->getSceneRecord(), (std::deque<SceneTag>{SCENE_ENTRANCE}));
}

TEST_F(OpeningTest, BackKeyOnTheEntranceAsksTheHostToQuit)
{
    manager()->runSceneByTag(SCENE_ENTRANCE, true);
    frames(1);
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    // The back key does not go through the scene manager here. With an empty back stack that would
    // open the hub; instead the host is asked once and the entrance stays.
    EXPECT_EQ(host.countCalls("showExitWarning"), 1u);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_ENTRANCE);
}

TEST_F(OpeningTest, MenuMusicStartsWhenTheFadeIntoTheEntranceEnds)
{
    writePicture("bgm/normal.ogg", 1, 1); // only has to exist to resolve to a full path
    manager()->runSceneByTag(SCENE_SPLASH, true);
    // The splash must really be running first, because a first screen is shown without a fade and
    // there would be no end of a fade to wait for.
    frames(1);
    manager()->runSceneByTag(SCENE_ENTRANCE, true);
    // Ten frames are about half of the 0.3 s fade; the 0.3 s that follow carry it past its end.
    frames(10);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "still fading";
    runFor(0.3f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getMusicPath(), (assets_ / "bgm/normal.ogg").string());
    EXPECT_TRUE(audio.isMusicLooping());
}

// ---- story -----------------------------------------------------------------------------------------

TEST_F(OpeningTest, StoryStopsTheMusicAndPlaysTheVideoOnceItIsOnScreen)
{
    // Gives the story something to stop; in silence the check below would pass by itself.
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    manager()->runSceneByTag(SCENE_STORY, true);
    // Building the screen does not start the video; that waits until the screen is running, some
    // frames later.
    EXPECT_EQ(host.countCalls("playVideo"), 0u);
    frames(3);
    ASSERT_EQ(host.countCalls("playVideo"), 1u);
    EXPECT_EQ(host.lastCall("playVideo")->text, "video/story.mp4");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The remembered path is emptied too, not just the playback stopped.
    EXPECT_EQ(CPlatformUtil::sharedInstance()->getBackgroundPath(), "");
}

TEST_F(OpeningTest, StoryOpensTheHubOnlyWhenItsOwnVideoEnds)
{
    manager()->setFactory(SCENE_RANK_LIST, &makeHubStandIn);
    // Puts a screen under the story, so the back stack checked at the end has an entry to begin
    // with.
    manager()->runSceneByTag(SCENE_RANK_LIST, true);
    frames(1);
    manager()->runSceneByTag(SCENE_STORY, true);
    runFor(0.5f);
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();

    // Three notifications the story must ignore: no path at all, another video, and a longer path
    // that begins with its own. The last one rules out a comparison of the beginning only.
    center->postNotification("video_done", nullptr);
    center->postNotification("video_done", zen::String::create("video/other.mp4"));
    center->postNotification("video_done", zen::String::create("video/story.mp4.bak"));
    frames(3);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_STORY);

    // The real end arrives through the platform object and not through the notification centre
    // directly, so this covers the whole way to the story.
    CPlatformUtil::sharedInstance()->videoDone("video/story.mp4");
    frames(3);
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    // The hub is opened as a new, recorded step forward. The older hub entry stays and the story
    // is pushed on top of it.
    EXPECT_EQ(manager()->getSceneRecord(), (std::deque<SceneTag>{SCENE_RANK_LIST, SCENE_STORY}));
}

TEST_F(OpeningTest, StoryListensForTheVideoOnlyWhileItLives)
{
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
    // Compared as a difference, so observers registered elsewhere do not matter.
    const std::size_t before = center->observerCount("video_done");
    {
        zen::RefPtr<CGameStory> story = CGameStory::create();
        ASSERT_TRUE(story);
        EXPECT_TRUE(center->hasObserver(story.get(), "video_done"));
        // The pool holds a reference from create(). Draining it leaves the RefPtr as the last
        // owner, so the closing brace destroys the story and the count can be taken right after.
        zen::AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(center->observerCount("video_done"), before);
}

} // namespace
