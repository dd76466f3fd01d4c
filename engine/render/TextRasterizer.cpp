/*
 * Turns a string into an RGBA picture in stages: the font name gives a file name, the file name a
 * path, and the path with a pixel size gives an open font. render() and lineHeight() both get
 * their font from fontFor(), which starts SDL2_ttf when needed and keeps opened fonts in fonts_
 * until closeFonts() or destruction.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlSupport.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace zen {

TextRasterizer& TextRasterizer::instance()
{
    static TextRasterizer r;
    return r;
}

TextRasterizer::~TextRasterizer()
{
    closeFonts();
}

// Invalidates the font pointers that fontFor() has handed out. Emptying the map afterwards lets
// the next request open its font afresh instead of finding a closed one.
void TextRasterizer::closeFonts()
{
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    fonts_.clear();
}

std::string TextRasterizer::fontFileFor(const std::string& fontName)
{
    return fontName == "Arial" ? "LiberationSans-Regular.ttf" : "DejaVuSans.ttf";
}

std::string TextRasterizer::fontPathFor(const std::string& fontName) const
{
    const std::string file = fontFileFor(fontName);
    const FileUtils& files = FileUtils::instance();
    if (files.isFileExist("fonts/" + file))
        return files.fullPathForFilename("fonts/" + file);
    for (const char* dir : {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/dejavu/"}) {
        std::error_code ec;
        std::string path = std::string(dir) + file;
        // The error_code overload reports an unreadable directory as false instead of throwing, so
        // the search moves on to the next one.
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    log("The font file %s is nowhere to be found.", file.c_str());
    return {};
}

void* TextRasterizer::fontFor(const std::string& fontName, float size)
{
    if (!sdl::initFontLibrary())
        return nullptr;
    std::string path = fontPathFor(fontName);
    if (path.empty())
        return nullptr;
    // Rounds to whole pixels with a floor of 1: 15.5 becomes 16, while 0.3 rounds to 0 and is
    // raised to 1.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    // Keyed by path rather than by font name, so different names that map to DejaVuSans.ttf share
    // one open font per pixel size.
    auto key = std::make_pair(path, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    // A failure is not cached, so the next request for this font tries to open it again.
    if (!font) {
        log("Cannot open the font %s: %s.", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(key, font);
    return font;
}

int TextRasterizer::lineHeight(const std::string& fontName, float size)
{
    auto* font = static_cast<TTF_Font*>(fontFor(fontName, size));
    return font ? TTF_FontLineSkip(font) : 0;
}

bool TextRasterizer::render(const std::string& text, const std::string& fontName, float size, int wrapWidth,
                            TextAlign align, Image& out)
{
    // Answered before the font lookup, so empty text succeeds even when no font can be found.
    if (text.empty()) {
        out.reset(0, 0);
        return true;
    }
    auto* font = static_cast<TTF_Font*>(fontFor(fontName, size));
    if (!font)
        return false;
    int wrapped = align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state of the cached font, which other callers share, so it is set again before
    // each drawing.
    TTF_SetFontWrappedAlign(font, wrapped);
    // A wrap length of 0 breaks at "\n" only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!s) {
        log("Cannot draw the text \"%s\": %s.", text.c_str(), TTF_GetError());
        return false;
    }
    // RGBA32 means the bytes lie as R, G, B, A in memory whatever the machine's byte order, which
    // lets the rows below be copied as they are.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        log("Cannot convert drawn text: %s.", SDL_GetError());
        return false;
    }
    out.reset(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may exceed width × 4, while the rows in `out`
    // are packed without gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace zen
