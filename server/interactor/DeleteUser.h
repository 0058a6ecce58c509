/*
 * Declares an action that runs on request and keeps nothing between calls except pointers to its
 * collaborators. Inject or Setup must supply them before Delete is called.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class IAccountGateway;
class IAvatarGateway;
class IUserGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

// Deletes the account at the identity service, then signs out; a refused deletion changes nothing locally.
class DeleteUser final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IUserGateway& userGateway, Gateway::IAvatarGateway& avatarGateway,
               Gateway::IAccountGateway& accountGateway, Tracking::IReportEvent& reportEvent);
    // Nothing to subscribe to: the work starts with a call to Delete.
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // Returns without giving a result; the outcome comes through the callbacks, and onFailure may
    // receive no text.
    void Delete(std::function<void()> onSuccess, std::function<void(const std::optional<std::string>&)> onFailure);

private:
    // These four pointers are borrowed: Setup stores addresses and nothing here frees them, so the
    // objects must outlive this one.
    Gateway::IUserGateway* userGateway = nullptr;
    Gateway::IAvatarGateway* avatarGateway = nullptr;
    Gateway::IAccountGateway* accountGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
