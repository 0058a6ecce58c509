#pragma once
#include <functional>
#include <string>

namespace Korvane::Interactor {

// The app-wide modal dialog (title, message and one button) and the phone's native yes/cancel question.
// Every dialog shown or hidden is recorded in the reboot-safe telemetry queue.
class IShowDialog {
public:
    virtual ~IShowDialog() = default;
    // With hideOnClick the button hides the dialog and then runs the callback; without it the button turns
    // into a spinner, runs the callback, and the dialog stays until HideShownWithSpinner.
    virtual void Show(const std::string& title, const std::string& message, const std::string& buttonText,
                      std::function<void()> clickCallback, bool hideOnClick) = 0;
    virtual void ShowWithSpinner(const std::string& title, const std::string& message, const std::string& buttonText,
                                 std::function<void()> clickCallback) = 0;
    // No button text, no callback: a dialog that only waits.
    virtual void ShowOnlySpinner(const std::string& title, const std::string& message) = 0;
    // Hides the dialog only when it was not shown hide-on-click.
    virtual void HideShownWithSpinner() = 0;
    // The native alert with `buttonText` and "Cancel": callback(false) for the button, callback(true) for
    // "Cancel", a dismissal or any other answer.
    virtual void AskConfirmation(const std::string& title, const std::string& message, const std::string& buttonText,
                                 std::function<void(bool cancelled)> callback) = 0;
};

}  // namespace Korvane::Interactor
