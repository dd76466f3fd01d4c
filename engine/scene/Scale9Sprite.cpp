/*
 * Stretches a picture to the node's size while its border bands keep theirs, by cutting it into up
 * to nine quads. The factories find a texture and a source rectangle and pass them to initWith().
 * setCapInsets() and setContentSize() both end in layout(), which rebuilds the quads in node space
 * from the source rectangle, the centre rectangle and the content size. draw() only transforms and
 * colours copies of them, so a change to any of those inputs needs a new layout() before it shows.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>

namespace zen {

Scale9Sprite* Scale9Sprite::create(const std::string& name, const Rect& capInsets)
{
    // The empty rectangle makes the other overload use the whole picture.
    return create(name, Rect(), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& name, const Rect& rect, const Rect& capInsets)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    if (!t)
        return nullptr;
    Rect source = rect;
    if (source.size.width <= 0.f || source.size.height <= 0.f)
        source = Rect(0.f, 0.f, static_cast<float>(t->getPixelWidth()), static_cast<float>(t->getPixelHeight()));
    auto* s = new Scale9Sprite();
    if (!s->initWith(t, source, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        log("Cannot make a nine-slice picture without a sprite frame.");
        return nullptr;
    }
    auto* s = new Scale9Sprite();
    if (!s->initWith(frame->getTexture(), frame->getRect(), capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrame(name);
    return f ? createWithSpriteFrame(f, capInsets) : nullptr;
}

bool Scale9Sprite::initWith(Texture2D* texture, const Rect& rect, const Rect& capInsets)
{
    // This also catches a sprite frame that has no texture; the factories then delete the node and
    // return null.
    if (!Node::init() || !texture)
        return false;
    texture_ = texture;
    // Must be set before setCapInsets(), which measures and clamps against it. The content size
    // comes last, and its layout() call produces the quads for the picture's natural size.
    source_ = rect;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::setContentSize(const Size& size)
{
    // Stored first, because layout() reads the size back through getContentSize().
    Node::setContentSize(size);
    layout();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    const float w = source_.size.width, h = source_.size.height;
    Rect c = capInsets;
    // A default rectangle asks for equal thirds: a 30 × 30 source gets the centre (10, 10, 10,
    // 10).
    if (c == Rect()) {
        c = Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    } else {
        // The far edges are clamped from x0 and y0 upwards, so the centre never gets a negative
        // size. In a source 30 wide, origin 20 with width 15 is cut to width 10.
        float x0 = std::clamp(c.origin.x, 0.f, w), y0 = std::clamp(c.origin.y, 0.f, h);
        float x1 = std::clamp(c.origin.x + c.size.width, x0, w), y1 = std::clamp(c.origin.y + c.size.height, y0, h);
        Rect clamped(x0, y0, x1 - x0, y1 - y0);
        if (clamped != c)
            log("A nine-slice centre rectangle reaches outside its picture; it is cut to fit.");
        c = clamped;
    }
    capInsets_ = c;
    layout();
}

void Scale9Sprite::layout()
{
    // Cleared before the checks, so an early return leaves nothing to draw instead of quads from
    // an earlier size.
    partCount_ = 0;
    if (!texture_)
        return;
    const Size& size = getContentSize();
    const float tw = static_cast<float>(texture_->getPixelWidth()), th = static_cast<float>(texture_->getPixelHeight());
    if (tw <= 0.f || th <= 0.f || size.width <= 0.f || size.height <= 0.f)
        return;
    // Caps in source pixels.
    float left = capInsets_.origin.x, right = source_.size.width - capInsets_.origin.x - capInsets_.size.width;
    // Insets measure y from the top of the picture, so origin.y is the height of the top cap and
    // the rest below the centre is the bottom cap.
    float top = capInsets_.origin.y, bottom = source_.size.height - capInsets_.origin.y - capInsets_.size.height;
    // Drawn caps: their own size, shrunk together when the node is narrower than both.
    float dl = left, dr = right, db = bottom, dt = top;
    // Scaling both caps by one factor keeps their proportion: caps of 20 and 20 in a width of 30
    // become 15 and 15. The middle column then has no width and is skipped below.
    if (left + right > size.width && left + right > 0.f) {
        float k = size.width / (left + right);
        dl *= k;
        dr *= k;
    }
    if (top + bottom > size.height && top + bottom > 0.f) {
        float k = size.height / (top + bottom);
        db *= k;
        dt *= k;
    }
    // Band edges in node space, paired by index with the source edges in `us` and `vs`. A 30-wide
    // source at x 0 with caps of 10, drawn 100 wide, gives 0, 10, 90, 100 against 0, 10, 20, 30,
    // so the middle 10 pixels stretch over 80 units.
    const float xs[4] = {0.f, dl, size.width - dr, size.width};
    const float ys[4] = {0.f, db, size.height - dt, size.height}; // bottom to top
    const float sx = source_.origin.x, sy = source_.origin.y;
    const float us[4] = {sx, sx + left, sx + source_.size.width - right, sx + source_.size.width};
    // Source rows run top-down, so the bottom band reads the picture's last rows.
    const float vs[4] = {sy + source_.size.height, sy + source_.size.height - bottom, sy + top, sy};
    // Only a placeholder; draw() replaces it with the node's current colour, so colour changes
    // need no new layout.
    const Color4B white{255, 255, 255, 255};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Bands without area in the node or the picture are left out, as with a cap of 0. `vs`
            // falls as the rows rise, hence the reversed subtraction.
            if (xs[col + 1] - xs[col] <= 0.f || ys[row + 1] - ys[row] <= 0.f || us[col + 1] - us[col] <= 0.f ||
                vs[row] - vs[row + 1] <= 0.f)
                continue;
            Quad& q = parts_[partCount_++];
            // Dividing by the full texture size turns pixels into 0–1 coordinates, even when the
            // source is only a part of the texture.
            q.bl = Vertex{{xs[col], ys[row]}, {us[col] / tw, vs[row] / th}, white};
            q.br = Vertex{{xs[col + 1], ys[row]}, {us[col + 1] / tw, vs[row] / th}, white};
            q.tl = Vertex{{xs[col], ys[row + 1]}, {us[col] / tw, vs[row + 1] / th}, white};
            q.tr = Vertex{{xs[col + 1], ys[row + 1]}, {us[col + 1] / tw, vs[row + 1] / th}, white};
        }
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!texture_ || partCount_ == 0)
        return;
    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    const TextureView& view = texture_->view();
    for (int i = 0; i < partCount_; ++i) {
        // A copy, so the stored quads stay in node space; transforming them in place would add up
        // from frame to frame.
        Quad q = parts_[i];
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->pos = nodeToWorld.apply(v->pos);
            v->color = color;
        }
        renderer.drawQuad(view, q, blend_);
    }
}

} // namespace zen
