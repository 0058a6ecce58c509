#pragma once
#include <functional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "frame/delivery/views/UIView.h"
#include "frame/interactor/IShowDialog.h"

namespace Engine {
class GameObject;
class GraphicRaycaster;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class INativeAlert;
}
namespace Korvane::Interactor::Tracking {
class IReportEventRebootSafe;
}

namespace Korvane::Delivery {

// The app-wide modal dialog of the persistent root: a title, a message and one button, which either hides the
// dialog or turns into a spinner while the action behind it runs; also the native yes/cancel question. Every
// dialog shown and hidden goes to the reboot-safe telemetry queue, so the last dialogs before a soft reboot or
// a crash are still reported.
class DialogView final : public Views::UIView, public Interactor::IShowDialog {
public:
    static constexpr const char* CancelText = "Cancel";

    // Editor fields: objects under the view.
    Engine::GameObject* root = nullptr;  // the panel; active while a dialog is shown
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Text* buttonText = nullptr;
    Engine::GraphicRaycaster* graphicRaycaster = nullptr;
    Engine::GameObject* buttonWithSpinner = nullptr;

    void Inject(Engine::Resolver& resolve) override;

    void Show(const std::string& title, const std::string& message, const std::string& buttonLabel,
              std::function<void()> clickCallback, bool hideOnClick) override;
    void ShowWithSpinner(const std::string& title, const std::string& message, const std::string& buttonLabel,
                         std::function<void()> clickCallback) override;
    void ShowOnlySpinner(const std::string& title, const std::string& message) override;
    void HideShownWithSpinner() override;
    void AskConfirmation(const std::string& title, const std::string& message, const std::string& buttonLabel,
                         std::function<void(bool cancelled)> callback) override;

    // The dialog's button.
    void OnClick();
    void Hide();

    bool IsShown() const;
    bool IsSpinnerShown() const;
    bool HidesOnClick() const { return hasTohideOnClick; }
    bool IsAskingNatively() const { return nativeSubscriptions.Count() != 0; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnNativeButtonClicked(const std::string& chosen);
    void OnNativeDismissed();
    void AnswerNativeQuestion(bool cancelled);

    Interactor::Tracking::IReportEventRebootSafe* reportEventSafe = nullptr;
    Gateway::INativeAlert* nativeAlert = nullptr;
    std::string dialogButtonText;
    std::function<void()> clickCallback;
    bool hasTohideOnClick = false;
    std::function<void(bool)> nativeDialogCallback;
    int nativeQuestion = 0;  // the alert's tag of the open question
    Engine::CompositeDisposable nativeSubscriptions;
    bool shown = false;
};

}  // namespace Korvane::Delivery
