/*
 * Keeps the player's clubs in joined and turns each club action into a request to the leaderboard
 * service. Setup, which Inject calls, has to run first, since both gateway pointers are used
 * unchecked. RefreshLeaderboards is the one place here that rewrites joined; joining, creating and
 * kicking start it after a good reply, while leaving and deleting do not. Results arrive through
 * the callbacks, and either callback may be empty where this code calls it.
 */
#include "leaderboards/gateway/ManageLeaderboardsServerGateway.h"

#include "engine/core/TaggedLog.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway::Leaderboards {

namespace {
constexpr Engine::TaggedLog ClassLog{"ManageLeaderboardsServerGateway"};
constexpr const char* GlobalType = "Global";

// An absent error text becomes empty so that it can be appended to a log line.
std::string ErrorText(const std::optional<std::string>& error) { return error.value_or(""); }
}  // namespace

void ManageLeaderboardsServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IUserGateway>(), resolve.Get<ApiCaller>());
}

void ManageLeaderboardsServerGateway::Setup(IUserGateway& user, ApiCaller& api) {
    userGateway = &user;
    apiCaller = &api;
}

// Empty when no user is present; Join and Create do not check for that and send the empty id.
std::string ManageLeaderboardsServerGateway::PlayerId() const {
    const auto& user = userGateway->User();
    return user ? user->PlayerId : std::string();
}

// On success joined has been rebuilt before onSuccess runs, so the callback can read the new list.
// An empty or non-object reply leaves the old list in place.
void ManageLeaderboardsServerGateway::RefreshLeaderboards(std::function<void()> onSuccess, ErrorCallback onError) {
    // Asks for the first page of ten subscriptions and requests no further page.
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Leaderboard,
                "leaderboard/my/subscriptions?page=1&pageSize=10", RestRequest::Headers::Player)
        .Send(
            life,
            [this, onSuccess, onError](const Engine::HttpResponse& answer) {
                // Tested before parsing so that an empty body is reported as "empty" and not as
                // the "exception" given for unreadable replies.
                if (answer.body.empty()) {
                    ClassLog.Warning("Leaderboard response is empty");
                    if (onError) onError(std::string("empty"));
                    return;
                }
                auto info = Read(answer.body);
                if (!info) {
                    ClassLog.Error("Club list reply is no JSON object");
                    if (onError) onError(std::string("exception"));
                    return;
                }
                // Cleared ahead of the next check, so a valid object that holds no list ends with
                // onError and an empty joined.
                joined.clear();
                if (!info->Records || !info->Records->Leaderboards) {
                    ClassLog.Error("Club list reply holds no list");
                    if (onError) onError(std::string("exception"));
                    return;
                }
                // Read when the reply arrives, not when the request was sent, and once for the
                // whole loop.
                const std::string playerId = PlayerId();
                for (const auto& club : *info->Records->Leaderboards) {
                    // The global wall comes back among the subscriptions but is not a club. A
                    // reply with one Global entry and two others leaves two items in joined, in
                    // reply order.
                    if (club.Type == GlobalType) continue;
                    // The admin flag is a plain text comparison with an id rewritten by GuidText,
                    // so PlayerId has to use that same spelling, letter case included.
                    joined.push_back({club.Id, club.Name, club.Pin, club.CreatedById == playerId});
                }
                if (onSuccess) onSuccess();
            },
            onError);
}

// For refreshes nobody waits for: the outcome is only logged, and a failure does not reach the
// caller of the action that started it.
void ManageLeaderboardsServerGateway::RefreshInBackground() {
    RefreshLeaderboards([] { ClassLog.Info("Refreshed leaderboards."); },
                        [](const std::optional<std::string>& error) {
                            ClassLog.Info("Error refreshing leaderboards: " + ErrorText(error));
                        });
}

void ManageLeaderboardsServerGateway::Join(const std::string& pin, std::function<void()> onSuccess,
                                           ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Post, MicroService::Leaderboard, "leaderboard/subscribe",
                RestRequest::Headers::Player)
        .Body(TextBody({{"pin", pin}, {"playerId", PlayerId()}}))
        .FailWithReplyBody()
        .Send(
            life,
            [this, onSuccess](const Engine::HttpResponse&) {
                // The refresh is started first, but onSuccess does not wait for its reply, so the
                // callback must not count on finding the new club in joined.
                RefreshInBackground();
                if (onSuccess) onSuccess();
            },
            onError);
}

// Passes the new club's pin to onSuccess, taken from the reply and not from the refreshed list.
void ManageLeaderboardsServerGateway::Create(const std::string& name,
                                             std::function<void(const std::string&)> onSuccess,
                                             ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Post, MicroService::Leaderboard, "leaderboard",
                RestRequest::Headers::Player)
        .Body(TextBody({{"name", name}, {"playerId", PlayerId()}}))
        .FailWithReplyBody()
        .Send(
            life,
            [this, onSuccess, onError](const Engine::HttpResponse& answer) {
                auto info = Read(answer.body);
                // For this reply the club's own fields sit directly in Records, so a missing
                // Leaderboards list is no error here.
                if (!info || !info->Records) {
                    ClassLog.Error("Created club reply holds no club");
                    if (onError) onError(std::string("exception"));
                    return;
                }
                const auto& r = *info->Records;
                ClassLog.Info("Leaderboard info: " + r.Name + ", " + r.Pin + ", " + r.Type + ", " + r.Id);
                RefreshInBackground();
                if (onSuccess) onSuccess(r.Pin);
            },
            onError);
}

// Starts no refresh: joined still lists the club until RefreshLeaderboards next gets a usable
// reply.
void ManageLeaderboardsServerGateway::Leave(const std::string& id, std::function<void()> onSuccess,
                                            ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Delete, MicroService::Leaderboard, "leaderboard/unsubscribe",
                RestRequest::Headers::Player)
        .Body(TextBody({{"leaderboardId", id}}))
        .Send(
            life,
            [onSuccess](const Engine::HttpResponse& answer) {
                ClassLog.Info("Left Leaderboard: " + answer.reason);
                if (onSuccess) onSuccess();
            },
            onError);
}

// The id travels in the path and there is no body. As with Leave, joined is not updated here.
void ManageLeaderboardsServerGateway::Delete(const std::string& id, std::function<void()> onSuccess,
                                             ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Delete, MicroService::Leaderboard, "leaderboard/" + id,
                RestRequest::Headers::Player)
        .Send(
            life,
            [onSuccess](const Engine::HttpResponse& answer) {
                ClassLog.Info("Deleted Leaderboard: " + answer.reason);
                if (onSuccess) onSuccess();
            },
            onError);
}

// The parameters take the player first, while the path puts the club before the member. Both are
// strings, so swapped arguments would still compile.
void ManageLeaderboardsServerGateway::KickPlayer(const std::string& playerId, const std::string& lbId,
                                                 std::function<void()> onSuccess, ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Delete, MicroService::Leaderboard,
                "leaderboard/my/leaderboards/" + lbId + "/members/" + playerId, RestRequest::Headers::Player)
        .Send(
            life,
            [this, onSuccess](const Engine::HttpResponse& answer) {
                ClassLog.Info("KickPlayer from Leaderboard: " + answer.reason);
                // A kick changes the club's members, not which clubs this player has; the list is
                // fetched again all the same, and onSuccess does not wait for it.
                RefreshInBackground();
                if (onSuccess) onSuccess();
            },
            onError);
}

}  // namespace Korvane::Gateway::Leaderboards
