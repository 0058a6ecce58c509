/*
 * Shows a two-button question and passes at most one outcome per showing to the desktop alert
 * layer. Inject registers the panel as that layer's presenter, Present fills and shows it, and a
 * tap on a button or the backdrop ends in Answer. The presenting flag links them: Present sets it,
 * Answer clears it, and a tap while it is clear does nothing.
 */
#include "frame/delivery/dialog/NativeAlertPanel.h"

#include "engine/core/Resolver.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "frame/gateway/NativeAlertDesktop.h"

namespace Korvane::Delivery {

void NativeAlertPanel::Inject(Engine::Resolver& resolve) {
    alert = resolve.TryGet<Gateway::NativeAlertDesktop>();
    if (alert != nullptr) alert->SetPresenter(this);
}

void NativeAlertPanel::Awake() {
    UIView::Awake();
    auto wire = [this](Engine::Button* button, bool positive, bool dismiss) {
        if (button == nullptr) return;
        button->OnClick().Subscribe(Life().Guard([this, positive, dismiss](const Engine::Unit&) {
            if (dismiss) {
                Answer(nullptr);
            } else {
                const Engine::Text* label = positive ? positiveText : negativeText;
                // The label is read at tap time, and a missing one gives an empty string, which
                // still counts as a choice. Only the null pointer means dismissal.
                const std::string text = label != nullptr ? label->GetText() : std::string();
                Answer(&text);
            }
        }));
    };
    wire(positiveButton, true, false);
    wire(negativeButton, false, false);
    wire(outside, false, true);
}

void NativeAlertPanel::Start() {
    UIView::Start();
    // A question presented before Start has run must stay visible, hence the check.
    if (!presenting && root != nullptr) root->SetActive(false);
}

void NativeAlertPanel::OnDestroy() {
    // Unregisters only itself, so a panel registered later keeps its place.
    if (alert != nullptr && alert->Presenter() == this) alert->SetPresenter(nullptr);
    // A question still on screen when the root goes is answered, so its caller is not left waiting.
    if (presenting) Answer(nullptr);
}

bool NativeAlertPanel::IsPresenting() const { return presenting; }

void NativeAlertPanel::Present(const std::string& title, const std::string& message, const std::string& positive,
                               const std::string& negative) {
    // The device's own dialog shows its texts as they are; so does this stand-in (names in them are players').
    if (titleText != nullptr) {
        titleText->SetRichTextEnabled(false);
        titleText->SetText(title);
    }
    if (messageText != nullptr) {
        messageText->SetRichTextEnabled(false);
        messageText->SetText(message);
    }
    if (positiveText != nullptr) positiveText->SetText(positive);
    if (negativeText != nullptr) negativeText->SetText(negative);
    presenting = true;
    if (root != nullptr) root->SetActive(true);
    ViewWillAppear(nullptr);
    SetVisible(true);
    ViewAppeared();
}

void NativeAlertPanel::Answer(const std::string* chosen) {
    if (!presenting) return;
    // Cleared before the alert layer is called, so a new question presented from within that call
    // keeps its own flag.
    presenting = false;
    if (root != nullptr) root->SetActive(false);
    if (!IsDestroyed()) {
        ViewWillDisappear();
        SetVisible(false);
        ViewDisappeared(nullptr);
    }
    if (alert == nullptr) return;
    if (chosen != nullptr) {
        alert->Choose(*chosen);
    } else {
        alert->Dismiss();
    }
}

}  // namespace Korvane::Delivery
