// The two-step status query of the contest and the player, with its one retry after a failure without text.
#include <gtest/gtest.h>

#include "tests/server/hubs/HubRig.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using TestSupport::StreamRecorder;
using Info = FakeGameStatusGateway::Info;
using MS::GameStatus;
using MS::PlayerStatus;

// Defaults to a joinable contest with the player in a match, so a case names only what it changes.
Info Status(GameStatus game, PlayerStatus player = PlayerStatus::InMatch, bool joinable = true) {
    Info info;
    info.GameStatus = game;
    info.PlayerStatus = player;
    info.IsContestJoinable = joinable;
    return info;
}

// The lobby query always comes first. Once the contest has started or finished, a second query
// supplies the player's status, and that one is also emitted.
TEST(GetGameStatus, AsksThePlayersStatusOnlyOutsideTheLobby) {
    struct Case {
        GameStatus game;
        int matchQueries;
        size_t emitted;
    };
    for (const auto& c : {Case{GameStatus::LobbyOpened, 0, 0}, Case{GameStatus::Starting, 0, 0},
                          Case{GameStatus::Started, 1, 1}, Case{GameStatus::Finished, 1, 1}}) {
        HubRig rig;
        StreamRecorder<PlayerStatus> emitted(rig.getGameStatus.OnGotPlayerStatus());
        // The lobby answer says GameOver and the match answer says Winner, so the status that
        // comes out shows its source. While the lobby is open or starting, neither is used and the
        // player counts as InMatch.
        rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(Status(c.game, PlayerStatus::GameOver))};
        rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(Status(GameStatus::Na, PlayerStatus::Winner))};
        std::optional<Info> answer;
        rig.getGameStatus.Get(TestContest(rig.loop.Clock()), [&](const Info& i) { answer = i; }, nullptr);
        ASSERT_TRUE(answer);
        // The contest's status stays that of the lobby answer, although the match answer carries
        // Na.
        EXPECT_EQ(answer->GameStatus, c.game);
        EXPECT_EQ(rig.gameStatus.matchQueries, c.matchQueries);
        EXPECT_EQ(answer->PlayerStatus, c.matchQueries ? PlayerStatus::Winner : PlayerStatus::InMatch);
        EXPECT_EQ(emitted.Count(), c.emitted);
    }
}

// An empty text counts as no text: the first failure is logged as an event and held back from the
// caller, and the retry's result is passed on.
TEST(GetGameStatus, AnErrorWithoutTextIsTriedOnceMoreAfterOneAndAHalfSeconds) {
    HubRig rig;
    std::vector<std::optional<std::string>> failures;
    auto onFailure = [&](const std::optional<std::string>& e) { failures.push_back(e); };
    rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Fail("")};
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr, onFailure);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(rig.events.Has("Error getting game status: "));
    // 1.4 s and then 1.6 s in total, on both sides of the 1.5 s delay.
    rig.loop.Step(1.4);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 1);
    rig.loop.Step(0.2);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 2);
    ASSERT_EQ(failures.size(), 1u);  // the retry's failure reaches the caller as it is
    EXPECT_EQ(failures[0], "");
    rig.loop.Step(5);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 2);

    // A failure with text reaches the caller at once, with no step of the loop and no retry.
    rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Fail("Session expired")};
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr, onFailure);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1], "Session expired");
}

// The first retry is due at 1.5 s. The second query fails at 1.0 s and moves the single pending
// retry to 2.5 s, so the count is still 2 at 2.0 s and becomes 3 at 2.6 s.
TEST(GetGameStatus, ASecondQuerysRetryCancelsTheFirstOnesPendingRetry) {
    HubRig rig;
    std::vector<std::string> failures;
    rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Fail(std::nullopt)};
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr,
                          [&](const std::optional<std::string>& e) { failures.push_back("first " + e.value_or("<none>")); });
    rig.loop.Step(1.0);
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr,
                          [&](const std::optional<std::string>& e) { failures.push_back("second " + e.value_or("<none>")); });
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 2);
    rig.loop.Step(1.0);  // the first query's retry was due here
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 2);
    rig.loop.Step(0.6);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 3);
    rig.loop.Step(5);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 3);
    // The first caller hears nothing, neither success nor failure, once its retry is replaced.
    EXPECT_EQ(failures, (std::vector<std::string>{"second <none>"}));
}

}  // namespace
}  // namespace HubTests
