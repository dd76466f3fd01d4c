// Sprite batches: one texture, children drawn in order.
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/support/SpriteFixture.h"

using namespace zen;
using namespace zrtest;

using SpriteBatchNodeTest = SpriteTest;

// Checks which children a sprite batch accepts and in what order it draws them. The pictures are
// made by the fixture and reach the batch through the texture cache, and the drawing is read back
// from a recording renderer instead of from pixels.
TEST_F(SpriteBatchNodeTest, TakesOnlySpritesOfItsTexture)
{
    picture("bullet.png", Image(4, 4, kRed));
    picture("other.png", Image(4, 4, kBlue));
    SpriteBatchNode* batch = SpriteBatchNode::create("bullet.png");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getTexture(), TextureCache::instance().addImage("bullet.png"));
    LogCapture logs;
    batch->addChild(Sprite::create("bullet.png"));
    batch->addChild(Sprite::create("other.png"));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    // One line for each refused child: the sprite with another texture and the plain node.
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(SpriteBatchNodeTest, DrawsItsChildrenInZThenArrivalOrder)
{
    Image sheet(12, 4, kRed);
    picture("sheet.png", sheet);
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 3);
    Texture2D* t = batch->getTexture();
    Sprite* a = Sprite::createWithTexture(t, Rect(0, 0, 4, 4));
    Sprite* b = Sprite::createWithTexture(t, Rect(4, 0, 4, 4));
    Sprite* c = Sprite::createWithTexture(t, Rect(8, 0, 4, 4));
    batch->addChild(a, 1);
    batch->addChild(b, 0);
    batch->addChild(c, 1);
    RecordingRenderer rec;
    rec.beginFrame();
    batch->visit(rec, AffineTransform::identity());
    rec.endFrame();
    ASSERT_EQ(rec.commands().size(), 3u);
    // Each frame's left edge over the sheet width of 12. b has the lowest z; a and c share z 1, so
    // a, added earlier, comes before c.
    const float expectedU[3] = {4.f / 12, 0.f, 8.f / 12}; // b, a, c
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rec.commands()[i].vertices[0].uv.x, expectedU[i]) << i;
        EXPECT_EQ(rec.commands()[i].texture, t->getId());
    }
}

// A missing file and a null texture each give null and one log line.
TEST_F(SpriteBatchNodeTest, NeedsAPicture)
{
    LogCapture logs;
    EXPECT_EQ(SpriteBatchNode::create("missing.png"), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 2u);
}
