#pragma once
// Turns text into pictures with SDL2_ttf: the fonts the game names, mapped to the fonts we ship.

#include "engine/render/Image.h"

#include <map>
#include <string>
#include <utility>

namespace zen {

/// Horizontal alignment of the lines of a text.
enum class TextAlign { Left, Center, Right };

/// Draws UTF-8 text in white (alpha = glyph coverage) so that a vertex colour can tint it.
/// Font names map to files: "Arial" → LiberationSans-Regular.ttf (its metric twin), anything else
/// → DejaVuSans.ttf; a file is looked up in the asset tree's "fonts/" folder first, then in
/// /usr/share/fonts/truetype/liberation2/ and /usr/share/fonts/truetype/dejavu/.
class TextRasterizer {
public:
    /// The process-wide rasterizer.
    static TextRasterizer& instance();
    ~TextRasterizer();

    /// File name of the font that `fontName` stands for ("LiberationSans-Regular.ttf" or "DejaVuSans.ttf").
    static std::string fontFileFor(const std::string& fontName);
    /// Full path of the font file for `fontName`; "" (logged) when none is found.
    std::string fontPathFor(const std::string& fontName) const;

    /// Draws `text` at `size` (pixels per em, rounded) into `out`. A `wrapWidth` above 0 wraps
    /// lines to that many pixels; "\n" always breaks. Lines align within the widest line (or the
    /// wrap width when wrapping). Empty text gives an empty picture and true. False (logged) when
    /// the font is missing or the text cannot be drawn.
    bool render(const std::string& text, const std::string& fontName, float size, int wrapWidth, TextAlign align,
                Image& out);
    /// Height of one line of `fontName` at `size`, pixels (0 when the font is missing).
    int lineHeight(const std::string& fontName, float size);
    /// Closes every open font.
    void closeFonts();

private:
    TextRasterizer() = default;
    void* fontFor(const std::string& fontName, float size); // TTF_Font*

    std::map<std::pair<std::string, int>, void*> fonts_; // (path, size) → TTF_Font*
};

} // namespace zen
