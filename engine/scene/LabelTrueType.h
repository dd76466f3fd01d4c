#pragma once
// A label drawn with a TrueType font (SDL2_ttf), tinted by the node's colour.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

/// Text in a font named by the game ("Arial" → Liberation Sans; anything else → DejaVu Sans; see
/// TextRasterizer), at a size in design units. Without dimensions the content size is the drawn
/// text's size. With dimensions, a width above 0 wraps the lines to it and becomes the content
/// width (lines align inside it); a height above 0 becomes the content height (text from the top).
/// Drawn in white and tinted by the displayed colour; opacity is the alpha. Anchor (0.5, 0.5).
class LabelTrueType : public Node {
public:
    /// A one-box label; null (logged) when the font cannot be found or the text cannot be drawn.
    static LabelTrueType* create(const std::string& text, const std::string& fontName, float fontSize);
    /// A label with a box of `dimensions` (0 parts: follow the text) and line alignment `align`.
    static LabelTrueType* create(const std::string& text, const std::string& fontName, float fontSize,
                                 const Size& dimensions, TextAlign align);

    /// Changes the text; false (logged, old picture kept) when it cannot be drawn.
    bool setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Font name as the game gives it.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    /// Font size, design units.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// Box size (0 parts follow the text).
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    /// Line alignment.
    void setHorizontalAlignment(TextAlign align);
    TextAlign getHorizontalAlignment() const { return align_; }
    /// Size of the drawn text alone, pixels.
    Size getTextSize() const;
    /// The texture of the drawn text (null before any text was drawn).
    Texture2D* getTexture() const { return texture_.get(); }
    /// Blend function (default normal).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    LabelTrueType() = default;
    bool rerender();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextAlign align_ = TextAlign::Left;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::normal();
};

} // namespace zen
