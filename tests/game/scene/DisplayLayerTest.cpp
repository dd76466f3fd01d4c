// The display layer: its three batches, where the run's objects land, and the bullet batch rebuild.

#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/Texture2D.h"
#include "game/run/CArticle.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMonster.h"
#include "game/scene/CDisplayLayer.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// Starts a run for each test and takes the display layer from it, so the batches checked are the
// ones that the run itself built.
class DisplayLayerTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        game->setPauseAll(true);
        display = game->getDisplay();
        ASSERT_NE(display, nullptr);
    }
    CGameLayer* game = nullptr;
    CDisplayLayer* display = nullptr;
};

TEST_F(DisplayLayerTest, HoldsThreeBatchesInDrawingOrder)
{
    struct Case {
        zen::SpriteBatchNode* batch;
        const char* picture;
        int z;
    };
    // The z values are written out as numbers, so a change to the layer's constants shows up here.
    // Boss bullets lie at the back, then bullets, then articles in front.
    const Case cases[] = {
        {display->getBossBulletBatch(), "game/monster/boss_bullet.png", 0},
        {display->getBulletBatch(), "game/bullet/bullet1_1.webp", 4},
        {display->getArticleBatch(), "game/article/article.png", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_NE(c.batch, nullptr);
        EXPECT_EQ(c.batch->getParent(), display);
        EXPECT_EQ(c.batch->getZOrder(), c.z);
        // Compares only the end of the path, because the texture's path may carry a folder in
        // front of the name.
        EXPECT_TRUE(endsWith(c.batch->getTexture()->getPath(), c.picture)) << c.batch->getTexture()->getPath();
    }
}

TEST_F(DisplayLayerTest, RunObjectsLandInTheirBatchOrOnTheLayer)
{
    // The manager both creates the object and attaches it; the test adds nothing to the layer
    // itself. Each ASSERT stops the test before a null object is used.
    CBullet* bullet = manager()->newBullet(1, 1, 1000);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getParent(), display->getBulletBatch());

    CBossBullet* bossBullet = manager()->newBossBullet();
    ASSERT_NE(bossBullet, nullptr);
    EXPECT_EQ(bossBullet->getParent(), display->getBossBulletBatch());

    CArticle* article = manager()->createArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->getParent(), display->getArticleBatch());

    // Unlike the three kinds above, a monster is a direct child of the layer and needs its own z
    // to take its place between the batches.
    CMonster* monster = manager()->createMonster(1, 60.f);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getParent(), display);
    EXPECT_EQ(monster->getZOrder(), CDisplayLayer::kMonsterZ);
}

TEST_F(DisplayLayerTest, RebuildingTheBulletBatchFollowsTheActorAndItsBulletLevel)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setSelectActor(ACTOR_WOMAN);
    archive->setAdvanceLevel(ACTOR_WOMAN, ADVANCE_BULLET, 2);
    // This reference keeps the replaced batch alive, so its parent can still be read. It also
    // stops the new batch from getting the same address, which would spoil the comparison below.
    zen::RefPtr<zen::SpriteBatchNode> old = display->getBulletBatch();
    ASSERT_TRUE(display->resetBulletbatch());
    EXPECT_EQ(old->getParent(), nullptr);
    zen::SpriteBatchNode* batch = display->getBulletBatch();
    ASSERT_NE(batch, old.get());
    // The new batch must take over the old one's z, or bullets would change their place in the
    // drawing order.
    EXPECT_EQ(batch->getZOrder(), CDisplayLayer::kBulletZ);
    // The woman gives the 2 and the stored level 2 gives the 3, as the picture's number is one
    // above the level.
    EXPECT_TRUE(endsWith(batch->getTexture()->getPath(), "game/bullet/bullet2_3.webp"));
}

TEST_F(DisplayLayerTest, AMissingBulletPictureKeepsTheOldBatch)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Level 60 asks for a picture that does not exist, so the rebuild has to fail.
    archive->setAdvanceLevel(archive->getSelectActor(), ADVANCE_BULLET, 60);
    zen::SpriteBatchNode* old = display->getBulletBatch();
    // The new batch must be known to be good before the old one is taken off. After a failure the
    // layer still holds the old batch, attached as before, and bullets have somewhere to go.
    EXPECT_FALSE(display->resetBulletbatch());
    EXPECT_EQ(display->getBulletBatch(), old);
    EXPECT_EQ(old->getParent(), display);
}

} // namespace
