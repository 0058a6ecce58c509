// Battles of the battle screen against the loopback server over TLS: a seeded contest with one bot that always
// plays rock, the moves the screen sends, and both answers to the extra-life offer.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/contest/BattleRig.h"
#include "tests/support/DevServer.h"
#include "tests/support/StreamRecorder.h"

namespace BattleTests {
namespace {

class BattleDevServerTest : public ::testing::Test {
protected:
    // Virtual time runs this many times as fast as real time, on the server as in the client.
    static constexpr double Speed = 2;

    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
        rig = std::make_unique<BattleRig>(
            HubTests::LoopbackOptions{"127.0.0.1:" + std::to_string(server().Port()), server().CaFile()});
        json token = server().Post("/game/token", {{"deviceId", "device-of-the-battle-tests"}});
        ASSERT_TRUE(token.contains("accessToken")) << token.dump();
        rig->api.SetAccessToken(token["accessToken"].get<std::string>());
        rig->api.SetAccessTokenExpireEpoch(rig->NowEpoch() + 3600);
        rig->api.SetCurrentTenantId("korvane");
        json body = {{"gameId", HubTests::ContestId},
                     {"lobbyId", HubTests::LobbyId},
                     {"lives", 1},
                     {"goldenLives", 1},
                     {"bots", 1},
                     {"botMove", "Rock"},
                     {"timeScale", Speed}};
        body.update(Contest());
        json contest = server().Post("/game/contest", body);
        ASSERT_TRUE(contest.contains("gameId")) << contest.dump();

        rig->active.SetActiveGame(HubTests::TestContest(rig->loop.Clock()));
        rig->gameHub.Connect(HubTests::ContestId, false);
        ASSERT_TRUE(Pump([&] {
            return rig->gameHub.Hub() && rig->gameHub.Hub()->State() == Engine::HubConnectionState::Connected;
        }));
        TestSupport::StreamRecorder<Korvane::Interactor::Communication::MicroServices::ILobbyServiceGateway::JoinedLobbyData>
            joined(rig->lobby.OnLobbyJoined());
        rig->lobby.JoinLobby(*rig->active.Game(), false);
        ASSERT_TRUE(Pump([&] { return joined.Count() > 0; }));
        // The screen takes taps once it has come in.
        ASSERT_TRUE(Pump([&] { return rig->view->InputActive() && rig->view->AnimatedIn(); }));
        server().Post("/game/start", {{"gameId", HubTests::ContestId}});
        ASSERT_TRUE(Pump([&] { return rig->view->CountdownShown(); })) << "no battle was found";
    }

    // What a test's contest changes in the one-bot contest.
    virtual json Contest() const { return json::object(); }

    void TearDown() override {
        if (!rig) return;
        rig->notification.CloseConnection();
        rig->gameHub.CloseConnection();
        Pump([] { return false; }, 0.2);
        rig.reset();
    }

    bool Pump(const std::function<bool()>& done, double seconds = 10) { return rig->PumpUntil(done, seconds, Speed); }
    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    json State() { return server().Get("/game/state?gameId=" + std::string(HubTests::ContestId)); }
    std::string ServerMove(size_t battle) {
        json s = State();
        if (!s.contains("battles") || s["battles"].size() <= battle) return "";
        const json& moves = s["battles"][battle]["moves"];
        return moves.contains(HubTests::LocalPlayerId) ? moves[HubTests::LocalPlayerId].get<std::string>() : "";
    }
    size_t Battles() {
        json s = State();
        return s.contains("battles") ? s["battles"].size() : 0;
    }

    // Scissors against the bot's rock: the only life goes, and the server asks about the extra life.
    void LoseTheFirstBattle() {
        rig->ClickChoice(2);
        ASSERT_TRUE(rig->view->battleMovesDisplayer->ChoiceLocked());
        ASSERT_TRUE(Pump([&] { return ServerMove(0) == "Scissors"; })) << State().dump();
        ASSERT_TRUE(Pump([&] { return rig->Find<ExtraLifeDisplayer>().Offering(); })) << "no extra-life offer";
    }

