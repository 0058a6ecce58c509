// The next public contest and the contest pictures against the loopback server over TLS.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "contest/gateway/GameMediaGateway.h"
#include "contest/gateway/PublicGamesGateway.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "server/gateway/UrlDownload.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using HubTests::HubRig;
using nlohmann::json;
using Game = std::optional<Korvane::Entity::GameInfoEntity>;

// Runs the contest gateways against a real server process, so answers arrive in real time and each
// test waits for them through Pump. The server is shared by all the tests, which is why SetUp
// resets it and then builds a new rig, token and cache folder.
class ContestDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This check comes before anything that talks to the server.
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
        rig = std::make_unique<HubRig>(
            HubRig::LoopbackOptions{"127.0.0.1:" + std::to_string(server().Port()), server().CaFile()});
        json token = server().Post("/game/token", {{"deviceId", "device-of-the-contest-tests"}});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // token.
        ASSERT_TRUE(token.contains("accessToken")) << token.dump();
        rig->api.SetAccessToken(token["accessToken"].get<std::string>());
        // The expiry lies an hour ahead on the rig's own clock, so the token counts as valid
        // throughout a test.
        rig->api.SetAccessTokenExpireEpoch(rig->NowEpoch() + 3600);
        server().Post("/hub/config", {{"hub", "notification"}, {"keepAliveMs", 100}});
        // The order follows the dependencies: the holder is given the games gateway, and the media
        // gateway is given the download.
        games.Setup(rig->api, rig->loop.Loop().GetScheduler());
        holder.Setup(games, rig->dashboard, rig->checkConnection, rig->appEvents, rig->notification);
        holder.Initialize();
        download.Setup(*rig->realHttp);
        // The cache lives in this test's temporary folder, so a picture stored by one test can't
        // answer a request in another.
        media.Setup(download, folder.Path());
    }

    // GoogleTest calls this even when SetUp stopped early, so the rig may be null here. The holder
    // and the gateway were set up with parts of the rig and are disposed of before it goes.
    void TearDown() override {
        holder.Dispose();
        games.Dispose();
        if (rig) {
            rig->notification.CloseConnection();
            // Closing finishes only while frames run, so the loop is driven until the hub is gone
            // or closed, for two seconds at most. The result is ignored because teardown goes on
            // either way.
            Pump([&] { return !rig->notification.Hub() || rig->notification.Hub()->State() == Engine::HubConnectionState::Closed; }, 2);
            // The condition is never true, so this just runs the loop for another 0.05 s and lets
            // late callbacks finish while the rig still exists.
            Pump([] { return false; }, 0.05);
        }
        rig.reset();
    }

    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    // Drives the loop until the condition holds and returns false on timeout. Each frame gets the
    // real time since the last one multiplied by speed, while the timeout counts real seconds: 10
    // s at speed 4 cover about 40 s of loop time. The condition is tested first, so one that
    // already holds returns true without running a frame.
    bool Pump(const std::function<bool()>& done, double seconds = 5, double speed = 1) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto now = std::chrono::steady_clock::now();
            rig->loop.Frame(std::chrono::duration<double>(now - last).count() * speed);
            last = now;
        }
        return true;
    }

    // Counts what the server received on a path; an answer that is not a list counts as no
    // requests.
    size_t Requests(const std::string& path) {
        json list = server().Requests(path);
        return list.is_array() ? list.size() : 0;
    }

    static constexpr const char* NextPath = "/game-service/api/Game/nextgameinfo";

    // Held by pointer because it needs the server's port and certificate, which are read in SetUp,
    // and because TearDown has to destroy it at a set point.
    std::unique_ptr<HubRig> rig;
    TestSupport::TempFolder folder;
    Korvane::Gateway::PublicGamesGateway games;
    Korvane::Interactor::RetrieveUpcomingPublicGame holder;
    Korvane::Gateway::UrlDownload download;
    Korvane::Gateway::GameMediaGateway media;
};

