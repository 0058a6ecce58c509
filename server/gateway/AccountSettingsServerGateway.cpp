/*
 * Changes single settings of the signed-in player on the server and mirrors them in the local
 * profile. Each public method builds a small set of text members and hands it to Put, together
 * with the choice of error text and an optional update of the profile. Put sends the request, and
 * only after a successful reply does it apply the update and then call onSuccess. A failed change
 * therefore leaves the local profile as it was.
 */
#include "server/gateway/AccountSettingsServerGateway.h"

#include "server/entity/HandColor.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {
namespace {
// The settings request carries text members, so a flag is written as a word.
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

void AccountSettingsServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(), resolve.Get<IUserGateway>());
}

// Both objects are borrowed and have to outlive this gateway; Put and the callbacks use them
// without a null check.
void AccountSettingsServerGateway::Setup(ApiCaller& api, IUserGateway& user) {
    apiCaller = &api;
    userGateway = &user;
}

void AccountSettingsServerGateway::Dispose() {
    disposables.Dispose();
    // Put sends with this handle and its callback holds a bare this, so the handle is ended as
    // part of disposal.
    life.End();
}

void AccountSettingsServerGateway::Put(std::string_view service, std::string_view path, const Members& body,
                                       ErrorText errorText, std::function<void(Entity::User&)> update,
                                       std::function<void()> onSuccess, OnError onError) {
    // The body variant still goes through the classification, so a 401 ends in the soft reboot; only the text
    // handed to the caller differs.
    RestRequest(*apiCaller, Engine::HttpMethod::Put, service, path, RestRequest::Headers::Player)
        .Body(TextObject(body))
        .FailWithReplyBody(errorText == ErrorText::ReplyBody)
        .Send(
            life,
            [this, update = std::move(update), onSuccess = std::move(onSuccess)](const Engine::HttpResponse&) {
                // An empty update means that the change has no counterpart in the local profile.
                if (update) {
                    // The profile is fetched when the reply arrives, not when the request is sent,
                    // so the update goes to the record held at that moment. If there is none, the
                    // update is skipped and onSuccess still runs.
                    if (auto* user = userGateway->EditableUser()) update(*user);
                }
                if (onSuccess) onSuccess();
            },
            std::move(onError));
}

void AccountSettingsServerGateway::AddFriendCode(const std::string& otherDisplayName, std::function<void()> onSuccess,
                                                 OnError onError) {
    // The friend code is not mirrored in the profile, hence no update.
    Put(MicroService::Game, "Player/friend-code", {{"friendCode", otherDisplayName}}, ErrorText::ReplyBody, nullptr,
        std::move(onSuccess), std::move(onError));
}

void AccountSettingsServerGateway::SetMarketingMessagesConsent(bool consent, std::function<void()> onSuccess,
                                                               OnError onError) {
    const auto& user = userGateway->User();
    // The request carries the hand colour along with the consent, so the current colour is read
    // from the profile and sent back. With HandType 2 and consent true it sends the name of colour
    // 2 and "True". Without a profile, colour 0 is used.
    int handType = user ? user->HandType : 0;
    Put(MicroService::Game, "Player/settings",
        {{"handColor", std::string(Entity::HandColor::NameOf(handType))}, {"allowMarketingPermissions", Flag(consent)}},
        ErrorText::Classified, [consent](Entity::User& u) { u.MarketingMessages = consent; }, std::move(onSuccess),
        std::move(onError));
}

void AccountSettingsServerGateway::SetHandType(int handType, std::function<void()> onSuccess, OnError onError) {
    const auto& user = userGateway->User();
    // The counterpart of the consent change: here the colour is new and the consent is repeated
    // from the profile. Without a profile the consent is sent as "False".
    bool marketing = user && user->MarketingMessages;
    Put(MicroService::Game, "Player/settings",
        {{"handColor", std::string(Entity::HandColor::NameOf(handType))}, {"allowMarketingPermissions", Flag(marketing)}},
        ErrorText::Classified, [handType](Entity::User& u) { u.HandType = handType; }, std::move(onSuccess),
        std::move(onError));
}

void AccountSettingsServerGateway::ChangeEmail(const std::string&, const std::string& newEmail,
                                               std::function<void()> onSuccess, OnError onError) {
    Put(MicroService::Identity, "user/email", {{"email", newEmail}}, ErrorText::ReplyBody,
        [newEmail](Entity::User& u) { u.Email = newEmail; }, std::move(onSuccess), std::move(onError));
}

void AccountSettingsServerGateway::ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                                                  const std::string& confirmPassword, std::function<void()> onSuccess,
                                                  OnError onError) {
    const auto& user = userGateway->User();
    // The player id comes from the profile and is empty when none is loaded. No update is given,
    // as the profile holds no password.
    Put(MicroService::Identity, "user/password",
        {{"playerId", user ? user->PlayerId : ""},
         {"currentPassword", oldPassword},
         {"newPassword", newPassword},
         {"repeatPassword", confirmPassword}},
        ErrorText::ReplyBody, nullptr, std::move(onSuccess), std::move(onError));
}

void AccountSettingsServerGateway::ChangeDisplayName(const std::string& displayName, std::function<void()> onSuccess,
                                                     OnError onError) {
    // The reply body is chosen as the error text, so the caller receives the service's own answer
    // to a refused name. The profile takes the new name after success.
    Put(MicroService::Identity, "user/displayName", {{"displayName", displayName}}, ErrorText::ReplyBody,
        [displayName](Entity::User& u) { u.DisplayName = displayName; }, std::move(onSuccess), std::move(onError));
}

}  // namespace Korvane::Gateway
