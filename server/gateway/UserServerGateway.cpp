/*
 * Loads the player's profile from the user-info address, keeps it as the current user and
 * announces changes to observers. RefreshAccountData sends the request, HandleAnswer sorts the
 * outcome, and ReadClaims fills the record. Failures reach the caller as short fixed texts, while
 * the details go to the log or to telemetry. Setup or Inject must come before a refresh, and
 * Initialize puts an empty record in place so that observers start from a known state.
 */
#include "server/gateway/UserServerGateway.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "engine/core/MainLoop.h"
#include "engine/core/SystemClock.h"
#include "engine/core/TaggedLog.h"
#include "engine/media/Resources.h"
#include "server/entity/HandColor.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/RestRequest.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {

using Entity::Telemetry::TelemetryEventType;

namespace {

constexpr Engine::TaggedLog ClassLog{"UserServerGateway"};

}  // namespace

void UserServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(), resolve.Get<Interactor::Tracking::IReportEvent>());
}

void UserServerGateway::Setup(ApiCaller& api, Interactor::Tracking::IReportEvent& events) {
    apiCaller = &api;
    reportEvent = &events;
}

void UserServerGateway::Initialize() {
    // The app-wide log writes warnings and more severe entries only, ordinary lines without a stack: the
    // engine's log does so already, so the profile gateway only starts with an empty record.
    ClearUserData();
}

void UserServerGateway::Dispose() {
    disposables.Dispose();
    life.End();
}

// Observers are told of the empty record as well, so they can drop what they show of the previous
// player.
void UserServerGateway::ClearUserData() {
    user = Entity::User{};
    userDataUpdated.OnNext(*user);
}

int32_t UserServerGateway::GetHandTypeFromRawData(std::string_view data) { return Entity::HandColor::FromName(data); }

int UserServerGateway::ApplicationBuildVersion() const {
    auto text = Engine::Resources::Shared().Load<std::string>("BuildNumber");
    if (!text) return 0;
    // A text file usually ends with a line break; blanks around the number do not make it another number.
    std::string_view digits = *text;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    // Nine digits at most keep the sum below within an int: 999999999 fits, while ten digits might
    // not. Too long a text gives 0, as a missing one does.
    if (digits.empty() || digits.size() > 9) return 0;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // Shifts the earlier digits up one place: "407" goes through 4 and 40 to 407.
        value = value * 10 + (c - '0');
    }
    return value;
}

void UserServerGateway::RefreshAccountData(std::function<void()> onSuccess,
                                           std::function<void(const std::optional<std::string>&)> onFailure) {
    RestRequest::At(*apiCaller, Engine::HttpMethod::Get, apiCaller->GetUserInfoUrl(), RestRequest::Headers::Player)
        .SendRaw(life, [this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                           const Engine::HttpRequest&, const Engine::HttpResponse* response) {
            // The callbacks are held by the handler, as the answer may arrive after
            // RefreshAccountData has returned.
            HandleAnswer(response, onSuccess, onFailure);
        });
}

void UserServerGateway::HandleAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                                     const std::function<void(const std::optional<std::string>&)>& onFailure) {
    auto fail = [&](const char* text) {
        if (onFailure) onFailure(std::string(text));
    };
    // Comes before the test for an empty body, because a 401 may have none and would then be
    // reported as a missing answer.
    if (response && response->statusCode == 401) {
        fail("Unauthorized");
        reportEvent->Report("C401", "status", "UserinfoIsNullFromReq", TelemetryEventType::Network);
        return;
    }
    if (!response || response->body.empty()) {
        fail("UserInfoNullResponse");
        reportEvent->Report("E301", "status", "UserinfoIsNullFromReq", TelemetryEventType::Network);
        return;
    }
    bool ready = false;
    try {
        // A fresh record matters because ReadClaims leaves some fields alone when their text
        // cannot be parsed; they then hold defaults and not values of the previous profile.
        user = Entity::User{};
        auto* loop = Engine::MainLoop::CurrentOrNull();
        // Declared outside the choice below so that it lives as long as the reference that may
        // point to it.
        Engine::SystemClock systemClock;
        const Engine::IClock& clock = loop ? loop->Clock() : static_cast<const Engine::IClock&>(systemClock);
        ready = ReadClaims(response->body, *user, clock);
    } catch (const std::exception& e) {
        // The log gets the reason, such as the name of a missing claim; the caller gets only a
        // fixed text.
        ClassLog.Error(std::string("The profile could not be read: ") + e.what());
        fail("exception");
        return;
    }
    if (!ready) {
        // Drops the partly filled record, which at this point has an id and a photo but no name,
        // so it cannot pass for a loaded profile.
        user.reset();
        ClassLog.Warning("User profile is not ready on server side. It will retry...");
        fail("UserProfileIsNotReady");
        return;
    }
    // Observers hear of the new profile first, so what depends on them is up to date when
    // onSuccess runs.
    userDataUpdated.OnNext(*user);
    if (onSuccess) onSuccess();
}

}  // namespace Korvane::Gateway
