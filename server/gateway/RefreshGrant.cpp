/*
 * Exchanges the stored refresh token for new tokens, unless the access token at hand is still
 * valid. GetNewToken takes that shortcut or posts the grant, and HandleAnswer sorts the reply by
 * status code, stores the tokens through the ApiCaller and calls one of the two callbacks if it is
 * set. Setup must come first, as both pointers start out null.
 */
#include "server/gateway/RefreshGrant.h"

#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/RestRequest.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {

using Entity::Telemetry::TelemetryEventType;

namespace {

constexpr Engine::TaggedLog ClassLog{"RefreshGrant"};

}  // namespace

void RefreshGrant::Setup(ApiCaller& api, Interactor::Tracking::IReportEvent& events) {
    apiCaller = &api;
    reportEvent = &events;
}

void RefreshGrant::GetNewToken(std::function<void()> onSuccess, ErrorCallback onError) {
    std::string refreshToken = apiCaller->RefreshToken();
    if (refreshToken.empty()) ReportNetwork("E214", "refreshToken", "empty");
    if (apiCaller->IsAccessTokenStillValid()) {
        ClassLog.Info("Using previous accessToken as is still valid");
        reportEvent->Report("onLoggedInByAccessToken", TelemetryEventType::Network);
        if (onSuccess) onSuccess();
        return;
    }
    // SendRaw passes the reply on without ApiCaller::CheckToken, so HandleAnswer gives each status
    // its own meaning. The callbacks move into the completion because the reply may come after
    // this method has returned.
    RestRequest::At(*apiCaller, Engine::HttpMethod::Post, apiCaller->GetTokenUrl(), RestRequest::Headers::Anonymous)
        .IdentityGrant(apiCaller->Settings().GetIdentityServerIds(), "refresh_token")
        .Field("refresh_token", refreshToken)
        .SendRaw(life, [this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                           const Engine::HttpRequest&, const Engine::HttpResponse* response) {
            HandleAnswer(response, onSuccess, onError);
        });
}

void RefreshGrant::HandleAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                                const ErrorCallback& onError) {
    // Holds onError by reference, so it must not be kept beyond this call.
    auto fail = [&](const std::optional<std::string>& text) {
        if (onError) onError(text);
    };
    if (!response) {
        // An empty optional tells the caller that no reply arrived, as opposed to a refusal with a
        // text.
        fail(std::nullopt);
        return;
    }
    const int code = response->statusCode;
    if (code == 400) {
        // Overwriting the stored token with an empty text keeps a refused token from being sent
        // again by the next call. The 401 branch below leaves the stored token alone.
        apiCaller->SaveRefreshToken("");
        ClassLog.Error(std::to_string(code) + " " + response->reason +
                       " - the refresh token was refused as invalid and deleted");
        ReportNetwork("E297", "statusCode", "400");
        fail(response->reason);
        return;
    }
    if (code == 401) {
        ReportNetwork("E294", "statusCode", "401");
        // The body's title goes to the log only, and a body that is not a flat text object is
        // passed over. The caller gets the fixed text either way.
        if (auto object = Engine::Json::ReadFlatTextObject(response->body)) {
            if (auto it = object->find("title"); it != object->end()) ClassLog.Error(it->second);
        }
        fail("Your password was incorrect. Please try again.");
        return;
    }
    if (code < 300) {
        std::string error;
        // A 2xx status is not enough: a body that cannot be read counts as a failure, and nothing
        // is stored from it.
        auto data = ApiCaller::ReadAutoLoginResponse(response->body, &error);
        if (!data) {
            ClassLog.Error(error);
            fail(error);
            ReportNetwork("E295", "errorMessage", error);
            return;
        }
        apiCaller->SetAccessToken(data->access_token);
        apiCaller->SaveRefreshToken(data->refresh_token);
        apiCaller->SetAccessTokenExpireTime(data->expires_in);
        // Reads the token back through the ApiCaller, so the check covers what was stored rather
        // than what the reply held.
        if (apiCaller->RefreshToken().empty()) {
            ClassLog.Error("Invalid refreshToken received");
            ReportNetwork("E298", "errorMessage", "Invalid refreshToken receive");
        }
        if (apiCaller->AccessToken().empty()) {
            ClassLog.Error("Invalid Access Token received");
            ReportNetwork("E299", "errorMessage", "Invalid Access Token received");
        }
        reportEvent->Report("onLoggedInByRefreshToken", TelemetryEventType::Network);
        if (onSuccess) onSuccess();
        return;
    }
    // Reached by 300 to 399 and by 402 upward. A 503, for example, is reported as "E290" with
    // "503", and the caller gets the reason phrase.
    ReportNetwork("E290", "statusCode", std::to_string(code));
    ClassLog.Error(std::to_string(code) + " " + response->reason + ".");
    fail(response->reason);
}

void RefreshGrant::ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value) {
    reportEvent->Report(name, parameter, value, TelemetryEventType::Network);
}

}  // namespace Korvane::Gateway
