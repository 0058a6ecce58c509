/*
 * Breaks styled runs of text and inline sprites into lines and places them in a box. Runs are cut
 * into tokens, each measured in its run's font, and a greedy pass fills the lines. Each line then
 * gets a baseline, its tokens are merged into positioned pieces, and alignment shifts them
 * sideways; the vertical shift waits until the full height is known. With auto-size on, the whole
 * layout is repeated at smaller sizes until it fits.
 */
#include "engine/window/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct Token {
    enum Kind { Word, Space, Newline, Sprite } kind;
    // Index into the runs, and equally into the faces that LayoutAt builds one per run.
    size_t run;
    std::string text;
    float width = 0;
};

// Byte count of a UTF-8 character, read from the top bits of its first byte: 0xC3 >> 5 is 0x6, so
// two. It is at least 1, which keeps the cutting loop in LayoutAt moving.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts as one character
}

// Words are not joined across runs, so a line may wrap where the style changes inside a word.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].IsSprite()) {
            tokens.push_back({Token::Sprite, r, {}});
            continue;
        }
        const std::string& s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                tokens.push_back({Token::Newline, r, {}});
                ++i;
            } else if (s[i] == ' ' || s[i] == '\t') {
                size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
                // A tab counts as one space: a tab and two spaces become three spaces.
                tokens.push_back({Token::Space, r, std::string(j - i, ' ')});
                i = j;
            } else if (s[i] == '\r') {
                // Dropped, so "\r\n" yields a single newline.
                ++i;
            } else {
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
                tokens.push_back({Token::Word, r, s.substr(i, j - i)});
                i = j;
            }
        }
    }
    return tokens;
}

struct Line {
    std::vector<Token> tokens;
    float width = 0;
};

void TrimTrailingSpaces(Line& line) {
    while (!line.tokens.empty() && line.tokens.back().kind == Token::Space) {
        line.width -= line.tokens.back().width;
        line.tokens.pop_back();
    }
}

