/*
 * Checks line breaking, alignment, baselines, inline sprites and automatic sizing with made-up
 * font metrics, so every expected number can be worked out by hand. Each test fills in the
 * options, passes styled runs to TextLayout::Layout and compares the placed pieces or the size of
 * the block. No font files are needed.
 */
#include "engine/window/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using Engine::FontFace;
using Engine::LineMetrics;
using Engine::TextAnchor;
using Engine::TextLayout;
using Engine::TextLayoutOptions;
using Engine::TextRun;

// Every character half the pixel size wide (bold ones 0.6); ascent 0.8, descent 0.2, line skip 1.2 of it.
struct FixedMetrics : Engine::IFontMetrics {
    float Width(std::string_view text, const FontFace& face) override {
        // At the default size 10 a plain character is 5 wide and a bold one 6.
        return float(text.size()) * face.pixelSize * (face.bold ? 0.6f : 0.5f);
    }
    LineMetrics Metrics(const FontFace& face) override {
        // At size 10 this gives ascent 8, descent 2 and a line skip of 12, the numbers behind most
        // expectations below.
        return {0.8f * face.pixelSize, 0.2f * face.pixelSize, 1.2f * face.pixelSize};
    }
};

TextRun Styled(std::string text, float size = 10, bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    r.bold = bold;
    r.color = Engine::Color::White();
    return r;
}

std::vector<std::string> Texts(const Engine::TextLayoutResult& r) {
    std::vector<std::string> out;
    // Sprites appear in brackets, so text and sprites can be compared in one list in layout order.
    for (const auto& p : r.pieces) out.push_back(p.sprite.empty() ? p.text : "[" + p.sprite + "]");
    return out;
}

struct Fixture : testing::Test {
    FixedMetrics metrics;
    TextLayoutOptions options;
};

using TextLayoutLines = Fixture;

TEST_F(TextLayoutLines, BreaksAtSpacesAndCutsWordsLongerThanTheBox) {
    struct Case {
        std::string text;
        float box;
        std::vector<std::string> lines;
    };
    // A box of 40 holds eight characters of 5: "aaa bbb" takes 35, and adding " ccc" would make
    // 55. A box of 22 holds four, so ten letters split into 4, 4 and 2. A box width of 0 turns
    // wrapping off.
    for (const Case& c : {Case{"aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
                          Case{"aaa   bbb", 30, {"aaa", "bbb"}},  // spaces at a break vanish
                          Case{"abcdefghij", 22, {"abcd", "efgh", "ij"}},
                          Case{"ab\n\ncd", 100, {"ab", "cd"}},  // the empty line still takes its height
                          Case{"aaa bbb ccc", 0, {"aaa bbb ccc"}}}) {
        options.boxWidth = c.box;
        auto r = TextLayout::Layout({Styled(c.text)}, options, metrics);
        EXPECT_EQ(Texts(r), c.lines) << c.text;
    }
    options.boxWidth = 100;
    auto blank = TextLayout::Layout({Styled("ab\n\ncd")}, options, metrics);
    // The empty line makes no piece, so the second piece is already on the third line.
    ASSERT_EQ(blank.pieces.size(), 2u);
    EXPECT_FLOAT_EQ(blank.pieces[1].top, 24);  // two line skips of 12
    // Three lines of 12.
    EXPECT_FLOAT_EQ(blank.height, 36);
}

TEST_F(TextLayoutLines, WithoutWrappingALineRunsPastTheBox) {
    options.boxWidth = 20;
    options.wrap = false;
    auto r = TextLayout::Layout({Styled("aaa bbb ccc")}, options, metrics);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"aaa bbb ccc"}));
    // Eleven characters of 5, so the reported width may exceed the box.
    EXPECT_FLOAT_EQ(r.width, 55);
}

