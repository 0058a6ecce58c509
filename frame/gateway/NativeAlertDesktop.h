#pragma once
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"
#include "frame/gateway/INativeAlert.h"
#include "frame/gateway/INativeAlertPresenter.h"

namespace Korvane::Gateway {

// The phone's two-button alert on the desktop: lives for the whole process and shows each question through
// the presenter that the persistent root registers. With no presenter (a headless run without the root) the
// question is answered as dismissed on the next frame, so no caller is left waiting.
class NativeAlertDesktop final : public INativeAlert {
public:
    void SetTheme(int theme) override { this->theme = theme; }
    void Show(const std::string& title, const std::string& message, const std::string& positiveButton,
              const std::string& negativeButton) override;
    const Engine::Observable<std::string>& OnButtonClicked() const override { return onButtonClicked; }
    const Engine::Observable<Engine::Unit>& OnDismissed() const override { return onDismissed; }

    void SetPresenter(INativeAlertPresenter* value) { presenter = value; }
    INativeAlertPresenter* Presenter() const { return presenter; }
    // The presenter's answers.
    void Choose(const std::string& buttonText) { onButtonClicked.OnNext(buttonText); }
    void Dismiss() { onDismissed.OnNext(); }
    int Theme() const { return theme; }

private:
    INativeAlertPresenter* presenter = nullptr;
    Engine::Subject<std::string> onButtonClicked;
    Engine::Subject<Engine::Unit> onDismissed;
    int theme = 0;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
