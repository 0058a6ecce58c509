#include "frame/gateway/NativeAlertDesktop.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"NativeAlert"};
}  // namespace

int NativeAlertDesktop::Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                             const std::string& negativeButton) {
    const int question = ++lastQuestion;
    const int replaced = openQuestion;
    openQuestion = question;
    if (presenter != nullptr) {
        presenter->Present(title, message, positiveButton, negativeButton);
    } else {
        ClassLog.Warning("Nothing can show the question; it counts as dismissed");
    }
    // Answers never arrive inside Show: the replaced question (no longer on screen) and a question nothing can
    // show hear their dismissal on the next frame.
    auto later = [this, replaced, question, shown = presenter != nullptr] {
        if (replaced != 0) onDismissed.OnNext(replaced);
        if (!shown) DismissQuestion(question);
    };
    if (replaced == 0 && presenter != nullptr) return question;
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) {
        loop->GetScheduler().NextFrame(later, &life);
    } else {
        later();
    }
    return question;
}

void NativeAlertDesktop::Choose(const std::string& buttonText) {
    if (openQuestion == 0) return;
    const int question = openQuestion;
    openQuestion = 0;
    onButtonClicked.OnNext(NativeAlertChoice{question, buttonText});
}

void NativeAlertDesktop::Dismiss() { DismissQuestion(openQuestion); }

void NativeAlertDesktop::DismissQuestion(int question) {
    if (question == 0 || question != openQuestion) return;
    openQuestion = 0;
    onDismissed.OnNext(question);
}

}  // namespace Korvane::Gateway
