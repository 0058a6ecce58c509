/*
 * Fetches the winner of the last public contest from the game service with at most two requests.
 * RetrieveLast sends the first through RequestOnce and sees its outcome before the caller does: a
 * winner goes straight on, and none starts the second, whose outcome reaches the caller directly.
 * Setup or Inject must run first, since RequestOnce dereferences the ApiCaller.
 */
#include "home/gateway/LastWinnerGateway.h"

#include "engine/core/TaggedLog.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"LastWinnerGateway"};
}

void LastWinnerGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<ApiCaller>()); }

void LastWinnerGateway::RetrieveLast(Callback callback) {
    // The answer of the first request only arrives while this gateway lives (the request is tied to it).
    RequestOnce([this, callback = std::move(callback)](const std::optional<Entity::LastWinnerEntity>& first) {
        if (first) {
            if (callback) callback(first);
            return;
        }
        RequestOnce(callback);
    });
}

// A failed request and an answer that Read turns into none both end as none here, so RetrieveLast
// repeats either.
void LastWinnerGateway::RequestOnce(Callback callback) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Game, "Game/lastwinnerinfo",
                RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [callback](const Engine::HttpResponse& answer) {
                if (callback) callback(Entity::LastWinnerEntity::Read(answer.body));
            },
            [callback](const std::optional<std::string>& error) {
                if (error) {
                    ClassLog.Error("Error getting last winner: " + *error);
                } else {
                    ClassLog.Error("HTTP response is null getting last winner");
                }
                if (callback) callback(std::nullopt);
            });
}

}  // namespace Korvane::Gateway
