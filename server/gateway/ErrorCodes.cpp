/*
 * Rewords two server error texts, matched exactly and by letter case; other texts, and none, pass
 * through unchanged.
 */
#include "server/gateway/ErrorCodes.h"

namespace Korvane::Gateway {

std::optional<std::string> ErrorCodes::GetErrorCopyForUser(const std::optional<std::string>& serverError) {
    if (serverError == "Already has referral") return "You have already referred someone";
    if (serverError == "Already has subscribed") return "You have already subscribed.";
    return serverError;
}

}  // namespace Korvane::Gateway
