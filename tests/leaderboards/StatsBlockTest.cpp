/*
 * Checks the stats block, which shows the player's rank and victories, against a real wall gateway
 * with faked HTTP. Rows reach the block in two ways: the gateway's global row, shown at setup and
 * followed afterwards, and a request for the selected wall's row when the dashboard signals that
 * it has loaded.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "leaderboards/delivery/LeaderboardStatsDisplayer.h"
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "tests/leaderboards/LeaderboardFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"
#include "tests/support/SceneRig.h"

namespace {

// Inherits both rigs, so http, api and Root can be used directly in the tests.
class StatsBlock : public ::testing::Test, public TestSupport::RestRig, public TestSupport::SceneRig {
protected:
    StatsBlock() {
        clubs.clubs = {{"club-1", "Office", "123456", false}};
        walls.Setup(clubs, user, api);
        // The block and its two texts are built by hand, and the texts must be linked before Setup
        // writes to them.
        auto& object = Root("Stats", Engine::TransformKind::Rect);
        stats = &object.AddComponent<Korvane::Delivery::Dashboard::LeaderboardStatsDisplayer>();
        stats->statMonthlyRank = &object.CreateChild("Rank").AddComponent<Engine::Text>();
        stats->statMatchesSurvived = &object.CreateChild("Victories").AddComponent<Engine::Text>();
    }
    ~StatsBlock() override { walls.Dispose(); }

    // Answers the newest request, so it must directly follow the call that sent it.
    void AnswerLast(const std::string& body) { http.Respond(http.Count() - 1, 200, body); }
    std::string Shown() const {
        return stats->statMonthlyRank->GetText() + " / " + stats->statMatchesSurvived->GetText();
    }

    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    LeaderboardTests::FakeClubs clubs;
    Korvane::Gateway::Leaderboards::SelectedLeaderboardServerGateway walls;
    Korvane::Interactor::LoadDashboard dashboard;
    Korvane::Delivery::Dashboard::LeaderboardStatsDisplayer* stats = nullptr;
};

TEST_F(StatsBlock, ShowsTheGlobalOwnRowAndFollowsIt) {
    // Loaded before the block is set up: the row has to come from what the gateway already holds.
    walls.GetCurrentLbPosition("this-week", {}, {});
    AnswerLast(R"({"Records":{"Rank":12,"TotalVictories":40}})");
    stats->Setup(walls, dashboard);
    EXPECT_EQ(Shown(), "12 / 40");

    walls.GetCurrentLbPosition("this-week", {}, {});
    AnswerLast(R"({"Records":{"Rank":9,"TotalVictories":44}})");
    // No dashboard signal was given; the new global row alone changes the texts.
    EXPECT_EQ(Shown(), "9 / 44");

    const size_t sent = http.Count();
    dashboard.EventLoaded();  // known: shown again, nothing asked
    EXPECT_EQ(http.Count(), sent);
    EXPECT_EQ(Shown(), "9 / 44");
}

TEST_F(StatsBlock, WithoutAGlobalRowTheSelectedWallsRowIsAskedOnTheDashboardSignal) {
    stats->Setup(walls, dashboard);
    // Both texts are still empty, which leaves only the separator.
    EXPECT_EQ(Shown(), " / ");
    // Selecting asks nothing by itself; the single request counted below comes from the signal.
    ASSERT_TRUE(walls.SelectLeaderboardById("club-1"));
    dashboard.EventLoaded();
    ASSERT_EQ(http.Count(), 1u);
    EXPECT_NE(http.Last().url.find("Leaderboard/my/club-1/this-week/position"), std::string::npos);
    AnswerLast(R"({"Records":{"Rank":3,"TotalVictories":7}})");
    EXPECT_EQ(Shown(), "3 / 7");

    // A club's row is not kept as the global one, so each signal asks again.
    dashboard.EventLoaded();
    http.FailNoResponse(http.Count() - 1);  // ignored
    EXPECT_EQ(Shown(), "3 / 7");
    dashboard.EventLoaded();
    AnswerLast("");  // no Records: rank 0, no rank
    EXPECT_EQ(Shown(), "0 / 0");
}

}  // namespace
