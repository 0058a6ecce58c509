#pragma once
#include <string>
#include <string_view>

namespace Engine {

// A font at one pixel size: family name, bold and italic.
struct FontFace {
    std::string family;
    int pixelSize = 16;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

struct LineMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below the baseline, pixels (positive)
    float lineSkip = 0; // from one baseline to the next
};

// What text layout needs to know of fonts; the window's font library answers with real fonts.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    virtual float Width(std::string_view utf8, const FontFace& face) = 0;
    virtual LineMetrics Metrics(const FontFace& face) = 0;
};

}  // namespace Engine
