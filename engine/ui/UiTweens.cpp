/*
 * Builds tweens that each animate one property of a canvas component. Every factory gives
 * Tweens::To a getter, a setter, the end value and the duration, then passes the result to
 * Tweens::Linked with the component. The lambdas capture the component by reference and do not
 * keep it alive, so they rely on that link to end the tween with it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine {
std::shared_ptr<ValueTween<float>> UiTweens::Fade(CanvasGroup& g, float alpha, double duration) {
    return Tweens::Linked(Tweens::To<float>([&g] { return g.Alpha(); }, [&g](const float& a) { g.SetAlpha(a); }, alpha,
                                    duration),
                  g);
}

std::shared_ptr<ValueTween<float>> UiTweens::Fade(Graphic& g, float alpha, double duration) {
    return Tweens::Linked(Tweens::To<float>([&g] { return g.GetColor().a; }, [&g](const float& a) { g.SetAlpha(a); }, alpha,
                                    duration),
                  g);
}

// Animates the whole colour, alpha included, so a Fade() running on the same graphic competes for
// the same alpha.
std::shared_ptr<ValueTween<Color>> UiTweens::ColorTo(Graphic& g, Color color, double duration) {
    return Tweens::Linked(Tweens::To<Color>([&g] { return g.GetColor(); }, [&g](const Color& c) { g.SetColor(c); }, color,
                                    duration),
                  g);
}

std::shared_ptr<ValueTween<float>> UiTweens::FillAmount(Image& image, float amount, double duration) {
    return Tweens::Linked(Tweens::To<float>([&image] { return image.FillAmount(); },
                                    [&image](const float& a) { image.SetFillAmount(a); }, amount, duration),
                  image);
}

}  // namespace Engine
