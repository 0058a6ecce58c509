#include "contest/gateway/PublicGamesGateway.h"

#include "server/entity/GameInfoEntityCodec.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/net/IHttpClient.h"
#include "server/gateway/ApiCaller.h"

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

void PublicGamesGateway::Dispose() {
    retryGettingFromServerStream.Dispose();
    disposables.Dispose();
    life.End();
}

void PublicGamesGateway::RetrieveComingUp(OnRetrieved callback) {
    Fetch([this, callback](const std::optional<Entity::GameInfoEntity>& game) {
        if (game) {
            if (callback) callback(game);
            return;
        }
        retryGettingFromServerStream.Dispose();
        retryGettingFromServerStream = scheduler->After(RetrySeconds, life.Guard([this, callback] { Fetch(callback); }));
    });
}

void PublicGamesGateway::Fetch(OnRetrieved callback) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = apiCaller->GetUriByMicroServiceAndPath("game-service", "Game/nextgameinfo");
    apiCaller->AddDefaultHeadersToRequest(request, true);
    apiCaller->Http().Send(
        std::move(request),
        life.Guard([this, callback = std::move(callback)](const Engine::HttpRequest& sent,
                                                          const Engine::HttpResponse* response) {
            std::optional<Entity::GameInfoEntity> game;
            apiCaller->CheckToken(
                sent, response,
                [&game](const Engine::HttpResponse& answer) { game = Entity::GameInfoEntityCodec::ReadText(answer.body); },
                [](const std::optional<std::string>& error) {
                    ClassLog.Warning("Error getting gameInfoEntity: " + error.value_or(""));
                });
            if (callback) callback(game);
        }));
}

}  // namespace Korvane::Gateway
