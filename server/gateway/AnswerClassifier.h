#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/net/HttpResponse.h"

namespace Korvane::Interactor {
class RebootApp;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway {

// Failure callbacks take a text or none: none means no answer arrived (network), "" is an empty text.
using ErrorCallback = std::function<void(const std::optional<std::string>&)>;

// Sorts every finished REST answer into a result or a failure text, and ends an expired sign-in with the soft
// reboot.
class AnswerClassifier {
public:
    void Setup(Interactor::RebootApp& rebootApp, Interactor::Tracking::IReportEvent& reportEvent);

    // No response → onError(none); 401 → onError("Session expired") and the soft reboot; 300 or above →
    // onError(the reply's "title", else "<code> <reason>"); below 300 → onResult.
    void Classify(const Engine::HttpResponse* response, const std::function<void(const Engine::HttpResponse&)>& onResult,
                  const ErrorCallback& onError);

    // True for no text and for texts that hold "HTTP Response is null" or "Timeout".
    static bool IsNetworkError(const std::optional<std::string>& error);

private:
    void ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value);

    Interactor::RebootApp* rebootApp = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
};

}  // namespace Korvane::Gateway
