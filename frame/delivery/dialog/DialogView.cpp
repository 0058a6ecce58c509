#include "frame/delivery/dialog/DialogView.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "frame/delivery/dialog/ReportedText.h"
#include "frame/gateway/INativeAlert.h"
#include "telemetry/interactor/IReportEventRebootSafe.h"

namespace Korvane::Delivery {

namespace {

constexpr Engine::TaggedLog ClassLog{"DialogView"};

constexpr const char* NoStack = "No Stack";
}

void DialogView::Inject(Engine::Resolver& resolve) {
    // Both may be missing in a container that does not bind them: the dialog then shows without reporting and
    // a native question answers as cancelled.
    reportEventSafe = resolve.TryGet<Interactor::Tracking::IReportEventRebootSafe>();
    nativeAlert = resolve.TryGet<Gateway::INativeAlert>();
}

void DialogView::Start() {
    UIView::Start();
    if (!shown && root != nullptr) root->SetActive(false);
}

void DialogView::OnDestroy() { nativeSubscriptions.Dispose(); }

bool DialogView::IsShown() const { return root != nullptr && root->ActiveSelf(); }

bool DialogView::IsSpinnerShown() const { return buttonWithSpinner != nullptr && buttonWithSpinner->ActiveSelf(); }

void DialogView::Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
                      std::function<void()> callback, bool hideOnClick) {
    ClassLog.Info("ShowDialog: " + title + ", " + message);
    if (buttonWithSpinner != nullptr) buttonWithSpinner->SetActive(false);
    clickCallback = std::move(callback);
    if (titleText != nullptr) titleText->SetText(title);
    if (messageText != nullptr) messageText->SetText(message);
    if (buttonText != nullptr) buttonText->SetText(buttonLabel);
    if (root != nullptr) root->SetActive(true);
    shown = true;
    ViewWillAppear(nullptr);
    if (Engine::Canvas* canvas = FirstCanvas()) canvas->SetEnabled(true);
    if (Engine::Camera* camera = GetCamera()) camera->SetEnabled(true);
    if (graphicRaycaster != nullptr) graphicRaycaster->SetEnabled(true);
    hasTohideOnClick = hideOnClick;
    if (reportEventSafe != nullptr) {
        reportEventSafe->Report("ShowPopUp: " + ReportedText::Of(title), "Message",
                                ReportedText::Of(message) + " Stack: " + NoStack,
                                Entity::Telemetry::TelemetryEventType::Ui);
    }
}

void DialogView::ShowWithSpinner(const std::string& title, const std::string& message, const std::string& buttonLabel,
                                 std::function<void()> callback) {
    Show(title, message, buttonLabel, std::move(callback), false);
}

void DialogView::ShowOnlySpinner(const std::string& title, const std::string& message) {
    Show(title, message, "", nullptr, false);
}

void DialogView::HideShownWithSpinner() {
    if (!hasTohideOnClick) Hide();
}

void DialogView::OnClick() {
    if (hasTohideOnClick) {
        Hide();
    } else if (buttonWithSpinner != nullptr) {
        buttonWithSpinner->SetActive(true);
    }
    // The callback may show another dialog; it runs from a copy.
    if (auto callback = clickCallback) callback();
}

void DialogView::Hide() {
    const bool wasShown = IsShown();
    if (root != nullptr) root->SetActive(false);
    shown = false;
    if (!wasShown) return;
    ClassLog.Info("ShowDialog: Will hide");
    if (reportEventSafe != nullptr) {
        reportEventSafe->Report("HidePopUp", "stack", NoStack, Entity::Telemetry::TelemetryEventType::Ui);
    }
}

void DialogView::AskConfirmation(const std::string& title, const std::string& message, const std::string& buttonLabel,
                                 std::function<void(bool cancelled)> callback) {
    // A new question replaces one still open: the earlier caller hears "cancelled" (after the new question is
    // set up, so it may ask again) instead of waiting for an answer that can no longer come.
    auto replaced = std::move(nativeDialogCallback);
    nativeDialogCallback = std::move(callback);
    dialogButtonText = buttonLabel;
    nativeSubscriptions.Dispose();
    if (nativeAlert == nullptr) {
        // No alert to ask with: answer at once as cancelled, so the caller is not left waiting.
        ClassLog.Warning("No native alert available; the question counts as cancelled");
        AnswerNativeQuestion(true);
    } else {
        nativeAlert->OnButtonClicked()
            .Subscribe(Life().Guard([this](const std::string& chosen) { OnNativeButtonClicked(chosen); }))
            .AddTo(nativeSubscriptions);
        nativeAlert->OnDismissed()
            .Subscribe(Life().Guard([this](const Engine::Unit&) { OnNativeDismissed(); }))
            .AddTo(nativeSubscriptions);
        nativeAlert->Show(title, message, buttonLabel, CancelText);
    }
    if (replaced) replaced(true);
}

void DialogView::OnNativeButtonClicked(const std::string& chosen) {
    // Only the question's own button confirms; "Cancel" and any other answer count as cancelled, so no caller
    // is left waiting.
    AnswerNativeQuestion(chosen != dialogButtonText);
}

void DialogView::OnNativeDismissed() { AnswerNativeQuestion(true); }

void DialogView::AnswerNativeQuestion(bool cancelled) {
    nativeSubscriptions.Dispose();
    auto callback = std::move(nativeDialogCallback);
    nativeDialogCallback = nullptr;
    if (callback) callback(cancelled);
}

}  // namespace Korvane::Delivery
