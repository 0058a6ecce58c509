/*
 * Passes a question to the registered presenter; with none it logs a warning and calls Dismiss
 * itself, on the next frame when a main loop is current and at once otherwise.
 */
#include "frame/gateway/NativeAlertDesktop.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"NativeAlert"};
}  // namespace

void NativeAlertDesktop::Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                              const std::string& negativeButton) {
    if (presenter != nullptr) {
        presenter->Present(title, message, positiveButton, negativeButton);
        return;
    }
    ClassLog.Warning("Nothing can show the question; it counts as dismissed");
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) {
        // The lambda holds this, so life is handed over with it.
        loop->GetScheduler().NextFrame([this] { Dismiss(); }, &life);
    } else {
        Dismiss();
    }
}

}  // namespace Korvane::Gateway
