#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"

namespace Engine {

// Scales a root canvas so that a layout made for a reference resolution fits the screen: with match 0 the
// canvas width equals the reference width, with 1 its height equals the reference height; values between
// blend the two on a logarithmic scale. ConstantPixelSize uses a fixed factor instead.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode Mode() const { return mode; }
    void SetMode(ScaleMode value) { mode = value; ++version; }
    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; ++version; }
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = value < 0 ? 0 : value > 1 ? 1 : value; ++version; }
    float ConstantScaleFactor() const { return constantScale; }
    void SetConstantScaleFactor(float value) { constantScale = value > 0 ? value : 1; ++version; }

    // The factor for the current screen size.
    float ScaleFactor() const;
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    uint64_t Version() const { return version; }

private:
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float match = 0;
    float constantScale = 1;
    uint64_t version = 1;
};

}  // namespace Engine
