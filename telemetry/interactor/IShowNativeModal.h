#pragma once
#include <functional>
#include <string>

namespace Engine {
class Button;
}

namespace Korvane::Interactor::Mobile {

// The device's two-button confirmation and the later re-enabling of the button that asked, for screens of the
// lower subsystems that cannot name the implementation.
class IShowNativeModal {
public:
    virtual ~IShowNativeModal() = default;
    virtual void ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                            const std::string& positiveButton, const std::string& negativeButton,
                                            std::function<void()> onConfirm, std::function<void()> onCancel) = 0;
    virtual void RestoreButtonInteractivity(Engine::Button* button) = 0;
};

}  // namespace Korvane::Interactor::Mobile
