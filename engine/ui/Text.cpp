/*
 * Holds a label's state and works out its size. The setters store a value and mark the label for
 * redraw; those for text, font, size and bold also request a layout rebuild. Runs() turns the
 * stored string into styled pieces, which the built-in estimate adds up line by line. Measure()
 * prefers an installed measurer to that estimate, and PreferredSize() builds on Measure(). The
 * measurer sits in one slot shared by all labels.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {
namespace {
// Built on first use, so it can be filled at any point of start-up. It begins empty, which
// Measure() takes as the sign to estimate.
Text::Measurer& MeasurerSlot() {
    static Text::Measurer measurer;
    return measurer;
}

// An estimate for runs without a font engine (headless tests): 0.55 x size a code point, 1.2 x size a line.
Vector2 Estimate(const Text& label, float maxWidth) {
    float widest = 0;
    float lineWidth = 0;
    float lineHeight = 0;
    float height = 0;
    // A line without characters or sprites has no height of its own and takes the label's font
    // size: at size 36 and spacing 1 it adds 43.2.
    auto endLine = [&] {
        widest = std::max(widest, lineWidth);
        height += (lineHeight > 0 ? lineHeight : label.FontSize()) * 1.2f * label.LineSpacing();
        lineWidth = 0;
        lineHeight = 0;
    };
    for (const TextRun& run : label.Runs()) {
        if (run.IsSprite()) {
            lineWidth += run.size;
            lineHeight = std::max(lineHeight, run.size);
            continue;
        }
        for (size_t i = 0; i < run.text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(run.text[i]);
            if (c == '\n') {
                endLine();
                continue;
            }
            if ((c & 0xC0) == 0x80) continue;  // continuation byte of a code point
            float w = run.size * 0.55f;
            // Breaks before the character that would overflow: at size 20 each is 11 wide, so a
            // limit of 30 takes two (22) and the third (33) starts a new line. The lineWidth > 0
            // test keeps at least one character on a line when the limit is narrower than that.
            if (maxWidth > 0 && label.Wrap() && lineWidth + w > maxWidth && lineWidth > 0) endLine();
            lineWidth += w;
            lineHeight = std::max(lineHeight, run.size);
        }
    }
    // The last line has no newline to close it. Text without runs therefore measures zero wide but
    // one line high.
    endLine();
    return {widest, height};
}
}  // namespace

void Text::Relayout() {
    if (auto* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Text::SetMeasurer(Measurer measurer) { MeasurerSlot() = std::move(measurer); }

void Text::SetText(std::string value) {
    // Setting the same text again, even every frame, costs neither a redraw nor a layout rebuild.
    if (text == value) return;
    text = std::move(value);
    MarkForRedraw();
    Relayout();
}

void Text::SetFont(std::string value) {
    if (font == value) return;
    font = std::move(value);
    MarkForRedraw();
    Relayout();
}

void Text::SetFontSize(float value) {
    if (fontSize == value) return;
    fontSize = value;
    MarkForRedraw();
    Relayout();
}

void Text::SetBold(bool value) {
    if (bold == value) return;
    bold = value;
    MarkForRedraw();
    Relayout();
}

void Text::SetItalic(bool value) {
    if (italic == value) return;
    italic = value;
    MarkForRedraw();
}

void Text::SetAlignment(TextAnchor value) {
    if (alignment == value) return;
    alignment = value;
    MarkForRedraw();
}

void Text::SetRichTextEnabled(bool value) {
    if (richText == value) return;
    richText = value;
    MarkForRedraw();
}

void Text::SetWrap(bool value) {
    if (wrap == value) return;
    wrap = value;
    MarkForRedraw();
}

void Text::SetLineSpacing(float value) {
    if (lineSpacing == value) return;
    lineSpacing = value;
    MarkForRedraw();
}

void Text::SetAutoSize(bool value, float minSize) {
    autoSize = value;
    minFontSize = minSize;
    MarkForRedraw();
}

void Text::SetSprites(std::shared_ptr<const InlineSpriteSet> value) {
    sprites = std::move(value);
    MarkForRedraw();
}

SpritePtr Text::FindInlineSprite(const std::string& name) const {
    // Null means either that no set is assigned or that the name is not in it.
    if (!sprites) return nullptr;
    auto it = sprites->find(name);
    return it == sprites->end() ? nullptr : it->second;
}

std::vector<TextRun> Text::Runs() const {
    RichText::Style style{GetColor(), fontSize, bold, italic};
    if (richText) return RichText::Parse(text, style);
    // Empty plain text gives no runs at all, not one empty run.
    if (text.empty()) return {};
    return {TextRun{text, style.color, style.size, bold, italic, {}}};
}

std::string Text::VisibleText() const { return richText ? RichText::StripTags(text) : text; }

Vector2 Text::Measure(float maxWidth) const {
    const auto& measurer = MeasurerSlot();
    return measurer ? measurer(*this, maxWidth) : Estimate(*this, maxWidth);
}

Vector2 Text::PreferredSize() const {
    auto* rect = GetRectTransform();
    // Width unwrapped; height as wrapped at the current width.
    Vector2 size = Measure(0);
    float width = wrap && rect ? rect->Width() : 0;
    // The second measurement changes only the height: text 300 wide in a rectangle 200 wide still
    // reports 300, with the height it has when wrapped at 200.
    if (width > 0 && size.x > width) size.y = Measure(width).y;
    return size;
}

}  // namespace Engine