    // Invocations of a method that reached the server on the game hub.
    size_t Sent(const std::string& method) {
        json state = server().Get("/hub/state?hub=game");
        size_t n = 0;
        if (state.contains("invocations")) {
            for (const auto& i : state["invocations"]) n += i.value("target", i.value("method", "")) == method ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<BattleRig> rig;
};

TEST_F(BattleDevServerTest, AMoveReachesTheServerAndARedeemedExtraLifeLeadsToTheNextBattle) {
    LoseTheFirstBattle();
    rig->Find<ExtraLifeDisplayer>().useLifeButton->Press();
    ASSERT_TRUE(Pump([&] { return Battles() == 2; }, 15)) << State().dump();
    ASSERT_TRUE(Pump([&] { return rig->view->CountdownShown(); }));
    EXPECT_FALSE(rig->view->IsFullGameFinished());
    rig->view->battleMovesDisplayer->handButtons[1]->Press();  // paper beats the bot's rock
    ASSERT_TRUE(Pump([&] { return ServerMove(1) == "Paper"; })) << State().dump();
    ASSERT_TRUE(Pump([&] { return rig->view->IsFullGameFinished(); }, 15)) << State().dump();
    EXPECT_TRUE(rig->events.Has("OnShowWon"));
    EXPECT_FALSE(rig->active.Game().has_value());
}

TEST_F(BattleDevServerTest, AfterTheHubDropsMidCountdownTheMoveStillReachesTheServer) {
    Pump([] { return false; }, 1);
    server().Post("/hub/fault", {{"hub", "game"}, {"kind", "drop"}});
    ASSERT_TRUE(Pump([&] { return Sent("ReconnectToMatch") > 0; })) << "the battle was not asked for again";
    rig->ClickChoice(0);
    ASSERT_TRUE(Pump([&] { return ServerMove(0) == "Rock"; })) << State().dump();
    json battle = State()["battles"][0];
    EXPECT_EQ(battle["result"], "Draw") << battle.dump();
}

TEST_F(BattleDevServerTest, WithoutATapTheOfferDeclinesAndThePlayerIsEliminated) {
    LoseTheFirstBattle();
    ASSERT_TRUE(Pump([&] { return rig->view->IsFullGameFinished(); }, 15)) << State().dump();
    EXPECT_TRUE(rig->events.Has("OnShowEliminated"));
    EXPECT_FALSE(rig->active.Game().has_value());
    EXPECT_EQ(Battles(), 1u);
    // The decline was answered before the hub closed: the miss is reported and no error toast shows.
    EXPECT_TRUE(rig->events.HasWith("LogContestSpecificEvent", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                    "actionParameter", "MissGoldenLife"));
    EXPECT_TRUE(rig->toast.shown.empty());
}

// Four bots with set moves: two go out in the first round, the player loses the second and is out in 3rd place,
// and the contest ends with the next battle.
class BattleThirdPlaceTest : public BattleDevServerTest {
protected:
    json Contest() const override {
        return {{"bots", 4},
                {"goldenLives", 0},
                {"botMoves", json::array({"Rock", "Scissors", json::array({"Rock", "Scissors"}), "Scissors"})}};
    }
};

TEST_F(BattleThirdPlaceTest, APlayerOutInThirdPlaceIsEliminatedThenSentToTheWonScreenAtTheContestsEnd) {
    TestSupport::StreamRecorder<uint32_t> connected(rig->notification.OnConnected());
    rig->notification.Connect();
    ASSERT_TRUE(Pump([&] { return connected.Count() > 0; }));
    rig->ClickChoice(2);  // scissors against the first bot's rock
    ASSERT_TRUE(Pump([&] { return rig->events.Has("OnShowEliminated"); }, 20)) << State().dump();
    ASSERT_TRUE(Pump([&] { return rig->events.Has("OnShowWon"); }, 20)) << State().dump();
    EXPECT_FALSE(rig->active.Game().has_value());
    bool third = false;
    const json state = State();
    for (const auto& e : state["events"]) {
        third = third || (e.value("event", "") == "prize" && e.value("position", "") == "3rd" &&
                          e.value("player", "") == HubTests::LocalPlayerId);
    }
    EXPECT_TRUE(third) << state.dump();
}

}  // namespace
}  // namespace BattleTests
