/*
 * Finds font files, opens them through SDL_ttf, and measures or renders text with them. Width(),
 * Metrics() and Render() all go through Open(), which gets its path from FileFor(). Two caches
 * support this: one from face to file and synthetic style, one from file, size and style to the
 * opened font. When Open() returns null, measurements fall back to proportions of the pixel size
 * and rendering gives nothing.
 */
#include "engine/window/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Fonts"};
}  // namespace

// Owns one SDL_ttf font. A null font records a failed attempt to open the file.
struct FontLibrary::Opened {
    TTF_Font* font = nullptr;
    LineMetrics metrics;
    ~Opened() {
        if (font) TTF_CloseFont(font);
    }
};

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    std::vector<std::filesystem::path> out{"/usr/share/fonts/truetype/dejavu"};
    if (const char* extra = std::getenv("KORVANE_FONT_DIR"); extra && *extra) out.emplace_back(extra);
    return out;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> f) : folders(std::move(f)) {
    started = TTF_Init() == 0;
    if (!started) ClassLog.Warning(std::string("Font engine unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running; left to the member's own destruction,
    // they would close after TTF_Quit.
    fonts.clear();
    if (started) TTF_Quit();
}

std::filesystem::path FontLibrary::FileFor(const FontFace& face) {
    const auto key = std::make_tuple(face.family, face.bold, face.italic);
    // An empty path is a cached answer too, so a font file added later is not noticed for this
    // face.
    if (auto it = files.find(key); it != files.end()) return it->second.first;
    // Style the library must add itself when no variant file exists.
    int synthetic = 0;
    std::filesystem::path found;
    auto tryFamily = [&](const std::string& family) {
        std::vector<std::string> names;
        if (face.bold && face.italic) names = {"-BoldOblique", "-BoldItalic"};
        else if (face.bold) names = {"-Bold"};
        else if (face.italic) names = {"-Oblique", "-Italic"};
        // Variant files are sought in every folder before any regular file, so a real bold in the
        // second folder wins over a synthetic one from the first. A plain face has no suffixes and
        // passes straight through.
        for (const auto& folder : folders) {
            for (const auto& suffix : names) {
                auto p = folder / (family + suffix + ".ttf");
                // With an error code, an unreadable path counts as absent instead of throwing.
                std::error_code ec;
                if (std::filesystem::is_regular_file(p, ec)) {
                    found = p;
                    synthetic = 0;
                    return true;
                }
            }
        }
        for (const auto& folder : folders) {
            auto p = folder / (family + ".ttf");
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) {
                found = p;
                // Bold italic with only the regular file present sets both flags.
                synthetic = (face.bold ? TTF_STYLE_BOLD : 0) | (face.italic ? TTF_STYLE_ITALIC : 0);
                return true;
            }
        }
        return false;
    };
    // A family name is a file name only: no folder parts may sneak in.
    const bool plainName = face.family.find_first_of("/\\") == std::string::npos && face.family != ".." &&
                           !face.family.empty();
    // The fallback family goes through the same variant search, so an unknown bold family can
    // still get a real bold file.
    if (!(plainName && tryFamily(face.family))) tryFamily("DejaVuSans");
    files[key] = {found, synthetic};
    return found;
}

FontLibrary::Opened* FontLibrary::Open(const FontFace& face) {
    if (!started) return nullptr;
    const auto file = FileFor(face);
    if (file.empty()) {
        if (!warned) ClassLog.Warning("No font file found; text is not drawn");
        warned = true;
        return nullptr;
    }
    const int size = std::clamp(face.pixelSize, 1, 512);
    // FileFor() has just stored this entry, so the lookup finds it and does not insert an empty
    // one.
    const int style = files[std::make_tuple(face.family, face.bold, face.italic)].second;
    // Keyed by file rather than family, so all families that fall back to the same file share one
    // opened font per size and style.
    auto key = std::make_tuple(file.string(), size, style);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    auto opened = std::make_unique<Opened>();
    opened->font = TTF_OpenFont(file.c_str(), size);
    if (!opened->font) {
        ClassLog.Warning(std::string("Cannot open a font: ") + TTF_GetError());
    } else {
        TTF_SetFontStyle(opened->font, style);
        TTF_SetFontHinting(opened->font, TTF_HINTING_LIGHT);
        // SDL_ttf reports the descent as a negative number, while LineMetrics wants it positive.
        opened->metrics = {float(TTF_FontAscent(opened->font)), float(-TTF_FontDescent(opened->font)),
                           float(TTF_FontLineSkip(opened->font))};
    }
    auto* raw = opened.get();
    // Failures are stored as well, so a file that cannot be opened is tried and logged once per
    // size and style. The raw pointer stays valid because the map owns the object through a
    // unique_ptr.
    fonts.emplace(key, std::move(opened));
    return raw->font ? raw : nullptr;
}

bool FontLibrary::HasFonts() { return Open({"DejaVuSans", 16, false, false}) != nullptr; }

float FontLibrary::Width(std::string_view utf8, const FontFace& face) {
    if (utf8.empty()) return 0;
    Opened* f = Open(face);
    if (!f) return 0.55f * face.pixelSize * float(utf8.size());
    int w = 0;
    int h = 0;
    // A string_view need not end in a null character, which SDL_ttf requires.
    std::string text(utf8);
    if (TTF_SizeUTF8(f->font, text.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

LineMetrics FontLibrary::Metrics(const FontFace& face) {
    Opened* f = Open(face);
    if (!f) return {0.8f * face.pixelSize, 0.2f * face.pixelSize, 1.2f * face.pixelSize};
    return f->metrics;
}

SDL_Surface* FontLibrary::Render(std::string_view utf8, const FontFace& face) {
    if (utf8.empty()) return nullptr;
    Opened* f = Open(face);
    if (!f) return nullptr;
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // The first surface is released whether or not the conversion worked; a failed conversion
    // returns null.
    SDL_FreeSurface(rendered);
    return rgba;
}

}  // namespace Engine
