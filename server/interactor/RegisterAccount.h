/*
 * Declares the use case that creates an account and checks whether a username is free. Setup or
 * Inject must come first, since the gateway pointer is null until then and is used without a test.
 * Results come back through callbacks, and a successful registration is also announced on two
 * observables for listeners other than the caller.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/AccountRecords.h"

namespace Engine {
class Texture;
}
namespace Korvane::Gateway {
class IAccountGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

// Registers the device's account; the sign-in that follows is the caller's.
class RegisterAccount final : public Engine::Initializable, public Engine::Disposable {
public:
    using OnError = std::function<void(const std::optional<std::string>&)>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IAccountGateway& accountGateway, Tracking::IReportEvent& reportEvent);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // Fires on each successful registration, before the caller's onSuccess. The value sent is a
    // constant 0.
    const Engine::Observable<uint32_t>& OnRegistered() const { return registered; }
    // Fires right after OnRegistered, and only if the friend code was not empty.
    const Engine::Observable<uint32_t>& OnUsedFriendCode() const { return usedFriendCode; }

    // A failure reaches onError alone, with no signal or report.
    void Register(const std::string& deviceId, const std::string& password, const std::string& displayName,
                  bool marketingMessages, int defaultAvatarId, std::shared_ptr<const Engine::Texture> avatar,
                  const std::string& friendCode, int handType, std::function<void()> onSuccess, OnError onError);
    void CheckUniqueUsername(const std::string& username,
                             std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
                             OnError onFailure);

private:
    // Not owned; it must stay alive as long as this object is used.
    Gateway::IAccountGateway* accountGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subject<uint32_t> registered;
    Engine::Subject<uint32_t> usedFriendCode;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