TEST_F(TextLayoutLines, AlignsEachLineAndTheBlockInTheBox) {
    options.boxWidth = 100;
    options.boxHeight = 100;
    struct Case {
        TextAnchor anchor;
        float firstX, secondX, firstTop;
    };
    // Lines "ab" (10 wide) and "abcd" (20 wide), 24 high in all.
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0, 0}, Case{TextAnchor::MiddleCenter, 45, 40, 38},
                   Case{TextAnchor::LowerRight, 90, 80, 76}}) {
        // Each line is aligned by its own width and the block by its total height. Centred, that
        // is (100 - 10) / 2 = 45, (100 - 20) / 2 = 40 and (100 - 24) / 2 = 38; at the lower right
        // it is 90, 80 and 76.
        options.alignment = c.anchor;
        auto r = TextLayout::Layout({Styled("ab\nabcd")}, options, metrics);
        ASSERT_EQ(r.pieces.size(), 2u);
        EXPECT_FLOAT_EQ(r.pieces[0].x, c.firstX) << int(c.anchor);
        EXPECT_FLOAT_EQ(r.pieces[1].x, c.secondX) << int(c.anchor);
        EXPECT_FLOAT_EQ(r.pieces[0].top, c.firstTop) << int(c.anchor);
    }
}

TEST_F(TextLayoutLines, RunsOfDifferentSizesShareTheBaselineOfTheirLine) {
    auto r = TextLayout::Layout({Styled("a", 10), Styled("B", 20, true), Styled("c", 10)}, options, metrics);
    ASSERT_EQ(r.pieces.size(), 3u);
    // The tallest ascent sets the baseline: 0.8 * 20 = 16. The small runs have an ascent of 8, so
    // their top is at 16 - 8 = 8.
    EXPECT_FLOAT_EQ(r.pieces[0].baseline, 16);
    EXPECT_FLOAT_EQ(r.pieces[1].baseline, 16);
    EXPECT_FLOAT_EQ(r.pieces[0].top, 8);
    EXPECT_FLOAT_EQ(r.pieces[1].top, 0);
    EXPECT_FLOAT_EQ(r.pieces[1].x, 5);
    EXPECT_FLOAT_EQ(r.pieces[2].x, 5 + 12);  // after the bold run's wider character
    EXPECT_TRUE(r.pieces[1].face.bold);
}

TEST_F(TextLayoutLines, CanvasScaleSetsThePixelSizeOfTheFont) {
    options.pixelsPerUnit = 2.5f;
    auto r = TextLayout::Layout({Styled("x", 10)}, options, metrics);
    EXPECT_EQ(r.pieces[0].face.pixelSize, 25);
}

TEST_F(TextLayoutLines, InlineSpritesTakeTheirAspectTimesTheLineHeight) {
    TextRun sprite;
    sprite.sprite = "heart";
    sprite.size = 10;
    options.spriteAspect = [](const std::string& name) { return name == "heart" ? 2.f : 1.f; };
    auto r = TextLayout::Layout({Styled("a"), sprite, Styled("b")}, options, metrics);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"a", "[heart]", "b"}));
    // Aspect 2 times 10, which is ascent plus descent and not the line skip of 12. The next piece
    // starts at 5 + 20 = 25.
    EXPECT_FLOAT_EQ(r.pieces[1].width, 20);
    EXPECT_FLOAT_EQ(r.pieces[2].x, 25);
}

TEST_F(TextLayoutLines, AutoSizeShrinksUntilTheTextFitsAndStopsAtTheMinimum) {
    options.boxWidth = 60;
    options.boxHeight = 30;
    options.autoSize = true;
    options.baseSize = 20;
    options.minSize = 4;
    // At size 20 each word needs its own line, 96 high in all. At 12 two words fit on a line,
    // giving 54 by 28.8, while 13 would be 31.2 high. The checks allow half a unit of slack.
    auto fitted = TextLayout::Layout({Styled("aaaa aaaa aaaa aaaa", 20)}, options, metrics);
    EXPECT_LT(fitted.fontScale, 1.f);
    EXPECT_LE(fitted.height, 30.5f);
    EXPECT_LE(fitted.width, 60.5f);
    // One unit larger would not fit.
    auto larger = options;
    larger.autoSize = false;
    // Turns the scale back into a font size before adding one unit.
    const float next = fitted.fontScale * 20 + 1;
    auto tooBig = TextLayout::Layout({Styled("aaaa aaaa aaaa aaaa", next)}, larger, metrics);
    EXPECT_TRUE(tooBig.height > 30.5f || tooBig.width > 60.5f);

    options.minSize = 15;
    auto floor = TextLayout::Layout({Styled("aaaa aaaa aaaa aaaa", 20)}, options, metrics);
    // 15 / 20: the minimum wins even though the text still overflows the box at that size.
    EXPECT_FLOAT_EQ(floor.fontScale, 0.75f);
}

}  // namespace
