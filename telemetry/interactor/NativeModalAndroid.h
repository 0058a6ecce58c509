#pragma once
#include <functional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "telemetry/interactor/NativeModalBase.h"

namespace Korvane::Gateway {
class INativeAlert;
struct NativeAlertChoice;
}  // namespace Korvane::Gateway

namespace Korvane::Interactor::Mobile::Modal {

// The confirmation dialog on the device's native alert. Only the positive button's text (compared exactly)
// confirms; the negative button, any other text and a dismissal cancel. Only answers to its own question
// count, since the alert is shared with other askers. A second dialog while one is open replaces it, and the
// replaced caller's cancel runs, so its locked button comes back.
class NativeModalAndroid final : public NativeModalBase {
public:
    static constexpr int AlertTheme = 3;

    explicit NativeModalAndroid(Gateway::INativeAlert& alert) : alert(alert) {}

    void Initialize() override;
    void Dispose() override;
    void ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                    const std::string& positiveButton, const std::string& negativeButton,
                                    std::function<void()> onConfirm, std::function<void()> onCancel) override;

    void AlertButtonClicked(const std::string& buttonText);
    void PromptCancelled();
    void Reset();
    bool IsOpen() const { return question != 0; }

private:
    void OnButton(const Gateway::NativeAlertChoice& choice);
    void OnDismissed(int dismissed);

    Gateway::INativeAlert& alert;
    std::function<void()> confirm;
    std::function<void()> cancel;
    std::string posButton;
    int question = 0;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Interactor::Mobile::Modal
