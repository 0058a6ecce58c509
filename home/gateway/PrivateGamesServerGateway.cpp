/*
 * Sends the join, unsubscribe and list requests for private contests to the game service and turns
 * their answers into callbacks. Joining takes the raw response and sorts it by status code itself,
 * while the other two leave failed requests to the error handler of Send. The ApiCaller has to be
 * set through Setup or Inject before a request, and the requests are tied to a Lifetime that
 * Dispose ends.
 */
#include "home/gateway/PrivateGamesServerGateway.h"

#include "engine/core/TaggedLog.h"
#include "home/entity/PrivateGameReplies.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"
#include "server/gateway/UrlText.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"PrivateGamesServerGateway"};
}

void PrivateGamesServerGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<ApiCaller>()); }

void PrivateGamesServerGateway::SubscribeToPrivateGame(
    const std::string& pin, std::function<void(const std::optional<Entity::GameInfoEntity>&)> onSuccess,
    ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Post, MicroService::Game, "game/" + UrlText::PathSegment(pin) + "/join",
                RestRequest::Headers::Player)
        .SendRaw(life, [onSuccess = std::move(onSuccess), onError = std::move(onError)](
                           const Engine::HttpRequest&, const Engine::HttpResponse* response) {
            // No response and status 0 both count as a lost connection. This check comes first,
            // because the later ones dereference the response and 0 would pass the success test
            // for codes below 300.
            if (response == nullptr || response->statusCode == 0) {
                if (onError) onError(std::string(NoConnection));
                return;
            }
            // Tested ahead of the general refusal, so that an unknown pin gives the fixed NotFound
            // text and not whatever reason the body holds.
            if (response->statusCode == 404) {
                if (onError) onError(std::string(NotFound));
                return;
            }
            if (response->statusCode < 300) {
                if (onSuccess) onSuccess(Entity::PrivateGameReplies::ReadJoinResponse(response->body));
                return;
            }
            ClassLog.Info("[PrivateGame] ErrorCode: " + std::to_string(response->statusCode));
            // A refusal without a readable reason still fails, as a general error.
            if (onError) onError(Entity::PrivateGameReplies::ReadFirstError(response->body).value_or(""));
        });
}

void PrivateGamesServerGateway::Unsubscribe(const Entity::GameInfoEntity& game, std::function<void()> onSuccess,
                                            ErrorCallback onError) {
    // An invalid game is refused before its id goes into the path; onError then runs inside this
    // call, before Unsubscribe returns.
    if (!GameEntityOperations::IsValid(game)) {
        if (onError) onError(std::string(InvalidGame));
        return;
    }
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Game,
                "game/" + game.Id().ToString() + "/unsubscribe-to-subscribed-game", RestRequest::Headers::Player)
        .Send(
            life,
            [onSuccess, onError](const Engine::HttpResponse& answer) {
                // An answer with status 300 or above that still arrives here ends in onError, with
                // the body as part of the message.
                if (answer.statusCode < 300) {
                    if (onSuccess) onSuccess();
                    return;
                }
                if (onError) onError("Error unsubscribing game: " + answer.body);
            },
            onError);
}

void PrivateGamesServerGateway::RetrieveSubscribedGames(std::function<void(const GameList&)> callback) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Game, "Game/getSubscribedGames",
                RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [callback](const Engine::HttpResponse& answer) {
                auto games = Entity::PrivateGameReplies::ReadGameList(answer.body);
                // An unreadable list is logged and handed on as none, the same value a failed
                // request gives, so the caller cannot tell the two apart.
                if (!games) ClassLog.Error("Error getting private gameInfoEntity: unreadable list");
                if (callback) callback(games);
            },
            [callback](const std::optional<std::string>& error) {
                if (error) {
                    ClassLog.Error("Error getting private gameInfoEntity: " + *error);
                } else {
                    ClassLog.Error("HTTP response is null getting private game subscriptions");
                }
                if (callback) callback(std::nullopt);
            });
}

}  // namespace Korvane::Gateway
