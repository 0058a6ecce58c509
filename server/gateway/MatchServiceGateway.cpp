/*
 * Turns hub messages, prize notifications and reconnection results into signals, and sends the
 * player's decisions back over the hub. A battle message goes from HandleMessage through
 * HubRecordsCodec and MatchChangedData into currentMatchContext. The sending side shares that
 * record: the move and the golden-life decision take their ids from it, so they are not sent until
 * a battle message or a reconnection has filled it. Sends follow one path: build a signal, fetch
 * the current hub, invoke a method, read the reply and act on status 1. Setup has to run before
 * Initialize, because the collaborators are plain pointers.
 */
#include "server/gateway/MatchServiceGateway.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/json/Guid.h"
#include "frame/entity/MoveTypeConvert.h"
#include "server/entity/HubRecordsCodec.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch.h"
#include "telemetry/entity/TimeSpanText.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway::Communication::MicroServices {
namespace {

constexpr Engine::TaggedLog ClassLog{"Match"};

using Entity::Gameplay::MoveType;
using Entity::Gameplay::MoveTypeConvert;
using Entity::Telemetry::TelemetryEventType;

constexpr const char* NoConnectionText = "The game hub has no connection to invoke on.";
constexpr const char* NoBattleText = "There is no battle record to send the decision for.";

// Used for the log text only; telemetry and the signal take their text from MoveTypeConvert. The
// final return covers Na as well as a value outside the enum.
const char* MoveName(MoveType move) {
    switch (move) {
        case MoveType::Rock: return "Rock";
        case MoveType::Paper: return "Paper";
        case MoveType::Scissors: return "Scissors";
        case MoveType::Na: break;
    }
    return "Na";
}

// The reply must hold a value, as it is dereferenced unchecked; callers test it first. Status 1
// with message "ok" gives "1 - ok", and without a message the text ends after the dash.
std::string StatusText(const std::optional<GenericSignalResponse>& reply) {
    return std::to_string(reply->status) + " - " + reply->message.value_or("");
}

}  // namespace

// The reconnection source is the one optional dependency: it is fetched with TryGet and passed on
// as a pointer that may be null.
void MatchServiceGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IUserGateway>(), resolve.Get<GameHubGateway>(),
          resolve.Get<Interactor::Communication::MicroServices::INotificationServiceGateway>(),
          resolve.Get<Interactor::Tracking::IReportEvent>(), resolve.TryGet<ReconnectedMatchInfo>(),
          Engine::MainLoop::Current().Clock());
}

// Keeps addresses only and takes no ownership, so what is passed in must outlive the gateway.
// Nothing is subscribed yet; that waits for Initialize.
void MatchServiceGateway::Setup(IUserGateway& user, GameHubGateway& gameHub,
                                Interactor::Communication::MicroServices::INotificationServiceGateway& notification,
                                Interactor::Tracking::IReportEvent& events, ReconnectedMatchInfo* reconnected,
                                const Engine::IClock& localClock) {
    userGateway = &user;
    gameHubGateway = &gameHub;
    notificationGateway = &notification;
    reportEvent = &events;
    reconnectedMatchInfo = reconnected;
    clock = &localClock;
}

// Needs the pointers from Setup. The lambdas capture this, so their subscriptions are kept in
// disposables for Dispose to end.
void MatchServiceGateway::Initialize() {
    disposables.Add(gameHubGateway->OnMessageReceived().Subscribe([this](const MessageData& m) { HandleMessage(m); }));
    disposables.Add(notificationGateway->OnPrizeReceived().Subscribe(
        [this](const NotificationBodyData& body) { HandlePrize(body.message); }));
    // Without a reconnection source the gateway still works, but the record is then filled by
    // battle messages alone.
    if (reconnectedMatchInfo) {
        disposables.Add(reconnectedMatchInfo->OnGet().Subscribe(
            [this](const MatchContextData& context) { HandleReconnectedMatch(context); }));
    }
}

void MatchServiceGateway::SetRelativeData(MatchContextData& matchContext, std::string_view playerId) {
    MatchContextData::SetRelativeData(matchContext, playerId);
}

// Read from the user gateway at each call and not cached, so a change of user takes effect with
// the next message or signal.
std::string MatchServiceGateway::LocalPlayerId() const {
    const auto& user = userGateway->User();
    return user ? user->PlayerId : std::string();
}

