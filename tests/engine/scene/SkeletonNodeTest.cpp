// Registering skeletal animation files and playing armatures made from them.
#include "tests/support/TouchSceneFixture.h"

#include "engine/render/RecordingRenderer.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace zrtest;

namespace zen {
namespace {

const std::string kDir = std::string(ZR_TEST_FIXTURES) + "/widgets/skeleton/";
// Built from kDir, which must stay above it: globals in one source file are initialised in the
// order they are written.
const std::string kGlow = kDir + "Glow.ExportJson";

// Receives the completion callback, counts the calls and keeps the last sender. It can also take
// the sender out of the scene from inside the call.
class Finished : public Ref {
public:
    int calls = 0;
    Node* sender = nullptr;
    bool removeSender = false;
    void done(Node* n)
    {
        // The call is recorded before the removal, since n may be gone once its parent lets go of
        // it. After that, sender is good for comparing addresses and nothing more.
        ++calls;
        sender = n;
        if (removeSender)
            n->removeFromParent();
    }
};

class SkeletonNodeTest : public zrtest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Each test begins with one registration of the Glow file, which the counting test below
        // relies on.
        ASSERT_TRUE(SkeletonCache::instance().addFileInfo(kGlow));
    }
    void TearDown() override
    {
        // Registrations are dropped here whatever a test left behind, so the next SetUp starts
        // from zero.
        SkeletonCache::instance().clear();
        SceneFixture::TearDown();
    }
    SkeletonNode* make()
    {
        // The scene takes the node in as a child, and callers get a plain pointer that is valid
        // for as long as the scene keeps it. A failed creation is recorded and returned as null.
        SkeletonNode* n = SkeletonNode::create("Glow");
        EXPECT_NE(n, nullptr);
        if (n)
            scene->addChild(n);
        return n;
    }
};

TEST_F(SkeletonNodeTest, RegistrationLoadsTheSheetsAndRemovalUnloadsThem)
{
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    EXPECT_TRUE(frames.hasFrame("ring2.png"));
    EXPECT_TRUE(SkeletonCache::instance().hasArmature("Glow"));

    // Registrations are counted.
    ASSERT_TRUE(SkeletonCache::instance().addFileInfo(kGlow));
    // SetUp registered the file once and the line above a second time, so the first removal takes
    // the count from 2 to 1 and everything stays. The second brings it to 0 and takes the sheet's
    // frames along with the armature.
    SkeletonCache::instance().removeFileInfo(kGlow);
    EXPECT_TRUE(SkeletonCache::instance().hasArmature("Glow"));
    EXPECT_TRUE(frames.hasFrame("ring.png"));

    SkeletonCache::instance().removeFileInfo(kGlow);
    EXPECT_FALSE(SkeletonCache::instance().hasArmature("Glow"));
    EXPECT_FALSE(frames.hasFrame("ring.png"));
    zrtest::LogCapture log;
    EXPECT_EQ(SkeletonNode::create("Glow"), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SkeletonNodeTest, AFileWhoseSheetIsMissingIsNotRegistered)
{
    zrtest::LogCapture log;
    EXPECT_FALSE(SkeletonCache::instance().addFileInfo(kDir + "Broken.ExportJson"));
    // The data file alone is not enough: when its sheet can't be loaded, neither the path nor the
    // armature name may stay behind.
    EXPECT_FALSE(SkeletonCache::instance().isRegistered(kDir + "Broken.ExportJson"));
    EXPECT_FALSE(SkeletonCache::instance().hasArmature("Broken"));
    EXPECT_FALSE(SkeletonCache::instance().addFileInfo(kDir + "Nothing.ExportJson"));
}

TEST_F(SkeletonNodeTest, BonesAreSpritesAtTheirZWithTheirBlend)
{
    SkeletonNode* n = make();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getArmatureName(), "Glow");
    // All three bones are direct children of the armature, also the spark, whose parent bone is
    // the ring. Drawing order therefore follows the bones' z and not their hierarchy.
    EXPECT_EQ(n->getChildrenCount(), 3u);
    Sprite* ring = n->getBoneSprite("ring");
    Sprite* core = n->getBoneSprite("core");
    ASSERT_TRUE(ring && core);
    EXPECT_EQ(ring->getZOrder(), 2);
    EXPECT_EQ(ring->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(core->getBlendFunc(), BlendFunc::normal());
    EXPECT_EQ(n->getBoneSprite("nope"), nullptr);
    EXPECT_EQ(n->getAnimation()->getMovementCount(), 2);

    // Drawn in z order: core (0), spark (1), ring (2).
    RecordingRenderer r;
    r.beginFrame();
    n->getAnimation()->playWithIndex(0);
    // Half a second at 60 frames a second is frame 30, where the ring's alpha has risen from 0 to
    // 255.
    n->getAnimation()->advance(0.5f); // ring fully opaque at frame 30
    n->setPosition(Vec2{200.f, 200.f});
    scene->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.commands().size(), 3u);
    EXPECT_EQ(r.commands()[0].blend, BlendFunc::normal());
    EXPECT_EQ(r.commands()[2].blend, BlendFunc(770, 1));
}

