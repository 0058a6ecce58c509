#pragma once
#include "telemetry/interactor/NativeModalBase.h"

namespace Korvane::Interactor::Mobile::Modal {

// A dialog that confirms at once, for running screens without a device alert; bound and created nowhere.
class NativeModalEditor final : public NativeModalBase {
public:
    void Initialize() override {}
    void Dispose() override {}
    void ShowAreYouSureConfirmModal(const std::string&, const std::string&, const std::string&, const std::string&,
                                    std::function<void()> onConfirm, std::function<void()>) override {
        if (onConfirm) onConfirm();
    }
};

}  // namespace Korvane::Interactor::Mobile::Modal
