/*
 * Pins the rules that decide whether a contest record is valid, open, joinable, private or paid in
 * cash, and tests the holder of the active game. Contest builds a record whose defaults each test
 * overrides where needed, and Clock supplies a fixed time, so results do not depend on the
 * machine's date. By default the start is 20:00:00 UTC with a 600-second lobby, which puts the
 * opening at 19:50:00. Most checks also accept an empty optional and answer false for it.
 */
#include <gtest/gtest.h>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/core/IsoDateTime.h"
#include "engine/core/VirtualClock.h"
#include "server/gateway/GameEntityOperations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using namespace Korvane::Entity;
using Korvane::Gateway::ActiveGameInfoGateway;
using Korvane::Gateway::GameEntityOperations;

const Engine::Guid SomeId = *Engine::Guid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
const Engine::Guid SomeLobby = *Engine::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7");

// The parse result is dereferenced unchecked, so the text must be a well-formed time.
DateTime At(std::string_view iso) { return *IsoDateTime::Parse(iso); }

// An absent lobby and an empty lobby id are different inputs: nullopt leaves the record without
// LobbyInfo, while an empty Guid creates one that holds the empty id. The joinable table uses
// both.
GameInfoEntity Contest(Engine::Guid id, std::optional<Engine::Guid> lobby, std::string tenant = "",
                       std::string_view start = "2041-06-12T20:00:00Z", int lobbySeconds = 600,
                       PrizeCategory main = PrizeCategory::Cash, PrizeCategory consolation = PrizeCategory::Cash) {
    std::optional<LobbyInfo> lobbyInfo;
    if (lobby) lobbyInfo = LobbyInfo(*lobby, lobbySeconds, 100);
    return GameInfoEntity(id, std::move(tenant), lobbyInfo, At(start), "", MediaInfo{},
                          PrizeEntity(main, "p", "", "", ""), ConsolationPrizeEntity(consolation, "c", "", "", 2, ""),
                          "", "Starting");
}

Engine::VirtualClock Clock(std::string_view iso, std::chrono::seconds offset = std::chrono::seconds(0)) {
    return Engine::VirtualClock(Engine::UtcTime(At(iso).time_since_epoch()), offset);
}

TEST(GameEntityOperations, LobbyOpensStrictlyAfterStartMinusDurationInAnyZone) {
    // The clock's offset must not move the opening. If +5 hours were added to only one side of the
    // comparison, the lobby would open five hours early or late.
    for (int offsetHours : {0, 5, -9, 14}) {
        auto clock = Clock("2041-06-12T19:50:00Z", std::chrono::hours(offsetHours));
        auto game = Contest(SomeId, SomeLobby);
        EXPECT_FALSE(GameEntityOperations::HasLobbyBeenOpened(game, clock)) << offsetHours;
        EXPECT_FALSE(GameEntityOperations::IsJoinable(game, clock)) << offsetHours;
        // At 19:50:00 exactly the lobby is still closed; one millisecond later it is open, so the
        // comparison is strict.
        clock.Advance(0.001);
        EXPECT_TRUE(GameEntityOperations::HasLobbyBeenOpened(game, clock)) << offsetHours;
        EXPECT_TRUE(GameEntityOperations::IsJoinable(game, clock)) << offsetHours;
    }
}

TEST(GameEntityOperations, JoinableTable) {
    auto clock = Clock("2041-06-12T21:00:00Z");  // an hour after the start
    struct Case {
        const char* what;
        std::optional<GameInfoEntity> game;
        bool valid, lobby, joinable;
    };
    // The "empty id" row has a good lobby id and still fails the lobby check, so that check needs
    // a valid record too. The first row stays joinable an hour after the start: IsJoinable does
    // not close when the game begins.
    for (const auto& c : {Case{"started an hour ago, with a lobby", Contest(SomeId, SomeLobby), true, true, true},
                          Case{"empty id", Contest(Engine::Guid{}, SomeLobby, "acme"), false, false, false},
                          Case{"empty lobby id", Contest(SomeId, Engine::Guid{}), true, false, false},
                          Case{"no lobby record", Contest(SomeId, std::nullopt), true, false, false},
                          Case{"no record", std::nullopt, false, false, false}}) {
        EXPECT_EQ(GameEntityOperations::IsValid(c.game), c.valid) << c.what;
        EXPECT_EQ(GameEntityOperations::HasValidLobbyId(c.game), c.lobby) << c.what;
        // Joining from recovery takes no clock and gives the same answers as the lobby id check,
        // so the opening time plays no part in it.
        EXPECT_EQ(GameEntityOperations::IsJoinableFromRecovery(c.game), c.lobby) << c.what;
        EXPECT_EQ(GameEntityOperations::IsJoinable(c.game, clock), c.joinable) << c.what;
    }
}

