// The frame record: it replays exactly what was drawn into it, and tells apart two frames that
// would draw anything differently.
#include "engine/render/FrameRecord.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace zen;

namespace {

// Views made here differ in nothing but their id. Version 3 and the 8 by 8 size are the baseline
// that later cases change to version 4 or width 16.
TextureView textureView(uint64_t id)
{
    TextureView v;
    v.id = id;
    v.version = 3;
    v.width = 8;
    v.height = 8;
    return v;
}

// Makes a square of 8 units with its lower left corner at (x, 0). Positions grow upward while
// texture rows run downward, so the bottom corners have v = 1 and the top corners v = 0.
Quad quadAt(float x)
{
    Quad q;
    q.bl = Vertex{{x, 0.f}, {0.f, 1.f}, {255, 255, 255, 255}};
    q.br = Vertex{{x + 8.f, 0.f}, {1.f, 1.f}, {255, 255, 255, 255}};
    q.tl = Vertex{{x, 8.f}, {0.f, 0.f}, {255, 255, 255, 255}};
    q.tr = Vertex{{x + 8.f, 8.f}, {1.f, 0.f}, {255, 255, 255, 255}};
    return q;
}

// One of each command, as a scene's visit might send them.
void drawSample(Renderer& r)
{
    r.pushClipRect(Rect{0.f, 0.f, 100.f, 50.f});
    r.drawQuad(textureView(7), quadAt(10.f), BlendFunc::normal());
    r.popClipRect();
    r.drawSolidQuad({0.f, 0.f}, {4.f, 0.f}, {0.f, 4.f}, {4.f, 4.f}, Color4B{1, 2, 3, 4}, BlendFunc::additive());
    // Four vertices make two triangles, which share the first vertex.
    const Vertex fan[4] = {{{5.f, 5.f}, {0.5f, 0.5f}, {9, 9, 9, 9}},
                           {{0.f, 0.f}, {0.f, 1.f}, {9, 9, 9, 9}},
                           {{10.f, 0.f}, {1.f, 1.f}, {9, 9, 9, 9}},
                           {{10.f, 10.f}, {1.f, 0.f}, {9, 9, 9, 9}}};
    r.drawTriangleFan(textureView(8), fan, 4, BlendFunc::premultiplied());
}

// Compares field by field and without a tolerance, because a replay should hand on the very
// numbers it was given. The vertex counts are compared before the inner loop, so the index stays
// valid for both lists.
bool sameCommands(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].texture != b[i].texture || a[i].blend != b[i].blend ||
            a[i].clip != b[i].clip || a[i].vertices.size() != b[i].vertices.size())
            return false;
        for (std::size_t v = 0; v < a[i].vertices.size(); ++v)
            if (a[i].vertices[v].pos != b[i].vertices[v].pos || a[i].vertices[v].uv != b[i].vertices[v].uv ||
                a[i].vertices[v].color != b[i].vertices[v].color)
                return false;
    }
    return true;
}

TEST(FrameRecord, AReplayDrawsWhatWasRecordedInOrder)
{
    // The same drawing sent straight to a renderer serves as the reference for the replay.
    RecordingRenderer direct;
    direct.beginFrame();
    drawSample(direct);
    direct.endFrame();

    FrameRecord record;
    record.beginFrame();
    drawSample(record);
    record.endFrame();
    // The five are the clip push, the textured quad, the clip pop, the solid quad and the fan.
    EXPECT_EQ(record.commandCount(), 5u);
    RecordingRenderer replayed;
    record.replayInto(replayed);
    EXPECT_TRUE(sameCommands(direct.commands(), replayed.commands()));
    // The test itself never begins or ends a frame on this renderer, so replayInto() has to do
    // both, once each.
    EXPECT_EQ(replayed.framesBegun(), 1u);
    EXPECT_EQ(replayed.framesEnded(), 1u);
    EXPECT_EQ(replayed.clipDepth(), 0);
}

// The last commands of a frame, which the cases below vary one field at a time.
struct Tail {
    Rect clip{0.f, 0.f, 100.f, 50.f};
    TextureView texture = textureView(9);
    Quad quad = quadAt(0.f);
    BlendFunc blend = BlendFunc::normal();
    Color4B clearColour{0, 0, 0, 255};
    int quads = 1;
};