TextLayoutResult LayoutAt(const std::vector<TextRun>& runs, const TextLayoutOptions& o, IFontMetrics& metrics,
                          float scale) {
    TextLayoutResult result;
    result.fontScale = scale;
    std::vector<FontFace> faces;
    faces.reserve(runs.size());
    for (const TextRun& run : runs) {
        // Whole pixels, at least 1: size 20 at scale 0.5 with 1.5 pixels per unit gives 15.
        const int px = std::max(1, static_cast<int>(std::lround(run.size * scale * o.pixelsPerUnit)));
        faces.push_back({o.family, px, run.bold, run.italic});
    }
    std::vector<Token> tokens = Tokenize(runs);
    for (Token& t : tokens) {
        if (t.kind == Token::Word || t.kind == Token::Space) {
            t.width = metrics.Width(t.text, faces[t.run]);
        } else if (t.kind == Token::Sprite) {
            const LineMetrics m = metrics.Metrics(faces[t.run]);
            const float aspect = o.spriteAspect ? o.spriteAspect(runs[t.run].sprite) : 1.f;
            // A sprite is as tall as its run's font: ascent 16 and descent 4 with aspect 1.5 make
            // it 30 wide.
            t.width = aspect * (m.ascent + m.descent);
        }
    }

    const bool wrapping = o.wrap && o.boxWidth > 0;
    std::vector<Line> lines(1);
    // The run that began each line, parallel to lines; an empty line has no token to take its
    // height from and uses this run's font.
    std::vector<size_t> lineRun{tokens.empty() ? 0 : tokens.front().run};
    // Tells a line begun by wrapping, which drops leading spaces, from one begun by a newline,
    // which keeps them.
    bool wrappedStart = false;
    auto newLine = [&](size_t run, bool wrapped) {
        lines.emplace_back();
        lineRun.push_back(run);
        wrappedStart = wrapped;
    };
    for (Token& t : tokens) {
        Line* line = &lines.back();
        switch (t.kind) {
            case Token::Newline:
                newLine(t.run, false);
                break;
            case Token::Space:
                if (wrappedStart && line->tokens.empty()) break;  // a wrapped line starts at its first word
                line->tokens.push_back(t);
                line->width += t.width;
                break;
            case Token::Word:
            case Token::Sprite: {
                // A line holding only spaces is not wrapped, or an indented long word would leave
                // a blank line above it.
                const bool hasContent = std::any_of(line->tokens.begin(), line->tokens.end(),
                                                    [](const Token& x) { return x.kind != Token::Space; });
                if (wrapping && hasContent && line->width + t.width > o.boxWidth) {
                    TrimTrailingSpaces(*line);
                    newLine(t.run, true);
                    line = &lines.back();
                }
                if (wrapping && t.kind == Token::Word && line->width + t.width > o.boxWidth) {
                    // Too long for a line of its own: cut it between characters.
                    std::string rest = t.text;
                    while (!rest.empty()) {
                        size_t cut = 0;
                        std::string piece;
                        while (cut < rest.size()) {
                            const size_t len = std::min(Utf8Length(static_cast<unsigned char>(rest[cut])),
                                                        rest.size() - cut);
                            std::string longer = rest.substr(0, cut + len);
                            // The first character is taken even if it is wider than the box, so
                            // every round shortens the rest and the loop ends. With 12 wide
                            // characters in an empty line of a 50 wide box, four fit (48) and the
                            // fifth (60) stops the piece.
                            if (cut > 0 && line->width + metrics.Width(longer, faces[t.run]) > o.boxWidth) break;
                            cut += len;
                            piece = std::move(longer);
                        }
                        Token part{Token::Word, t.run, piece, metrics.Width(piece, faces[t.run])};
                        line->tokens.push_back(part);
                        line->width += part.width;
                        rest.erase(0, cut);
                        // The last piece leaves its line open, so the following tokens continue
                        // after it.
                        if (!rest.empty()) {
                            newLine(t.run, true);
                            line = &lines.back();
                        }
                    }
                    break;
                }
                line->tokens.push_back(t);
                line->width += t.width;
                wrappedStart = false;
                break;
            }
        }
    }

    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& line = lines[li];
        LineMetrics lm{};
        if (line.tokens.empty()) {
            // Without any runs there is no face either, and the single empty line has zero height.
            if (!faces.empty()) lm = metrics.Metrics(faces[std::min(lineRun[li], faces.size() - 1)]);
        }
        for (const Token& t : line.tokens) {
            const LineMetrics m = metrics.Metrics(faces[t.run]);
            // The largest values on the line win, so mixed sizes share one baseline: with ascents
            // 16 and 24 the baseline is 24 below the line's top, and the smaller text starts 8
            // down.
            lm.ascent = std::max(lm.ascent, m.ascent);
            lm.descent = std::max(lm.descent, m.descent);
            lm.lineSkip = std::max(lm.lineSkip, m.lineSkip);
        }
        const float baseline = y + lm.ascent;
        const size_t firstPiece = result.pieces.size();
        float x = 0;
        for (size_t k = 0; k < line.tokens.size(); ++k) {
            const Token& t = line.tokens[k];
            const TextRun& run = runs[t.run];
            const LineMetrics m = metrics.Metrics(faces[t.run]);
            if (t.kind == Token::Sprite) {
                result.pieces.push_back({{}, faces[t.run], run.color, run.sprite, x, baseline - m.ascent, baseline,
                                         t.width, m.ascent + m.descent});
                x += t.width;
                continue;
            }
            // Tokens of one run on one line become one piece.
            std::string text = t.text;
            while (k + 1 < line.tokens.size() && line.tokens[k + 1].run == t.run &&
                   line.tokens[k + 1].kind != Token::Sprite) {
                text += line.tokens[++k].text;
            }
            // The joined text is measured afresh, because its width can differ from the sum of its
            // tokens, for example through kerning.
            const float width = metrics.Width(text, faces[t.run]);
            result.pieces.push_back({text, faces[t.run], run.color, {}, x, baseline - m.ascent, baseline, width,
                                     m.ascent + m.descent});
            x += width;
        }
        line.width = x;
        if (o.boxWidth > 0) {
            // The free space is split by the anchor: a 70 wide line in a 100 wide box with factor
            // 0.5 moves right by 15. A line wider than the box gets a negative shift unless the
            // factor is 0.
            const float dx = (o.boxWidth - x) * AnchorX(o.alignment);
            for (size_t p = firstPiece; p < result.pieces.size(); ++p) result.pieces[p].x += dx;
        }
        result.width = std::max(result.width, x);
        y += lm.lineSkip * o.lineSpacing;
    }
    result.height = y;
    if (o.boxHeight > 0) {
        // Here y grows downward and the anchor is inverted: a factor of 1 leaves the text at the
        // top, 0 moves it to the bottom.
        const float dy = (o.boxHeight - y) * (1 - AnchorY(o.alignment));
        for (TextPiece& p : result.pieces) {
            p.top += dy;
            p.baseline += dy;
        }
    }
    return result;
}

}  // namespace

// Auto-size needs a positive base size and box height; otherwise one layout at scale 1 is the
// answer.
TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextLayoutOptions& o,
                                    IFontMetrics& metrics) {
    if (!o.autoSize || o.baseSize <= 0 || o.boxHeight <= 0) return LayoutAt(runs, o, metrics, 1);
    const float minSize = std::clamp(o.minSize, 1.f, o.baseSize);
    TextLayoutResult result;
    for (float size = o.baseSize;; size -= 1) {
        // Steps of 1 can jump past the minimum: from 12.5 with minimum 10 the sizes tried are
        // 12.5, 11.5, 10.5 and then 10 in place of 9.5.
        if (size < minSize) size = minSize;
        result = LayoutAt(runs, o, metrics, size / o.baseSize);
        // Up to half a unit of overflow still counts as fitting.
        const bool fitsHeight = result.height <= o.boxHeight + 0.5f;
        const bool fitsWidth = o.boxWidth <= 0 || result.width <= o.boxWidth + 0.5f;
        // The minimum size ends the search even when the text does not fit, so the result may
        // overflow the box.
        if ((fitsHeight && fitsWidth) || size <= minSize) break;
    }
    return result;
}

}  // namespace Engine
