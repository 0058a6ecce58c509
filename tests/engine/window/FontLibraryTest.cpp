/*
 * Checks font lookup, measuring and drawing against the installed DejaVu fonts, then the fallback
 * used when no font file is found. Sizes are mostly compared with each other, since exact widths
 * depend on the font files.
 */
#include "engine/window/FontLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Engine::FontFace;
using Engine::FontLibrary;

TEST(FontLibrary, MeasuresAndDrawsWithTheSystemFonts) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.HasFonts());
    const FontFace regular{"DejaVuSans", 32, false, false};
    const FontFace bold{"DejaVuSans", 32, true, false};
    const float w = fonts.Width("Hello", regular);
    EXPECT_GT(w, 40);
    EXPECT_GT(fonts.Width("Hello", bold), w);
    // Twice the size should give about twice the width; 1.8 leaves room for rounding.
    EXPECT_GT(fonts.Width("Hello", {"DejaVuSans", 64, false, false}), 1.8f * w);
    const auto m = fonts.Metrics(regular);
    EXPECT_GT(m.ascent, m.descent);
    EXPECT_GE(m.lineSkip, m.ascent + m.descent - 1);

    SDL_Surface* s = fonts.Render("Hi", regular);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->w, 10);
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
    // The caller owns the rendered surface and must free it.
    SDL_FreeSurface(s);
    EXPECT_EQ(fonts.Render("", regular), nullptr);
}

TEST(FontLibrary, FamilyNamesPickVariantFilesAndNeverLeaveTheFontFolders) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.FileFor({"DejaVuSans", 20, true, true}).filename(), "DejaVuSans-BoldOblique.ttf");
    EXPECT_EQ(fonts.FileFor({"DejaVuSerif", 20, false, true}).filename(), "DejaVuSerif-Italic.ttf");
    // Unknown names, paths and the empty name all end at the default file.
    for (const char* family : {"NoSuchFont", "../../../etc/passwd", "/etc/passwd", ""}) {
        EXPECT_EQ(fonts.FileFor({family, 20, false, false}).filename(), "DejaVuSans.ttf") << family;
    }
}

TEST(FontLibrary, WithoutFontFilesTextIsEstimatedAndNotDrawn) {
    FontLibrary fonts({"/nonexistent-font-folder"});
    EXPECT_FALSE(fonts.HasFonts());
    // The estimate is 0.55 of the pixel size per character: 4 * 10 * 0.55 = 22.
    EXPECT_FLOAT_EQ(fonts.Width("abcd", {"DejaVuSans", 10, false, false}), 22);
    EXPECT_EQ(fonts.Render("abcd", {"DejaVuSans", 10, false, false}), nullptr);
}

}  // namespace
