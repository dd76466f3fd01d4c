// Articles: the throw, gravity and the walls through the physics world, the magnet pull,
// collection with each type's effect, and recycling.

#include <cmath>

#include "tests/support/EnemyFixture.h"

namespace zrtest {
namespace {

// Spawns single articles into a small physics world and checks how body, sprite, hero and run
// totals react. Box2D moves the body, then the article's step either copies the body's position to
// the sprite or, with an attracting hero in range, draws the article towards that hero. Collection
// is reached by a direct call, by the pull arriving at the hero, or by contact in the world
// update, and shows up as gold, a sound or a started prop. Global settings such as gravity and
// magnet force are written before the article that depends on them is spawned.
class ArticleTest : public EnemiesTest {
protected:
    /// Steps the world and the article together for `frames` frames.
    void fly(CArticle* article, int frames)
    {
        // The world goes first because the article's step reads the body. In the reverse order the
        // sprite would trail the body by one frame, and the tests comparing the two positions
        // would fail.
        for (int i = 0; i < frames; ++i) {
            world->updateWorld(kFrame);
            article->step(kFrame);
        }
    }
};

TEST_F(ArticleTest, TypesShowTheirPictures)
{
    // The loop relies on the types being consecutive, with ARTICLE_NONE after the last real one.
    // Picture names count from one, so type 0 expects article1.png.
    for (int type = ARTICLE_COIN; type < ARTICLE_NONE; ++type) {
        CArticle* article = spawnArticle(static_cast<ArticleType>(type));
        ASSERT_NE(article, nullptr);
        EXPECT_EQ(article->getType(), type);
        EXPECT_EQ(article->getDisplayFrame(),
                  zen::SpriteFrameCache::instance().getSpriteFrame("article" + std::to_string(type + 1) + ".png"));
        const b2Shape* shape = article->getPhysicsBody()->GetFixtureList()->GetShape();
        // Box2D lengths are in metres and 128 pixels make one metre. The collision circle's radius
        // is 0.4 of the picture's width, so a picture 50 pixels wide would need a radius of 20
        // pixels, or 0.15625 m.
        EXPECT_NEAR(shape->m_radius * 128.f, 0.4f * article->getContentSize().width, 1e-3f);
    }
}

TEST_F(ArticleTest, AThrowWithoutSidewaysForceGoesStraightUpAtExactlyTheGivenSpeed)
{
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    // The throw has to replace this velocity, not add to it: a sum would give (3, -2.5) instead of
    // (0, 4.5).
    article->getPhysicsBody()->SetLinearVelocity(b2Vec2(3, -7)); // a pooled body may still move
    article->throwUp(zen::Vec2{320, 400}, 4.5f, 0);
    const b2Vec2 v = article->getPhysicsBody()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 0.f, 1e-5f);
    EXPECT_NEAR(v.y, 4.5f, 1e-5f);
    EXPECT_EQ(article->getPosition(), (zen::Vec2{320, 400}));

