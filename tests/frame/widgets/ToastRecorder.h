/*
 * Turns plain and icon toasts into strings appended in call order, so that a test can compare the
 * whole sequence at once.
 */
#pragma once
#include <string>
#include <vector>

#include "frame/interactor/IShowToast.h"

namespace WidgetTests {

// Records the toasts asked for, as "+text" / "-text" and "+icon:text" for toasts with an icon.
struct ToastRecorder final : Korvane::Interactor::IShowToast {
    std::vector<std::string> shown;
    void Show(bool positive, const std::optional<std::string>& m) override {
        // A missing text counts as empty, so a positive toast without one is recorded as just "+".
        shown.push_back(std::string(positive ? "+" : "-").append(m.value_or("")));
    }
    void ShowWithIcon(bool positive, Korvane::Entity::ToastIcon icon, const std::optional<std::string>& m) override {
        shown.push_back(std::string(positive ? "+" : "-")
                            .append(Korvane::Entity::ToastIconName(icon))
                            .append(":")
                            .append(m.value_or("")));
    }
    // Server error and debug toasts leave no entry in the list.
    void ShowServerError(const std::optional<std::string>&) override {}
    void ShowForDebug(bool, const std::optional<std::string>&) override {}
};

}  // namespace WidgetTests
