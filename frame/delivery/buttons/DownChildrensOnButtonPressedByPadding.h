#pragma once
#include "frame/delivery/buttons/ButtonPressEffect.h"

namespace Engine {
class HorizontalLayoutGroup;
}

namespace Korvane::Delivery {

// Sinks a button's row of content by lowering its layout group's top padding while pressed: by
// `downAmount` for every layout rectangle under the button. The release gives back exactly what the press
// took, however many rectangles there are by then.
class DownChildrensOnButtonPressedByPadding final : public ButtonPressEffect {
public:
    int downAmount = 15;
    Engine::HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;

protected:
    void PressDown() override;
    void Release() override;

private:
    int taken = 0;
};

}  // namespace Korvane::Delivery