TEST_F(ContestDevServerTest, TheDashboardSignalBringsTheSeededContestWhole) {
    // A lobby that opens in zero seconds is already open when the contest is fetched, hence the
    // LobbyOpened status below.
    json seeded = server().Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 600}});
    ASSERT_TRUE(seeded.contains("gameId")) << seeded.dump();
    TestSupport::StreamRecorder<Game> retrieved(holder.OnRetrieved());
    rig->dashboard.EventLoaded();
    ASSERT_TRUE(Pump([&] { return retrieved.Count() > 0; }));
    ASSERT_TRUE(holder.Game());
    const auto& game = *holder.Game();
    EXPECT_EQ(game.Id().ToString(), seeded["gameId"].get<std::string>());
    EXPECT_EQ(game.LobbyId().ToString(), seeded["lobbyId"].get<std::string>());
    EXPECT_EQ(game.TenantId(), "korvane");
    EXPECT_EQ(game.GameStatus(), Korvane::Gateway::Communication::MicroServices::GameStatus::LobbyOpened);
    // The three optional parts are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(game.MainPrize() && game.ConsolationPrize() && game.MediaInfo());
    EXPECT_EQ(game.ConsolationPrize()->AmountOfWinners(), 3);
    EXPECT_EQ(game.MainPrize()->ClaimInstructionsCategory, "Winners complete the claim form");
    EXPECT_EQ(game.MediaInfo()->LobbyImageUrl, server().BaseUrl() + "/media/lobby.png");
    // The request carried the public tenant, a bearer and correlation ids (the server refuses it otherwise).
    json sent = server().Requests(NextPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].dump().find("korvane-public"), std::string::npos);
}

// Each Retrieve makes up to two requests before it reports. The first round gets no contest twice
// and reports none; the second gets an empty answer and then the contest, which makes four
// requests in all.
TEST_F(ContestDevServerTest, NoContestTwiceIsNoneAndASuccessfulRetryBringsIt) {
    TestSupport::StreamRecorder<Game> retrieved(holder.OnRetrieved());
    server().Post("/game/public", {{"offered", false}});
    holder.Retrieve();
    // The loop runs at four times real speed, which shortens any wait between the two attempts
    // that is measured in loop time.
    ASSERT_TRUE(Pump([&] { return retrieved.Count() > 0; }, 10, 4));
    EXPECT_FALSE(retrieved.Last().has_value());
    EXPECT_EQ(Requests(NextPath), 2u);

    server().Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 600}});
    // With no "times" given, this empty answer serves one request, so the retry reaches the
    // contest seeded on the line above.
    server().Script({{"path", NextPath}, {"status", 200}, {"body", ""}});
    holder.Retrieve();
    ASSERT_TRUE(Pump([&] { return retrieved.Count() > 1; }, 10, 4));
    EXPECT_TRUE(retrieved.Last().has_value());
    EXPECT_EQ(Requests(NextPath), 4u);
}

TEST_F(ContestDevServerTest, TheHeldContestsNotificationReplacesItWithoutARequest) {
    json seeded = server().Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 600}});
    TestSupport::StreamRecorder<Game> retrieved(holder.OnRetrieved());
    TestSupport::StreamRecorder<uint32_t> connected(rig->notification.OnConnected());
    rig->notification.Connect();
    // The connection has to stand before the push below, or the push would have no receiver.
    ASSERT_TRUE(Pump([&] { return connected.Count() > 0; }));
    rig->dashboard.EventLoaded();
    // The contest must be held before the push, since the notification is matched against the held
    // one.
    ASSERT_TRUE(Pump([&] { return retrieved.Count() > 0 && holder.Game(); }));
    json push = server().Post("/notification/push", {{"type", "Lobby opened"}, {"gameId", seeded["gameId"]}});
    // Checks that the push reached this client's connection, so a timeout in the next wait points
    // to the client and not to the delivery.
    EXPECT_EQ(push.value("connections", 0), 1) << push.dump();
    ASSERT_TRUE(Pump([&] { return retrieved.Count() > 1; }));
    EXPECT_EQ(Requests(NextPath), 1u);
    ASSERT_TRUE(holder.Game());
    // The notification carried the whole record: prizes and pictures stay.
    EXPECT_TRUE(holder.Game()->MainPrize().has_value());
    ASSERT_TRUE(holder.Game()->MediaInfo().has_value());
    EXPECT_FALSE(holder.Game()->MediaInfo()->DashboardImageUrl.empty());
}

