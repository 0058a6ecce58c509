#include "server/gateway/AccountServerGateway.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/IHttpClient.h"
#include "engine/prefs/IPreferences.h"
#include "server/entity/HandColor.h"
#include "server/gateway/ApiCaller.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Gateway {
namespace {

std::string CodeAndReason(const Engine::HttpResponse& response) {
    return std::to_string(response.statusCode) + " " + response.reason;
}

// The requests that classify their answers here: without a response the caller hears "no text".
bool Answered(const Engine::HttpResponse* response, const IAccountGateway::OnError& onError) {
    if (response) return true;
    if (onError) onError(std::nullopt);
    return false;
}

}  // namespace

void AccountServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(), resolve.Get<Interactor::ApplicationSettings>());
}

void AccountServerGateway::Setup(ApiCaller& api, const Interactor::ApplicationSettings& s) {
    apiCaller = &api;
    settings = &s;
}

void AccountServerGateway::Dispose() {
    disposables.Dispose();
    life.End();
}

std::string AccountServerGateway::GetHandTypeAsString(int handType) { return std::string(Entity::HandColor::NameOf(handType)); }

bool AccountServerGateway::CanAutoLogin() const { return !apiCaller->RefreshToken().empty(); }

// ---- Password grant ----

void AccountServerGateway::Login(const std::string& deviceId, const std::string&, std::function<void()> onSuccess,
                                 OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = apiCaller->GetTokenUrl();
    apiCaller->AddDefaultHeadersToRequestUnauthorized(request);
    const auto& ids = settings->GetIdentityServerIds();
    request.AddField("client_id", ids.client_id);
    request.AddField("client_secret", ids.client_secret);
    request.AddField("scope", ids.scope);
    request.AddField("response_type", "code id_token");
    request.AddField("grant_type", "password");
    // The device identifier is the whole credential; the account has no password to send.
    request.AddField("Username", deviceId);
    apiCaller->Http().Send(
        std::move(request),
        life.Guard([this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                       const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
            Engine::Log::Info("[AccountServerGateway] Sign-in request state: " +
                              std::string(Engine::HttpRequestStateName(sent.state)));
            if (sent.state == Engine::HttpRequestState::Error) {
                Engine::Log::Error("Request Finished with Error! " + sent.error + "\nNo Exception");
            }
            auto fail = [&](const std::optional<std::string>& text) {
                if (onError) onError(text);
            };
            if (!Answered(response, onError)) return;
            if (response->statusCode >= 300) {
                Engine::Log::Error(CodeAndReason(*response));
                auto object = Engine::Json::ReadFlatTextObject(response->body);
                auto description = object ? object->find("error_description") : decltype(object->end()){};
                if (!object || description == object->end()) {
                    fail(CodeAndReason(*response));
                } else if (description->second.find("invalid_username_or_password") != std::string::npos) {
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
            apiCaller->SetAccessToken(data->access_token);
            apiCaller->SaveRefreshToken(data->refresh_token);
            apiCaller->SetAccessTokenExpireTime(data->expires_in);
            isSignedIn = true;
            if (onSuccess) onSuccess();
        }));
}

// ---- Registration ----

std::string AccountServerGateway::RegistrationErrorText(const std::string& first) {
    auto has = [&](const char* text) { return first.find(text) != std::string::npos; };
    if (has("PasswordRequiresDigit") || has("PasswordRequiresUpper")) return "Your password was invalid. Please try again.";
    if (has("Error adding friend code")) return "Referral username is not valid";
    if (has("contains profanity")) return "Please choose different username";
    if (has("Display Name' must not be empty")) return "Display Name must not be empty";
    return first;
}

void AccountServerGateway::Register(const std::string& deviceId, const std::string&, const std::string& displayName,
                                    bool marketingMessages, int, std::shared_ptr<const Engine::Texture>,
                                    const std::string&, int handType, std::function<void()> onSuccess,
                                    OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = apiCaller->GetUriByMicroServiceAndPath("identity-service", "User/register");
    apiCaller->AddDefaultHeadersToRequestUnauthorized(request);
    request.body = RegistrationBody(deviceId, displayName, marketingMessages, handType);
    apiCaller->Http().Send(std::move(request),
                           life.Guard([onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                          const Engine::HttpRequest&, const Engine::HttpResponse* response) {
                               if (!Answered(response, onError)) return;
                               if (response->statusCode < 300) {
                                   if (onSuccess) onSuccess();
                                   return;
                               }
                               auto error = ReadError(response->body);
                               // A refusal without an error list still tells the player what happened.
                               std::string text = error && !error->Errors.empty()
                                                      ? RegistrationErrorText(error->Errors.front())
                                                      : CodeAndReason(*response);
                               if (onError) onError(text);
                           }));
}

// ---- Sign-out and deletion ----

void AccountServerGateway::SignOutLocally() {
    isSignedIn = false;
    apiCaller->SaveRefreshToken("");
    apiCaller->Preferences().DeleteAll();
    apiCaller->Preferences().Save();
}

void AccountServerGateway::Logout(std::function<void()> onSuccess) {
    Engine::Log::Info("Will logout");
    SignOutLocally();
    if (onSuccess) onSuccess();
}

void AccountServerGateway::DeleteUser(std::function<void()> onSuccess, OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Delete;
    request.url = apiCaller->GetUriByMicroServiceAndPath("identity-service", "User");
    request.headers.Set("Authorization", apiCaller->BearerToken());
    request.headers.Set("x-tenant-id", apiCaller->GetCurrentTenantId());
    apiCaller->Http().Send(std::move(request),
                           life.Guard([this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                          const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
                               apiCaller->CheckToken(
                                   sent, response,
                                   [&](const Engine::HttpResponse&) {
                                       SignOutLocally();
                                       if (onSuccess) onSuccess();
                                   },
                                   onError);
                           }));
}

// ---- Account checks ----

void AccountServerGateway::CheckIfUniqueUsername(
    const std::string& username, std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
    OnError onError) {
    if (username.empty()) {
        if (onError) onError(std::string("Username empty."));
        return;
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = apiCaller->GetUriByMicroServiceAndPath("identity-service", "User/register/search", {{"deviceId", username}});
    apiCaller->AddDefaultHeadersToRequestUnauthorized(request);
    apiCaller->Http().Send(std::move(request),
                           life.Guard([this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                          const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
                               apiCaller->CheckToken(
                                   sent, response,
                                   [&](const Engine::HttpResponse& answer) {
                                       auto search = ReadUserRegisterSearch(answer.body);
                                       if (!search) {
                                           if (onError) onError(std::string("The name check answered no result"));
                                           return;
                                       }
                                       if (onSuccess) onSuccess({!search->records.isAlreadyExisting});
                                   },
                                   onError);
                           }));
}

void AccountServerGateway::CheckIfAccountExists(const std::string& email, std::function<void(bool)> onSuccess,
                                                OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = apiCaller->GetUriByMicroServiceAndPath("identity-service", "User/register/search", {{"email", email}});
    apiCaller->AddDefaultHeadersToRequestUnauthorized(request);
    apiCaller->Http().Send(std::move(request),
                           life.Guard([onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                          const Engine::HttpRequest&, const Engine::HttpResponse* response) {
                               if (!Answered(response, onError)) return;
                               if (response->statusCode >= 300) {
                                   Engine::Log::Warning("HTTP Error: " + CodeAndReason(*response));
                                   if (onError) onError(std::string("An error occurred. Please try again."));
                                   return;
                               }
                               auto search = ReadUserRegisterSearch(response->body);
                               if (onSuccess) onSuccess(search && search->records.isAlreadyExisting);
                           }));
}

void AccountServerGateway::SendForgotPasswordLink(const std::string& email, std::function<void()> onSuccess,
                                                  OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Put;
    request.url = apiCaller->GetUriByMicroServiceAndPath("identity-service", "User/reset-password");
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("x-tenant-id", apiCaller->GetCurrentTenantId());
    request.body = ResetPasswordBody(email);
    apiCaller->Http().Send(std::move(request),
                           life.Guard([onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                          const Engine::HttpRequest&, const Engine::HttpResponse* response) {
                               if (!Answered(response, onError)) return;
                               if (response->statusCode < 300) {
                                   if (onSuccess) onSuccess();
                                   return;
                               }
                               Engine::Log::Error("HTTP Error: " + CodeAndReason(*response));
                               if (onError) onError(std::string("That email is not registered"));
                           }));
}

}  // namespace Korvane::Gateway
