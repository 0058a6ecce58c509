/*
 * Takes the press offset out of a layout group's top padding and adds it back on release.
 */
#include "frame/delivery/buttons/DownChildrensOnButtonPressedByPadding.h"

#include "engine/ui/LayoutGroup.h"

namespace Korvane::Delivery {

void DownChildrensOnButtonPressedByPadding::PressDown() {
    taken = 0;
    if (horizontalLayoutGroup == nullptr) return;
    // With the default 15 and three active rectangles, 45 is taken; the amount is kept because the
    // count may change before the release.
    taken = downAmount * int(ActiveDescendants().size());
    auto padding = horizontalLayoutGroup->Padding();
    padding.top -= taken;
    horizontalLayoutGroup->SetPadding(padding);
}

void DownChildrensOnButtonPressedByPadding::Release() {
    if (horizontalLayoutGroup != nullptr && taken != 0) {
        auto padding = horizontalLayoutGroup->Padding();
        padding.top += taken;
        horizontalLayoutGroup->SetPadding(padding);
    }
    taken = 0;
}

}  // namespace Korvane::Delivery
