/*
 * Pins the tables that turn the server's words into enum values, and the numbers behind those
 * enums. Words must match exactly, including case and spaces, and an unknown word gives a fallback
 * value instead of an error. The fallback differs by table: Na for game and match status,
 * RegularMatch for the match type, NotKnown for the result.
 */
#include <gtest/gtest.h>

#include "server/entity/GameStatusText.h"
#include "server/entity/LobbyState.h"
#include "server/entity/MatchResult.h"
#include "server/entity/PlayerStatus.h"
#include "server/entity/StringToEnumConvert.h"

namespace {

using namespace Korvane::Gateway::Communication::MicroServices;

TEST(EnumerationWords, GameStatusTable) {
    struct Case {
        const char* raw;
        GameStatus status;
    };
    // Three words, "Started", "In Progress" and "Match Initialization", fold into Started, so the
    // original word cannot be recovered from the enum. The rows from "started" on are near misses
    // that must give Na; "4" shows that a number sent as text is not taken as an ordinal.
    for (auto c : {Case{"N/A", GameStatus::Na}, Case{"Not started", GameStatus::NotStarted},
                   Case{"Lobby opened", GameStatus::LobbyOpened}, Case{"Starting", GameStatus::Starting},
                   Case{"Started", GameStatus::Started}, Case{"In Progress", GameStatus::Started},
                   Case{"Match Initialization", GameStatus::Started}, Case{"Finished", GameStatus::Finished},
                   Case{"started", GameStatus::Na}, Case{"Lobby Opened", GameStatus::Na}, Case{"", GameStatus::Na},
                   Case{"4", GameStatus::Na}, Case{" Started", GameStatus::Na}}) {
        EXPECT_EQ(GameStatusText::FromRaw(c.raw), c.status) << "'" << c.raw << "'";
    }
}

TEST(EnumerationWords, BattleWordTables) {
    EXPECT_EQ(StringToEnumConvert::MatchTypeFromString("Final Match"), MatchType::FinalMatch);
    // Only "Final Match" selects a final. Even "FinalMatch", the enumerator's own spelling, falls
    // back to a regular match, so a misspelled word passes without notice.
    for (const char* other : {"", "Regular Match", "final match", "FinalMatch"}) {
        EXPECT_EQ(StringToEnumConvert::MatchTypeFromString(other), MatchType::RegularMatch) << other;
    }
    struct ResultCase {
        const char* raw;
        MatchResultAbsolute result;
    };
    for (auto c : {ResultCase{"1st Player Winner", MatchResultAbsolute::FirstPlayerWinner},
                   ResultCase{"2nd Player Winner", MatchResultAbsolute::SecondPlayerWinner},
                   ResultCase{"Draw", MatchResultAbsolute::Draw}, ResultCase{"Not known", MatchResultAbsolute::NotKnown},
                   ResultCase{"", MatchResultAbsolute::NotKnown}, ResultCase{"draw", MatchResultAbsolute::NotKnown}}) {
        EXPECT_EQ(StringToEnumConvert::MatchResultFromString(c.raw), c.result) << c.raw;
    }
    struct StatusCase {
        const char* raw;
        MatchStatus status;
    };
    for (auto c : {StatusCase{"Started", MatchStatus::Started}, StatusCase{"Resolved", MatchStatus::Resolved},
                   StatusCase{"", MatchStatus::Na}, StatusCase{"resolved", MatchStatus::Na}}) {
        EXPECT_EQ(StringToEnumConvert::MatchStatusFromString(c.raw), c.status) << c.raw;
    }
}

// One value per enum is pinned, so inserting an enumerator before it shifts the number and fails
// here. RegularMatch is 1, so a zero-initialised MatchType is not the fallback that the word table
// gives.
TEST(EnumerationWords, NumberedFromZeroInDeclaredOrder) {
    EXPECT_EQ(static_cast<int>(GameStatus::Finished), 5);
    EXPECT_EQ(static_cast<int>(PlayerStatus::ReconnectedWhileInMatch), 5);
    EXPECT_EQ(static_cast<int>(LobbyState::Closed), 2);
    EXPECT_EQ(static_cast<int>(MatchType::RegularMatch), 1);
    EXPECT_EQ(static_cast<int>(MatchResult::Draw), 3);
    EXPECT_EQ(static_cast<int>(MatchResultAbsolute::SecondPlayerWinner), 2);
    EXPECT_EQ(static_cast<int>(MatchStatus::Resolved), 2);
}

}  // namespace