TEST_F(ContestDevServerTest, PicturesComeFromTheCacheTheSecondTime) {
    const std::string url = server().BaseUrl() + "/media/lobby.png";
    Engine::TexturePtr first;
    bool answered = false;
    media.RetrieveImageMedia(url, [&](Engine::TexturePtr p) {
        first = std::move(p);
        answered = true;
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 240);
    bool again = false;
    // There is no Pump after this call: the flag can be true on the next line only if the callback
    // ran inside the call.
    media.RetrieveImageMedia(url, [&](Engine::TexturePtr p) { again = p != nullptr; });
    EXPECT_TRUE(again);  // answered before the call returned
    EXPECT_EQ(Requests("/media/lobby.png"), 1u);
}

TEST_F(ContestDevServerTest, AMissingPictureIsTriedThreeTimesAndAnOversizeOneOnce) {
    TestSupport::LogCapture log;
    // Here "times" is 0, which keeps the 404 in place for all three attempts.
    server().Script({{"path", "/media/gone.png"}, {"status", 404}, {"times", 0}});
    bool answered = false;
    Engine::TexturePtr picture;
    media.RetrieveImageMedia(server().BaseUrl() + "/media/gone.png", [&](Engine::TexturePtr p) {
        picture = std::move(p);
        answered = true;
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_FALSE(picture);
    EXPECT_EQ(Requests("/media/gone.png"), 3u);

    // A transfer that keeps running past the limit is stopped while it runs.
    server().Script({{"path", "/media/huge.png"}, {"status", 200}, {"bodySize", 400000}, {"chunkBytes", 16384},
                     {"intervalMs", 2}});
    answered = false;
    // These two parts call the download directly because it takes the size limit as an argument.
    download.GetPicture(server().BaseUrl() + "/media/huge.png", 100000, [&](Engine::TexturePtr p) {
        picture = std::move(p);
        answered = true;
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_FALSE(picture);
    EXPECT_EQ(Requests("/media/huge.png"), 1u);
    EXPECT_TRUE(log.Contains("Download image too big: "));

    // The limit holds on every byte, also for an answer that arrives whole between two frames.
    server().Script({{"path", "/media/whole.png"}, {"status", 200}, {"bodySize", 150000}});
    answered = false;
    download.GetPicture(server().BaseUrl() + "/media/whole.png", 100000, [&](Engine::TexturePtr p) {
        picture = std::move(p);
        answered = true;
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_FALSE(picture);
    EXPECT_EQ(Requests("/media/whole.png"), 1u);
}

TEST_F(ContestDevServerTest, ARedirectToAnotherSchemeIsNotFollowed) {
    server().Script({{"path", "/media/moved.png"},
                     {"status", 302},
                     {"headers", {{"Location", "ftp://127.0.0.1/secret.png"}}},
                     {"times", 0}});
    bool answered = false;
    Engine::TexturePtr picture;
    media.RetrieveImageMedia(server().BaseUrl() + "/media/moved.png", [&](Engine::TexturePtr p) {
        picture = std::move(p);
        answered = true;
    });
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_FALSE(picture);
    // An unfollowed redirect must leave nothing in the cache, or the next call would be answered
    // from that file.
    EXPECT_FALSE(media.IsMediaCachedForId(server().BaseUrl() + "/media/moved.png"));
}

}  // namespace
