#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/window/IFontMetrics.h"

struct SDL_Surface;

namespace Engine {

// The app's fonts through SDL_ttf: a family name ("DejaVuSans") is a file in the font folders, with
// "-Bold", "-Oblique"/"-Italic" and "-BoldOblique" variants when present (else the regular file, made bold
// or slanted by the library). Unknown families fall back to DejaVuSans; with no font file at all, widths are
// estimated and nothing is drawn (logged once). Opened fonts stay open for the run (a handful of sizes).
class FontLibrary final : public IFontMetrics {
public:
    // The folder of Debian's fonts-dejavu, then the folder named by KORVANE_FONT_DIR when set.
    static std::vector<std::filesystem::path> DefaultFolders();

    explicit FontLibrary(std::vector<std::filesystem::path> folders = DefaultFolders());
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float Width(std::string_view utf8, const FontFace& face) override;
    LineMetrics Metrics(const FontFace& face) override;
    // White text with its alpha coverage, RGBA; nothing for empty text or without fonts. The caller frees it
    // with SDL_FreeSurface.
    SDL_Surface* Render(std::string_view utf8, const FontFace& face);

    bool HasFonts();
    // The file a face is drawn from (empty when there is none).
    std::filesystem::path FileFor(const FontFace& face);

private:
    struct Opened;
    Opened* Open(const FontFace& face);

    std::vector<std::filesystem::path> folders;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Opened>> fonts;  // file, size, style
    std::map<std::tuple<std::string, bool, bool>, std::pair<std::filesystem::path, int>> files;
    bool started = false;
    bool warned = false;
};

}  // namespace Engine
