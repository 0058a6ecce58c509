/*
 * Turns an icon into its sprite name; the switch has no default, so other values fall through to
 * std::to_string.
 */
#include "frame/entity/ToastIcon.h"

namespace Korvane::Entity {

std::string ToastIconName(ToastIcon icon) {
    switch (icon) {
        case ToastIcon::extraheart: return "extraheart";
        case ToastIcon::wifi: return "wifi";
        case ToastIcon::share: return "share";
    }
    return std::to_string(static_cast<int>(icon));
}

}  // namespace Korvane::Entity
