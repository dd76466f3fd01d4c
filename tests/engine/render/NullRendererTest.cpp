// The counting and recording renderers, and what every renderer shares.
#include "engine/render/NullRenderer.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace zen;

// Puts small frames through the renderers that only keep books and reads back what they kept:
// counts for the frame and for the whole run in one, the list of commands in the other. The last
// two tests check what renderers share: the blend constants, and texture ids whose end is
// announced by a static call that reaches the renderers alive at that moment.
TEST(NullRenderer, CountsEachKindPerFrameAndInTotal)
{
    NullRenderer r;
    TextureView tex;
    Quad q;
    Vertex fan[5];
    r.beginFrame();
    r.drawQuad(tex, q, BlendFunc::normal());
    r.drawQuad(tex, q, BlendFunc::additive());
    r.drawSolidQuad({}, {}, {}, {}, Color4B{});
    r.drawTriangleFan(tex, fan, 5, BlendFunc::normal());
    r.pushClipRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(r.clipDepth(), 1);
    r.popClipRect();
    r.endFrame();
    EXPECT_EQ(r.frameCounts().quads, 2u);
    EXPECT_EQ(r.frameCounts().solidQuads, 1u);
    EXPECT_EQ(r.frameCounts().fans, 1u);
    EXPECT_EQ(r.frameCounts().fanVertices, 5u);
    // draws() adds up quads, solid quads and fans, 2 + 1 + 1 = 4; the fan's 5 vertices and the
    // clip calls do not count as draws.
    EXPECT_EQ(r.frameCounts().draws(), 4u);
    EXPECT_EQ(r.clipDepth(), 0);

    // Beginning a frame clears the frame's counts but not the totals, so quads reads 1 for this
    // frame and 2 + 1 = 3 overall.
    r.beginFrame();
    r.drawQuad(tex, q, BlendFunc::normal());
    r.endFrame();
    EXPECT_EQ(r.frameCounts().quads, 1u);
    EXPECT_EQ(r.frameCounts().solidQuads, 0u);
    EXPECT_EQ(r.totalCounts().quads, 3u);
    EXPECT_EQ(r.framesBegun(), 2u);
    EXPECT_EQ(r.framesEnded(), 2u);
}

TEST(RecordingRenderer, KeepsTheFramesCommandsInOrder)
{
    RecordingRenderer r;
    TextureView tex;
    tex.id = 42;
    Quad q;
    q.tr.pos = Vec2{3, 4};
    r.beginFrame();
    r.pushClipRect(Rect(1, 2, 3, 4));
    r.drawQuad(tex, q, BlendFunc::additive());
    r.drawSolidQuad({0, 0}, {1, 0}, {0, 1}, {1, 1}, Color4B{9, 8, 7, 6});
    r.popClipRect();
    r.endFrame();
    const auto& c = r.commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].kind, DrawCommand::Kind::PushClip);
    EXPECT_EQ(c[0].clip, Rect(1, 2, 3, 4));
    EXPECT_EQ(c[1].kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(c[1].texture, 42u);
    EXPECT_EQ(c[1].blend, BlendFunc::additive());
    ASSERT_EQ(c[1].vertices.size(), 4u);
    // Only the top-right corner was moved to (3, 4), so finding it at index 3 pins it as the last
    // of the four recorded vertices.
    EXPECT_EQ(c[1].vertices[3].pos, Vec2(3, 4));
    EXPECT_EQ(c[2].kind, DrawCommand::Kind::SolidQuad);
    EXPECT_EQ(c[2].vertices[0].color, (Color4B{9, 8, 7, 6}));
    EXPECT_EQ(c[3].kind, DrawCommand::Kind::PopClip);

    r.beginFrame();
    EXPECT_TRUE(r.commands().empty());
}

TEST(Renderer, BlendConstantsAreTheGlNumbers)
{
    EXPECT_EQ(BlendFunc::additive(), BlendFunc(770, 1));
    EXPECT_EQ(BlendFunc::normal(), BlendFunc(770, 771));
    EXPECT_EQ(BlendFunc::premultiplied(), BlendFunc(1, 771));
    EXPECT_EQ(BlendFunc(), BlendFunc::normal());
}

TEST(Renderer, TextureIdsAreUniqueAndDeathReachesEveryLiveRenderer)
{
    // Notes the ids in the order they are announced, so both the reach and the order can be
    // compared.
    struct Forgetful : NullRenderer {
        std::vector<uint64_t> forgotten;
        void forgetTexture(uint64_t id) override { forgotten.push_back(id); }
    };
    uint64_t a = Renderer::newTextureId(), b = Renderer::newTextureId();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    Forgetful one;
    {
        Forgetful two;
        Renderer::textureDestroyed(a);
        EXPECT_EQ(two.forgotten, std::vector<uint64_t>{a});
    }
    Renderer::textureDestroyed(b); // `two` is gone: only `one` hears it
    EXPECT_EQ(one.forgotten, (std::vector<uint64_t>{a, b}));
}
