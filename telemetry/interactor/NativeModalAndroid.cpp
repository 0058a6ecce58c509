/*
 * Keeps one open question on the shared alert and routes its answer to one of two stored
 * callbacks. Initialize must run before answers can arrive; showing a dialog stores the callbacks
 * and the alert's id for the question. Button and dismissal signals are matched against that id,
 * then the chosen callback is taken out, the state is reset and the callback runs. An id of 0
 * means that no dialog is open.
 */
#include "telemetry/interactor/NativeModalAndroid.h"

#include "frame/gateway/INativeAlert.h"

namespace Korvane::Interactor::Mobile::Modal {

void NativeModalAndroid::Initialize() {
    alert.SetTheme(AlertTheme);
    // Dropping earlier subscriptions keeps a repeated Initialize from handling each answer twice.
    subscriptions.Dispose();
    alert.OnButtonClicked()
        .Subscribe([this](const Gateway::NativeAlertChoice& choice) { OnButton(choice); })
        .AddTo(subscriptions);
    alert.OnDismissed().Subscribe([this](int dismissed) { OnDismissed(dismissed); }).AddTo(subscriptions);
}

void NativeModalAndroid::Dispose() {
    subscriptions.Dispose();
    // An open question is forgotten here without running either callback.
    Reset();
}

void NativeModalAndroid::ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                                    const std::string& positiveButton,
                                                    const std::string& negativeButton, std::function<void()> onConfirm,
                                                    std::function<void()> onCancel) {
    // The open dialog's cancel must be taken out before the new one overwrites it; with no
    // question open there is nothing to replace.
    auto replaced = question != 0 ? std::move(cancel) : std::function<void()>();
    confirm = std::move(onConfirm);
    cancel = std::move(onCancel);
    posButton = positiveButton;
    question = alert.Show(title, message, positiveButton, negativeButton);
    // Runs last, when the new question's state is complete, so a callback that itself opens a
    // dialog replaces this one in the normal way.
    if (replaced) replaced();
}

void NativeModalAndroid::OnButton(const Gateway::NativeAlertChoice& choice) {
    if (question == 0 || choice.question != question) return;
    AlertButtonClicked(choice.buttonText);
}

void NativeModalAndroid::OnDismissed(int dismissed) {
    if (question == 0 || dismissed != question) return;
    PromptCancelled();
}

void NativeModalAndroid::AlertButtonClicked(const std::string& buttonText) {
    // With an empty confirm, even the positive text falls through to the cancel path.
    if (buttonText == posButton && confirm) {
        // Cleared before the call: the callback may open the next dialog.
        auto run = std::move(confirm);
        Reset();
        run();
        return;
    }
    PromptCancelled();
}

void NativeModalAndroid::PromptCancelled() {
    // Reset clears the member, so the callback is moved to a local first; it then sees the dialog
    // as closed and may open another.
    auto run = std::move(cancel);
    Reset();
    if (run) run();
}

void NativeModalAndroid::Reset() {
    confirm = nullptr;
    cancel = nullptr;
    question = 0;
}

}  // namespace Korvane::Interactor::Mobile::Modal
