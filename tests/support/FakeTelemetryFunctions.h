/*
 * Turns every telemetry call into an entry of one list, in call order, so a test can check what
 * was sent and in which sequence. The interface methods all go through Add, which flattens their
 * arguments into optional texts whose meaning depends on the operation name. No send completes by
 * itself: the test runs the callback stored in the entry. Context properties are also kept as a
 * separate list of current values.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "telemetry/interactor/ITelemetryFunctions.h"

namespace TestSupport {

// Records every call to the telemetry gateway's interface; send callbacks are kept so that a test decides the
// outcome of each send.
class FakeTelemetryFunctions final : public Korvane::Interactor::Tracking::Telemetry::ITelemetryFunctions {
public:
    using Text = std::optional<std::string>;
    // Texts follow the order of the method's parameters, and an absent text stays nullopt,
    // distinct from an empty one. The callback is filled only by the TrackEvent overload that
    // takes one, and may be empty even then, so check it before calling.
    struct Call {
        std::string operation;  // "TrackEvent", "TrackCorrelation", "TrackException", ...
        std::vector<Text> texts;
        Korvane::Entity::TimeSpan duration{0};
        Korvane::Entity::DateTime time{};
        std::function<void(bool)> callback;
    };

    void TrackPageView(const Text& pageName) override { Add("TrackPageView", {pageName}); }
    void TrackPageView(const Text& pageName, const Text& pageType) override {
        Add("TrackPageView", {pageName, pageType});
    }
    void TrackEvent(const Text& name, const Text& targetName, const Text& targetValue,
                    std::function<void(bool)> callback) override {
        Add("TrackEvent", {name, targetName, targetValue}, {}, {}, std::move(callback));
    }
    // Recorded under its own name, so Count("TrackEvent") leaves metric events out. std::to_string
    // writes six decimals: 1.5 is stored as "1.500000".
    void TrackEvent(const Text& name, const Text& targetName, const Text& metricKey, double metricValue) override {
        Add("TrackEventMetric", {name, targetName, metricKey, std::to_string(metricValue)});
    }
    void TrackCorrelation(const Text& eventName, const Text& correlationId, const Text& parentId, const Text& timing,
                          const Text& deviceTime, const Text& data, Korvane::Entity::TimeSpan duration,
                          Korvane::Entity::DateTime time) override {
        Add("TrackCorrelation", {eventName, correlationId, parentId, timing, deviceTime, data}, duration, time);
    }
    void TrackMetric(const Text& name, const Text& targetName, double value) override {
        Add("TrackMetric", {name, targetName, std::to_string(value)});
    }
    void TrackException(const std::string& message, const std::string& stackTrace, const std::string& type) override {
        Add("TrackException", {message, stackTrace, type});
    }
    // The unnamed local time is not recorded, so a test can check only the url, code, outcome and
    // duration.
    void TrackRequest(const std::string& url, const Text& responseCode, Korvane::Entity::LocalDateTime,
                      Korvane::Entity::TimeSpan duration, bool success) override {
        Add("TrackRequest", {url, responseCode, success ? "true" : "false"}, duration);
    }
    void TrackTrace(const Korvane::Entity::TelemetryModel::TraceTelemetry&) override {
        // Only the fact of the call is kept, not the trace's content.
        Add("TrackTrace", {});
    }
    void SetUserSession(const Text& userId, const Text& sessionId) override {
        Add("SetUserSession", {userId, sessionId});
    }
    void RegisterAdditionalContextProperty(const std::string& name, const std::string& value) override {
        Add("RegisterAdditionalContextProperty", {name, value});
        // A repeated name replaces the value in its first position: registering a=1, b=2, a=3
        // leaves a=3, b=2 here, while calls holds all three.
        for (auto& [key, existing] : properties) {
            if (key == name) {
                existing = value;
                return;
            }
        }
        properties.emplace_back(name, value);
    }

    void Add(std::string operation, std::vector<Text> texts, Korvane::Entity::TimeSpan duration = {},
             Korvane::Entity::DateTime time = {}, std::function<void(bool)> callback = nullptr) {
        calls.push_back(Call{std::move(operation), std::move(texts), duration, time, std::move(callback)});
    }

    size_t Count(const std::string& operation) const {
        size_t n = 0;
        for (const auto& c : calls) n += c.operation == operation ? 1 : 0;
        return n;
    }

    std::vector<Call> calls;
    std::vector<std::pair<std::string, std::string>> properties;  // the context properties, as registered
};

}  // namespace TestSupport
