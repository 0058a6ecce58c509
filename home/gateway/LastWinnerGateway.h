#pragma once
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "home/gateway/ILastWinnerGateway.h"

namespace Korvane::Gateway {

class ApiCaller;

// Reads "Game/lastwinnerinfo" of the game service under the public tenant, whatever tenant is current. A first
// answer of none is asked for once more at once; the second outcome is final.
class LastWinnerGateway final : public ILastWinnerGateway, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller) { this->apiCaller = &apiCaller; }
    void Dispose() override { life.End(); }

    void RetrieveLast(Callback callback) override;

private:
    void RequestOnce(Callback callback);

    ApiCaller* apiCaller = nullptr;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
