#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Korvane::Gateway {
class ApiCaller;
class IAccountGateway;
class IEngineAnalytics;
class IUserGateway;
}

namespace Korvane::Interactor {

// Sign-in: with the device identifier (the password grant carries it alone), or automatically with the stored
// tokens; both read the profile before the player counts as signed in. OnLoggedIn fires after every
// successful sign-in, whatever the road.
class LoginUser final : public Engine::Initializable, public Engine::Disposable {
public:
    using OnError = std::function<void(const std::optional<std::string>&)>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IAccountGateway& accountGateway, Gateway::IUserGateway& userGateway,
               Gateway::ApiCaller& apiCaller, Gateway::IEngineAnalytics* analytics);
    void Initialize() override;
    void Dispose() override;

    const Engine::Observable<uint32_t>& OnLoggedIn() const { return loggedIn; }

    // A profile that is not ready yet on the server repeats the whole sign-in 0.5 s (game time) later, without
    // limit; other failures go to onError.
    void Login(const std::string& deviceId, const std::string& password, std::function<void()> onSuccess,
               OnError onError, bool isFromRegistration);
    // Reuses a still valid access token or renews it, then reads the profile; no repeat.
    void AutomaticLogin(std::function<void()> onSuccess, OnError onError);
    // Signs in with the user and password given as the program's only two arguments; otherwise nothing (nor
    // when one of them is an option of the program, starting with "-").
    void AutomaticLoginFromParams(std::function<void()> onAutoLoginSuccess, OnError onAutoLoginFailed);
    // The arguments AutomaticLoginFromParams reads (the program first); tests may replace them.
    void SetCommandLine(std::vector<std::string> arguments) { commandLine = std::move(arguments); }
    static std::vector<std::string> ProcessCommandLine();

    static constexpr double ProfileRetrySeconds = 0.5;
    static constexpr double RequestTimeoutSeconds = 7;

private:
    Gateway::IAccountGateway* accountGateway = nullptr;
    Gateway::IUserGateway* userGateway = nullptr;
    Gateway::ApiCaller* apiCaller = nullptr;
    Gateway::IEngineAnalytics* analytics = nullptr;
    Engine::Subject<uint32_t> loggedIn;
    Engine::Subscription retryStream;
    Engine::CompositeDisposable disposables;
    std::optional<std::vector<std::string>> commandLine;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
