/*
 * Replaces the standard press colour and scale once the base class has started.
 */
#include "contest/delivery/UIHandChoiceButtonUxFeedbackOnClick.h"

namespace Korvane::Delivery::Game {

void UIHandChoiceButtonUxFeedbackOnClick::Start() {
    UIButtonUxFeedbackOnClick::Start();
    SetDarkColor(HandDarkColor);
    SetScaleFactor(HandScaleFactor);
}

}  // namespace Korvane::Delivery::Game
