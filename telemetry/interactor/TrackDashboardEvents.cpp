/*
 * Turns sign-ins and registrations into telemetry reports, reading the player from the user
 * gateway when the signal arrives. Setup must run before Initialize, which subscribes to both
 * signals. The two handlers share one flag, by which a registration without a usable user id is
 * handed over to a later sign-in.
 */
#include "telemetry/interactor/TrackDashboardEvents.h"

#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RegisterAccount.h"

namespace Korvane::Interactor::Tracking::ProductAnalytics {

using Entity::Telemetry::TelemetryEventType;

void TrackDashboardEvents::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IReportEvent>(), resolve.Get<LoginUser>(), resolve.Get<RegisterAccount>(),
          resolve.Get<Gateway::IUserGateway>());
}

void TrackDashboardEvents::Setup(IReportEvent& bus, LoginUser& login, RegisterAccount& registration,
                                 const Gateway::IUserGateway& user) {
    reportEvent = &bus;
    loginUser = &login;
    registerAccount = &registration;
    userGateway = &user;
}

void TrackDashboardEvents::Initialize() {
    loginUser->OnLoggedIn().Subscribe([this](uint32_t) { OnLoggedIn(); }).AddTo(disposables);
    registerAccount->OnRegistered().Subscribe([this](uint32_t) { OnRegistered(); }).AddTo(disposables);
}

void TrackDashboardEvents::Dispose() { disposables.Dispose(); }

void TrackDashboardEvents::OnLoggedIn() {
    reportEvent->ReportAction("LogVersionUpdateEvents", std::nullopt);
    const auto& user = userGateway->User();
    // Without a profile both reports still go out, with no value.
    std::optional<std::string> name = user ? std::optional<std::string>(user->DisplayName) : std::nullopt;
    std::optional<std::string> id = user ? std::optional<std::string>(user->UserId) : std::nullopt;
    reportEvent->Report("UserLoggedInDisplayName", "DisplayName", name, TelemetryEventType::Ui);
    reportEvent->Report("UserLoggedInUserId", "UserId", id, TelemetryEventType::Ui);
    // An empty id counts as no id: the flag stays set and the next sign-in tries again.
    if (registrationWaitsForProfile && id && !id->empty()) {
        // Cleared before reporting, so later sign-ins do not repeat the registration. Example:
        // registered with no profile, then signed in twice as "u1", gives one "UserRegistered"
        // with "u1".
        registrationWaitsForProfile = false;
        reportEvent->ReportAction("UserRegistered", id);
    }
}

void TrackDashboardEvents::OnRegistered() {
    const auto& user = userGateway->User();
    if (user && !user->UserId.empty()) {
        reportEvent->ReportAction("UserRegistered", user->UserId);
    } else {
        // A flag and not a counter: two registrations before the next sign-in still lead to one
        // report.
        registrationWaitsForProfile = true;
    }
}

}  // namespace Korvane::Interactor::Tracking::ProductAnalytics
