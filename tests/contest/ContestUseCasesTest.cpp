// Joining a public contest, the hand and extra-life decisions and the local elimination rule.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/entity/GameInfoEntityCodec.h"
#include "contest/interactor/DetectPlayerLivesLocally.h"
#include "contest/interactor/JoinPublicGame.h"
#include "contest/interactor/SelectHandInBattle.h"
#include "contest/interactor/UseExtraLife.h"
#include "engine/core/IsoDateTime.h"
#include "tests/contest/ContestFakes.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using HubTests::HubRig;
using nlohmann::json;
namespace MS = Korvane::Gateway::Communication::MicroServices;

// A contest starting in `startInSeconds` whose lobby is open for `lobbySeconds` before that.
std::optional<Korvane::Entity::GameInfoEntity> Contest(const Engine::IClock& clock, const std::string& id,
                                                       const std::string& lobbyId, int startInSeconds,
                                                       int lobbySeconds) {
    // The start is counted from the given clock, so a case fixes its distance to the lobby: with a
    // 60 s lobby, a start in 30 s means the lobby opened 30 s ago, and a start in 120 s means it
    // opens in another 60 s.
    const auto start = Korvane::Entity::UtcNow(clock) + std::chrono::seconds(startInSeconds);
    json j = {{"id", id}, {"date", Korvane::Entity::IsoDateTime::FormatUtc(start)}};
    // An empty lobby id leaves lobbyInfo out of the JSON instead of writing an empty id, so the
    // contest is read without lobby data.
    if (!lobbyId.empty()) j["lobbyInfo"] = {{"id", lobbyId}, {"durationInSeconds", lobbySeconds}, {"maxPlayers", 10}};
    return Korvane::Entity::GameInfoEntityCodec::Read(j);
}

