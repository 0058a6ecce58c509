/*
 * Declares the identity-service side of sign-in, with the reply records and the codecs next to the
 * requests that use them. The codecs are static and touch no member, so they can be called without
 * a configured gateway. The instance keeps just the signed-in flag, two borrowed pointers and the
 * handles ended on disposal. Inject or Setup comes first, then the requests, then Dispose.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "server/gateway/IAccountGateway.h"

namespace Engine {
// Forward declarations are enough here because the types appear only behind pointers and
// references. A source file that uses their members has to include the full headers.
struct HttpRequest;
struct HttpResponse;
}
namespace Korvane::Interactor {
class ApplicationSettings;
}

namespace Korvane::Gateway {

class ApiCaller;

// The account gateway: the password grant with the device identifier, registration, sign-out, account
// deletion and the account checks of the identity service.
class AccountServerGateway final : public IAccountGateway, public Engine::Disposable {
public:
    // The field names equal the member names of the reply. A member the reply leaves out keeps its
    // default, an empty text or 0.
    struct LoginResponseData {
        std::string access_token;
        int64_t expires_in = 0;
        std::string token_type;
        std::string refresh_token;
        std::string scope;
    };
    // The identity service's error reply.
    struct Error {
        std::string Records;
        // The entries keep the order of the reply, which matters because RegistrationErrorText is
        // given the first one.
        std::vector<std::string> Errors;
    };
    struct UserRegisterSearchRecords {
        // Stays false when the reply does not say, so the default means that no record was found.
        bool isAlreadyExisting = false;
    };
    struct UserRegisterSearch {
        UserRegisterSearchRecords records;
    };

    // Fetches both collaborators from the resolver and hands them to Setup, which can also be
    // called directly with other instances.
    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller, const Interactor::ApplicationSettings& settings);
    void Dispose() override;

    // Reports the flag alone; neither the token nor its expiry is consulted.
    bool IsSignedIn() const override { return isSignedIn; }
    // An automatic sign-in happens outside this class and is reported here. Login sets the same
    // flag itself.
    void AutoLoginSucceeded() override { isSignedIn = true; }
    void Register(const std::string& deviceId, const std::string& password, const std::string& displayName,
                  bool marketingMessages, int defaultAvatarId, std::shared_ptr<const Engine::Texture> avatar,
                  const std::string& friendCode, int handType, std::function<void()> onSuccess,
                  OnError onError) override;
    void Login(const std::string& deviceId, const std::string& password, std::function<void()> onSuccess,
               OnError onError) override;
    void Logout(std::function<void()> onSuccess) override;
    void DeleteUser(std::function<void()> onSuccess, OnError onError) override;
    void CheckIfUniqueUsername(const std::string& username,
                               std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
                               OnError onError) override;
    bool CanAutoLogin() const override;
    void CheckIfAccountExists(const std::string& email, std::function<void(bool)> onSuccess,
                              OnError onError) override;
    void SendForgotPasswordLink(const std::string& email, std::function<void()> onSuccess,
                                OnError onError) override;

    // The hand colour's wire name ("Yellow" for any number outside 0 to 5).
    static std::string GetHandTypeAsString(int handType);

    // Codecs; a reader's error names what is wrong and never quotes the reply.
    static std::string RegistrationBody(const std::string& deviceId, const std::string& displayName,
                                        bool marketingMessages, int handType);
    // None means refused, with the reason in error unless that pointer is null. On success error
    // is left untouched.
    static std::optional<LoginResponseData> ReadLoginResponse(std::string_view body, std::string* error);
    static std::optional<Error> ReadError(std::string_view body);
    static std::optional<UserRegisterSearch> ReadUserRegisterSearch(std::string_view body);
    static std::string ResetPasswordBody(const std::string& email);
    // The player-facing text of a refused registration, from its first error entry.
    static std::string RegistrationErrorText(const std::string& firstError);

private:
    // Clears the flag, the refresh token and the stored preferences without contacting the
    // service.
    void SignOutLocally();

    // Not owned, and null until Setup has run. The methods use it without a check.
    ApiCaller* apiCaller = nullptr;
    const Interactor::ApplicationSettings* settings = nullptr;
    bool isSignedIn = false;
    Engine::CompositeDisposable disposables;
    // Passed along with every request and ended in Dispose.
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
