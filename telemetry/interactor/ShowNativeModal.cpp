/*
 * Forwards confirmation questions to a native modal and unlocks buttons after a delay. Setup
 * stores the alert, and Initialize builds the modal on top of it, so it must come second. The
 * delayed unlocking does not use the modal and works without it.
 */
#include "telemetry/interactor/ShowNativeModal.h"

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Button.h"
#include "frame/gateway/INativeAlert.h"
#include "telemetry/interactor/NativeModalAndroid.h"

namespace Korvane::Interactor::Mobile {

namespace {
constexpr Engine::TaggedLog ClassLog{"ShowNativeModal"};
}  // namespace

ShowNativeModal::ShowNativeModal() = default;
// Defined here and not in the header, where NativeModalBase is only declared: destroying the
// unique_ptr needs the complete type.
ShowNativeModal::~ShowNativeModal() = default;

void ShowNativeModal::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::INativeAlert>()); }

void ShowNativeModal::Setup(Gateway::INativeAlert& nativeAlert) { alert = &nativeAlert; }

void ShowNativeModal::Initialize() {
    nativeModal = std::make_unique<Modal::NativeModalAndroid>(*alert);
    nativeModal->Initialize();
}

void ShowNativeModal::Dispose() {
    if (nativeModal) nativeModal->Dispose();
    disposables.Dispose();
}

void ShowNativeModal::ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                                 const std::string& positiveButton, const std::string& negativeButton,
                                                 std::function<void()> onConfirm, std::function<void()> onCancel) {
    // A caller that waits for one of its two callbacks still gets an answer, and the one that
    // confirms nothing.
    if (!nativeModal) {
        ClassLog.Warning("Asked before its start; the question counts as cancelled");
        if (onCancel) onCancel();
        return;
    }
    nativeModal->ShowAreYouSureConfirmModal(title, message, positiveButton, negativeButton, std::move(onConfirm),
                                            std::move(onCancel));
}

void ShowNativeModal::RestoreButtonInteractivity(Engine::Button* button) {
    // The timer keeps this reference and not the raw pointer, because the button's screen may
    // close during the wait.
    Engine::ObjectRef<Engine::Button> target(button);
    auto* loop = Engine::MainLoop::CurrentOrNull();
    // Without a main loop there is no scheduler, so the button keeps its present state.
    if (loop == nullptr) return;
    loop->GetScheduler()
        .After(
            RestoreSeconds,
            [target] {
                if (Engine::Button* b = target.Get()) b->SetInteractable(true);
            },
            Engine::TimeKind::Game, &life)
        .AddTo(disposables);
}

}  // namespace Korvane::Interactor::Mobile
