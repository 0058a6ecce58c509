/*
 * Joins the player to a contest's lobby over the game hub and passes lobby changes on as signals.
 * JoinLobby sends the ids and routes the answer to HandleJoinReply or HandleJoinFailure, while
 * pushed updates arrive separately through HandleMessage. Both paths build a JoinedLobbyData
 * before anything is emitted, and data that cannot be read is logged and dropped. Setup has to
 * come before Initialize and JoinLobby, because both use the stored pointers.
 */
#include "server/gateway/LobbyServiceGateway.h"

#include "engine/core/TaggedLog.h"
#include "server/entity/HubRecordsCodec.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/NotificationServiceGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway::Communication::MicroServices {
namespace {

constexpr Engine::TaggedLog ClassLog{"Lobby"};

using Entity::Telemetry::TelemetryEventType;
constexpr const char* NoConnectionText = "The game hub has no connection to invoke on.";

}  // namespace

void LobbyServiceGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IUserGateway>(), resolve.Get<GameHubGateway>(), resolve.Get<NotificationServiceGateway>(),
          resolve.Get<Interactor::Tracking::IReportEvent>());
}

void LobbyServiceGateway::Setup(IUserGateway& user, GameHubGateway& gameHub, NotificationServiceGateway& notification,
                                Interactor::Tracking::IReportEvent& events) {
    userGateway = &user;
    gameHubGateway = &gameHub;
    notificationServiceGateway = &notification;
    reportEvent = &events;
}

void LobbyServiceGateway::Initialize() {
    // Each call adds another subscription, so a second Initialize would make every update be
    // handled twice.
    disposables.Add(gameHubGateway->OnMessageReceived().Subscribe([this](const MessageData& m) { HandleMessage(m); }));
}

void LobbyServiceGateway::JoinLobby(const Entity::GameInfoEntity& game, bool /*isJoinMandatory*/) {
    JoinLobbySignal signal;
    const auto& user = userGateway->User();
    if (user) {
        // A player id that does not parse leaves the signal's id as it was constructed. Empty ids
        // are only logged below, and the join is sent regardless.
        if (auto id = Engine::Guid::Parse(user->PlayerId)) signal.PlayerId = *id;
    }
    signal.GameId = game.Id();
    signal.LobbyId = game.LobbyId();
    if (signal.PlayerId.IsEmpty()) ClassLog.Warning("Joining with empty playerId");
    if (signal.GameId.IsEmpty()) ClassLog.Warning("Joining with empty gameId");
    if (signal.LobbyId.IsEmpty()) ClassLog.Warning("Joining with empty lobbyId");

    reportEvent->Report("Send join lobby signal", TelemetryEventType::Ui);
    // The hub is fetched anew for each join, so no pointer to an earlier connection is kept.
    // Without one, the failure is emitted before JoinLobby returns.
    Engine::IHubConnection* hub = gameHubGateway->Hub();
    if (!hub) {
        HandleJoinFailure(NoConnectionText);
        return;
    }
    // The contest is captured by value because the reply arrives later, when the caller's
    // reference may be gone, and its lobby id is still needed then.
    hub->Invoke(
        JoinMethod, HubRecordsCodec::Write(signal),
        life.Guard([this, game](const std::string& reply) { HandleJoinReply(game, reply); }),
        life.Guard([this](const std::string& error) { HandleJoinFailure(error); }));
}

void LobbyServiceGateway::HandleJoinReply(const Entity::GameInfoEntity& game, const std::string& replyText) {
    std::string why;
    auto reply = HubRecordsCodec::ReadJoinLobbySignalResponse(replyText, &why);
    if (!reply) {
        ClassLog.Warning("Dropped a join reply that could not be read: " + why);
        return;
    }
    // A missing message becomes empty text, so a refusal without one is emitted as "Join signal
    // response: ".
    const std::string message = reply->message.value_or("");
    if (reply->status == 1) {
        ClassLog.Info("Joined lobby successfully. Status: " + std::to_string(reply->status) +
                      ", Message: " + message +
                      "payLoad: " + HubRecordsCodec::MemberText(replyText, "payload").value_or("null") +
                      " rawData:" + replyText);
        if (!reply->payload) {
            ClassLog.Warning("Dropped a join reply without payload");
            return;
        }
        // The lobby id comes from the contest that was joined, whereas HandleMessage takes it from
        // the pushed record itself.
        auto lobby = JoinedLobbyData::From(*reply->payload, game.LobbyId().ToString(), &why);
        if (!lobby) {
            ClassLog.Warning("Dropped a join reply: " + why);
            return;
        }
        // A closed lobby emits neither lobbyJoined nor errorReceived, so subscribers hear nothing
        // about this join.
        if (lobby->state == LobbyState::Closed) {
            ClassLog.Error(
                "Join was tried but lobby is closed isJoinToLobbyMandatory is always false. It wont take any action");
            reportEvent->Report("LobbyClosedNoActionTaken", TelemetryEventType::Ui);
            return;
        }
        lobbyJoined.OnNext(*lobby);
        return;
    }
    // The match is a case-sensitive search within the message, so surrounding words do not matter,
    // but a change to this phrase on the server would send full contests down the error path
    // below.
    if (message.find("cannot be joined as it is full") != std::string::npos) {
        ClassLog.Warning("Lobby could not be joined as is full");
        reportEvent->Report("Join was tried but lobby is full", TelemetryEventType::Ui);
        // Both hubs are told to ignore messages before the signal goes out, so subscribers already
        // run in that state. The emitted 0 is a fixed value, and errorReceived stays silent.
        gameHubGateway->StartIgnoringReceivedMessages();
        notificationServiceGateway->StartIgnoringReceivedMessages();
        onFullGameReceived.OnNext(0);
        return;
    }
    ClassLog.Error("Not able to join lobby. Status: " + std::to_string(reply->status) + ", Message: " + message);
    errorReceived.OnNext("Join signal response: " + message);
}

void LobbyServiceGateway::HandleJoinFailure(const std::string& text) {
    ClassLog.Warning("Lobby Error: " + text);
    errorReceived.OnNext(text);
}

void LobbyServiceGateway::HandleMessage(const MessageData& message) {
    // The subscription delivers other hub messages too; those are left alone without a log entry.
    if (message.name != LobbyUpdateMethod) return;
    std::string why;
    auto raw = HubRecordsCodec::ReadJoinedLobbyRawData(message.data, &why);
    std::optional<JoinedLobbyData> lobby;
    // `why` is shared by both steps, so the warning below names whichever one failed: reading the
    // record or converting it.
    if (raw) lobby = JoinedLobbyData::From(*raw, raw->lobbyId, &why);
    if (!lobby) {
        ClassLog.Warning("Dropped a lobby update that could not be read: " + why);
        return;
    }
    lobbyUpdated.OnNext(*lobby);
}

}  // namespace Korvane::Gateway::Communication::MicroServices
