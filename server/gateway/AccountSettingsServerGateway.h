#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "server/gateway/IAccountSettingsGateway.h"

namespace Korvane::Entity {
struct User;
}

namespace Korvane::Gateway {

class ApiCaller;
class IUserGateway;

// The profile writes: PUT requests to the game and identity services with the current tenant's signed-in
// headers; each one updates the User record on success where the record holds the value.
class AccountSettingsServerGateway final : public IAccountSettingsGateway,
                                           public Engine::Initializable,
                                           public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller, IUserGateway& userGateway);
    void Initialize() override {}
    void Dispose() override;

    void AddFriendCode(const std::string& otherDisplayName, std::function<void()> onSuccess, OnError onError) override;
    void SetMarketingMessagesConsent(bool consent, std::function<void()> onSuccess, OnError onError) override;
    void SetHandType(int handType, std::function<void()> onSuccess, OnError onError) override;
    void ChangeEmail(const std::string& currentEmail, const std::string& newEmail, std::function<void()> onSuccess,
                     OnError onError) override;
    void ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& confirmPassword, std::function<void()> onSuccess,
                        OnError onError) override;
    void ChangeDisplayName(const std::string& displayName, std::function<void()> onSuccess, OnError onError) override;

    using Members = std::vector<std::pair<std::string, std::string>>;
    // A JSON object of text members in the given order.
    static std::string TextObject(const Members& members);

private:
    // How a refusal reaches the caller: the classified text, or the reply's whole body.
    enum class ErrorText { Classified, ReplyBody };
    void Put(std::string_view service, std::string_view path, const Members& body, ErrorText errorText,
             std::function<void(Entity::User&)> update, std::function<void()> onSuccess, OnError onError);

    ApiCaller* apiCaller = nullptr;
    IUserGateway* userGateway = nullptr;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
