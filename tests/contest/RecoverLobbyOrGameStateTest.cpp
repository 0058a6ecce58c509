/*
 * Checks how the stored lobby and game records are cleared, with and without a reboot. Each case
 * runs the recovery object on the rig's preferences and reboot service, then looks at the keys,
 * the two "came from recovery" flags and the queued event names. ResetAndReboot clears first and
 * reboots afterwards, while the two game-finished paths only clear.
 */
#include <gtest/gtest.h>

#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"

namespace {

using Korvane::Interactor::RecoverLobbyOrGameState;

class ContestReset : public ::testing::Test {
protected:
    ContestReset() { recovery.Setup(rig.prefs, rig.reboot); }
    void StoreBoth() {
        rig.prefs.SetString(RecoverLobbyOrGameState::LobbyDataForRecoverKey, R"({"id":"g"})");
        rig.prefs.SetString(RecoverLobbyOrGameState::GameStartedDataForRecoverKey, R"({"id":"g"})");
        recovery.CameFromRecoveryFromLobby = true;
        recovery.CameFromRecoveryFromGame = true;
    }
    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    RecoverLobbyOrGameState recovery;
};

TEST_F(ContestReset, ResetAndRebootDeletesBothRecordsThenReboots) {
    StoreBoth();
    rig.prefs.SetString("unrelated", "kept");
    recovery.ResetAndReboot();
    // The records were written through the key constants but are looked up by literal text, so
    // changing a constant's value fails here. Data already stored on a device is found by these
    // names.
    EXPECT_FALSE(rig.prefs.HasKey("lobbyDataForRecover"));
    EXPECT_FALSE(rig.prefs.HasKey("GameStartedDataForRecover"));
    EXPECT_TRUE(rig.prefs.HasKey("unrelated"));
    EXPECT_FALSE(recovery.CameFromRecoveryFromLobby);
    EXPECT_FALSE(recovery.CameFromRecoveryFromGame);
    EXPECT_TRUE(rig.reboot.IsRebooting());
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"Reboot"}));
    // The log says what happened, in this order.
    std::string text = log.AllText();
    auto a = text.find("[Recovery] Reset and Reboot");
    auto b = text.find("[Recovery] JoinedToLobby Reset");
    auto c = text.find("[Recovery] GameStarted Reset");
    // npos is the largest size_t, so a missing last line would pass the order checks below; the
    // presence checks must come first.
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST_F(ContestReset, WithNothingStoredItStillResetsAndReboots) {
    recovery.ResetAndReboot();
    EXPECT_TRUE(log.Contains("[Recovery] JoinedToLobby Reset"));
    EXPECT_TRUE(log.Contains("[Recovery] GameStarted Reset"));
    EXPECT_TRUE(rig.reboot.IsRebooting());
}

TEST_F(ContestReset, WhileARebootRunsTheRecordsStillGoAndTheRequestIsOnlyReported) {
    // The first queued name comes from this call, the second from ResetAndReboot, whose clearing
    // does not depend on the reboot being accepted.
    rig.reboot.Reboot();
    StoreBoth();
    recovery.ResetAndReboot();
    EXPECT_FALSE(rig.prefs.HasKey("lobbyDataForRecover"));
    EXPECT_FALSE(rig.prefs.HasKey("GameStartedDataForRecover"));
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"Reboot", "RebootTriedButAlreadyRebooting"}));
}

TEST_F(ContestReset, AFinishedContestClearsTheRecordsWithoutARestart) {
    for (int way = 0; way < 2; ++way) {
        // Stores everything again on each pass, since the first way has already cleared it.
        StoreBoth();
        if (way == 0) {
            recovery.ReceiveGameFinishedLocally();
        } else {
            recovery.OnGameFinished();
        }
        EXPECT_FALSE(rig.prefs.HasKey("lobbyDataForRecover"));
        EXPECT_FALSE(rig.prefs.HasKey("GameStartedDataForRecover"));
        EXPECT_FALSE(recovery.CameFromRecoveryFromLobby || recovery.CameFromRecoveryFromGame);
        EXPECT_FALSE(rig.reboot.IsRebooting());
    }
}

}  // namespace
