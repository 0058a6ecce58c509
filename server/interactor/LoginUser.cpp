/*
 * Signs the player in by two roads, a device grant or a renewed token, each followed by a read of
 * the account data. Only when that read succeeds does loggedIn fire, and the caller's onSuccess
 * runs after it. The device road repeats itself through retryStream while the profile is not
 * ready. Command line arguments are a third entrance that leads into the device road.
 */
#include "server/interactor/LoginUser.h"

#include <fstream>
#include <iterator>

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/net/IHttpClient.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IEngineAnalytics.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"LoginUser"};
}  // namespace

// Analytics is fetched with TryGet and may be null, which is why Login tests it before use; the
// other three are required.
void LoginUser::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAccountGateway>(), resolve.Get<Gateway::IUserGateway>(),
          resolve.Get<Gateway::ApiCaller>(), resolve.TryGet<Gateway::IEngineAnalytics>());
}

void LoginUser::Setup(Gateway::IAccountGateway& account, Gateway::IUserGateway& user, Gateway::ApiCaller& api,
                      Gateway::IEngineAnalytics* engineAnalytics) {
    accountGateway = &account;
    userGateway = &user;
    apiCaller = &api;
    analytics = engineAnalytics;
}

// Replaces only the request timeout and passes the current connect timeout back in. The client
// belongs to the ApiCaller, so the new value holds for the other requests made through that client
// too.
void LoginUser::Initialize() {
    auto& http = apiCaller->Http();
    http.SetTimeouts(RequestTimeoutSeconds, http.ConnectTimeoutSeconds());
}

void LoginUser::Dispose() {
    retryStream.Dispose();
    disposables.Dispose();
    life.End();
}

void LoginUser::Login(const std::string& deviceId, const std::string& password, std::function<void()> onSuccess,
                      OnError onError, bool isFromRegistration) {
    // The caller's password is never sent: the account is the device's, and the grant carries its identifier.
    accountGateway->Login(
        deviceId, "device",
        life.Guard([this, deviceId, password, onSuccess, onError, isFromRegistration] {
            userGateway->RefreshAccountData(
                life.Guard([this, onSuccess, isFromRegistration] {
                    // Listeners of loggedIn run before the caller's onSuccess, so the caller
                    // continues after they have been told.
                    loggedIn.OnNext(0);
                    if (analytics) {
                        const auto& user = userGateway->User();
                        analytics->CustomEvent(isFromRegistration ? "onLoggedInByRegistration" : "onLoggedInByCredentials",
                                               {{"email", user ? user->Email : ""}, {"user", user ? user->DisplayName : ""}});
                    }
                    if (onSuccess) onSuccess();
                }),
                life.Guard([this, deviceId, password, onSuccess, onError](const std::optional<std::string>& e) {
                    // An error without a text compares unequal to this name, so it goes to onError
                    // and is not retried.
                    if (e != "UserProfileIsNotReady") {
                        if (onError) onError(e);
                        return;
                    }
                    // Dropping the earlier wait first leaves at most one repeat pending.
                    retryStream.Dispose();
                    retryStream = Engine::MainLoop::Current().GetScheduler().After(
                        ProfileRetrySeconds,
                        [this, deviceId, password, onSuccess, onError] {
                            Login(deviceId, password, onSuccess, onError, false);
                        },
                        Engine::TimeKind::Game, &life);
                }));
        }),
        onError);
}

void LoginUser::AutomaticLogin(std::function<void()> onSuccess, OnError onError) {
    apiCaller->GetNewToken(
        life.Guard([this, onSuccess, onError] {
            userGateway->RefreshAccountData(life.Guard([this, onSuccess] {
                                                // The account gateway is told first, so it already
                                                // knows of the sign-in when the loggedIn listeners
                                                // run.
                                                accountGateway->AutoLoginSucceeded();
                                                loggedIn.OnNext(0);
                                                if (onSuccess) onSuccess();
                                            }),
                                            onError);
        }),
        onError);
}

void LoginUser::AutomaticLoginFromParams(std::function<void()> onAutoLoginSuccess, OnError onAutoLoginFailed) {
    auto arguments = commandLine ? *commandLine : ProcessCommandLine();
    // The program's own name counts as the first entry, so three entries mean exactly two
    // arguments. Any other number returns without calling either callback.
    if (arguments.size() != 3) return;
    // The desktop program's own options ("--frames 100", "--screenshot out.png") are no user and password:
    // signing in with them would bind a made-up account to this install.
    if (arguments[1].starts_with('-') || arguments[2].starts_with('-')) return;
    ClassLog.Info("User and password sent by command line parameters");
    Login(arguments[1], arguments[2], std::move(onAutoLoginSuccess), std::move(onAutoLoginFailed), false);
}

// Linux keeps the arguments in this file, each closed by a zero byte. With "app", "bob" and "pw"
// the text is 11 bytes: the pieces start at 0, 4 and 8, and the walk ends when start reaches 11.
// An empty argument stays in the list as an empty string, and a file that cannot be read gives an
// empty list.
std::vector<std::string> LoginUser::ProcessCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        // A last piece without a closing zero byte runs to the end of the text, and start then
        // passes the size and ends the loop.
        if (end == std::string::npos) end = all.size();
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace Korvane::Interactor