TEST(GameEntityOperations, TimeLeftToJoinAndTimeToJoin) {
    auto game = Contest(SomeId, SomeLobby);
    struct Case {
        const char* now;
        float left;
        bool inTime;
    };
    // The time left is the start minus 5 seconds minus now: at 19:55:00 that is 300 - 5 = 295, and
    // at 20:00:00 it is -5. Zero still counts as in time. At 19:49:00 there are 655 seconds left,
    // but the lobby opens only a minute later, so the answer is no.
    for (auto c : {Case{"2041-06-12T19:59:55Z", 0.0f, true}, Case{"2041-06-12T20:00:00Z", -5.0f, false},
                   Case{"2041-06-12T19:55:00Z", 295.0f, true}, Case{"2041-06-12T19:49:00Z", 655.0f, false},
                   Case{"2041-06-12T20:10:00Z", -605.0f, false}}) {
        auto clock = Clock(c.now);
        EXPECT_FLOAT_EQ(GameEntityOperations::GetTimeLeftToJoin(game, clock), c.left) << c.now;
        EXPECT_EQ(GameEntityOperations::IsInTimeToJoin(game, clock), c.inTime) << c.now;
    }
    EXPECT_FALSE(GameEntityOperations::IsInTimeToJoin(std::nullopt, Clock("2041-06-12T19:55:00Z")));
}

TEST(GameEntityOperations, PrivateWhenTheTenantDiffersFromThePublicOne) {
    TestSupport::LogCapture log;
    struct Case {
        std::string tenant;
        bool isPrivate;
    };
    // An empty tenant counts as public. The comparison is case-sensitive, so "Korvane" is private
    // although "korvane" is not.
    for (const auto& c : {Case{"korvane", false}, Case{"", false}, Case{"Korvane", true}, Case{"acme", true}}) {
        EXPECT_EQ(GameEntityOperations::IsPrivateGame(Contest(SomeId, SomeLobby, c.tenant)), c.isPrivate) << c.tenant;
    }
    EXPECT_TRUE(log.Contains("[GameEntityOperations] IsPrivate: True tenantId: acme"));
    EXPECT_TRUE(log.Contains("[GameEntityOperations] IsPrivate: False tenantId: korvane"));
    // The tenant alone decides, also for a record that is no contest (its other checks answer no).
    EXPECT_TRUE(GameEntityOperations::IsPrivateGame(Contest(Engine::Guid{}, SomeLobby, "acme")));
    EXPECT_FALSE(GameEntityOperations::IsPrivateGame(Contest(Engine::Guid{}, SomeLobby)));
    EXPECT_FALSE(GameEntityOperations::IsPrivateGame(std::nullopt));
}

TEST(GameEntityOperations, PrizesImagesAndLogText) {
    EXPECT_TRUE(GameEntityOperations::IsEntirelyCashPrize(Contest(SomeId, SomeLobby)));
    // Both prizes must be cash: here the main prize is, but the consolation prize is Other, and
    // that alone makes the answer false.
    EXPECT_FALSE(GameEntityOperations::IsEntirelyCashPrize(
        Contest(SomeId, SomeLobby, "", "2041-06-12T20:00:00Z", 600, PrizeCategory::Cash, PrizeCategory::Other)));
    // Prizes, media and lobby are all absent here, so the checks below must cope with empty
    // optionals; missing prizes do not count as cash.
    GameInfoEntity noPrizes(SomeId, "", std::nullopt, ZeroDateTime, "", std::nullopt, std::nullopt, std::nullopt, "",
                            std::nullopt);
    EXPECT_FALSE(GameEntityOperations::IsEntirelyCashPrize(noPrizes));
    EXPECT_FALSE(GameEntityOperations::HasGameFinishedImage(noPrizes));
    MediaInfo media;
    media.GameFinishedImageUrl = "https://i/f.png";
    GameInfoEntity withImage(SomeId, "", std::nullopt, ZeroDateTime, "", media, std::nullopt, std::nullopt, "",
                             std::nullopt);
    EXPECT_TRUE(GameEntityOperations::HasGameFinishedImage(withImage));
    EXPECT_EQ(GameEntityOperations::ToString(Contest(SomeId, SomeLobby, "acme")),
              "TenantId: acme GameId: 3f2504e0-4f89-11d3-9a0c-0305e82c3301 - LobbyId: "
              "7c9e6679-7425-40de-944b-e07fc1f90ae7");
    // A missing lobby is printed as the all-zero id, so this text cannot tell it from a lobby with
    // an empty id. The empty tenant leaves two spaces in a row.
    EXPECT_EQ(GameEntityOperations::ToString(noPrizes),
              "TenantId:  GameId: 3f2504e0-4f89-11d3-9a0c-0305e82c3301 - LobbyId: "
              "00000000-0000-0000-0000-000000000000");
}

TEST(ActiveGameInfoGateway, SetSignalsEveryTimeResetIsSilent) {
    ActiveGameInfoGateway holder;
    TestSupport::StreamRecorder<Engine::Unit> signals(holder.OnSetActiveGame());
    EXPECT_FALSE(holder.Game());
    auto game = Contest(SomeId, SomeLobby);
    holder.SetActiveGame(game);
    // Setting the same game again signals again, so listeners must tolerate repeats.
    holder.SetActiveGame(game);
    EXPECT_EQ(signals.Count(), 2u);
    ASSERT_TRUE(holder.Game());
    EXPECT_EQ(holder.Game()->Id(), SomeId);
    holder.Reset();
    EXPECT_EQ(signals.Count(), 2u);
    EXPECT_FALSE(holder.Game());
    // Setting nullopt empties the holder as Reset does, but it signals. A listener therefore has
    // to check Game() before using it.
    holder.SetActiveGame(std::nullopt);
    EXPECT_EQ(signals.Count(), 3u);
}

}  // namespace
