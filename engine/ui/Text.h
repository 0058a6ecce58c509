#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Text;

// Inline sprites a label may name in its <sprite> tags.
using InlineSpriteSet = std::unordered_map<std::string, SpritePtr>;

// A text label: UTF-8 text (rich-text tags kept as given and interpreted when drawn, see RichText), font
// name, size in canvas units, bold/italic, alignment inside the rectangle, wrapping, line spacing, and an
// optional auto size that shrinks the font between a minimum and the set size to fit the rectangle.
class Text final : public Graphic {
public:
    // Measures laid-out text (width, height) for a maximum line width (<= 0: no wrapping); the window's
    // font engine installs the real one. The default estimates 0.55 x size per character, 1.2 x size a line.
    using Measurer = std::function<Vector2(const Text& label, float maxWidth)>;
    static void SetMeasurer(Measurer measurer);

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::string& Font() const { return font; }
    void SetFont(std::string value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    bool Italic() const { return italic; }
    void SetItalic(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    bool RichTextEnabled() const { return richText; }
    void SetRichTextEnabled(bool value);
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value, float minSize = 10);
    float MinFontSize() const { return minFontSize; }

    const std::shared_ptr<const InlineSpriteSet>& Sprites() const { return sprites; }
    void SetSprites(std::shared_ptr<const InlineSpriteSet> value);
    SpritePtr FindInlineSprite(const std::string& name) const;

    // The styled runs to draw (a single run of the whole text when rich text is off).
    std::vector<TextRun> Runs() const;
    // What the text shows without tags.
    std::string VisibleText() const;
    Vector2 PreferredSize() const override;
    Vector2 Measure(float maxWidth) const;

private:
    void Relayout();  // a size change of the text reaches the enclosing layout
    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 36;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    bool autoSize = false;
    float minFontSize = 10;
    std::shared_ptr<const InlineSpriteSet> sprites;
};

}  // namespace Engine