// With no user, or an id that does not parse, the result is a default Guid instead of an error,
// and the senders put it into the signal as it is.
Engine::Guid MatchServiceGateway::LocalPlayerGuid() const {
    auto id = Engine::Guid::Parse(LocalPlayerId());
    return id ? *id : Engine::Guid{};
}

// Splits the time into a calendar day and the rest of that day, both by floor, so times before
// 1970 also land on the right day. The clock part has six decimals and the format adds a fixed 0
// as the seventh: 7:08:09 and 12345 microseconds on 5 March 2024 gives
// "2024-03-05T07:08:09.0123450Z".
std::string MatchServiceGateway::DeviceTimeText(Entity::DateTime utc) {
    using namespace std::chrono;
    const auto day = floor<days>(utc);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> time{utc - day};
    // A four-digit year makes 28 characters plus the terminator, which fits; snprintf would cut a
    // longer text instead of overrunning the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lld0Z", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

// ---- Server invocations ----

void MatchServiceGateway::HandleMessage(const MessageData& message) {
    if (message.name == "MatchStateChange" || message.name == "MatchFound") {
        HandleMatchChanged(message);
    } else if (message.name == "Winner") {
        // First place is announced from this message; HandlePrize stays silent on "1st", so one
        // win does not raise the signal from both sources.
        fullPoolGameWon.OnNext("1st");
    } else if (message.name == "GameOver") {
        // A missing record is only logged; the elimination is signalled either way.
        if (!currentMatchContext) ClassLog.Warning("Match ended with no matchcontext");
        gameEliminated.OnNext(0);
    }
}

// Reads the raw record, converts it to the local player's view, stores it and then tells the
// subscribers. A message that fails at either of the first two steps leaves the previous record
// and counts untouched.
void MatchServiceGateway::HandleMatchChanged(const MessageData& message) {
    std::string why;
    auto raw = HubRecordsCodec::ReadMatchChangedRawData(message.data, &why);
    std::optional<MatchChangedData> changed;
    // Both steps write their reason to the same string, so the warning below explains whichever
    // one failed.
    if (raw) changed = MatchChangedData::From(*raw, LocalPlayerId(), &why);
    if (!changed) {
        ClassLog.Warning("Dropped " + message.name + " that could not be read: " + why);
        return;
    }
    // The record and the counts are updated before any signal goes out, so a subscriber that asks
    // for MatchesPlayed or sends a move from its handler sees the new battle.
    currentMatchContext = *changed;
    matches = changed->matchContext.player.matches;
    victories = changed->matchContext.player.victories;
    // Subscribers get this local copy, so a handler that leads to currentMatchContext being
    // replaced does not change the object it is reading.
    const MatchContextData context = changed->matchContext;
    if (message.name == "MatchStateChange") {
        matchStateChanged.OnNext(context);
        // Raised after the state change, so listeners already know the new state when the question
        // about the golden life arrives.
        if (context.player.needAskForRedeemGoldenLife) needAskForGoldenLife.OnNext(0);
    } else {
        matchFound.OnNext(context);
        // Only a found battle restarts this timer, not a state change. SendSetMove subtracts it
        // from LocalNow, so both ends of the difference have to come from the same clock.
        lastMatchFoundTime = clock->LocalNow();
    }
}

// Looks for a finishing place in the notification text and takes the first match in the order of
// the array. A text with "3rd" raises fullPoolGameWon with "3rd", a text with none of the five
// raises gameEliminated, and no text at all raises nothing.
void MatchServiceGateway::HandlePrize(const std::optional<std::string>& message) {
    if (!message) return;
    static constexpr std::array<const char*, 5> Positions = {"1st", "2nd", "3rd", "4th", "5th"};
    std::string position = "None";
    for (const char* p : Positions) {
        if (message->find(p) != std::string::npos) {
            position = p;
            break;
        }
    }
    if (position == "None") {
        gameEliminated.OnNext(0);
    } else if (position != "1st" && position != "2nd") {
        fullPoolGameWon.OnNext(position);
    }
}

// Brings the record in line with the battle reported after a reconnection, so that the next move
// carries the right match id. The played and won counts are not touched here.
void MatchServiceGateway::HandleReconnectedMatch(const MatchContextData& context) {
    if (currentMatchContext) {
        // Only the match id is replaced; the contest id and the rest of the record stay as the
        // last battle message left them.
        currentMatchContext->matchId = context.id;
    } else {
        ClassLog.Warning(
            "currentMatchContext is null when trying to set matchId after reconnected. It wil create a new context");
        MatchChangedData created = MatchChangedData::FromContext(context);
        // The viewpoint is the player inside the context itself, not the id of the signed-in user.
        SetRelativeData(created.matchContext, context.player.id.ToString());
        currentMatchContext = std::move(created);
    }
    reportEvent->Report("Got current match info while reconnected to game hub in a match", "Data",
                        context.id.ToString(), TelemetryEventType::Ui);
}

// ---- Sending ----

void MatchServiceGateway::SetMoveToSendWhenCountdownFinished(MoveType move) {
    // Na is stored like any other move and so clears an earlier choice, but it is not reported as
    // one.
    moveSetToSend = move;
    if (move != MoveType::Na) reportEvent->ReportAction("LogContestSpecificEvent", MoveTypeConvert::ToString(move));
}

// Sends the stored move, with Na standing for a missed hand. Telemetry goes out before the record
// and the hub are checked, so a reported move is not proof of a sent one. Success is signalled
// only after the server's reply.
void MatchServiceGateway::SendSetMove() {
    const MoveType move = moveSetToSend;
    ClassLog.Info(std::string("Sending ") + MoveName(move));
    reportEvent->ReportAction("LogContestSpecificEvent", move == MoveType::Na ? "MissesHand" : "PlaysHand");

    const auto now = clock->LocalNow();
    Entity::TimeSpan timing{0};
    // Stays zero until a battle has been found. Found at 12:00:00 and sent at 12:00:07 gives seven
    // seconds.
    if (lastMatchFoundTime) timing = std::chrono::floor<Entity::TimeSpan>(now - *lastMatchFoundTime);
    const std::string timingText = Entity::Telemetry::TimeSpanText::Format(timing);
    // The same two ids go into the telemetry event and the signal, which lets the two be matched
    // up later.
    const std::string correlationId = Engine::CorrelationId::New();
    const std::string parentId = Engine::CorrelationId::New();
    const Entity::DateTime utcNow = Entity::UtcNow(*clock);
    const std::string moveText = MoveTypeConvert::ToString(move);
    reportEvent->ReportCorrelation("Send move: " + moveText, correlationId, parentId, timingText,
                                   DeviceTimeText(utcNow), "Time since last matchFound: " + timingText,
                                   Entity::TimeSpan{0}, utcNow);

    // The signal needs the match and contest ids from the record; this exit is logged but does not
    // raise errorReceived.
    if (!currentMatchContext) {
        ClassLog.Warning("No battle record: the move is not sent");
        return;
    }
    MoveSignal signal{LocalPlayerGuid(), currentMatchContext->matchId, currentMatchContext->gameId, moveText,
                      correlationId, parentId};
    Engine::IHubConnection* hub = gameHubGateway->Hub();
    // Serves both a missing hub and a failed invocation, so listeners of errorReceived hear of the
    // two in the same way. It captures this and can run after the method has returned, hence the
    // guard.
    auto onError = life.Guard([this](const std::string& error) {
        reportEvent->Report("Error sending move", "Error", error, TelemetryEventType::Ui);
        ClassLog.Error("Error sending move: " + error);
        errorReceived.OnNext(error);
    });
    if (!hub) {
        onError(NoConnectionText);
        return;
    }
    hub->Invoke("move", HubRecordsCodec::Write(signal), life.Guard([this](const std::string& replyText) {
                    std::string why;
                    auto reply = HubRecordsCodec::ReadGenericSignalResponse(replyText, &why);
                    if (!reply) {
                        ClassLog.Warning("Dropped a move reply that could not be read: " + why);
                        return;
                    }
                    reportEvent->Report("Send move signal response", "Response", StatusText(reply),
                                        TelemetryEventType::Ui);
                    // Any other status has been reported above but raises no signal.
                    if (reply->status != 1) return;
                    ClassLog.Info("Move sent Successfully");
                    moveSent.OnNext(0);
                }),
                onError);
}

// A given contest id takes precedence over the one in the record. If it does not parse, there is
// no fallback to the current contest and nothing is sent.
void MatchServiceGateway::SendReadyForNextMatch(const std::optional<std::string>& gameIdToOverride) {
    ClassLog.Info("Sending ReadyForNextMatch");
    std::optional<Engine::Guid> gameId;
    if (gameIdToOverride) {
        gameId = Engine::Guid::Parse(*gameIdToOverride);
        if (!gameId) ClassLog.Warning("The contest id to send ReadyForNextMatch for is not a GUID");
    } else if (currentMatchContext) {
        gameId = currentMatchContext->gameId;
    }
    // The default Guid only fills the field when no id was found; the check below returns before
    // such a signal could be sent.
    ReadyForNextMatchSignal signal{LocalPlayerGuid(), gameId.value_or(Engine::Guid{})};
    reportEvent->Report("Send nextMatch signal", TelemetryEventType::Ui);
    auto onError = life.Guard([this](const std::string& error) {
        reportEvent->Report("Error sending RFNM", "Error", error, TelemetryEventType::Ui);
        ClassLog.Error("Error sending RFNM: " + error);
        errorReceived.OnNext(error);
    });
    if (!gameId) {
        ClassLog.Warning("No battle record: ReadyForNextMatch is not sent");
        return;
    }
    Engine::IHubConnection* hub = gameHubGateway->Hub();
    if (!hub) {
        onError(NoConnectionText);
        return;
    }
    hub->Invoke("nextMatch", HubRecordsCodec::Write(signal), life.Guard([this](const std::string& replyText) {
                    std::string why;
                    auto reply = HubRecordsCodec::ReadGenericSignalResponse(replyText, &why);
                    if (!reply) {
                        ClassLog.Warning("Dropped a nextMatch reply that could not be read: " +
                                         why);
                        return;
                    }
                    reportEvent->Report("Send RFNM signal response", "Response", StatusText(reply),
                                        TelemetryEventType::Ui);
                    if (reply->status != 1) return;
                    ClassLog.Info("ReadyForNextMatch sent Successfully");
                    moveSent.OnNext(0);
                }),
                onError);
}

void MatchServiceGateway::SendRedeemGoldenLife(std::function<void()> onSuccess,
                                               std::function<void(const std::string&)> onError) {
    SendGoldenLifeDecision("redeemGoldenLife", "Sending RedeemGoldenLife", "Send redeemGoldenLife signal",
                           std::move(onSuccess), std::move(onError));
}

void MatchServiceGateway::SendDeniedToRedeemGoldenLife(std::function<void()> onSuccess,
                                                       std::function<void(const std::string&)> onError) {
    SendGoldenLifeDecision("deniedToRedeemGoldenLife", "Sending DeniedToRedeemGoldenLife",
                           "Send deniedToRedeemGoldenLife signal", std::move(onSuccess), std::move(onError));
}

// Shared path of accepting and declining, which differ only in the hub method and the texts.
// Errors go to the caller's callback and not to errorReceived. The method name is kept as a bare
// pointer until the reply arrives, so callers have to pass a string that lives on, such as a
// literal.
void MatchServiceGateway::SendGoldenLifeDecision(const char* method, const char* logText, const char* reportText,
                                                 std::function<void()> onSuccess,
                                                 std::function<void(const std::string&)> onError) {
    ClassLog.Info(logText);
    // Captures copies and not this, because it is used both at once for the local checks and later
    // by the hub. An empty onError is allowed; the error is then just logged.
    auto fail = [onError, method](const std::string& error) {
        ClassLog.Error(std::string("Error sending ") + method + ": " + error);
        if (onError) onError(error);
    };
    if (!currentMatchContext) {
        fail(NoBattleText);
        return;
    }
    RedeemGoldenLifeSignal signal{LocalPlayerGuid(), currentMatchContext->gameId};
    reportEvent->Report(reportText, TelemetryEventType::Ui);
    Engine::IHubConnection* hub = gameHubGateway->Hub();
    if (!hub) {
        fail(NoConnectionText);
        return;
    }
    hub->Invoke(
        method, HubRecordsCodec::Write(signal),
        life.Guard([onSuccess, method](const std::string& replyText) {
            std::string why;
            auto reply = HubRecordsCodec::ReadGenericSignalResponse(replyText, &why);
            if (!reply) {
                ClassLog.Warning(std::string("Dropped a ") + method + " reply that could not be read: " + why);
                return;
            }
            // An unreadable reply or a status other than 1 calls neither callback, so a caller
            // cannot count on hearing back in every case.
            if (reply->status == 1 && onSuccess) onSuccess();
        }),
        life.Guard(fail));
}

}  // namespace Korvane::Gateway::Communication::MicroServices
