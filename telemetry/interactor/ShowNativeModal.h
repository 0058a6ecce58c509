#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IShowNativeModal.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class INativeAlert;
}
namespace Korvane::Interactor::Mobile::Modal {
class NativeModalBase;
}

namespace Korvane::Interactor::Mobile {

// The device's two-button confirmations ("Log Out" / "Cancel" and the like), and the re-enabling of the
// button a caller locked before asking.
class ShowNativeModal final : public IShowNativeModal, public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr double RestoreSeconds = 0.5;

    ShowNativeModal();
    ~ShowNativeModal() override;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::INativeAlert& alert);
    void Initialize() override;
    void Dispose() override;

    void ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                    const std::string& positiveButton, const std::string& negativeButton,
                                    std::function<void()> onConfirm, std::function<void()> onCancel) override;
    // 0.5 s of game time later the button takes input again, unless it is gone by then.
    void RestoreButtonInteractivity(Engine::Button* button) override;

    Modal::NativeModalBase* NativeModal() const { return nativeModal.get(); }

private:
    Gateway::INativeAlert* alert = nullptr;
    std::unique_ptr<Modal::NativeModalBase> nativeModal;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Mobile
