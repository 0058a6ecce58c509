#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/window/IFontMetrics.h"

namespace Engine {

// One placed piece of a laid-out label: a stretch of text in one face, or an inline sprite. Positions are in
// pixels from the top-left corner of the label's rectangle, y down; `baseline` is the y of the text's baseline.
struct TextPiece {
    std::string text;
    FontFace face;
    Color color;
    std::string sprite;  // set for an inline sprite
    float x = 0;
    float top = 0;
    float baseline = 0;
    float width = 0;
    float height = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> pieces;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
    float fontScale = 1;  // the factor auto size applied to every run (1 without auto size)
};

struct TextLayoutOptions {
    std::string family = "DejaVuSans";
    float pixelsPerUnit = 1;  // canvas scale: run sizes are canvas units, layout is in pixels
    float boxWidth = 0;       // pixels; 0 or below: no wrapping and no horizontal alignment box
    float boxHeight = 0;
    bool wrap = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool autoSize = false;
    float minSize = 10;   // canvas units
    float baseSize = 36;  // the label's own size (auto size shrinks from here)
    // Width of an inline sprite for a line height of 1, per sprite name; 1 when unknown.
    std::function<float(const std::string&)> spriteAspect;
};

// Lays styled runs out in lines: breaks at spaces when a line would pass the box width (a word longer than
// the box is broken between characters), starts a new line at '\n', aligns lines and the block inside the
// box, and with auto size shrinks every run in steps of one unit until the text fits the box.
class TextLayout {
public:
    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                                   IFontMetrics& metrics);
};

}  // namespace Engine