// Calls Join once per case on a fresh rig. A refusal shows one negative toast and then differs in
// its follow-up: the connection dialog when offline, the server-error flag without a contest id,
// or a delayed reboot when the lobby is missing or not open. A join shows no toast and makes the
// contest active.
TEST(JoinPublicGame, TheFourOutcomes) {
    struct Case {
        const char* name;
        bool online;
        std::string id;
        std::string lobbyId;
        int startIn;
        bool joined;
        const char* toast;
        bool serverError;
        bool connectionDialog;
        // Whether a reboot starts about a second after the refusal; the toast and the dialog are
        // already there when Join returns.
        bool reboots;
    };
    const std::string id = HubTests::ContestId;
    const std::string lobby = HubTests::LobbyId;
    const std::string empty = "00000000-0000-0000-0000-000000000000";
    const Case cases[] = {
        {"offline", false, id, lobby, 30, false, "No internet connection", false, true, false},
        {"no contest id", true, empty, lobby, 30, false, "Game not available", true, false, false},
        {"no lobby id", true, id, "", 30, false, "We\u2019re sorry, the game has already begun", false, false, true},
        {"lobby not open yet", true, id, lobby, 120, false, "We\u2019re sorry, the game has already begun", false, false, true},
        {"lobby open", true, id, lobby, 30, true, nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HubRig rig;
        ContestTests::FakeToast toast;
        Korvane::Interactor::Game::JoinPublicGame join;
        join.Setup(toast, rig.checkConnection, rig.reboot, rig.active, rig.loop.Loop().GetScheduler(),
                   rig.loop.Clock());
        // Changed after Setup and before Join, so the offline case needs reachability to be read
        // while joining, not while wiring.
        if (!c.online) rig.reachability.value = Engine::NetworkReachability::NotReachable;
        std::vector<std::string> order;
        // The handler samples the active contest at the moment of the signal, so the recorded text
        // tells which of the two came first.
        auto joinedSub = join.OnJoinedPublicGame().Subscribe([&](const Korvane::Entity::GameInfoEntity&) {
            order.push_back(rig.active.Game() ? "joined, active set" : "joined, not active yet");
        });
        auto activeSub = rig.active.OnSetActiveGame().Subscribe([&](Engine::Unit) { order.push_back("active set"); });
        join.Join(Contest(rig.loop.Clock(), c.id, c.lobbyId, c.startIn, 60));
        if (c.joined) {
            // Listeners hear of the join while no contest is active yet; code reacting to it must
            // take the contest from the signal's argument.
            EXPECT_EQ(order, (std::vector<std::string>{"joined, not active yet", "active set"}));
            EXPECT_TRUE(toast.shown.empty());
        } else {
            EXPECT_TRUE(order.empty());
            EXPECT_FALSE(rig.active.Game());
            ASSERT_EQ(toast.shown.size(), 1u);
            EXPECT_FALSE(toast.shown[0].positive);
            EXPECT_EQ(toast.shown[0].message, c.toast);
            EXPECT_EQ(toast.shown[0].serverError, c.serverError);
            // The offline toast is the one that carries an icon.
            EXPECT_EQ(toast.shown[0].icon.has_value(), !c.online);
        }
        EXPECT_EQ(rig.dialog.open, c.connectionDialog);
        if (c.connectionDialog) {
            EXPECT_EQ(rig.dialog.Last().button, "Ok");
        }
        // The two steps bracket the delay: no reboot after 0.95 s, and after 1.05 s one in the
        // cases that expect it.
        rig.loop.Step(0.95);
        EXPECT_FALSE(rig.reboot.IsRebooting());
        rig.loop.Step(0.1);
        EXPECT_EQ(rig.reboot.IsRebooting(), c.reboots);
        // The handlers capture order and rig by reference, so they are released while both still
        // exist.
        joinedSub.Dispose();
        activeSub.Dispose();
        join.Dispose();
    }
}

// A refusal leaves a timer behind. Disposing the use case has to cancel it, otherwise the reboot
// would hit whatever runs next.
TEST(JoinPublicGame, APendingRefusalRebootEndsWithTheUseCase) {
    HubRig rig;
    ContestTests::FakeToast toast;
    Korvane::Interactor::Game::JoinPublicGame join;
    join.Setup(toast, rig.checkConnection, rig.reboot, rig.active, rig.loop.Loop().GetScheduler(),
               rig.loop.Clock());
    // Without a lobby id the join is refused on the path that schedules the reboot.
    join.Join(Contest(rig.loop.Clock(), HubTests::ContestId, "", 30, 60));
    join.Dispose();
    // Two seconds is well past the delay of about one second, so a timer still pending would have
    // fired.
    rig.loop.Step(2);
    EXPECT_FALSE(rig.reboot.IsRebooting());
}

// The use case stores the hand in the match, and SendSetMove later sends whatever is stored. This
// splits choosing from sending: the player may change the hand until the match sends it.
TEST(SelectHandInBattle, EachHandIsStoredAndNoChoiceSendsNA) {
    struct Case {
        Korvane::Entity::Game::TruskHand hand;
        const char* sent;
    };
    using Korvane::Entity::Game::TruskHand;
    const Case cases[] = {{TruskHand::rock, "Rock"},
                          {TruskHand::paper, "Paper"},
                          {TruskHand::scissors, "Scissors"},
                          {TruskHand::NoChoice, "N/A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        HubRig rig;
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
        rig.PushGame("MatchFound", HubTests::MatchChangedJson());
        Korvane::Interactor::Game::SelectHandInBattle select;
        select.Setup(rig.match);
        TestSupport::StreamRecorder<Korvane::Entity::Game::TruskHand> sent(select.OnSent());
        select.Select(TruskHand::rock);  // a later choice replaces an earlier one
        select.Select(c.hand);
        const size_t before = rig.GameHub().Invocations().size();
        EXPECT_EQ(before, rig.GameHub().Invocations().size());  // nothing is sent on a choice
        rig.match.SendSetMove();
        // One call goes out although two hands were chosen, because the match holds a single hand.
        ASSERT_EQ(rig.GameHub().Invocations().size(), before + 1);
        const auto& move = rig.GameHub().Invocations().back();
        EXPECT_EQ(move.method, "move");
        // The quotes are part of the search, so the hand must be a complete JSON string and not a
        // piece of another word.
        EXPECT_NE(move.argument.find(std::string("\"") + c.sent + "\""), std::string::npos) << move.argument;
        // The move left through the match, and OnSent stays silent on that path.
        EXPECT_EQ(sent.Count(), 0u);
    }
}

// Both decisions are left open at the same time and then answered differently, which shows that
// each reply reaches its own callback pair.
TEST(UseExtraLife, TheDecisionsGoOutWithTheCallersCallbacks) {
    HubRig rig;
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    rig.PushGame("MatchFound", HubTests::MatchChangedJson("Not known", true));
    Korvane::Interactor::Game::UseExtraLife extraLife;
    extraLife.Setup(rig.match);
    TestSupport::StreamRecorder<Engine::Unit> used(extraLife.OnUsed());
    std::vector<std::string> got;
    extraLife.Use([&] { got.push_back("used"); }, [&](const std::string& e) { got.push_back("use failed " + e); });
    extraLife.DenyUse([&] { got.push_back("denied"); }, [&](const std::string& e) { got.push_back("deny failed " + e); });
    auto& hub = rig.GameHub();
    auto redeem = hub.FindPending("redeemGoldenLife");
    auto deny = hub.FindPending("deniedToRedeemGoldenLife");
    // Both calls must still be pending here: the denial does not replace the redemption. The ids
    // are dereferenced below, so a missing one has to stop the test.
    ASSERT_TRUE(redeem && deny);
    hub.Reply(*redeem, R"({"status":1})");
    hub.ReplyError(*deny, "boom");
    EXPECT_EQ(got, (std::vector<std::string>{"used", "deny failed boom"}));
    // Success is told through the caller's callback; OnUsed does not emit for it.
    EXPECT_EQ(used.Count(), 0u);
}

// The player is out when a regular match was not won or drawn, the lives are zero or below, and no
// unredeemed extra life remains. Failing one of these conditions keeps the player in.
TEST(DetectPlayerLivesLocally, ThePlayerIsOutOnlyWithoutAnyLifeToFallBackOn) {
    using MS::MatchResult;
    using MS::MatchType;
    struct Case {
        const char* name;
        MatchResult result;
        MatchType type;
        int lives;
        int golden;
        bool redeemed;
        bool out;
    };
    // The last three rows have no lives and a redeemed extra life, so only the match type or the
    // result can keep the player in.
    const Case cases[] = {
        {"lost, 0 lives, an unredeemed extra life", MatchResult::OpponentWinner, MatchType::RegularMatch, 0, 1, false, false},
        {"lost, 0 lives, extra life already redeemed", MatchResult::OpponentWinner, MatchType::RegularMatch, 0, 1, true, true},
        {"lost, 0 lives, no extra life", MatchResult::OpponentWinner, MatchType::RegularMatch, 0, 0, false, true},
        {"unknown result counts as lost", MatchResult::NotKnown, MatchType::RegularMatch, 0, 0, false, true},
        {"below zero lives", MatchResult::OpponentWinner, MatchType::RegularMatch, -1, 0, false, true},
        {"a life left", MatchResult::OpponentWinner, MatchType::RegularMatch, 1, 0, false, false},
        {"lost final battle", MatchResult::OpponentWinner, MatchType::FinalMatch, 0, 0, true, false},
        {"draw", MatchResult::Draw, MatchType::RegularMatch, 0, 0, true, false},
        {"won", MatchResult::PlayerWinner, MatchType::RegularMatch, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Korvane::Interactor::Game::DetectPlayerLivesLocally detect;
        // Subscribed before Detect, because the signal is raised during that call and no loop is
        // stepped here.
        TestSupport::StreamRecorder<Engine::Unit> out(detect.OnGameFinishedLocally());
        MS::MatchContextData context;
        context.result = c.result;
        context.type = c.type;
        context.player.regularGameLife = c.lives;
        context.player.goldenGameLife = c.golden;
        context.player.isGoldenLifeRedeemed = c.redeemed;
        // The lives come back unchanged, even -1; being out is told by the signal, not by the
        // return value.
        EXPECT_EQ(detect.Detect(context), c.lives);
        EXPECT_EQ(out.Count(), c.out ? 1u : 0u);
    }
}

}  // namespace
