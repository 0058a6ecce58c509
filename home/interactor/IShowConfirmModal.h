#pragma once
#include <functional>
#include <string>

namespace Engine {
class Button;
}

namespace Korvane::Interactor::Mobile {

// The device's two-button confirmation and the delayed re-enabling of the button a caller locked before
// asking; the notifications subsystem's native modal implements it for the home screens.
class IShowConfirmModal {
public:
    virtual ~IShowConfirmModal() = default;
    virtual void ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                            const std::string& positiveButton, const std::string& negativeButton,
                                            std::function<void()> onConfirm, std::function<void()> onCancel) = 0;
    virtual void RestoreButtonInteractivity(Engine::Button* button) = 0;
};

}  // namespace Korvane::Interactor::Mobile
