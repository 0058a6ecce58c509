/*
 * Signs a device in and out of the identity service and runs the account requests around that.
 * Each request is built with RestRequest, sent with the shared life handle and answered through
 * callbacks, while the codecs turn bodies into records. A successful sign-in hands the tokens to
 * ApiCaller and sets the signed-in flag; sign-out and deletion undo this through one local
 * routine. Setup has to run before any request, since all of them go through the ApiCaller pointer
 * it stores.
 */
#include "server/gateway/AccountServerGateway.h"

#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "engine/prefs/IPreferences.h"
#include "server/entity/HandColor.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Gateway {
namespace {

constexpr Engine::TaggedLog ClassLog{"AccountServerGateway"};

// Builds a short text such as "404 Not Found", used for log lines and as the fallback message when
// a reply explains nothing.
std::string CodeAndReason(const Engine::HttpResponse& response) {
    return std::to_string(response.statusCode) + " " + response.reason;
}

}  // namespace

void AccountServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(), resolve.Get<Interactor::ApplicationSettings>());
}

// Stores plain pointers, so both objects have to outlive this gateway.
void AccountServerGateway::Setup(ApiCaller& api, const Interactor::ApplicationSettings& s) {
    apiCaller = &api;
    settings = &s;
}

void AccountServerGateway::Dispose() {
    disposables.Dispose();
    // The requests are sent with this handle, and the callbacks of Login and DeleteUser hold a
    // bare this, so it is ended as part of disposal.
    life.End();
}

std::string AccountServerGateway::GetHandTypeAsString(int handType) { return std::string(Entity::HandColor::NameOf(handType)); }

// A stored refresh token is the whole condition. SignOutLocally saves an empty one, which turns
// automatic sign-in off.
bool AccountServerGateway::CanAutoLogin() const { return !apiCaller->RefreshToken().empty(); }

// ---- Password grant ----

void AccountServerGateway::Login(const std::string& deviceId, const std::string&, std::function<void()> onSuccess,
                                 OnError onError) {
    // The raw send is used because this reply needs its own handling: a refusal can mean an
    // unregistered device, and a success carries tokens to store.
    RestRequest::At(*apiCaller, Engine::HttpMethod::Post, apiCaller->GetTokenUrl(), RestRequest::Headers::Public)
        .IdentityGrant(settings->GetIdentityServerIds(), "password")
        // The device identifier is the whole credential; the account has no password to send.
        .Field("Username", deviceId)
        .SendRaw(life, [this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                           const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
            ClassLog.Info("Sign-in request state: " + std::string(Engine::HttpRequestStateName(sent.state)));
            if (sent.state == Engine::HttpRequestState::Error) {
                ClassLog.Error("Request Finished with Error! " + sent.error + "\nNo Exception");
            }
            // The callback is optional, so every failure path goes through this guard. It captures
            // by reference, which is fine because it is used only while the reply handler runs.
            auto fail = [&](const std::optional<std::string>& text) {
                if (onError) onError(text);
            };
            // With no response there is no status and no body, so the caller gets an absent text
            // and can tell this case from a refusal by the service.
            if (!response) {
                fail(std::nullopt);
                return;
            }
            if (response->statusCode >= 300) {
                // The body of a refusal need not be a flat JSON object; if it is not, object is
                // empty and description is a placeholder that must not be compared or read. That
                // is why each test below checks object first.
                auto object = Engine::Json::ReadFlatTextObject(response->body);
                auto description = object ? object->find("error_description") : decltype(object->end()){};
                // The code is searched for as a substring, so a description with more text around
                // it still matches.
                const bool unknownDevice = object && description != object->end() &&
                                           description->second.find("invalid_username_or_password") != std::string::npos;
                if (unknownDevice) {
                    // A new device has no account yet: this refusal is the ordinary way to registration.
                    ClassLog.Info(CodeAndReason(*response) + " (no account for this device yet)");
                } else {
                    ClassLog.Error(CodeAndReason(*response));
                }
                // The text is chosen in three steps. A 400 reply without a description gives its
                // code and reason, such as "400 Bad Request"; the unknown-device code gives the
                // fixed sentence; any other description is passed on as sent.
                if (!object || description == object->end()) {
                    fail(CodeAndReason(*response));
                } else if (unknownDevice) {
                    fail(std::string("Your password was incorrect. Please try again."));
                } else {
                    fail(description->second);
                }
                return;
            }
            std::string error;
            auto data = ReadLoginResponse(response->body, &error);
            if (!data) {
                fail(error);
                return;
            }
            // The tokens and the flag are stored before onSuccess runs, so a caller that starts
            // its next request from there already finds the signed-in state.
            apiCaller->SetAccessToken(data->access_token);
            apiCaller->SaveRefreshToken(data->refresh_token);
            apiCaller->SetAccessTokenExpireTime(data->expires_in);
            isSignedIn = true;
            if (onSuccess) onSuccess();
        });
}

// ---- Registration ----

