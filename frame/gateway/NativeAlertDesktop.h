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
    int Show(const std::string& title, const std::string& message, const std::string& positiveButton,
             const std::string& negativeButton) override;
    const Engine::Observable<NativeAlertChoice>& OnButtonClicked() const override { return onButtonClicked; }
    const Engine::Observable<int>& OnDismissed() const override { return onDismissed; }

    void SetPresenter(INativeAlertPresenter* value) { presenter = value; }
    INativeAlertPresenter* Presenter() const { return presenter; }
    // The presenter's answers, for the question on screen; nothing when none is.
    void Choose(const std::string& buttonText);
    void Dismiss();
    int Theme() const { return theme; }
    // The tag of the question on screen (0: none).
    int OpenQuestion() const { return openQuestion; }

private:
    void DismissQuestion(int question);

    INativeAlertPresenter* presenter = nullptr;
    Engine::Subject<NativeAlertChoice> onButtonClicked;
    Engine::Subject<int> onDismissed;
    int theme = 0;
    int lastQuestion = 0;
    int openQuestion = 0;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