void drawTail(Renderer& r, const Tail& t)
{
    // The clear colour belongs to the frame and adds no command to the count, so a comparison of
    // the command lists alone would miss a change to it.
    r.setClearColor(t.clearColour);
    r.pushClipRect(t.clip);
    for (int i = 0; i < t.quads; ++i)
        r.drawQuad(t.texture, t.quad, t.blend);
    r.popClipRect();
}

// vary changes a default Tail, and same is the answer expected whichever frame is asked. The names
// use underscores because they become test names, where spaces are not allowed.
struct DifferenceCase {
    const char* name;
    std::function<void(Tail&)> vary;
    bool same;
};

class FrameDifferences : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(FrameDifferences, TwoFramesAreTheSameOnlyWhenTheyDrawTheSame)
{
    Tail varied;
    GetParam().vary(varied);
    FrameRecord before, now;
    before.beginFrame();
    drawSample(before);
    // Both frames start with the same sample, so a difference can come from the tail alone, after
    // a run of equal commands.
    drawTail(before, Tail{});
    now.beginFrame();
    drawSample(now);
    drawTail(now, varied);
    EXPECT_EQ(now.sameDrawingAs(before), GetParam().same);
    // Asked the other way round as well, since the answer must not depend on which frame is the
    // older.
    EXPECT_EQ(before.sameDrawingAs(now), GetParam().same);
}

