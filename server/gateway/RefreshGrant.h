#pragma once
#include <functional>
#include <string>

#include "engine/core/Lifetime.h"
#include "server/gateway/AnswerClassifier.h"

namespace Engine {
struct HttpResponse;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway {

class ApiCaller;

// Renews the access token with the stored refresh token at the identity server's token endpoint, or reuses a
// still valid access token; each outcome is reported to telemetry.
class RefreshGrant {
public:
    void Setup(ApiCaller& apiCaller, Interactor::Tracking::IReportEvent& reportEvent);

    void GetNewToken(std::function<void()> onSuccess, ErrorCallback onError);

private:
    void HandleAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                      const ErrorCallback& onError);
    void ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value);

    ApiCaller* apiCaller = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
