// The lobby and match gateways on a fake game hub: what they invoke, how replies and server invocations become
// signals, and what they drop.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using nlohmann::json;
using TestSupport::StreamRecorder;
using Type = TestSupport::EventRecorder::TelemetryEventType;
using Korvane::Entity::Gameplay::MoveType;

// The contest is entered before the connected event is raised, so each test that uses this rig
// starts with an active contest and a game hub that has already reported its connection. Join
// relies on that order, because it dereferences the active contest.
struct ConnectedRig : HubRig {
    ConnectedRig() {
        EnterContest();
        GameHub().RaiseConnected();
    }
    TestSupport::FakeHubConnection& Hub() { return GameHub(); }
    // Answers the newest pending invocation of the method.
    void Answer(const std::string& method, const std::string& reply) {
        // ASSERT_TRUE leaves just this helper, not the calling test. It keeps the empty index from
        // being dereferenced, while the test body runs on with a recorded failure.
        auto index = Hub().FindPending(method);
        ASSERT_TRUE(index) << method << " was not invoked";
        Hub().Reply(*index, reply);
    }
    json LastArgument(const std::string& method) {
        // The walk goes from the newest invocation backwards and also sees invocations that were
        // already answered, unlike Answer, which needs a pending one. After a second send of the
        // same method this therefore gives the second argument.
        for (auto it = Hub().Invocations().rbegin(); it != Hub().Invocations().rend(); ++it) {
            if (it->method == method) return json::parse(it->argument);
        }
        // The fatal ASSERT macros need a void function, so a missing invocation is recorded as a
        // non-fatal failure. The null value returned then fails the caller's comparison as well.
        ADD_FAILURE() << method << " was not invoked";
        return json();
    }
    void Join() { lobby.JoinLobby(*active.Game(), false); }
};

// Builds the hub's answer to Join. Just status 1 carries a payload, so JoinReply(0, "x") gives a
// status and a message and nothing else. The payload's lobbyId is deliberately no GUID: a gateway
// that took the id from here could not produce the expected lobby.
std::string JoinReply(int status, const std::string& message, const std::string& state = "Open") {
    json reply = {{"status", status}, {"message", message}};
    if (status == 1) {
        reply["payload"] = {{"state", state}, {"totalJoinedPlayers", 12}, {"lobbyId", "ignored"}, {"gameId", ContestId}};
    }
    return reply.dump();
}

TEST(LobbyGateway, JoinSendsTheSignalAndAnOpenLobbyIsJoined) {
    ConnectedRig rig;
    StreamRecorder<MS::JoinedLobbyData> joined(rig.lobby.OnLobbyJoined());
    rig.Join();
    EXPECT_TRUE(rig.base.events.Has("Send join lobby signal"));
    // The comparison is between JSON values, so the order of keys does not matter but their case
    // does: Join sends PlayerId and GameId, while move and nextMatch send playerId and gameId.
    EXPECT_EQ(rig.LastArgument("Join"), (json{{"PlayerId", LocalPlayerId}, {"GameId", ContestId}, {"LobbyId", LobbyId}}));
    rig.Answer("Join", JoinReply(1, "welcome"));
    // The count is asserted fatally because Last has nothing to return when no signal was
    // recorded.
    ASSERT_EQ(joined.Count(), 1u);
    EXPECT_EQ(joined.Last().lobbyId.ToString(), LobbyId);  // the joined contest's lobby, not the payload's
    EXPECT_EQ(joined.Last().totalJoinedPlayers, 12);
}