// Only the address matters. A picture is known by its id and version, so another pointer with both
// unchanged is no difference.
const uint8_t kSomePixels[4] = {};

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDifferences,
    ::testing::Values(
        DifferenceCase{"nothing_varied", [](Tail&) {}, true},
        DifferenceCase{"a_pixel_pointer_alone_is_no_change", [](Tail& t) { t.texture.pixels = kSomePixels; }, true},
        DifferenceCase{"one_more_quad", [](Tail& t) { t.quads = 2; }, false},
        DifferenceCase{"moved_a_little", [](Tail& t) { t.quad = quadAt(0.001f); }, false},
        DifferenceCase{"other_texture", [](Tail& t) { t.texture.id = 10; }, false},
        DifferenceCase{"new_pixels_of_the_texture", [](Tail& t) { t.texture.version = 4; }, false},
        DifferenceCase{"texture_resized", [](Tail& t) { t.texture.width = 16; }, false},
        DifferenceCase{"other_sampling", [](Tail& t) { t.texture.params.wrapS = TextureWrap::Repeat; }, false},
        DifferenceCase{"other_blend", [](Tail& t) { t.blend = BlendFunc::additive(); }, false},
        DifferenceCase{"other_corner_colour", [](Tail& t) { t.quad.tr.color.a = 254; }, false},
        DifferenceCase{"other_texture_coordinates", [](Tail& t) { t.quad.bl.uv.x = 0.5f; }, false},
        DifferenceCase{"other_clip", [](Tail& t) { t.clip.size.height = 51.f; }, false},
        DifferenceCase{"other_clear_colour",
                       [](Tail& t) {
                           t.clearColour = Color4B{0, 0, 1, 255};
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameRecord, SwappingKeepsBothFrames)
{
    FrameRecord a, b;
    a.beginFrame();
    drawSample(a);
    b.beginFrame();
    b.setClearColor(Color4B{5, 5, 5, 255});
    a.swap(b);
    // a now has what b held, a clear colour and no commands, while the five commands of the sample
    // have moved to b.
    EXPECT_EQ(a.commandCount(), 0u);
    EXPECT_EQ(a.getClearColor(), (Color4B{5, 5, 5, 255}));
    EXPECT_EQ(b.commandCount(), 5u);
}

// ---- what two frames share ------------------------------------------------------------------

// The sample's first two commands with the quad at `x`, then a solid square of colour alpha `a`.
void drawSharedSample(Renderer& r, float x, uint8_t a = 4)
{
    // The indexes used by the cases below are 0 for the clip push, 1 for the quad, 2 for the pop
    // and 3 for the solid square.
    r.pushClipRect(Rect{0.f, 0.f, 100.f, 50.f});
    r.drawQuad(textureView(7), quadAt(x), BlendFunc::normal());
    r.popClipRect();
    r.drawSolidQuad({0.f, 0.f}, {4.f, 0.f}, {0.f, 4.f}, {4.f, 4.f}, Color4B{1, 2, 3, a}, BlendFunc::additive());
}

// leading and from are separate inputs to the check: the area may be asked for from a command that
// lies before or after the point where the frames part.
struct SharedCase {
    const char* name;
    std::function<void(Renderer&)> second;
    std::size_t leading;      // commands both frames begin with
    std::size_t from;         // first command of the area asked for
    Renderer::PixelClip area; // on a 100 × 100 target, design units 1:1, rows from the top
};

TEST(FrameRecordShared, LeadingCommandsAndTheAreaTheRestTouchesInEitherFrame)
{
    // The quad spans x 10..18 (or 30..38), y 0..8, which are rows 92..100; the square x 0..4, rows
    // 96..100; the clip rows 50..100. Areas are a pixel wider on each side, cut to the target.
    const std::vector<SharedCase> cases = {
        {"the same drawing", [](Renderer& r) { drawSharedSample(r, 10.f); }, 4, 3, {0, 95, 5, 5}},
        {"the last command changed", [](Renderer& r) { drawSharedSample(r, 10.f, 99); }, 3, 3, {0, 95, 5, 5}},
        {"the quad moved", [](Renderer& r) { drawSharedSample(r, 30.f); }, 1, 1, {0, 91, 39, 9}},
        {"the clip moved",
         [](Renderer& r) {
             // The clip itself counts as touched. A height of 60 reaches up to row 40, and the
             // extra pixel makes that 39, which leaves 61 rows over the full width of 100.
             r.pushClipRect(Rect{0.f, 0.f, 100.f, 60.f});
             r.drawQuad(textureView(7), quadAt(10.f), BlendFunc::normal());
             r.popClipRect();
         },
         0,
         0,
         {0, 39, 100, 61}},
        {"a picture's pixels changed",
         [](Renderer& r) {
             // This frame stops after the quad, so the solid square at x 0..4 is drawn by the
             // older frame alone. It still pulls the area's left edge to 0, and the quad's right
             // edge at 18 gives a width of 19.
             r.pushClipRect(Rect{0.f, 0.f, 100.f, 50.f});
             TextureView newer = textureView(7);
             newer.version = 4;
             r.drawQuad(newer, quadAt(10.f), BlendFunc::normal());
         },
         1,
         1,
         {0, 91, 19, 9}},
        {"one command more at the end",
         [](Renderer& r) {
             drawSharedSample(r, 10.f);
             // Only the newer frame has a command 4. It spans x 50..60 and rows 40..50, and a
             // pixel on each side makes that 49..61 and 39..51, so 12 by 12.
             r.drawSolidQuad({50.f, 50.f}, {60.f, 50.f}, {50.f, 60.f}, {60.f, 60.f}, Color4B{1, 2, 3, 4});
         },
         4,
         4,
         {49, 39, 12, 12}},
        {"another clear colour",
         [](Renderer& r) {
             // The clear colour shows behind everything, so no leading command counts as shared
             // although all four are equal. The area from command 3 is the same as without the
             // change.
             r.setClearColor(Color4B{0, 0, 9, 255});
             drawSharedSample(r, 10.f);
         },
         0,
         3,
         {0, 95, 5, 5}},
    };
    RecordingRenderer target;
    // The target's size turns design units into pixels and sets the edge at which areas are cut.
    target.setFrameSize(100, 100);
    for (const SharedCase& c : cases) {
        FrameRecord before, now;
        before.beginFrame();
        drawSharedSample(before, 10.f);
        now.beginFrame();
        c.second(now);
        EXPECT_EQ(now.leadingSameCommands(before), c.leading) << c.name;
        // For the moved quad, commands 1 to 3 of both frames cover x 10..18, 30..38 and 0..4,
        // together 0..38. Widened and cut at 0 that is 39 pixels. Rows 92..100 become 91..100,
        // which is 9.
        const Renderer::PixelClip area = now.areaFrom(c.from, before, target);
        EXPECT_EQ(area.x, c.area.x) << c.name;
        EXPECT_EQ(area.y, c.area.y) << c.name;
        EXPECT_EQ(area.w, c.area.w) << c.name;
        EXPECT_EQ(area.h, c.area.h) << c.name;
    }
}

} // namespace