std::string AccountServerGateway::RegistrationErrorText(const std::string& first) {
    // Fragments are tested in order and the first match wins. They are substrings because the
    // service's messages carry more text around them.
    auto has = [&](const char* text) { return first.find(text) != std::string::npos; };
    if (has("PasswordRequiresDigit") || has("PasswordRequiresUpper")) return "Your password was invalid. Please try again.";
    if (has("Error adding friend code")) return "Referral username is not valid";
    if (has("contains profanity")) return "Please choose different username";
    // The lone quote belongs to the match: the fragment begins inside a quoted name, as in
    // "'Display Name' must not be empty".
    if (has("Display Name' must not be empty")) return "Display Name must not be empty";
    // An unrecognised message reaches the player unchanged.
    return first;
}

void AccountServerGateway::Register(const std::string& deviceId, const std::string&, const std::string& displayName,
                                    bool marketingMessages, int, std::shared_ptr<const Engine::Texture>,
                                    const std::string&, int handType, std::function<void()> onSuccess,
                                    OnError onError) {
    // Registration creates the account without signing in: no token is stored and the flag stays
    // as it was, so Login has to follow.
    RestRequest(*apiCaller, Engine::HttpMethod::Post, MicroService::Identity, "User/register",
                RestRequest::Headers::Public)
        .Body(RegistrationBody(deviceId, displayName, marketingMessages, handType))
        .SendWithRefusal(
            life, std::move(onSuccess),
            [](const Engine::HttpResponse& response) {
                // Both an unreadable body and an empty error list must be ruled out before front()
                // is called. Entries after the first are not shown.
                auto error = ReadError(response.body);
                // A refusal without an error list still tells the player what happened.
                return error && !error->Errors.empty() ? RegistrationErrorText(error->Errors.front())
                                                       : CodeAndReason(response);
            },
            std::move(onError));
}

// ---- Sign-out and deletion ----

void AccountServerGateway::SignOutLocally() {
    // Shared by Logout and DeleteUser. The emptied refresh token stops CanAutoLogin, and DeleteAll
    // then clears the whole preference store, so any setting kept there is lost as well. Save
    // comes last so that it covers the deletion.
    isSignedIn = false;
    apiCaller->SaveRefreshToken("");
    apiCaller->Preferences().DeleteAll();
    apiCaller->Preferences().Save();
}

void AccountServerGateway::Logout(std::function<void()> onSuccess) {
    ClassLog.Info("Will logout");
    // Sign-out is local and sends no request, which is why this method has no error callback.
    SignOutLocally();
    if (onSuccess) onSuccess();
}

void AccountServerGateway::DeleteUser(std::function<void()> onSuccess, OnError onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Delete, MicroService::Identity, "User",
                RestRequest::Headers::BearerAndTenant)
        .Send(
            life,
            [this, onSuccess = std::move(onSuccess)](const Engine::HttpResponse&) {
                // The local state is cleared once the deletion has succeeded. After a failed
                // request the player stays signed in and can try again.
                SignOutLocally();
                if (onSuccess) onSuccess();
            },
            std::move(onError));
}

// ---- Account checks ----

void AccountServerGateway::CheckIfUniqueUsername(
    const std::string& username, std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
    OnError onError) {
    // An empty name is answered at once, before any request, so onError may run inside this call.
    if (username.empty()) {
        if (onError) onError(std::string("Username empty."));
        return;
    }
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Identity, "User/register/search",
                RestRequest::Headers::Public, {{"deviceId", username}})
        .Read<Entity::ValidateDisplayNameResponse>(
            life,
            [](const Engine::HttpResponse& answer) -> std::optional<Entity::ValidateDisplayNameResponse> {
                auto search = ReadUserRegisterSearch(answer.body);
                // An unreadable answer returns none, which ends in the fixed error text below
                // instead of a verdict about the name.
                if (!search) return std::nullopt;
                // The search tells whether a record exists and the caller asks whether the name is
                // free, so the flag is inverted: isAlreadyExisting true becomes false.
                return Entity::ValidateDisplayNameResponse{!search->records.isAlreadyExisting};
            },
            "The name check answered no result", std::move(onSuccess), std::move(onError));
}

void AccountServerGateway::CheckIfAccountExists(const std::string& email, std::function<void(bool)> onSuccess,
                                                OnError onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Identity, "User/register/search",
                RestRequest::Headers::Public, {{"email", email}})
        .SendAnswered(
            life,
            [onSuccess = std::move(onSuccess), onError](const Engine::HttpResponse& response) {
                if (response.statusCode >= 300) {
                    ClassLog.Warning("HTTP Error: " + CodeAndReason(response));
                    if (onError) onError(std::string("An error occurred. Please try again."));
                    return;
                }
                auto search = ReadUserRegisterSearch(response.body);
                // An unreadable reply counts as no account: an empty search makes the expression
                // false.
                if (onSuccess) onSuccess(search && search->records.isAlreadyExisting);
            },
            onError);
}

void AccountServerGateway::SendForgotPasswordLink(const std::string& email, std::function<void()> onSuccess,
                                                  OnError onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Put, MicroService::Identity, "User/reset-password",
                RestRequest::Headers::JsonAndTenant)
        .Body(ResetPasswordBody(email))
        .SendWithRefusal(
            life, std::move(onSuccess),
            [](const Engine::HttpResponse& response) {
                // The log keeps the real status, while the player sees the same sentence for every
                // refusal.
                ClassLog.Error("HTTP Error: " + CodeAndReason(response));
                return std::string("That email is not registered");
            },
            std::move(onError));
}

}  // namespace Korvane::Gateway
