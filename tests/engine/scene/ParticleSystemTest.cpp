// Particle systems as nodes: running in a scene, position types, drawing, removal.
#include "tests/support/TouchSceneFixture.h"

#include "engine/render/RecordingRenderer.h"
#include "engine/scene/ParticleConfigCache.h"
#include "engine/scene/ParticleSystem.h"

#include <cstdlib>

using namespace zrtest;

namespace zen {
namespace {

const std::string kEffects = std::string(ZR_TEST_FIXTURES) + "/widgets/effects/";

// With no speed set the particles stay where they were born, so any change in where they are drawn
// comes from the nodes. A life of 100 s outlasts these tests, and a rate of 4 gives one birth per
// quarter second.
ParticleConfig stillConfig(ParticlePositionType type)
{
    ParticleConfig c;
    c.maxParticles = 50;
    c.emissionRate = 4.f;
    c.life = 100.f;
    c.startSize = 10.f;
    c.positionType = type;
    return c;
}

// The mean of the four corners, which is the middle of the quad even when it is turned. Use it
// only on commands with exactly four vertices.
Vec2 centre(const DrawCommand& cmd)
{
    Vec2 sum;
    for (const Vertex& v : cmd.vertices)
        sum += v.pos;
    return sum * 0.25f;
}

// Keeps textured and plain quads and skips other commands. The pointers lead into the renderer's
// own list, so they must be fetched again after each draw.
std::vector<const DrawCommand*> draws(const RecordingRenderer& r)
{
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : r.commands())
        if (c.kind == DrawCommand::Kind::Quad || c.kind == DrawCommand::Kind::SolidQuad)
            out.push_back(&c);
    return out;
}

class ParticleSystemTest : public zrtest::SceneFixture {
protected:
    void draw()
    {
        renderer.beginFrame();
        // The visit starts from the identity transform, so vertex positions come out in the
        // scene's own coordinates and can be compared directly with node positions.
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    RecordingRenderer renderer;
};

TEST_F(ParticleSystemTest, RunsOnTheSchedulerOnlyWhileInTheScene)
{
    ParticleSystem* p = ParticleSystem::createWithConfig(stillConfig(ParticlePositionType::Grouped));
    ASSERT_NE(p, nullptr);
    // Holds the system while it has no parent to do so.
    RefPtr<ParticleSystem> keep(p);
    frames(4, 0.25f);
    EXPECT_EQ(p->getParticleCount(), 0u) << "not in a scene: nothing runs";
    scene->addChild(p);
    frames(4, 0.25f);
    // Four frames at one birth each. The second spent outside the scene isn't caught up on.
    EXPECT_EQ(p->getParticleCount(), 4u);
}

// The parent moves by (100, 0) and the emitter by (0, 50) within it. From (110, 100) a free
// particle takes neither move, a relative one takes the first and ends at (210, 100), and a
// grouped one takes both and ends at (210, 150).
TEST_F(ParticleSystemTest, PositionTypesDecideWhatParticlesFollow)
{
    struct Case {
        ParticlePositionType type;
        Vec2 expected; // where the particle is drawn after the parent and the emitter moved
    };
    for (Case c : {Case{ParticlePositionType::Free, {110.f, 100.f}},       // stays where it was emitted
                   Case{ParticlePositionType::Relative, {210.f, 100.f}},   // follows the parent only
                   Case{ParticlePositionType::Grouped, {210.f, 150.f}}}) { // follows the emitter
        // Adds the position type to any failure inside the loop.
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* parent = Node::create();
        parent->setPosition(Vec2{100.f, 100.f});
        scene->addChild(parent);
        ParticleConfig config = stillConfig(c.type);
        // One birth in the one-second frame below, so there is a single quad to follow.
        config.emissionRate = 1.f;
        ParticleSystem* p = ParticleSystem::createWithConfig(config);
        p->setPosition(Vec2{10.f, 0.f});
        parent->addChild(p);
        frame(1.f); // one particle, at (110, 100) in the world
        ASSERT_EQ(p->getParticleCount(), 1u);
        draw();
        ASSERT_EQ(draws(renderer).size(), 1u);
        EXPECT_NEAR(centre(*draws(renderer)[0]).x, 110.f, 1e-3f);
        EXPECT_NEAR(centre(*draws(renderer)[0]).y, 100.f, 1e-3f);

        // Keeps the next frame from adding a particle at the new position, which would confuse the
        // quad being measured.
        p->stopSystem();
        parent->setPosition(Vec2{200.f, 100.f});
        p->setPosition(Vec2{10.f, 50.f});
        frame(0.1f);
        draw();
        ASSERT_EQ(draws(renderer).size(), 1u);
        EXPECT_NEAR(centre(*draws(renderer)[0]).x, c.expected.x, 1e-3f);
        EXPECT_NEAR(centre(*draws(renderer)[0]).y, c.expected.y, 1e-3f);
        // Clears the scene for the next case. Otherwise this case's quad would still be drawn and
        // the count of one would fail.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FreeParticlesAreEmittedAtTheEmittersWorldPosition)
{
    Node* parent = Node::create();
    parent->setPosition(Vec2{300.f, 0.f});
    parent->setScale(2.f);
    scene->addChild(parent);
    ParticleSystem* p = ParticleSystem::createWithConfig(stillConfig(ParticlePositionType::Free));
    p->setPosition(Vec2{10.f, 20.f});
    parent->addChild(p);
    frame(0.25f);
    ASSERT_EQ(p->getParticleCount(), 1u);
    // The parent's scale applies to the emitter's offset as well: 300 + 2 × 10 = 320 and 2 × 20 =
    // 40. The simulation itself stores this world position, so drawing must not apply the parent's
    // transform again.
    EXPECT_EQ(p->getSimulation().particles()[0].pos, Vec2(320.f, 40.f));
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleWithTheFilesBlend)
{
    ParticleSystem* additive = ParticleSystem::create(kEffects + "full.plist");
    ASSERT_NE(additive, nullptr);
    ParticleSystem* normal = ParticleSystem::create(kEffects + "burst.plist");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(additive->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(normal->getBlendFunc(), BlendFunc::normal());
    ASSERT_NE(additive->getTexture(), nullptr);

    // The effect has variances, so the seed keeps the run repeatable.
    srand48(3);
    scene->addChild(additive);
    // The shortest life in this file is 1.25 - 0.25 = 1 s, so none of the twelve has died after
    // 0.75 s.
    frames(3, 0.25f); // 16 per second: 12
    draw();
    std::vector<const DrawCommand*> quads = draws(renderer);
    ASSERT_EQ(quads.size(), additive->getParticleCount());
    EXPECT_EQ(quads.size(), 12u);
    for (const DrawCommand* q : quads) {
        EXPECT_EQ(q->kind, DrawCommand::Kind::Quad);
        EXPECT_EQ(q->texture, additive->getTexture()->getId());
        // Spelled out as numbers, so the test also notices if the factors behind the named blend
        // change.
        EXPECT_EQ(q->blend, BlendFunc(770, 1));
    }
    // A blend set on the node wins over the one from the file, and it applies to particles already
    // alive: no frame runs between the two draws.
    additive->setBlendFunc(BlendFunc::normal());
    draw();
    EXPECT_EQ(draws(renderer).at(0)->blend, BlendFunc(770, 771));
}

TEST_F(ParticleSystemTest, QuadSizeSpinAndColourComeFromTheParticle)
{
    ParticleConfig c = stillConfig(ParticlePositionType::Grouped);
    c.emissionRate = 1.f;
    c.startSize = 20.f;
    // Start and end spin are equal, as are the colours below, so the result doesn't depend on the
    // particle's age.
    c.startSpin = 90.f;
    c.endSpin = 90.f;
    c.startColor = {1.f, 0.5f, 0.f, 1.f};
    c.endColor = c.startColor;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(Vec2{100.f, 100.f});
    p->setOpacity(128);
    scene->addChild(p);
    frame(1.f);
    draw();
    ASSERT_EQ(draws(renderer).size(), 1u);
    const DrawCommand& q = *draws(renderer)[0];
    EXPECT_EQ(q.kind, DrawCommand::Kind::SolidQuad) << "no texture: plain squares";
    // Turned a quarter clockwise: the bottom-left corner sits at the top-left.
    EXPECT_NEAR(q.vertices[0].pos.x, 90.f, 1e-3f);
    EXPECT_NEAR(q.vertices[0].pos.y, 110.f, 1e-3f);
    EXPECT_NEAR(q.vertices[3].pos.x, 110.f, 1e-3f);
    EXPECT_NEAR(q.vertices[3].pos.y, 90.f, 1e-3f);
    EXPECT_EQ(q.vertices[0].color.r, 255);
    // 0.5 × 255 = 127.5, rounded up. Red stays at 255, so the opacity goes into alpha alone and
    // isn't multiplied into the colour.
    EXPECT_EQ(q.vertices[0].color.g, 128);
    EXPECT_EQ(q.vertices[0].color.a, 128) << "the node's opacity fades its particles";
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishResetStartsAgain)
{
    ParticleSystem* p = ParticleSystem::create(kEffects + "burst.plist"); // 10 over 0.5 s, life 1 s
    ASSERT_NE(p, nullptr);
    scene->addChild(p);
    // Two particles are born in the first frame and three in the second, when the duration runs
    // out. After a full second the oldest are 0.75 s old, so all five are left.
    frames(4, 0.25f);
    EXPECT_FALSE(p->isActive()) << "the duration ran out";
    EXPECT_EQ(p->getParticleCount(), 5u) << "particles outlive the emission";
    // Now the two groups are 1.25 s and 1 s past their births, and reaching the life of 1 s is
    // enough to die.
    frames(2, 0.25f);
    EXPECT_EQ(p->getParticleCount(), 0u);

    // Works on a system that ended by itself, without taking it off the scene and adding it again.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    frame(0.25f);
    // 2.5 particles are owed after a quarter second, and only whole ones are born.
    EXPECT_EQ(p->getParticleCount(), 2u);
    p->stopSystem();
    frame(0.25f);
    EXPECT_EQ(p->getParticleCount(), 2u);
    frames(3, 0.25f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene) << "without auto-remove the system stays";
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedSystemOffItsParent)
{
    ParticleSystem* p = ParticleSystem::create(kEffects + "burst.plist");
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    // Removal drops the scene's reference, and the system is still read after that.
    RefPtr<ParticleSystem> keep(p);
    scene->addChild(p);
    frames(2, 0.25f); // emission over, five particles alive
    EXPECT_EQ(p->getParent(), scene);
    // The first two particles die in these frames, but the three born a frame later are only 0.75
    // s old. An ended emission alone must not trigger the removal.
    frames(3, 0.25f);
    EXPECT_EQ(p->getParent(), scene) << "still waiting for the last particle";
    // The last three die, and the system leaves its parent in that same frame.
    frame(0.25f);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, RepeatedEffectsShareOneParse)
{
    // Other tests load this file through the same shared cache, so it has to start empty for the
    // count to mean anything.
    ParticleConfigCache::instance().clear();
    std::size_t loads = ParticleConfigCache::instance().loadCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(ParticleSystem::create(kEffects + "burst.plist"), nullptr);
    EXPECT_EQ(ParticleConfigCache::instance().loadCount(), loads + 1);
    ParticleConfigCache::instance().clear();
}

TEST_F(ParticleSystemTest, MissingFileOrPictureGivesNull)
{
    zrtest::LogCapture log;
    EXPECT_EQ(ParticleSystem::create(kEffects + "missing.plist"), nullptr);
    ParticleConfig c = stillConfig(ParticlePositionType::Free);
    // Having no texture name is fine and draws plain squares. Naming a picture that can't be
    // loaded makes creation fail.
    c.texture = kEffects + "missing.png";
    EXPECT_EQ(ParticleSystem::createWithConfig(c), nullptr);
    // A lower bound, since one failure may be logged by more than one layer.
    EXPECT_GE(log.lines.size(), 2u);
}

TEST_F(ParticleSystemTest, ChangingThePositionTypeDropsLiveParticles)
{
    ParticleSystem* p = ParticleSystem::createWithConfig(stillConfig(ParticlePositionType::Free));
    scene->addChild(p);
    frames(2, 0.25f);
    ASSERT_EQ(p->getParticleCount(), 2u);
    // Live positions are stored in the space of the old type, here the world. Read as positions
    // relative to the parent they would jump, so they are dropped, while emission carries on.
    p->setPositionType(ParticlePositionType::Relative);
    EXPECT_EQ(p->getPositionType(), ParticlePositionType::Relative);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_TRUE(p->isActive());
}

} // namespace
} // namespace zen
