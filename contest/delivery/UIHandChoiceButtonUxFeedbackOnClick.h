#pragma once
#include "frame/delivery/buttons/UIButtonUxFeedbackOnClick.h"

namespace Korvane::Delivery::Game {

// The press feedback of the hand choice buttons: a lighter flash and a stronger squash than the standard one.
class UIHandChoiceButtonUxFeedbackOnClick final : public UIButtonUxFeedbackOnClick {
public:
    static constexpr Engine::Color HandDarkColor{0.8f, 0.8f, 0.8f, 1};
    static constexpr float HandScaleFactor = 0.22f;

protected:
    void Start() override;
};

}  // namespace Korvane::Delivery::Game
