#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/scene/Screen.h"

namespace Engine {

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blending on a log scale keeps a 2x wider and 2x shorter screen at the same scale with match 0.5.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float blended = logWidth + (logHeight - logWidth) * match;
    return std::pow(2.0f, blended);
}

float CanvasScaler::ScaleFactor() const {
    if (mode == ScaleMode::ConstantPixelSize) return constantScale;
    return ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, referenceResolution,
                    match);
}

}  // namespace Engine
