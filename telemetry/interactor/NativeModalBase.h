#pragma once
#include <functional>
#include <string>

#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"

namespace Korvane::Interactor::Mobile::Modal {

// A two-button confirmation dialog of the device: at most one of the two callbacks runs per answer.
class NativeModalBase : public Engine::Initializable, public Engine::Disposable {
public:
    void Initialize() override = 0;
    void Dispose() override = 0;
    virtual void ShowAreYouSureConfirmModal(const std::string& title, const std::string& message,
                                            const std::string& positiveButton, const std::string& negativeButton,
                                            std::function<void()> onConfirm, std::function<void()> onCancel) = 0;
};

}  // namespace Korvane::Interactor::Mobile::Modal
