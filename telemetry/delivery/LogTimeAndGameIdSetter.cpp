/*
 * Rebuilds a status line for testers in every frame from a clock, the signed-in user and the
 * active game. Inject finds the sources and passes them to Setup; Awake blanks the label, and
 * Update leaves it untouched while there is no clock. Either gateway may be null, which leaves its
 * part empty.
 */
#include "telemetry/delivery/LogTimeAndGameIdSetter.h"

#include <cstdio>

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/ui/Text.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Utils {

void LogTimeAndGameIdSetter::Inject(Engine::Resolver& resolve) {
    const Engine::IClock* c = resolve.TryGet<Engine::IClock>();
    // Without a registered clock the main loop's is used.
    if (!c) {
        if (auto* loop = Engine::MainLoop::CurrentOrNull()) c = &loop->Clock();
    }
    Setup(resolve.TryGet<Gateway::IUserGateway>(), resolve.TryGet<Interactor::IActiveGameInfoGateway>(), c);
}

void LogTimeAndGameIdSetter::Setup(const Gateway::IUserGateway* user, const Interactor::IActiveGameInfoGateway* game,
                                   const Engine::IClock* c) {
    userGateway = user;
    activeGameInfoGateway = game;
    clock = c;
}

Engine::Text* LogTimeAndGameIdSetter::Label() const { return text ? text : GetComponent<Engine::Text>(); }

void LogTimeAndGameIdSetter::Awake() {
    if (auto* label = Label()) label->SetText("");
}

void LogTimeAndGameIdSetter::Update() {
    auto* label = Label();
    if (!label || !clock) return;
    auto local = clock->LocalNow();
    // Reduces the local time to seconds of the day: 90061 leaves 3661, shown as 01:01:01.
    auto seconds = std::chrono::floor<std::chrono::seconds>(local.time_since_epoch()).count() % 86400;
    // A C++ remainder keeps the dividend's sign, so a time before the epoch is negative here; -1
    // becomes 86399, or 23:59:59.
    if (seconds < 0) seconds += 86400;
    char time[16];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    std::string player;
    // UserId decides whether someone is signed in, while the text shown is taken from PlayerId.
    if (userGateway && userGateway->User() && !userGateway->User()->UserId.empty()) {
        player = userGateway->User()->PlayerId.substr(0, 8);  // a shorter id is shown whole
    }
    std::string game;
    if (activeGameInfoGateway && activeGameInfoGateway->Game()) game = activeGameInfoGateway->Game()->Id().ToString().substr(0, 8);
    label->SetText(std::string(time) + " " + player + " " + game);
}

}  // namespace Korvane::Utils