TEST(LobbyGateway, JoinRepliesTakeTheirOwnPaths) {
    // One reply and everything it should cause. An empty error means that no error signal may
    // come, and a null report means that telemetry is not checked for that case, not that there is
    // none.
    struct Case {
        std::string reply;
        size_t joined;
        std::optional<std::string> error;
        bool full;
        const char* report;
    };
    // Status 1 is not enough to join: a Closed lobby leaves just a telemetry event, and a missing
    // payload raises no signal. A full lobby has its own signal instead of an error, status 2
    // becomes an error with a prefix before the hub's message, and text that is not JSON raises
    // none of the three signals.
    const std::vector<Case> cases = {
        {JoinReply(1, "ok", "Closed"), 0, std::nullopt, false, "LobbyClosedNoActionTaken"},
        {JoinReply(0, "Lobby 4 cannot be joined as it is full"), 0, std::nullopt, true,
         "Join was tried but lobby is full"},
        {JoinReply(2, "Game is over"), 0, "Join signal response: Game is over", false, nullptr},
        {R"({"status":1,"message":"no payload"})", 0, std::nullopt, false, nullptr},
        {"this is not JSON", 0, std::nullopt, false, nullptr},
    };
    for (const auto& c : cases) {
        // Each case needs its own rig, because a full lobby leaves both hubs ignoring messages and
        // that state would carry over into the next case.
        ConnectedRig rig;
        rig.SignIn();
        StreamRecorder<MS::JoinedLobbyData> joined(rig.lobby.OnLobbyJoined());
        StreamRecorder<std::string> errors(rig.lobby.OnErrorReceived());
        StreamRecorder<uint32_t> full(rig.lobby.OnFullGameReceived());
        rig.Join();
        rig.Answer("Join", c.reply);
        EXPECT_EQ(joined.Count(), c.joined) << c.reply;
        EXPECT_EQ(errors.Count(), c.error ? 1u : 0u) << c.reply;
        // A failed EXPECT does not stop the test, so the count is checked again before Last is
        // read.
        if (c.error && errors.Count()) {
            EXPECT_EQ(errors.Last(), *c.error);
        }
        EXPECT_EQ(full.Count(), c.full ? 1u : 0u) << c.reply;
        if (c.report) {
            EXPECT_TRUE(rig.base.events.Has(c.report)) << c.reply;
        }
        // Both flags are compared with c.full in each case, so the other replies must also leave
        // the game hub and the notification hub listening.
        EXPECT_EQ(rig.gameHub.IsIgnoringAllMessages(), c.full) << c.reply;
        EXPECT_EQ(rig.notification.IsIgnoringAllMessages(), c.full) << c.reply;
    }
}

TEST(LobbyGateway, AFailedJoinIsAnErrorWithItsFullText) {
    ConnectedRig rig;
    StreamRecorder<std::string> errors(rig.lobby.OnErrorReceived());
    TestSupport::LogCapture log;
    rig.Join();
    // A failed invocation takes another path than a reply with a bad status: its text reaches the
    // subscribers as it is, without the "Join signal response: " prefix, and the log line adds its
    // own prefix.
    rig.Hub().ReplyError(*rig.Hub().FindPending("Join"), "HubException: boom");
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Last(), "HubException: boom");
    EXPECT_TRUE(log.Contains("[Lobby] Lobby Error: HubException: boom"));
    // Without a connection object the join fails at once, never silently.
    HubRig idle;
    StreamRecorder<std::string> idleErrors(idle.lobby.OnErrorReceived());
    // This rig has entered no contest, so one is built by hand from the rig's clock. Nothing steps
    // the loop afterwards, which means that the error has to arrive during the call itself.
    idle.lobby.JoinLobby(TestContest(idle.base.loop.Clock()), false);
    EXPECT_EQ(idleErrors.Count(), 1u);
}

TEST(LobbyGateway, EveryLobbyUpdateIsPassedOnWithItsOwnLobbyId) {
    ConnectedRig rig;
    StreamRecorder<MS::JoinedLobbyData> updates(rig.lobby.OnLobbyUpdated());
    // This id differs from the active contest's LobbyId. It shows that an update keeps the id from
    // its payload, whereas a join reply's id is replaced by the contest's.
    const std::string lobby2 = "88888888-8888-8888-8888-888888888888";
    rig.PushGame("NotifyLobbyStateChanged", json{{"state", "Closed"}, {"lobbyId", lobby2}}.dump());
    // This update has an id that cannot be read, and the next one has no lobbyId and a count given
    // as text. Neither may reach the subscribers, so three pushes leave one recorded update.
    rig.PushGame("NotifyLobbyStateChanged", json{{"state", "Open"}, {"lobbyId", "bad"}}.dump());
    rig.PushGame("NotifyLobbyStateChanged", json{{"state", "Open"}, {"totalJoinedPlayers", "many"}}.dump());
    ASSERT_EQ(updates.Count(), 1u);
    EXPECT_EQ(updates.Last().lobbyId.ToString(), lobby2);
    EXPECT_EQ(updates.Last().state, MS::LobbyState::Closed);
}