    fly(article, 20);
    EXPECT_FLOAT_EQ(article->getPositionX(), 320.f);
    EXPECT_GT(article->getPositionY(), 400.f);
}

TEST_F(ArticleTest, ASidewaysThrowStaysWithinTheHorizontalForce)
{
    // The sideways speed is random, so twenty seeds sample it. The expected range is half open,
    // from -1.5 up to but not including 1.5, widened by a small rounding tolerance, while the
    // upward speed stays the same for every seed.
    for (long seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        CArticle* article = spawnArticle(ARTICLE_RUBY);
        ASSERT_NE(article, nullptr);
        article->throwUp(zen::Vec2{320, 400}, 4.5f, 1.5f);
        const b2Vec2 v = article->getPhysicsBody()->GetLinearVelocity();
        EXPECT_GE(v.x, -1.5f - 1e-5f);
        EXPECT_LT(v.x, 1.5f + 1e-5f);
        EXPECT_NEAR(v.y, 4.5f, 1e-5f);
    }
}

TEST_F(ArticleTest, ItFallsUnderItsOwnGravityScale)
{
    CArchiveUtil::GlobalConfig.articleGravity = 0.5f;
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    article->throwUp(zen::Vec2{320, 600}, 3, 0);
    fly(article, 60);
    // One second under 0.5 × 10 m/s²: from 3 m/s up to 2 m/s down.
    EXPECT_NEAR(article->getPhysicsBody()->GetLinearVelocity().y, -2.f, 0.05f);
    // The exact height gained is 3·1 - 0.5·5·1² = 0.5 m, or 64 pixels, giving 664. Box2D updates
    // velocity before position, so 60 discrete steps end about 5 pixels lower, which the tolerance
    // of 8 allows for.
    EXPECT_NEAR(article->getPositionY(), 600.f + 128.f * (3.f - 2.5f), 8.f);
}

TEST_F(ArticleTest, TheSideWallsKeepItOnTheScreen)
{
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    const float radius = article->getPhysicsBody()->GetFixtureList()->GetShape()->m_radius * 128.f;
    // The article starts 2 pixels short of touching the right wall. At 8 m/s it would cover about
    // 17 pixels a frame, so without the wall it would be off the screen almost at once.
    article->setLocation(CDisplay::width - radius - 2, 600);
    article->getPhysicsBody()->SetLinearVelocity(b2Vec2(8, 3));
    fly(article, 60);
    EXPECT_LE(article->getPositionX(), CDisplay::width - radius + 1.f);
    EXPECT_LT(article->getPositionY(), 700.f) << "it keeps falling along the wall";

    // The same article is moved across to check the left wall, with a fresh velocity because the
    // first flight left its own behind.
    article->setLocation(radius + 2, 600);
    article->getPhysicsBody()->SetLinearVelocity(b2Vec2(-8, 0));
    fly(article, 30);
    EXPECT_GE(article->getPositionX(), radius - 1.f);
}

TEST_F(ArticleTest, WithoutAHeroTheSpriteFollowsTheBody)
{
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    article->throwUp(zen::Vec2{100, 500}, 2, 0);
    fly(article, 10);
    EXPECT_NEAR(article->getPositionX(), bodyPosition(article).x, 1e-3f);
    EXPECT_NEAR(article->getPositionY(), bodyPosition(article).y, 1e-3f);
}

// One collectable and what it must produce: the run's total gold after a single pickup, starting
// from zero without the double gold blessing, and the effect file that must play exactly once.
struct GoldCase {
    ArticleType type;
    int gold;
    const char* sound;
};

class ArticleGoldTest : public ArticleTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(ArticleGoldTest, CoinsAndGemsAddTheirParameterAsGold)
{
    const GoldCase& c = GetParam();
    CArticle* article = spawnArticle(c.type);
    ASSERT_NE(article, nullptr);
    article->collecteByPlayer();
    EXPECT_FALSE(article->isVisible());
    EXPECT_EQ(run()->getGold(), c.gold);
    EXPECT_EQ(effectsPlayed(c.sound), 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, ArticleGoldTest,
                         ::testing::Values(GoldCase{ARTICLE_COIN, 5, "sound/get_coin.ogg"},
                                           GoldCase{ARTICLE_RUBY, 20, "sound/get_gem.ogg"},
                                           GoldCase{ARTICLE_SAPPHIRE, 50, "sound/get_gem.ogg"},
                                           GoldCase{ARTICLE_BERYL, 100, "sound/get_gem.ogg"}));

TEST_F(ArticleTest, TheDoubleGoldBlessingDoublesACoin)
{
    // For CONSUME_BLESS the stored count says which blessing is active, not how many are owned. It
    // must be in the archive before the reset below, which is where the run picks it up.
    CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_BLESS, BLESS_DOUBLE_GOLD);
    run()->reset();
    ASSERT_TRUE(run()->getDoubleGold());
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    article->collecteByPlayer();
    // A coin is worth 5, so the doubled pickup gives 10.
    EXPECT_EQ(run()->getGold(), 10);
}

// The article is neither recycled nor reused between the two calls, so the second must change
// nothing: the total stays at 100 instead of reaching 200.
TEST_F(ArticleTest, ACollectedArticleDoesNotPayTwice)
{
    CArticle* article = spawnArticle(ARTICLE_BERYL);
    ASSERT_NE(article, nullptr);
    article->collecteByPlayer();
    article->collecteByPlayer();
    EXPECT_EQ(run()->getGold(), 100);
}

TEST_F(ArticleTest, PropArticlesNeedAHero)
{
    // No hero is made in this test. Each article still disappears when collected, but with nobody
    // to receive the prop there is no sound and no gold.
    for (ArticleType type : {ARTICLE_MAGNET, ARTICLE_SPRINT, ARTICLE_DOUBLE_INJURE, ARTICLE_DOUBLE_SCORE}) {
        CArticle* article = spawnArticle(type);
        ASSERT_NE(article, nullptr);
        article->collecteByPlayer();
        EXPECT_FALSE(article->isVisible());
    }
    EXPECT_EQ(audio.countCalls("playEffect"), 0u);
    EXPECT_EQ(run()->getGold(), 0);
}

// A prop article, a check for whether its prop is active on the hero, and the expected sound. The
// check is a plain function pointer, so the lambdas passed in must not capture anything.
struct PropCase {
    ArticleType type;
    bool (*running)(const CPlayer*);
    const char* sound;
};

class ArticlePropTest : public ArticleTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(ArticlePropTest, PropArticlesStartTheHerosProp)
{
    const PropCase& c = GetParam();
    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(c.running(hero));
    // Drops any sound recorded while the hero was being made, so that the count below belongs to
    // the pickup. The assertion above likewise proves that the prop was not already running.
    audio.clearCalls();
    CArticle* article = spawnArticle(c.type);
    ASSERT_NE(article, nullptr);
    article->collecteByPlayer();
    EXPECT_TRUE(c.running(hero));
    EXPECT_EQ(effectsPlayed(c.sound), 1u);
    EXPECT_EQ(run()->getGold(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Props, ArticlePropTest,
    ::testing::Values(
        PropCase{ARTICLE_MAGNET, [](const CPlayer* p) { return p->isMagnet(); }, "sound/get_item.ogg"},
        PropCase{ARTICLE_SPRINT, [](const CPlayer* p) { return p->getSprintRemain() > 0; }, "sound/get_invincible.ogg"},
        PropCase{ARTICLE_DOUBLE_INJURE, [](const CPlayer* p) { return p->isDoubleInjure(); }, "sound/get_item.ogg"},
        PropCase{ARTICLE_DOUBLE_SCORE, [](const CPlayer* p) { return p->isDoubleScore(); }, "sound/get_item.ogg"}));

TEST_F(ArticleTest, AnArticleOfNoTypeIsNotCollected)
{
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    // Without a type there is no effect to apply, so collecting must leave the article visible and
    // not use it up.
    article->switchType(ARTICLE_NONE);
    article->collecteByPlayer();
    EXPECT_TRUE(article->isVisible());
    EXPECT_EQ(run()->getGold(), 0);
}

TEST(ArticleMagnet, TheStepIsLimitedToTheRemainingDistance)
{
    // Each case gives the offset to the target, the frame time, the pull in pixels per second and
    // the expected move. The longest move is 600·0.016 = 9.6 pixels. Offset (30, 40) is 50 long,
    // so it is scaled by 9.6/50 to (5.76, 7.68); offset (-5, 0) is shorter than 9.6 and is covered
    // whole, without overshooting.
    struct {
        zen::Vec2 d;
        float dt, force;
        zen::Vec2 step;
    } cases[] = {
        {{-5, 0}, 0.016f, 600, {-5, 0}},           {{100, 0}, 0.016f, 600, {9.6f, 0}},
        {{30, 40}, 0.016f, 600, {5.76f, 7.68f}},   {{3, 40}, 0.016f, 600, {0.7180f, 9.5731f}},
        {{0.5f, 0.5f}, 0.016f, 600, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        const zen::Vec2 step = CArticle::magnetStep(c.d, c.dt, c.force);
        EXPECT_NEAR(step.x, c.step.x, 1e-3f) << c.d.x << "," << c.d.y;
        EXPECT_NEAR(step.y, c.step.y, 1e-3f) << c.d.x << "," << c.d.y;
    }
}

TEST_F(ArticleTest, ARisingArticleIsNotPulledUntilItStopsRising)
{
    CArchiveUtil::GlobalConfig.magnetForce = 600;
    CPlayer* hero = makeHero(ACTOR_MAN, 320, 110);
    ASSERT_NE(hero, nullptr);
    hero->setMagnetRange(400);
    hero->setMagnet();
    ASSERT_TRUE(hero->isMagnet());
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    // The offset to the hero is (100, 190), about 215 pixels and well inside the range of 400, so
    // only the upward motion can be holding the pull back.
    article->throwUp(zen::Vec2{420, 300}, 1.0f, 0);
    EXPECT_FALSE(article->isAttracted());
    int frames = 0;
    // The limit of 60 frames ends the test even if the article never stops rising. The velocity is
    // read again after the update because the frame in which the rise ends may already pull.
    while (article->getPhysicsBody()->GetLinearVelocity().y > 0 && frames < 60) {
        world->updateWorld(kFrame);
        article->step(kFrame);
        ++frames;
        if (article->getPhysicsBody()->GetLinearVelocity().y > 0) {
            EXPECT_FLOAT_EQ(article->getPositionX(), 420.f) << "not pulled while rising";
        }
    }
    EXPECT_TRUE(article->isAttracted());
    const float x = article->getPositionX();
    article->step(kFrame);
    EXPECT_LT(article->getPositionX(), x);
}

TEST_F(ArticleTest, TheMagnetBringsTheArticleExactlyOntoTheHeroThenCollectsIt)
{
    CArchiveUtil::GlobalConfig.magnetForce = 600;
    CPlayer* hero = makeHero(ACTOR_MAN, 320, 110);
    ASSERT_NE(hero, nullptr);
    hero->setMagnetRange(150);
    hero->setMagnet();
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    // The hero is 5 pixels away and one step may cover 9.6, so the first step lands exactly on the
    // hero and the second, with no distance left, collects. The world is not updated here, so
    // physical contact cannot collect the article first.
    article->setLocation(hero->getPositionX() + 5, hero->getPositionY());
    article->step(0.016f);
    EXPECT_EQ(article->getPosition(), hero->getPosition());
    EXPECT_TRUE(article->isVisible());
    article->step(0.016f);
    EXPECT_FALSE(article->isVisible());
    EXPECT_EQ(run()->getGold(), 5);
}

TEST_F(ArticleTest, OutsideTheMagnetRangeTheArticleKeepsFalling)
{
    CArchiveUtil::GlobalConfig.magnetForce = 600;
    CPlayer* hero = makeHero(ACTOR_MAN, 320, 110);
    ASSERT_NE(hero, nullptr);
    hero->setMagnetRange(100);
    hero->setMagnet();
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    article->setLocation(320, 700);
    fly(article, 10);
    EXPECT_LT(article->getPositionY(), 700.f);
    EXPECT_NEAR(article->getPositionY(), bodyPosition(article).y, 1e-3f);
}

TEST_F(ArticleTest, AHeroThatCannotBeHurtPullsNothing)
{
    CPlayer* hero = makeHero(ACTOR_WOMAN2, 320, 110);
    ASSERT_NE(hero, nullptr);
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    // The offset (30, 40) puts the article 50 pixels away, close enough for this hero to attract
    // it without a magnet. The hero's death is then the only thing that changes.
    article->setLocation(350, 150);
    EXPECT_TRUE(article->isAttracted());
    hero->die();
    ASSERT_FALSE(hero->canBeHurt());
    EXPECT_FALSE(article->isAttracted());
}

TEST_F(ArticleTest, TheSecondHeroinePullsWithin200WithoutAMagnetAndEverythingWithIt)
{
    CArchiveUtil::GlobalConfig.magnetForce = 600;
    CPlayer* hero = makeHero(ACTOR_WOMAN2, 320, 110);
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(hero->isMagnet());
    CArticle* nearby = spawnArticle(ARTICLE_COIN);
    CArticle* far = spawnArticle(ARTICLE_COIN);
    ASSERT_TRUE(nearby && far);
    // The two articles sit one pixel either side of the 200 pixel limit, straight above the hero,
    // so distance alone decides which of them is pulled.
    nearby->setLocation(320, 110 + 199);
    far->setLocation(320, 110 + 201);
    nearby->step(kFrame);
    far->step(kFrame);
    EXPECT_LT(nearby->getPositionY(), 110.f + 199.f);
    EXPECT_FLOAT_EQ(far->getPositionY(), 110.f + 201.f) << "out of range: only the body moves it";

    hero->setMagnet();
    far->setLocation(320, 900);
    far->step(kFrame);
    // At 790 pixels the article is far beyond the usual limit, yet the magnet moves it by a full
    // step of 600/60 = 10 pixels.
    EXPECT_NEAR(far->getPositionY(), 900.f - 10.f, 1e-3f);
}

TEST_F(ArticleTest, RecyclingParksItAndReuseRestoresTheBody)
{
    CArchiveUtil::GlobalConfig.articleGravity = 0.8f;
    CArticle* article = spawnArticle(ARTICLE_COIN);
    ASSERT_NE(article, nullptr);
    article->throwUp(zen::Vec2{320, 400}, 3, 0);
    article->collecteByPlayer();
    article->recycle();
    // Recycling detaches the article from the layer, yet the pointer is used again below, so
    // something other than the layer has to keep it alive. The body is parked far away from the
    // play area.
    EXPECT_EQ(article->getParent(), nullptr);
    EXPECT_FLOAT_EQ(article->getPhysicsBody()->GetPosition().x, -16777216.f);
    EXPECT_FLOAT_EQ(article->getPhysicsBody()->GetPosition().y, 16777216.f);

    // Reuse does not put the article back in the scene, so it is added to the layer by hand, and
    // its new type is set before the reuse.
    layer->addChild(article);
    article->switchType(ARTICLE_SAPPHIRE);
    article->reuse();
    EXPECT_TRUE(article->isVisible());
    EXPECT_FLOAT_EQ(article->getPhysicsBody()->GetLinearVelocity().y, 0.f);
    EXPECT_FLOAT_EQ(article->getPhysicsBody()->GetGravityScale(), 0.8f);
    article->collecteByPlayer();
    // The coin's 5 and the sapphire's 50 both count, which shows that reuse lets an already
    // collected article be collected again.
    EXPECT_EQ(run()->getGold(), 5 + 50);
}

TEST_F(ArticleTest, TouchingTheHeroCollectsIt)
{
    CPlayer* hero = makeHero(ACTOR_MAN, 320, 110);
    ASSERT_NE(hero, nullptr);
    CArticle* article = spawnArticle(ARTICLE_RUBY);
    ASSERT_NE(article, nullptr);
    article->setLocation(hero->getPositionX() + 5, hero->getPositionY() + 5);
    // With gravity off the article stays overlapping the hero during the update. Its own step is
    // never called, so the collection can only come from the contact found by the physics world.
    article->getPhysicsBody()->SetGravityScale(0);
    world->updateWorld(kFrame);
    EXPECT_FALSE(article->isVisible());
    EXPECT_EQ(run()->getGold(), 20);
}

} // namespace
} // namespace zrtest
