#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Korvane::Gateway {
class IAccountSettingsGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Communication {

// Sends another player's name as the friend code; once accepted, reports the golden life, reads the profile
// again (reward and expiry) and, when that read answers either way, announces OnAdded and calls back.
class AddFriendCode final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* RewardEvent = "CompleteGetGoldenLives";

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IAccountSettingsGateway& gateway, Gateway::IUserGateway& userGateway,
               Tracking::IReportEvent& reportEvent);
    void Initialize() override {}
    void Dispose() override;

    const Engine::Observable<uint32_t>& OnAdded() const { return added; }
    void Add(const std::string& otherDisplayName, std::function<void()> onSuccess,
             std::function<void(const std::optional<std::string>&)> onFailure);

private:
    Gateway::IAccountSettingsGateway* accountSettingsGateway = nullptr;
    Gateway::IUserGateway* userGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subject<uint32_t> added;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