TEST(MatchGateway, BattleSignalsComeInTheirOrderAndCountTheLocalPlayer) {
    ConnectedRig rig;
    // All three handlers append to one list, which makes the order between different signals
    // comparable and not just their counts.
    std::vector<std::string> order;
    auto a = rig.match.OnMatchFound().Subscribe([&](const MS::MatchContextData& c) {
        order.push_back("found " + c.id.ToString());
    });
    auto b = rig.match.OnMatchStateChanged().Subscribe([&](const MS::MatchContextData& c) {
        order.push_back(std::string("changed ") + (c.result == MS::MatchResult::OpponentWinner ? "lost" : "other"));
    });
    auto d = rig.match.OnNeedAskForGoldenLife().Subscribe([&] { order.push_back("ask"); });
    // The last two numbers are the battles played and the victories. They are readable from the
    // gateway as soon as the signal has been handled: 4 and 3 here, then 5 played after the next
    // push.
    rig.PushGame("MatchFound", MatchChangedJson("Not known", false, MatchId, 4, 3));
    EXPECT_EQ(rig.match.MatchesPlayed(), 4);
    EXPECT_EQ(rig.match.VictoriesHad(), 3);
    // The hub names the winner by seat, and the gateway turns that into the local player's view:
    // "1st Player Winner" arrives as OpponentWinner, hence "lost". This message is also the one
    // built with true, and the extra life question follows after the state change.
    rig.PushGame("MatchStateChange", MatchChangedJson("1st Player Winner", true, MatchId, 5, 3));
    EXPECT_EQ(rig.match.MatchesPlayed(), 5);
    EXPECT_EQ(order, (std::vector<std::string>{"found " + MatchId, "changed lost", "ask"}));
    // The handlers hold the list by reference, and the list is destroyed before the rig. Disposing
    // them here ends the subscriptions while the list still exists.
    a.Dispose();
    b.Dispose();
    d.Dispose();
}

TEST(MatchGateway, MalformedBattleSignalsAreDroppedWithALogLine) {
    ConnectedRig rig;
    StreamRecorder<MS::MatchContextData> found(rig.match.OnMatchFound());
    TestSupport::LogCapture log;
    // The first two messages start from a valid one and get a single defect each, so the drop can
    // be traced to that defect. The other two are valid JSON but not objects.
    json noPlayer = json::parse(MatchChangedJson());
    noPlayer["matchContext"].erase("secondPlayer");
    json badGuid = json::parse(MatchChangedJson());
    badGuid["gameId"] = "zzz";
    rig.PushGame("MatchFound", noPlayer.dump());
    rig.PushGame("MatchFound", badGuid.dump());
    rig.PushGame("MatchFound", R"("just text")");
    rig.PushGame("MatchFound", "[1,2,3]");
    EXPECT_EQ(found.Count(), 0u);
    // A dropped message must not leave a half-filled battle record behind either. The four
    // warnings below match the four pushes, one for each.
    EXPECT_FALSE(rig.match.CurrentMatchContext());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4u);
    EXPECT_TRUE(log.Contains("[Match] Dropped MatchFound"));
}

