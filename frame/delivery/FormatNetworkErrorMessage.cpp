/*
 * Builds the connection error text; the overload taking a code appends it, so 7 ends in "Error
 * code: 7".
 */
#include "frame/delivery/FormatNetworkErrorMessage.h"

namespace Korvane::Delivery {

std::string FormatNetworkErrorMessage::Format() { return "Unable to connect.\nCheck your internet connection\n"; }

std::string FormatNetworkErrorMessage::Format(int internalErrorCode) {
    return Format() + "\nError code: " + std::to_string(internalErrorCode);
}

}  // namespace Korvane::Delivery
