/*
 * Asks the game service for the next public contest. RetrieveComingUp wraps the caller's callback
 * so that a first answer without a contest schedules a retry instead of reaching the caller. Fetch
 * does a single request and turns both outcomes, a response or an error, into one optional
 * contest.
 */
#include "contest/gateway/PublicGamesGateway.h"

#include "server/entity/GameInfoEntityCodec.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"PublicGamesGateway"};
}  // namespace

void PublicGamesGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(), Engine::MainLoop::Current().GetScheduler());
}

void PublicGamesGateway::Setup(ApiCaller& api, Engine::Scheduler& timers) {
    apiCaller = &api;
    scheduler = &timers;
}

// Stops the pending retry first, then ends the life that the retry and the requests are bound to.
void PublicGamesGateway::Dispose() {
    retryGettingFromServerStream.Dispose();
    disposables.Dispose();
    life.End();
}

void PublicGamesGateway::RetrieveComingUp(OnRetrieved callback) {
    Fetch([this, callback](const std::optional<Entity::GameInfoEntity>& game) {
        // A response that yields no contest is retried just like a failed request, since Fetch
        // reports none for both.
        if (game) {
            if (callback) callback(game);
            return;
        }
        retryGettingFromServerStream.Dispose();
        // The retry calls Fetch with the caller's own callback, not the wrapper, so its result is
        // final even when it is none.
        retryGettingFromServerStream = scheduler->After(RetrySeconds, life.Guard([this, callback] { Fetch(callback); }));
    });
}

void PublicGamesGateway::Fetch(OnRetrieved callback) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Game, "Game/nextgameinfo", RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [callback](const Engine::HttpResponse& answer) {
                if (callback) callback(Entity::GameInfoEntityCodec::ReadText(answer.body));
            },
            [callback](const std::optional<std::string>& error) {
                ClassLog.Warning("Error getting gameInfoEntity: " + error.value_or(""));
                if (callback) callback(std::nullopt);
            });
}

}  // namespace Korvane::Gateway