TEST_F(SkeletonNodeTest, KeyframesAndMidwayPosesAreInterpolated)
{
    SkeletonNode* n = make();
    ASSERT_NE(n, nullptr);
    SkeletonPlayer* anim = n->getAnimation();
    ASSERT_TRUE(anim->playWithIndex(0));
    Sprite* ring = n->getBoneSprite("ring");

    struct Case {
        float seconds; // frames of play so far at 60 fps
        Vec2 pos;
        float rot, sx, sy;
        uint8_t alpha;
        const char* frame;
    };
    // The cases give absolute times but update takes a step, so the time already played is
    // subtracted. Each later case advances by 0.25 s, or 15 frames.
    float played = 0.f;
    // Frame 15 is halfway to the key at 30: x is 50, scaleY lies at 0.75 between 1 and 0.5, and
    // the alpha 127.5 is rounded up to 128. The picture stays "ring.png" until the key itself. The
    // first case updates by 0 and must still show frame 0.
    for (Case c : {Case{0.f, {0.f, 0.f}, 0.f, 1.f, 1.f, 0, "ring.png"},
                   Case{0.25f, {50.f, 25.f}, 45.f, 1.5f, 0.75f, 128, "ring.png"},    // frame 15, midway
                   Case{0.5f, {100.f, 50.f}, 90.f, 2.f, 0.5f, 255, "ring2.png"},     // frame 30, on the key
                   Case{0.75f, {100.f, 50.f}, 90.f, 2.f, 0.5f, 255, "ring2.png"}}) { // frame 45, held
        SCOPED_TRACE(c.seconds);
        n->update(c.seconds - played);
        played = c.seconds;
        EXPECT_NEAR(ring->getPositionX(), c.pos.x, 1e-3f);
        EXPECT_NEAR(ring->getPositionY(), c.pos.y, 1e-3f);
        EXPECT_NEAR(ring->getRotation(), c.rot, 1e-3f);
        EXPECT_NEAR(ring->getScaleX(), c.sx, 1e-4f);
        EXPECT_NEAR(ring->getScaleY(), c.sy, 1e-4f);
        EXPECT_EQ(ring->getOpacity(), c.alpha);
        EXPECT_EQ(n->getBoneFrameName("ring"), c.frame);
    }
    // The frame swap shows the new picture's rectangle.
    EXPECT_EQ(ring->getTextureRect().origin.x, 16.f);
}

TEST_F(SkeletonNodeTest, AChildBoneFollowsItsParent)
{
    SkeletonNode* n = make();
    n->getAnimation()->playWithIndex(0);
    n->update(0.5f); // ring at (100, 50), turned 90° clockwise, scaled (2, 0.5)
    // The spark's sprite is a sibling of the ring's, so no node passes the ring's transform down;
    // the spark's own position, rotation and scale must already contain it.
    Sprite* spark = n->getBoneSprite("spark");
    // The spark's offset (10, 0) is scaled by 2, then turned a quarter clockwise: (0, −20).
    EXPECT_NEAR(spark->getPositionX(), 100.f, 1e-3f);
    // The ring's y of 50 plus the turned offset of −20.
    EXPECT_NEAR(spark->getPositionY(), 30.f, 1e-3f);
    EXPECT_NEAR(spark->getRotation(), 90.f, 1e-3f);
    EXPECT_NEAR(spark->getScaleX(), 2.f, 1e-4f);
    EXPECT_NEAR(spark->getScaleY(), 0.5f, 1e-4f);
}

