#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Color.h"

namespace Engine {

// One stretch of a label with a single style, or one inline sprite.
struct TextRun {
    std::string text;     // UTF-8, may hold '\n'; empty for a sprite
    Color color;
    float size = 0;
    bool bold = false;
    bool italic = false;
    std::string sprite;   // the inline sprite's name; set only for sprite runs

    bool IsSprite() const { return !sprite.empty(); }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The rich-text tags of labels: <color=#rrggbb>, <color=#rrggbbaa>, <color=name> ... </color>,
// <size=N> / <size=N%> ... </size>, <b> ... </b>, <i> ... </i>, <br>, and inline sprites <sprite name="x">
// (or <sprite="x">, <sprite name=x>). Closing tags restore the style before the matching opening one. A tag
// that is not one of these, or is malformed, is kept as literal text. Between <noparse> and </noparse> nothing
// is a tag: values from outside (names, server texts) go in such a literal region, see Literal.
class RichText {
public:
    struct Style {
        Color color = Color::White();
        float size = 36;
        bool bold = false;
        bool italic = false;
    };

    // Adjacent stretches of equal style are merged; empty stretches are dropped.
    static std::vector<TextRun> Parse(std::string_view text, const Style& base);
    // The text as shown, with the recognised tags removed (sprites become nothing).
    static std::string StripTags(std::string_view text);
    // `value` as a literal region, shown exactly as it is wherever it is put into a text with tags.
    static std::string Literal(std::string_view value);
    static constexpr std::string_view LiteralOpen = "<noparse>";
    static constexpr std::string_view LiteralClose = "</noparse>";
    // #rgb, #rrggbb, #rrggbbaa or a colour name (white, black, red, green, blue, yellow, orange, purple,
    // grey/gray, cyan, magenta, clear).
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Engine
