/*
 * Puts one claim call in front of the prize gateway. Setup, directly or through Inject, supplies
 * the gateway, and Claim then hands it the caller's two callbacks.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "home/entity/Prize.h"

namespace Engine {
class Resolver;
}

namespace Korvane::Interactor::Communication {

class IPrizeGateway;

// The claim of the dashboard's claim screens, handed to the prize service as it is.
class ClaimPrize final : public Engine::Initializable, public Engine::Disposable {
public:
    using ErrorCallback = std::function<void(const std::optional<std::string>& error)>;

    void Inject(Engine::Resolver& resolve);
    // Only the address is kept, so the gateway has to outlive the last Claim.
    void Setup(IPrizeGateway& gateway) { prizeGateway = &gateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    void Claim(const Entity::Prize& prize, const std::string& fullName, const std::string& email,
               const std::string& phoneNumber, const std::string& instagramName, std::function<void()> onSuccess,
               ErrorCallback onError);

private:
    // Null until Setup has run; Claim dereferences it without a test.
    IPrizeGateway* prizeGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Communication
