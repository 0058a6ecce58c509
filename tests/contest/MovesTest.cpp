/*
 * Checks the conversions between move texts, MoveType values, hands and battle moves, then the
 * starting values of the static game flags. The conversion cases share no state. The flags case
 * reads process-wide values, so it holds only while nothing earlier in the same process has
 * changed them.
 */
#include <gtest/gtest.h>

#include "contest/entity/TruskHandExt.h"
#include "frame/entity/GameFlags.h"
#include "frame/entity/MoveTypeConvert.h"

namespace {

using namespace Korvane::Entity;
using Gameplay::MoveType;
using Gameplay::MoveTypeConvert;
using Game::BattleMove;
using Game::TruskHand;
using Game::TruskHandExt;

TEST(MoveTypeConvert, WireTextsBothWays) {
    struct Case {
        const char* text;
        MoveType move;
    };
    for (auto c : {Case{"Rock", MoveType::Rock}, Case{"Paper", MoveType::Paper}, Case{"Scissors", MoveType::Scissors},
                   Case{"N/A", MoveType::Na}}) {
        EXPECT_EQ(MoveTypeConvert::FromString(c.text), c.move) << c.text;
        EXPECT_EQ(MoveTypeConvert::ToString(c.move), c.text);
    }
    // Matching is exact: another letter case, a trailing space or a prefix yields Na, so unknown
    // text cannot be told from an explicit "N/A".
    for (const char* other : {"rock", "", "ROCK", "Rock ", "R"}) {
        EXPECT_EQ(MoveTypeConvert::FromString(other), MoveType::Na) << other;
    }
    EXPECT_EQ(MoveTypeConvert::ToString(static_cast<MoveType>(7)), "N/A");
    EXPECT_EQ(MoveTypeConvert::FromString(std::vector<std::string>{"Paper", "", "Scissors"}),
              (std::vector<MoveType>{MoveType::Paper, MoveType::Na, MoveType::Scissors}));
}

TEST(TruskHandExt, HandsAndBattleMoves) {
    EXPECT_EQ(TruskHandExt::ToTruskHands({BattleMove::Scissors, BattleMove::Rock, static_cast<BattleMove>(9)}),
              (std::vector<TruskHand>{TruskHand::scissors, TruskHand::rock, TruskHand::NoChoice}));
    EXPECT_EQ(TruskHandExt::ToBattleMove(TruskHand::paper), BattleMove::Paper);
    // NoChoice has no battle move, so this direction answers with an empty optional, while the
    // opposite one turns the unknown value 9 into NoChoice.
    EXPECT_EQ(TruskHandExt::ToBattleMove(TruskHand::NoChoice), std::nullopt);
    EXPECT_EQ(TruskHandExt::ToBattleMove(static_cast<TruskHand>(-1)), std::nullopt);
}

TEST(GameFlags, StartFalseAndKeepWhatIsWritten) {
    EXPECT_FALSE(GameFlags::DebugMode());
    EXPECT_FALSE(GameFlags::Registered);
    EXPECT_FALSE(GameFlags::PlayedGame);
    EXPECT_FALSE(GameFlags::GotPushForGame);
    EXPECT_EQ(GameFlags::MaxFreeLives, 2);
    GameFlags::SetDebugMode(true);
    EXPECT_TRUE(GameFlags::DebugMode());
    // The flag outlives this test, so it is put back for tests that run later.
    GameFlags::SetDebugMode(false);
}

}  // namespace
