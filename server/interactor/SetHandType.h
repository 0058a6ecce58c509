/*
 * Declares a thin use case over the account settings gateway, with the outcome given through the
 * callbacks of Set.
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

namespace Korvane::Interactor {

// The colour of the drawn hand.
class SetHandType final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    // Must run, directly or through Inject, before Set, which uses the pointer without a test. The
    // gateway is not owned.
    void Setup(Gateway::IAccountSettingsGateway& gateway) { this->gateway = &gateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // The value is not remembered here, so two calls with the same number make two gateway calls.
    void Set(int handType, std::function<void()> onSuccess,
             std::function<void(const std::optional<std::string>&)> onError);

private:
    Gateway::IAccountSettingsGateway* gateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
