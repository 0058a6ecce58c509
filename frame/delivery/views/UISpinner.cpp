/*
 * Switches the image and the animator's flag separately, so either may be unset. The active state
 * is read from the image alone, so it is false without one.
 */
#include "frame/delivery/views/UISpinner.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery::ViewKit {

void UISpinner::Show() {
    if (image) image->SetEnabled(true);
    if (animator) animator->SetBool("spinning", true);
}

void UISpinner::Hide() {
    if (image) image->SetEnabled(false);
    if (animator) animator->SetBool("spinning", false);
}

bool UISpinner::isActive() const { return image != nullptr && image->Enabled(); }

}  // namespace Korvane::Delivery::ViewKit