TEST(MatchGateway, TheEndOfTheContestComesFromWinnerGameOverAndPrizes) {
    struct Case {
        std::string method;
        std::string data;
        std::optional<std::string> won;
        bool eliminated;
    };
    // Winner means first place whatever its data says. In a prize text, 3rd and 5th are passed on
    // as won, 1st raises neither signal, and a text without a position counts as elimination. A
    // prize with no message at all is different from that last case and raises nothing.
    const std::vector<Case> cases = {
        {"Winner", "{}", "1st", false},
        {"Winner", R"("whatever")", "1st", false},
        {"GameOver", "{}", std::nullopt, true},
        {"prize", "Congratulations, you finished 3rd", "3rd", false},
        {"prize", "You are 5th", "5th", false},
        {"prize", "2nd and 3rd", std::nullopt, false},  // the first position in list order counts
        {"prize", "You are 1st", std::nullopt, false},
        {"prize", "Better luck next time", std::nullopt, true},
        {"prize-without-message", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        ConnectedRig rig;
        rig.SignIn();
        // The base rig has raised the connected event just for the game hub, so the notification
        // hub that carries the prizes needs its own.
        rig.NotificationHub().RaiseConnected();
        StreamRecorder<std::string> won(rig.match.OnFullPoolGameWon());
        StreamRecorder<uint32_t> out(rig.match.OnGameEliminated());
        if (c.method == "prize") {
            // Prizes come through the notification hub and not as game hub methods. The arguments
            // of an invocation form a JSON array, so the single notification is wrapped in
            // brackets.
            const std::string notification = NotificationJson("Prize Received", ContestId, c.data);
            rig.NotificationHub().PushInvocation("OnNotificationReceived", "[" + notification + "]");
        } else if (c.method == "prize-without-message") {
            json body = json::parse(NotificationJson("Prize Received", ContestId));
            body["notificationBody"].erase("message");
            const std::string notification = body.dump();
            rig.NotificationHub().PushInvocation("OnNotificationReceived", "[" + notification + "]");
        } else {
            rig.PushGame(c.method, c.data);
        }
        EXPECT_EQ(won.Count(), c.won ? 1u : 0u) << c.method << " " << c.data;
        if (c.won && won.Count()) {
            EXPECT_EQ(won.Last(), *c.won);
        }
        EXPECT_EQ(out.Count(), c.eliminated ? 1u : 0u) << c.method << " " << c.data;
    }
}

TEST(MatchGateway, TheMoveIsSentWhenAskedWithItsCorrelationEvent) {
    ConnectedRig rig;
    StreamRecorder<uint32_t> sent(rig.match.OnMoveSent());
    rig.match.SendSetMove();  // before any battle: reported with zero timing, nothing to send it for
    const auto* first = rig.base.events.Last("Send move: N/A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*first, "timing"), "00:00:00");
    // The telemetry event is written even with no battle, but no move may go out, since there is
    // no match id to send it for.
    EXPECT_FALSE(rig.Hub().FindPending("move"));

    rig.PushGame("MatchFound", MatchChangedJson());
    // The clock moves 2.5 seconds on from MatchFound, and this is the interval that the timing
    // below has to show.
    rig.base.loop.Step(2.5);
    // Choosing a move just stores and reports it. The invocation is made by SendSetMove, and the
    // two steps leave separate action events, "Paper" and "PlaysHand".
    rig.match.SetMoveToSendWhenCountdownFinished(MoveType::Paper);
    EXPECT_TRUE(rig.base.events.HasWith("LogContestSpecificEvent", Type::Action, "actionParameter", "Paper"));
    rig.match.SendSetMove();
    EXPECT_TRUE(rig.base.events.HasWith("LogContestSpecificEvent", Type::Action, "actionParameter", "PlaysHand"));
    const auto* correlation = rig.base.events.Last("Send move: Paper");
    ASSERT_NE(correlation, nullptr);
    const std::string timing = TestSupport::EventRecorder::TextOf(*correlation, "timing").value_or("");
    // Both tenths are accepted because a value slightly under 2.5 seconds prints as 02.4 and
    // further digits.
    EXPECT_TRUE(timing.starts_with("00:00:02.4") || timing.starts_with("00:00:02.5")) << timing;
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*correlation, "data"), "Time since last matchFound: " + timing);
    auto deviceTime = TestSupport::EventRecorder::TextOf(*correlation, "deviceTime").value_or("");
    // Comparing with the length of a sample checks the format without fixing the time: seven
    // decimals and a closing Z make 28 characters.
    EXPECT_EQ(deviceTime.size(), std::string("2026-01-01T00:00:00.0000000Z").size()) << deviceTime;
    EXPECT_EQ(deviceTime.back(), 'Z');

    json argument = rig.LastArgument("move");
    EXPECT_EQ(argument["playerId"], LocalPlayerId);
    EXPECT_EQ(argument["matchId"], MatchId);
    EXPECT_EQ(argument["gameId"], ContestId);
    EXPECT_EQ(argument["move"], "Paper");
    const std::string correlationId = argument["correlationId"];
    EXPECT_EQ(correlationId.size(), 32u);
    // The telemetry event and the invocation must carry the same ids, otherwise a sent move could
    // not be matched with its report.
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*correlation, "correlationId"), correlationId);
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*correlation, "parentId"), argument["parentId"].get<std::string>());

    // A refused move raises no OnMoveSent, but the answer is still reported as the status and the
    // message joined together, "0 - late".
    rig.Answer("move", R"({"status":0,"message":"late"})");
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_TRUE(rig.base.events.HasWith("Send move signal response", Type::Ui, "parameterValue", "0 - late"));
    rig.match.SendSetMove();  // the move stays stored
    EXPECT_EQ(rig.LastArgument("move")["move"], "Paper");
    rig.Answer("move", R"({"status":1,"message":"ok"})");
    EXPECT_EQ(sent.Count(), 1u);

    // Na is a choice of its own: it is sent to the hub as "N/A" and reported as "MissesHand", so
    // the stored Paper is replaced and the send is not skipped.
    rig.match.SetMoveToSendWhenCountdownFinished(MoveType::Na);
    rig.match.SendSetMove();
    EXPECT_EQ(rig.LastArgument("move")["move"], "N/A");
    EXPECT_TRUE(rig.base.events.HasWith("LogContestSpecificEvent", Type::Action, "actionParameter", "MissesHand"));
}

