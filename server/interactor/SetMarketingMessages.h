/*
 * Declares the interactor that carries the marketing choice to the account settings and to
 * telemetry. It borrows both collaborators as raw pointers, which Inject fills through Setup, so
 * they must outlive it.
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
class IAccountSettingsGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

// The marketing consent; switching it on is reported.
class SetMarketingMessages final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IAccountSettingsGateway& gateway, Tracking::IReportEvent& reportEvent);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // Needs Setup to have run. The gateway takes over onFailure, and its optional text may be
    // absent, so a handler must test it before reading.
    void Set(bool agree, std::function<void(const std::optional<std::string>&)> onFailure);

private:
    Gateway::IAccountSettingsGateway* gateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
