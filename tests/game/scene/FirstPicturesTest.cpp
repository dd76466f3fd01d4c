// The run's first pictures: named before the game layer is built, decoded ahead, and then the very
// textures its first frame shows; a guess that the layer does not use is let go.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/scene/CBackground.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

class FirstPicturesTest : public SceneTest {
protected:
    /// Moves the manual clock on to the next whole second at which the backdrop draws picture set
    /// `set` (the clock never goes back: the run's timers read it).
    void firstPicturesMoveToSet(int set)
    {
        for (long long second = clock.nowMicros() / 1'000'000 + 1;; ++second) {
            clock.setMicros(second * 1'000'000);
            if (CBackground::predictPictureSet() == set)
                return;
        }
    }
};

TEST_F(FirstPicturesTest, ThePrefetchedPicturesAreTheTexturesTheRunShows)
{
    struct Case {
        int set;
        ActorType hero;
    };
    for (const Case c : {Case{1, ACTOR_MAN}, Case{2, ACTOR_WOMAN2}}) {
        SCOPED_TRACE(c.set);
        firstPicturesMoveToSet(c.set);
        archive()->setSelectActor(c.hero);
        const std::vector<std::string> names = CGameLayer::firstPictures();
        ASSERT_GE(names.size(), 3u);
        EXPECT_TRUE(endsWith(names[0], "background" + std::to_string(c.set) + "_1.webp")) << names[0];
        EXPECT_TRUE(endsWith(names[1], "background" + std::to_string(c.set) + "_2.webp")) << names[1];
        EXPECT_TRUE(endsWith(names[2], "actor" + std::to_string(c.hero + 1) + ".png")) << names[2];

        // As at start-up: the backdrop before the archive is read, then the rest, each kept once.
        CSceneManager* scenes = CSceneManager::sharedManager();
        EXPECT_EQ(CGameLayer::firstPictures(false), std::vector<std::string>(names.begin(), names.begin() + 2));
        scenes->prefetchFirstPictures(SCENE_GAME, false);
        EXPECT_EQ(scenes->prefetchedPictureCount(), 2u);
        scenes->prefetchFirstPictures(SCENE_GAME);
        ASSERT_EQ(scenes->prefetchedPictureCount(), names.size()) << "every one of them is a file";
        std::vector<zen::Texture2D*> prefetched;
        for (const std::string& name : names) {
            zen::Texture2D* t = zen::TextureCache::instance().getTextureForKey(name);
            ASSERT_NE(t, nullptr) << name;
            prefetched.push_back(t);
        }

        ASSERT_TRUE(openScene(SCENE_GAME));
        EXPECT_EQ(scenes->prefetchedPictureCount(), 0u) << "let go once the screen is built";
        auto* game = mainLayerAs<CGameLayer>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->getBackground()->getPictureSet(), c.set);
        for (int i = 0; i < CBackground::kPictureCount; ++i)
            EXPECT_EQ(game->getBackground()->getPicture(i)->getTexture(), prefetched[i % 2]) << i;
        EXPECT_EQ(CObjectManager::sharedManager()->getPlayer()->getTexture(), prefetched[2]);
        for (std::size_t i = 3; i < names.size(); ++i)
            EXPECT_EQ(zen::TextureCache::instance().getTextureForKey(names[i]), prefetched[i]) << names[i];
        ASSERT_TRUE(openScene(SCENE_GAME_SHOP));
    }
}

TEST_F(FirstPicturesTest, PicturesTheBuiltScreenDoesNotShowAreDropped)
{
    // Guessed for one second, built in another that draws the other backdrop set.
    firstPicturesMoveToSet(1);
    const std::vector<std::string> guessed = CGameLayer::firstPictures();
    CSceneManager::sharedManager()->prefetchFirstPictures(SCENE_GAME);
    step(1); // the prefetch and the build happen in different frames, as from the ready screen
    firstPicturesMoveToSet(2);

    ASSERT_TRUE(openScene(SCENE_GAME));
    EXPECT_EQ(zen::TextureCache::instance().getTextureForKey(guessed[0]), nullptr) << guessed[0];
    EXPECT_EQ(zen::TextureCache::instance().getTextureForKey(guessed[1]), nullptr) << guessed[1];
    EXPECT_NE(zen::TextureCache::instance().getTextureForKey(guessed[2]), nullptr) << "the hero's sheet is shown";
    EXPECT_EQ(mainLayerAs<CGameLayer>()->getBackground()->getPictureSet(), 2);
}

// The ready screen's start button: the run's pictures are queued when the start animation ends,
// and the run then shows those very textures.
class FirstPicturesFromTheReadyScreenTest : public FirstPicturesTest {
protected:
    FirstPicturesFromTheReadyScreenTest() { tables = Tables::All; }
};

TEST_F(FirstPicturesFromTheReadyScreenTest, StartingARunPrefetchesWhatItsFirstFrameShows)
{
    ASSERT_TRUE(openScene(SCENE_GAME_SHOP));
    auto* shop = mainLayerAs<CGameShopLayer>();
    ASSERT_NE(shop, nullptr);
    press(shop->getStartNode()->getStartButton());
    CSceneManager* scenes = CSceneManager::sharedManager();
    for (int i = 0; i < 180 && scenes->prefetchedPictureCount() == 0; ++i)
        step(1);
    ASSERT_GT(scenes->prefetchedPictureCount(), 0u) << "nothing was queued for the run";
    const std::vector<std::string> names = CGameLayer::firstPictures();
    std::vector<zen::Texture2D*> prefetched;
    for (const std::string& name : names)
        prefetched.push_back(zen::TextureCache::instance().getTextureForKey(name));

    CGameLayer* game = waitFor<CGameLayer>(SCENE_GAME, 2.f);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(scenes->prefetchedPictureCount(), 0u);
    ASSERT_NE(prefetched[0], nullptr);
    EXPECT_EQ(game->getBackground()->getPicture(0)->getTexture(), prefetched[0]);
    EXPECT_EQ(game->getBackground()->getPicture(1)->getTexture(), prefetched[1]);
    EXPECT_EQ(CObjectManager::sharedManager()->getPlayer()->getTexture(), prefetched[2]);
}

TEST_F(FirstPicturesTest, OnlyTheGameSceneHasFirstPictures)
{
    CSceneManager* scenes = CSceneManager::sharedManager();
    for (const SceneTag tag : {SCENE_SPLASH, SCENE_GAME_SHOP, SCENE_CLOSING}) {
        scenes->prefetchFirstPictures(tag);
        EXPECT_EQ(scenes->prefetchedPictureCount(), 0u) << tag;
    }
}

} // namespace