TEST(MatchGateway, NextMatchAndTheExtraLifeDecisionAnswerTheirCallers) {
    ConnectedRig rig;
    StreamRecorder<uint32_t> sent(rig.match.OnMoveSent());
    StreamRecorder<std::string> errors(rig.match.OnErrorReceived());
    rig.PushGame("MatchFound", MatchChangedJson());

    // Without an id the current contest's id is sent. The second call shows that an id passed in
    // takes its place.
    rig.match.SendReadyForNextMatch(std::nullopt);
    EXPECT_EQ(rig.LastArgument("nextMatch"), (json{{"playerId", LocalPlayerId}, {"gameId", ContestId}}));
    rig.Answer("nextMatch", R"({"status":1,"message":""})");
    // An accepted nextMatch raises the same OnMoveSent signal as an accepted move, so subscribers
    // cannot tell the two apart by the signal.
    EXPECT_EQ(sent.Count(), 1u);
    const std::string other = "99999999-9999-9999-9999-999999999999";
    rig.match.SendReadyForNextMatch(other);
    EXPECT_EQ(rig.LastArgument("nextMatch")["gameId"], other);
    rig.Hub().ReplyError(*rig.Hub().FindPending("nextMatch"), "HubException: nope");
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Last(), "HubException: nope");
    EXPECT_TRUE(rig.base.events.HasWith("Error sending RFNM", Type::Ui, "parameterValue", "HubException: nope"));

    // The three calls below share these counters. Status 0 calls nothing, status 1 adds the one
    // success, and the hub error adds "dropped" to the failures.
    int successes = 0;
    std::vector<std::string> failures;
    auto ok = [&] { ++successes; };
    auto fail = [&](const std::string& e) { failures.push_back(e); };
    rig.match.SendRedeemGoldenLife(ok, fail);
    EXPECT_EQ(rig.LastArgument("redeemGoldenLife"), (json{{"playerId", LocalPlayerId}, {"gameId", ContestId}}));
    rig.Answer("redeemGoldenLife", R"({"status":0})");  // neither callback
    rig.match.SendDeniedToRedeemGoldenLife(ok, fail);
    rig.Answer("deniedToRedeemGoldenLife", R"({"status":1})");
    rig.match.SendRedeemGoldenLife(ok, fail);
    rig.Hub().ReplyError(*rig.Hub().FindPending("redeemGoldenLife"), "dropped");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, (std::vector<std::string>{"dropped"}));
    EXPECT_TRUE(rig.base.events.Has("Send redeemGoldenLife signal"));
    EXPECT_TRUE(rig.base.events.Has("Send deniedToRedeemGoldenLife signal"));
}

TEST(MatchGateway, AfterAFullContestBattlesAndNotificationsAreNoLongerPassedOn) {
    ConnectedRig rig;
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    StreamRecorder<MS::MatchContextData> found(rig.match.OnMatchFound());
    StreamRecorder<MS::JoinedLobbyData> updates(rig.lobby.OnLobbyUpdated());
    StreamRecorder<MS::NotificationBodyData> started(rig.notification.OnGameStarted());
    rig.Join();
    // This reply makes both hubs ignore what follows. The recorders were subscribed earlier, so
    // zero counts mean that the messages were held back and not that nobody listened.
    rig.Answer("Join", JoinReply(0, "cannot be joined as it is full"));
    // A valid MatchFound and a valid lobby update are passed on in the tests above, so their
    // silence here comes from the full contest.
    rig.PushGame("MatchFound", MatchChangedJson());
    rig.PushGame("NotifyLobbyStateChanged", json{{"state", "Open"}, {"lobbyId", LobbyId}}.dump());
    const std::string notification = NotificationJson("Game started", ContestId);
    rig.NotificationHub().PushInvocation("OnNotificationReceived", "[" + notification + "]");
    EXPECT_EQ(found.Count(), 0u);
    EXPECT_EQ(updates.Count(), 0u);
    EXPECT_EQ(started.Count(), 0u);
}

}  // namespace
}  // namespace HubTests
