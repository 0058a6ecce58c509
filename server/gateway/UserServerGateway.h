#pragma once
#include <map>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/gateway/IUserGateway.h"

namespace Engine {
class IClock;
struct HttpResponse;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway {

class ApiCaller;

// The profile gateway: reads the identity server's user-info claims into the one User record.
class UserServerGateway final : public IUserGateway, public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller, Interactor::Tracking::IReportEvent& reportEvent);
    void Initialize() override;
    void Dispose() override;

    const std::optional<Entity::User>& User() const override { return user; }
    Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    void ClearUserData() override;
    void RefreshAccountData(std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)> onFailure) override;
    const Engine::Observable<Entity::User>& OnUserDataUpdated() const override { return userDataUpdated; }
    int ApplicationBuildVersion() const override;

    // The hand colour's number from its wire name (0 for any other text); hub records read it too.
    static int32_t GetHandTypeFromRawData(std::string_view data);

    // Reads the claim map into `into`, which the caller has just replaced by a new record: false when the
    // display-name claim is missing (the profile is not ready). Throws std::runtime_error for a body that is
    // not a flat object of texts or a missing required claim; `into` then holds what was read so far.
    static bool ReadClaims(std::string_view body, Entity::User& into, const Engine::IClock& clock);

    static constexpr const char* EmailClaim = "http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress";

private:
    void HandleAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                      const std::function<void(const std::optional<std::string>&)>& onFailure);

    ApiCaller* apiCaller = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    std::optional<Entity::User> user = Entity::User{};
    Engine::Subject<Entity::User> userDataUpdated;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
