/*
 * Records the toasts a use case asks for, in order and without showing anything, so that a test
 * can read them back from one list.
 */
#pragma once
// Fakes of the app-wide views the contest use cases talk to.
#include <optional>
#include <string>
#include <vector>

#include "frame/interactor/IShowToast.h"

namespace ContestTests {

class FakeToast final : public Korvane::Interactor::IShowToast {
public:
    struct Shown {
        bool positive = false;
        std::optional<Korvane::Entity::ToastIcon> icon;
        std::optional<std::string> message;
        bool serverError = false;
    };
    // No icon is stored, which keeps this apart from ShowWithIcon.
    void Show(bool positive, const std::optional<std::string>& message) override {
        shown.push_back({positive, std::nullopt, message, false});
    }
    void ShowWithIcon(bool positive, Korvane::Entity::ToastIcon icon, const std::optional<std::string>& message) override {
        shown.push_back({positive, icon, message, false});
    }
    // Stored as negative, with the flag that tells it from a plain negative toast.
    void ShowServerError(const std::optional<std::string>& error) override {
        shown.push_back({false, std::nullopt, error, true});
    }
    // Dropped, so debug toasts never become the last entry.
    void ShowForDebug(bool, const std::optional<std::string>&) override {}

    std::vector<Shown> shown;
};

}  // namespace ContestTests
