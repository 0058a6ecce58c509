/*
 * Ends a finished request in either the result callback or the error callback and reports each
 * failure as a network telemetry event. The cases are tested in order: no response, 401, other
 * codes from 300 up, then success. Setup has to run before Classify, since the failure paths use
 * both stored pointers without a check.
 */
#include "server/gateway/AnswerClassifier.h"

#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "server/interactor/RebootApp.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {

namespace {

constexpr Engine::TaggedLog ClassLog{"AnswerClassifier"};

}  // namespace

// Keeps only the addresses, so both objects must outlive the classifier.
void AnswerClassifier::Setup(Interactor::RebootApp& reboot, Interactor::Tracking::IReportEvent& events) {
    rebootApp = &reboot;
    reportEvent = &events;
}

void AnswerClassifier::Classify(const Engine::HttpResponse* response,
                                const std::function<void(const Engine::HttpResponse&)>& onResult,
                                const ErrorCallback& onError) {
    if (!response) {
        ReportNetwork("E281", "statusCode", "null");
        if (onError) onError(std::nullopt);
        return;
    }
    const int code = response->statusCode;
    if (code == 401) {
        ClassLog.Info("Action token expired");
        // The caller hears of the expiry before Reboot is called, so its error handling runs ahead
        // of the restart.
        if (onError) onError(std::string("Session expired"));
        ClassLog.Warning("Session expired it will reboot");
        ReportNetwork("E291", "statusCode", "401");
        rebootApp->Reboot();
        return;
    }
    // Redirect codes count as failures too. Two events go out here: E292 with the code, then E280
    // with the final text.
    if (code >= 300) {
        ReportNetwork("E292", "statusCode", std::to_string(code));
        std::string message;
        if (!response->body.empty()) {
            std::string error;
            if (auto object = Engine::Json::ReadFlatTextObject(response->body, &error)) {
                if (auto it = object->find("title"); it != object->end()) message = it->second;
            } else {
                ClassLog.Error("Error when trying to parse server error message: " + error);
            }
        }
        // Covers an empty body, an unreadable one and a missing or empty title: code 503 with the
        // reason "Service Unavailable" gives "503 Service Unavailable".
        if (message.empty()) message = std::to_string(code) + " " + response->reason;
        ClassLog.Error(message);
        ReportNetwork("E280", "error", message);
        if (onError) onError(message);
        return;
    }
    if (onResult) onResult(*response);
}

bool AnswerClassifier::IsNetworkError(const std::optional<std::string>& error) {
    if (!error) return true;
    // An empty text still means that a failure was described, so it does not count as a network
    // error.
    if (error->empty()) return false;
    if (error->find("HTTP Response is null") != std::string::npos) return true;
    return error->find("Timeout") != std::string::npos;
}

void AnswerClassifier::ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value) {
    reportEvent->Report(name, parameter, value, Entity::Telemetry::TelemetryEventType::Network);
}

}  // namespace Korvane::Gateway
