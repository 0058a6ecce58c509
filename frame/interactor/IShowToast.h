#pragma once
#include <optional>
#include <string>

#include "frame/entity/ToastIcon.h"

namespace Korvane::Interactor {

// The app-wide toast: a panel that slides in from the top edge, stays about three seconds and slides out.
// A message of none is a failure that carried no text.
class IShowToast {
public:
    virtual ~IShowToast() = default;
    // A negative toast with an empty or missing message is shown as the connection-error dialog instead, whose
    // "Try again" reboots the client softly.
    virtual void Show(bool positive, const std::optional<std::string>& message) = 0;
    // The message preceded by the icon at 150 % size.
    virtual void ShowWithIcon(bool positive, Entity::ToastIcon icon, const std::optional<std::string>& message) = 0;
    // A negative toast with the wifi icon: "Server returned an error: " followed by the error.
    virtual void ShowServerError(const std::optional<std::string>& error) = 0;
    // Shows nothing (developer builds once used it).
    virtual void ShowForDebug(bool positive, const std::optional<std::string>& message) = 0;
};

}  // namespace Korvane::Interactor
