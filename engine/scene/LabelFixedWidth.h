#pragma once
// A label drawn from a fixed-width bitmap font: one picture of equal glyph cells in character order.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <string>
#include <vector>

namespace zen {

/// Text drawn with glyph cells of glyphWidth × glyphHeight pixels laid out left to right in the
/// font picture (further rows continue the order), the first cell being `firstChar` and the next
/// cells the following characters (so with '0' first, ':' and ';' are the two cells after '9').
/// Each byte of the text takes one cell's width; characters outside the picture are blank.
/// Content size = characters × glyph width by glyph height. Anchor (0.5, 0.5) by default.
class LabelFixedWidth : public Node {
public:
    /// A label showing `text` with the font picture `picture` (through the texture cache). Null
    /// (logged) when the picture cannot be read or a glyph size is not positive.
    static LabelFixedWidth* create(const std::string& text, const std::string& picture, int glyphWidth, int glyphHeight,
                                   char firstChar);

    /// Changes the text (the content size follows).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Glyph cell width, pixels.
    int getGlyphWidth() const { return glyphWidth_; }
    /// Glyph cell height, pixels.
    int getGlyphHeight() const { return glyphHeight_; }
    /// Character of the first cell.
    char getFirstChar() const { return firstChar_; }
    /// Number of glyph cells in the picture.
    int getGlyphCount() const { return columns_ * rows_; }
    /// The font picture.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Blend function of the glyphs (default normal).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Glyph quads in the node's own space (blank characters have none).
    const std::vector<Quad>& getGlyphQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    LabelFixedWidth() = default;
    void rebuild();

    RefPtr<Texture2D> texture_;
    std::string text_;
    int glyphWidth_ = 0, glyphHeight_ = 0;
    char firstChar_ = '0';
    int columns_ = 0, rows_ = 0;
    BlendFunc blend_ = BlendFunc::normal();
    std::vector<Quad> quads_;
};

} // namespace zen
