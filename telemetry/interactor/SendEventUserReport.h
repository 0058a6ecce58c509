#pragma once
#include <optional>
#include <string>

#include "engine/core/Lifetime.h"
#include "telemetry/entity/UserReport.h"

namespace Engine {
class Resolver;
}
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor::Tracking {
class IUserReportClient;
}

namespace Korvane::Interactor {

// A tester report sent by code rather than through the form: the screen, the device data and the given
// description, one at a time.
class SendEventUserReport final {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Tracking::IUserReportClient* client, const Gateway::IUserGateway* userGateway);

    // Takes the screenshots and makes a report, then submits it; nothing while one is on its way.
    void Send(const std::string& description);
    void SubmitUserReport(const std::string& description);
    const std::optional<Entity::UserReports::UserReport>& CurrentUserReport() const { return currentUserReport; }
    bool IsBusy() const { return isSending || isSubmitting; }

private:
    Tracking::IUserReportClient* client = nullptr;
    const Gateway::IUserGateway* userGateway = nullptr;
    std::optional<Entity::UserReports::UserReport> currentUserReport;
    bool isSending = false;
    bool isSubmitting = false;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
