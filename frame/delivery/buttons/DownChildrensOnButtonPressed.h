#pragma once
#include <vector>

#include "frame/delivery/buttons/ButtonPressEffect.h"

namespace Korvane::Delivery {

// Sinks every layout rectangle under a button by `downAmount` while it is pressed. The release raises
// exactly the rectangles the press sank, so content shown, hidden or added meanwhile never drifts.
class DownChildrensOnButtonPressed final : public ButtonPressEffect {
public:
    float downAmount = 15;

protected:
    void PressDown() override;
    void Release() override;

private:
    std::vector<Moved> moved;
};

}  // namespace Korvane::Delivery
