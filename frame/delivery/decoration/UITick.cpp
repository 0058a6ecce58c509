/*
 * Shows one of two marks for a validity result, or neither; an unset image is skipped.
 */
#include "frame/delivery/decoration/UITick.h"

namespace Korvane::Delivery {

void UITick::SetIsValid(bool valid) {
    if (tick) tick->SetEnabled(valid);
    if (cross) cross->SetEnabled(!valid);
}

void UITick::Hide() {
    if (tick) tick->SetEnabled(false);
    if (cross) cross->SetEnabled(false);
}

}  // namespace Korvane::Delivery