TEST_F(SkeletonNodeTest, CompletionIsReportedOnceAfterTheLastFrameIsPosed)
{
    SkeletonNode* n = make();
    Finished f;
    SkeletonPlayer* anim = n->getAnimation();
    anim->setCompletionCallback(&f, &Finished::done);
    anim->play("play");
    // After 59 steps of a sixtieth the movement must still be running.
    frames(59, 1.f / 60.f);
    EXPECT_EQ(f.calls, 0);
    EXPECT_TRUE(anim->isPlaying());
    // Two steps where one would do: sums of 1/60 are inexact, and the spare step makes sure that
    // the end is passed.
    frames(2, 1.f / 60.f);
    EXPECT_EQ(f.calls, 1);
    // The callback gets the armature node, not the player it was registered on.
    EXPECT_EQ(f.sender, n);
    EXPECT_FLOAT_EQ(anim->getProgress(), 1.f);
    EXPECT_FALSE(anim->isPlaying());
    // A finished movement stays silent while the scene keeps updating.
    frames(30, 1.f / 60.f);
    EXPECT_EQ(f.calls, 1);

    // Playing again from the start reports again.
    anim->playWithIndex(0);
    frames(61, 1.f / 60.f);
    EXPECT_EQ(f.calls, 2);
}

TEST_F(SkeletonNodeTest, ALoopingMovementNeverReportsAndKeepsCycling)
{
    SkeletonNode* n = make();
    Finished f;
    n->getAnimation()->setCompletionCallback(&f, &Finished::done);
    n->getAnimation()->play("idle");
    frames(100, 1.f / 60.f);
    EXPECT_EQ(f.calls, 0);
    EXPECT_TRUE(n->getAnimation()->isPlaying());
    // 100 frames into a 20-frame loop: at its start, core at alpha 255.
    EXPECT_NEAR(n->getBoneSprite("core")->getOpacity(), 255, 1);
}

TEST_F(SkeletonNodeTest, PlayShowsTheFirstFrameAtOnceAndPauseFreezes)
{
    SkeletonNode* n = make();
    SkeletonPlayer* anim = n->getAnimation();
    anim->playWithIndex(0);
    frames(15, 1.f / 60.f);
    Sprite* ring = n->getBoneSprite("ring");
    EXPECT_NEAR(ring->getPositionX(), 50.f, 1e-2f);

    // Restarted in mid-movement and drawn with no update in between, so the ring must not show the
    // old pose at x 50 for one frame.
    anim->playWithIndex(0);
    RecordingRenderer r;
    r.beginFrame();
    scene->visit(r, AffineTransform::identity());
    EXPECT_NEAR(ring->getPositionX(), 0.f, 1e-3f) << "a new play is drawn from its first frame";

    anim->pause();
    frames(30, 1.f / 60.f);
    // Paused straight after the restart, the clock stays at frame 0 through 30 updates. Resuming
    // counts from there, so the next 30 end on frame 30 and not on 60.
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    anim->resume();
    frames(30, 1.f / 60.f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 30);
}

TEST_F(SkeletonNodeTest, TheCallbackMayRemoveTheArmature)
{
    SkeletonNode* n = make();
    Finished f;
    // The node is taken out of the scene while its own completion is being reported, so the player
    // and the scene's update must cope with the armature leaving in the middle of the call.
    f.removeSender = true;
    n->getAnimation()->setCompletionCallback(&f, &Finished::done);
    n->getAnimation()->playWithIndex(0);
    // Runs on past the end of the movement, so updates after the removal are covered too. From
    // here on n must not be used, because the scene's reference is gone.
    frames(70, 1.f / 60.f);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
} // namespace zen
