/*
 * Draws text by cutting glyph cells out of one font picture. create() fixes the picture and its
 * grid, rebuild() turns each byte of the text into a textured quad in node space, and draw()
 * places and colours copies of those quads. Only a change of text rebuilds them, so moving or
 * tinting the label costs no new layout.
 */
#include "engine/scene/LabelFixedWidth.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace zen {

LabelFixedWidth* LabelFixedWidth::create(const std::string& text, const std::string& picture, int glyphWidth,
                                         int glyphHeight, char firstChar)
{
    // Checked first because both sizes are divisors when the grid is counted.
    if (glyphWidth <= 0 || glyphHeight <= 0) {
        log("A bitmap-font label needs glyphs of positive size, not %d x %d.", glyphWidth, glyphHeight);
        return nullptr;
    }
    Texture2D* t = TextureCache::instance().addImage(picture);
    if (!t)
        return nullptr;
    auto* l = new LabelFixedWidth();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->texture_ = t;
    l->glyphWidth_ = glyphWidth;
    l->glyphHeight_ = glyphHeight;
    l->firstChar_ = firstChar;
    // Whole cells only: a picture 100 pixels wide with 16-pixel glyphs has 6 columns, and the last
    // 4 pixels go unused.
    l->columns_ = t->getPixelWidth() / glyphWidth;
    l->rows_ = t->getPixelHeight() / glyphHeight;
    // This is logged but not refused: the label is still created, with zero cells, and all its
    // characters stay blank.
    if (l->columns_ == 0 || l->rows_ == 0)
        log("The font picture %s is smaller than one %d x %d glyph.", picture.c_str(), glyphWidth, glyphHeight);
    l->setAnchorPoint(Vec2{0.5f, 0.5f});
    l->text_ = text;
    // Needs the texture, glyph sizes, first character and grid set above.
    l->rebuild();
    l->autorelease();
    return l;
}

void LabelFixedWidth::setString(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

void LabelFixedWidth::rebuild()
{
    // Counts bytes, including those without a glyph, so a two-byte UTF-8 character widens the
    // label by two cells.
    setContentSize(Size(static_cast<float>(text_.size() * glyphWidth_), static_cast<float>(glyphHeight_)));
    quads_.clear();
    // Room for a score-sized text from the start, so counters that grow a digit allocate nothing.
    quads_.reserve(std::max<std::size_t>(text_.size(), 12));
    const float tw = static_cast<float>(texture_->getPixelWidth()), th = static_cast<float>(texture_->getPixelHeight());
    const int cells = columns_ * rows_;
    const float gw = static_cast<float>(glyphWidth_), gh = static_cast<float>(glyphHeight_);
    const Color4B white{255, 255, 255, 255};
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Going through unsigned char keeps bytes above 127 from turning negative. With '0' first,
        // 'A' is 65 - 48 = cell 17, which in a picture of 10 columns is column 7 of row 1.
        int cell = static_cast<int>(static_cast<unsigned char>(text_[i])) -
                   static_cast<int>(static_cast<unsigned char>(firstChar_));
        // Also protects the division by columns_ below: with no columns there are no cells, and
        // every character is skipped here.
        if (cell < 0 || cell >= cells)
            continue; // no glyph: the place stays blank
        float u0 = static_cast<float>((cell % columns_) * glyphWidth_) / tw;
        float u1 = u0 + gw / tw;
        float v0 = static_cast<float>((cell / columns_) * glyphHeight_) / th;
        float v1 = v0 + gh / th;
        float x = static_cast<float>(i) * gw;
        Quad q;
        // Texture v grows downwards while y grows upwards, so the bottom corners take v1 and the
        // top corners v0.
        q.bl = Vertex{{x, 0.f}, {u0, v1}, white};
        q.br = Vertex{{x + gw, 0.f}, {u1, v1}, white};
        q.tl = Vertex{{x, gh}, {u0, v0}, white};
        q.tr = Vertex{{x + gw, gh}, {u1, v0}, white};
        quads_.push_back(q);
    }
}

void LabelFixedWidth::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (quads_.empty())
        return;
    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    const TextureView& view = texture_->view();
    for (const Quad& local : quads_) {
        // Works on a copy so that the stored quad stays in node space for the next frame.
        Quad q = local;
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->pos = nodeToWorld.apply(v->pos);
            v->color = color;
        }
        renderer.drawQuad(view, q, blend_);
    }
}

} // namespace zen
