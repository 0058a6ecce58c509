/*
 * Fakes for the services that the dialog and toast views depend on. Calls from a view are appended
 * in order to public vectors, which a test reads, or clears between rounds, directly.
 * FakeNativeAlert also works in the other direction: it owns the two subjects a view subscribes
 * to, and the test pushes an answer through them. No fake runs a callback it was handed, so a test
 * that wants a button's effect has to invoke the stored function itself.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "frame/gateway/INativeAlert.h"
#include "frame/interactor/IShowDialog.h"
#include "server/interactor/ISoftRebootPlatform.h"
#include "telemetry/interactor/IReportEventRebootSafe.h"

namespace FrameTests {

// The reboot-safe queue as a list of what was put into it.
class FakeRebootSafeQueue final : public Korvane::Interactor::Tracking::IReportEventRebootSafe {
public:
    struct Item {
        std::string eventName;
        std::string parameterName;
        std::string parameterValue;
        Korvane::Entity::Telemetry::TelemetryEventType type;
    };
    void Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                const std::optional<std::string>& parameterValue,
                Korvane::Entity::Telemetry::TelemetryEventType type) override {
        items.push_back({eventName.value_or("<none>"), parameterName.value_or("<none>"),
                         parameterValue.value_or("<none>"), type});
    }
    // Copies the event names in the order reported, duplicates included, so a test can compare a
    // whole sequence at once.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& item : items) names.push_back(item.eventName);
        return names;
    }
    std::vector<Item> items;
};

// The native alert: remembers what it was asked to show and lets the test answer.
class FakeNativeAlert final : public Korvane::Gateway::INativeAlert {
public:
    void SetTheme(int value) override { theme = value; }
    int Show(const std::string& title, const std::string& message, const std::string& positive,
             const std::string& negative) override {
        shown.push_back({title, message, positive, negative});
        // Counts up before returning, so the first question gets tag 1, the next 2, and 0 means
        // that nothing was asked yet.
        return ++lastQuestion;
    }
    const Engine::Observable<Korvane::Gateway::NativeAlertChoice>& OnButtonClicked() const override {
        return clicked;
    }
    const Engine::Observable<int>& OnDismissed() const override { return dismissed; }
    // Sums both subjects: a view waiting on one question accounts for 2, and 0 proves that it let
    // go of both.
    size_t Listeners() const { return clicked.SubscriberCount() + dismissed.SubscriberCount(); }
    // Answers the last question asked (or another one by its tag).
    void Click(const std::string& text) { Click(lastQuestion, text); }
    // Takes the tag explicitly, which allows answering an older question while a newer one is
    // open.
    void Click(int question, const std::string& text) { clicked.OnNext({question, text}); }
    void Dismiss() { Dismiss(lastQuestion); }
    void Dismiss(int question) { dismissed.OnNext(question); }

    std::vector<std::vector<std::string>> shown;
    Engine::Subject<Korvane::Gateway::NativeAlertChoice> clicked;
    Engine::Subject<int> dismissed;
    int lastQuestion = 0;
    // Stays -1 until SetTheme is called.
    int theme = -1;
};

// The engine steps of a soft reboot, recorded.
class FakeRebootPlatform final : public Korvane::Interactor::ISoftRebootPlatform {
public:
    void StopAllAnimations() override { steps.push_back("stop animations"); }
    // Only the step is noted; the names to be spared are dropped.
    void DestroyActiveObjectsExcept(const std::vector<std::string>&) override { steps.push_back("destroy"); }
    // The view is copied into a string of its own, because the characters behind it may not
    // outlive the call.
    void LoadSceneAlone(std::string_view scene) override { steps.push_back("load " + std::string(scene)); }
    std::vector<std::string> steps;
};

// The dialog as the toast sees it.
class FakeDialog final : public Korvane::Interactor::IShowDialog {
public:
    struct Shown {
        std::string title, message, button;
        // Empty when the caller passed nullptr, so test it before calling.
        std::function<void()> click;
        bool hideOnClick;
    };
    void Show(const std::string& title, const std::string& message, const std::string& button,
              std::function<void()> click, bool hideOnClick) override {
        shown.push_back({title, message, button, std::move(click), hideOnClick});
    }
    void ShowWithSpinner(const std::string& t, const std::string& m, const std::string& b,
                         std::function<void()> c) override {
        // Spinner dialogs land in the same list as plain ones, recognisable by hideOnClick being
        // false. ShowOnlySpinner additionally leaves the button text and the action empty.
        Show(t, m, b, std::move(c), false);
    }
    void ShowOnlySpinner(const std::string& t, const std::string& m) override { Show(t, m, "", nullptr, false); }
    void HideShownWithSpinner() override {}
    // Never answers; the callback is simply discarded.
    void AskConfirmation(const std::string&, const std::string&, const std::string&,
                         std::function<void(bool)>) override {}
    std::vector<Shown> shown;
};

}  // namespace FrameTests
