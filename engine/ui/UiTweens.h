#pragma once
#include <memory>

#include "engine/scene/Color.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;

// Tweens of canvas things, linked to the component's life (it ends with its object too) and targeted at the component (so
// Tweens::KillTweensOf(&group) stops them), like the transform shortcuts.
class UiTweens {
public:
    static std::shared_ptr<ValueTween<float>> Fade(CanvasGroup& group, float alpha, double duration);
    static std::shared_ptr<ValueTween<float>> Fade(Graphic& graphic, float alpha, double duration);
    static std::shared_ptr<ValueTween<Color>> ColorTo(Graphic& graphic, Color color, double duration);
    static std::shared_ptr<ValueTween<float>> FillAmount(Image& image, float amount, double duration);
};

}  // namespace Engine
