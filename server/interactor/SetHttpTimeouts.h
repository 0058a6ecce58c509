#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Engine {
class IHttpClient;
}

namespace Korvane::Interactor {

class ApplicationSettings;

// Sets the HTTP client up at every build of the app-wide container (the soft reboot resets the client): the
// global timeouts, 7 s per request and 5 s to connect, and the logging hook.
class SetHttpTimeouts final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr double requestTimeout = 7;
    static constexpr double connectionTimeout = 5;
    static constexpr double noInternetSimulationTimeout = 0.002;

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IHttpClient& http, const ApplicationSettings* settings);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    void SetDefaultTimeouts();
    void SetNoInternetSimulationTimeouts();

private:
    Engine::IHttpClient* http = nullptr;
    const ApplicationSettings* settings = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
