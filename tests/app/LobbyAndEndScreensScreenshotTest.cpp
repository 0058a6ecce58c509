// The lobby, end and extra-lives screens as the client draws them, headless, in their main states: texts are
// checked by their labels, the layout by region statistics of the captured frames, and every frame is saved.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>

#include "app/ClientScenes.h"
#include "contest/delivery/ExtraLivesView.h"
#include "contest/delivery/GameEliminatedView.h"
#include "contest/delivery/GameLobbyView.h"
#include "contest/delivery/GameWonView.h"
#include "contest/delivery/PromoteExtraLivesView.h"
#include "contest/delivery/UserCountDisplayer.h"
#include "engine/core/IsoDateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "frame/delivery/views/UISegue.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "tests/support/ClientRig.h"
#include "tests/support/OutputFolder.h"

namespace SceneTests {
namespace {

using Korvane::Scenes::ClientScenes;
using nlohmann::json;

// The contest built below carries this id and the faked join reply repeats it as "gameId", so the
// lobby is answered for the very contest it was loaded with.
constexpr const char* ContestId = "33333333-3333-3333-3333-333333333333";
constexpr const char* LobbyId = "44444444-4444-4444-4444-444444444444";

// The counts are of sampled pixels, about a quarter of a region, so the thresholds in the tests
// are in samples and not in frame pixels.
struct RegionStats {
    size_t colours = 0;
    int painted = 0;
    int total = 0;
};

// Colours and pixels that differ from `base` in a region given in fractions of the frame (y from the top).
RegionStats Inspect(const Engine::Texture& frame, float x0, float y0, float x1, float y1, Engine::Color32 base) {
    // A set keeps one entry for each distinct colour, so its size is the number of colours
    // whatever their share of the region.
    std::set<uint32_t> colours;
    RegionStats stats;
    const int w = frame.Width();
    const int h = frame.Height();
    // The fractions are cut down to whole pixels, the far edges are left out, and every second row
    // and column is read. On a 540x960 frame the region 0.15, 0.18, 0.85, 0.30 runs over x 81 to
    // 457 and y 172 to 286, which is 189 by 58 samples, a total of 10962.
    for (int y = int(y0 * h); y < int(y1 * h); y += 2) {
        for (int x = int(x0 * w); x < int(x1 * w); x += 2) {
            auto p = frame.GetPixel(x, y);
            // Red, green and blue are packed into one 24-bit key. Alpha is left out, so pixels
            // that differ in alpha alone count as one colour.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            stats.painted += !(p == base);
            ++stats.total;
        }
    }
    stats.colours = colours.size();
    return stats;
}

template <class T>
T& ViewNamed(const char* name) {
    // The cast gives null for a missing name and also for a view of another type, so the one
    // expectation below reports both cases with the name that was asked for.
    auto* view = dynamic_cast<T*>(Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes(name));
    EXPECT_NE(view, nullptr) << name;
    return *view;
}

// The two properties in which the tested contests differ. The defaults describe a public contest
// with custom claim instructions, so "{}" is that contest and "{true}" its private twin.
struct Shape {
    bool isPrivate = false;
    std::string claimCategory = "Custom claim instructions";
};

// The parameter is the window's width and height. Each test gets a client and a window of its own,
// so no contest or screen is carried over from one size to the other.
class ContestScreensShots : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        window = std::make_unique<Engine::Window>(client.loop.Loop(), options);
        // Registration comes before the first load, because the scenes are then asked for by the
        // ClientScenes names.
        ClientScenes::Register(client.scenes);
        client.scenes.LoadScene(ClientScenes::Boot);
        client.loop.Frames(2);
    }
    // The window was built on the client's loop, so it is released while that loop still exists.
    // The order of the two members at the end of the class gives the same order of destruction.
    void TearDown() override { window.reset(); }

    Korvane::Entity::GameInfoEntity Contest(const Shape& shape, double secondsToStart) {
        // The start is counted from the loop's virtual clock, so the remaining time depends only
        // on the frames and steps a test runs. The seconds go through a floating-point duration to
        // keep fractions such as the default 125.4.
        const auto start = Korvane::Entity::UtcNow(client.loop.Clock()) +
                           std::chrono::duration_cast<Korvane::Entity::TimeSpan>(
                               std::chrono::duration<double>(secondsToStart));
        // The texts checked by the tests come from here: the main prize goes to "1st", the
        // consolation prize to "4th", and its four winners give the label "4 RUNNERS UP".
        json j = {{"id", ContestId},
                  {"tenantId", shape.isPrivate ? "acme-bar" : "korvane"},
                  {"lobbyInfo", {{"id", LobbyId}, {"durationInSeconds", 7200}, {"maxPlayers", 250}}},
                  {"date", Korvane::Entity::IsoDateTime::FormatUtc(start)},
                  {"mainPrize",
                   {{"category", 1},
                    {"name", "A weekend for two in Lisbon"},
                    {"claimInstructions", "Show this screen at the bar before closing time to collect your prize."},
                    {"claimInstructionsCategory", shape.claimCategory},
                    {"moreInfoUrl", "https://prizes.example/lisbon"}}},
                  {"consolationPrize",
                   {{"category", 0},
                    {"name", "Cinema vouchers"},
                    {"claimInstructions", "Ask at the bar for your two cinema vouchers."},
                    {"amountOfWinners", 4}}},
                  {"gameStatus", "Lobby opened"}};
        // JSON that the codec cannot read ends up as an empty entity rather than an error, so a
        // mistake in the object above shows only later, as wrong texts on the screens.
        return Korvane::Entity::GameInfoEntityCodec::Read(j).value_or(Korvane::Entity::GameInfoEntity{});
    }

    // The contest scene for a contest, with nothing shown yet.
    void LoadGame(const Shape& shape, double secondsToStart = 125.4) {
        // The contest has to be active before the scene is loaded, since the views in that scene
        // take their contest from this gateway.
        client.App().Get<Korvane::Interactor::IActiveGameInfoGateway>().SetActiveGame(Contest(shape, secondsToStart));
        // The id equals the "tenantId" of the private contest. Nothing here sets it back, so a
        // public contest loaded later in the same test would still run under this tenant; the
        // won-screen cases therefore begin with the public one.
        if (shape.isPrivate) client.App().Get<Korvane::Gateway::ApiCaller>().SetCurrentTenantId("acme-bar");
        client.scenes.LoadScene(ClientScenes::Game);
        client.loop.Frames(2);
    }
    // Runs the view's appearance steps by hand, without a segue, then lets 1.5 s pass so that a
    // capture shows the settled screen. That time also comes off the lobby's countdown.
    void Show(Korvane::Delivery::Views::UIView& view) {
        view.SetVisible(true);
        view.ViewWillAppear(nullptr);
        view.ViewAppeared();
        client.loop.Step(1.5);
    }
    TestSupport::FakeHubConnection& GameHub() {
        // The search goes from the newest connection back, so after several scene loads it finds
        // the hub of the latest one. With no match it records a failure and still returns a
        // connection, because the result is a reference.
        for (auto it = client.hubs.created.rbegin(); it != client.hubs.created.rend(); ++it) {
            if ((*it)->Address().find("game") != std::string::npos) return **it;
        }
        ADD_FAILURE() << "no game hub";
        return client.hubs.Last();
    }
    void AnswerJoin(int status, int players) {
        auto& hub = GameHub();
        hub.RaiseConnected();
        // The call is looked up right after the connection is raised, with no frame between, so
        // the lobby has to send "Join" while it handles the connected signal.
        auto index = hub.FindPending("Join");
        ASSERT_TRUE(index);
        json reply = {{"status", status}, {"message", status == 1 ? "ok" : "cannot be joined as it is full"}};
        // Only an accepted join, status 1, carries a payload. For a refusal the player count is
        // ignored and the lobby has just the status and the message to go by.
        if (status == 1) reply["payload"] = {{"state", "Open"}, {"totalJoinedPlayers", players}, {"gameId", ContestId}};
        hub.Reply(*index, reply.dump());
    }
    Engine::TexturePtr Capture(const std::string& name) {
        auto frame = window->Capture();
        EXPECT_TRUE(frame);
        // The size is part of the file name, as in "contest-lobby-full-540x960.png", so that the
        // runs for the two sizes do not overwrite each other.
        auto file = TestSupport::OutputFile("contest-" + name + "-" + std::to_string(GetParam().first) + "x" +
                                            std::to_string(GetParam().second) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
        return frame;
    }
    // The sample lies two pixels in from the left edge at half height. The regions compared with
    // it start at 5 percent of the width or further in, so it gives the plain backdrop.
    static Engine::Color32 Corner(const Engine::Texture& frame) { return frame.GetPixel(2, frame.Height() / 2); }

    TestSupport::ClientRig client;
    std::unique_ptr<Engine::Window> window;
};

TEST_P(ContestScreensShots, TheLobbyJoiningCountingDownGettingReadyAndFull) {
    LoadGame({});
    auto& lobby = ViewNamed<Korvane::Delivery::Game::GameLobbyView>("GameLobbyView");
    Show(lobby);
    EXPECT_EQ(lobby.countdown->VisibleText(), "-- : --");
    EXPECT_EQ(lobby.mainPrize.front()->VisibleText(), "A weekend for two in Lisbon");
    EXPECT_EQ(lobby.finalFiveLabelText->VisibleText(), "4 RUNNERS UP");
    auto joining = Capture("lobby-joining");
    const auto base = Corner(*joining);
    EXPECT_GT(Inspect(*joining, 0.15f, 0.18f, 0.85f, 0.30f, base).colours, 6u) << "the countdown box";
    EXPECT_GT(Inspect(*joining, 0.08f, 0.45f, 0.92f, 0.72f, base).painted, 500) << "the prize panel";

    AnswerJoin(1, 137);
    client.loop.Step(1);
    EXPECT_EQ(lobby.countdown->VisibleText(), "02:01");  // 2:05.4 to the start, 1 s less, 3.4 s on
    auto* counter = lobby.Object().GetComponentInChildren<Korvane::Delivery::Game::UserCountDisplayer>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->userCounter->VisibleText(), "137");
    EXPECT_EQ(lobby.consolationPrize->VisibleText(), "Cinema vouchers");
    Capture("lobby-countdown");

    // About 121 s were left, so this goes some 3 s past the start. No start message comes from the
    // hub, and the lobby is expected to hold its get-ready box.
    client.loop.Step(124);
    EXPECT_TRUE(lobby.getReadyParent->ActiveSelf());
    auto ready = Capture("lobby-get-ready");
    EXPECT_GT(Inspect(*ready, 0.15f, 0.18f, 0.85f, 0.30f, base).painted, 1000) << "the get-ready box in place";
}

TEST_P(ContestScreensShots, TheFullContestPopupCoversTheLobby) {
    LoadGame({});
    auto& lobby = ViewNamed<Korvane::Delivery::Game::GameLobbyView>("GameLobbyView");
    Show(lobby);
    AnswerJoin(0, 0);
    client.loop.Step(1);
    auto frame = Capture("lobby-full");
    const auto corner = frame->GetPixel(2, 2);
    // The sample is taken from the same patch, so a single colour means that nothing of the lobby
    // shows through there.
    auto dim = Inspect(*frame, 0, 0, 0.1f, 0.1f, corner);
    EXPECT_EQ(dim.colours, 1u) << "the dimmed backdrop is flat";
    EXPECT_GT(Inspect(*frame, 0.1f, 0.4f, 0.9f, 0.6f, corner).colours, 10u) << "the tile with its texts";
}

TEST_P(ContestScreensShots, TheWonScreenForEachKindOfContest) {
    struct Case {
        const char* name;
        Shape shape;
        const char* position;
        const char* button;
    };
    // The public and the private contest share one button with different labels, while the claim
    // form has a button of its own.
    const Case cases[] = {
        {"won-public", {false}, "1st", "CONTINUE"},
        {"won-private", {true}, "4th", "CLAIM LATER"},
        {"won-fill-form", {true, "Winners complete the claim form"}, "1st", "CONTINUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGame(c.shape);
        auto& lobby = ViewNamed<Korvane::Delivery::Game::GameLobbyView>("GameLobbyView");
        lobby.SetVisible(false);
        auto& won = ViewNamed<Korvane::Delivery::Game::GameWonView>("GameWonView");
        Show(won);
        won.GetOurPrize(c.position);
        client.loop.Frames(2);
        EXPECT_EQ(won.prizeText.front()->VisibleText(),
                  std::string(c.position) == "1st" ? "A weekend for two in Lisbon" : "Cinema vouchers");
        const bool fillForm = c.shape.claimCategory == "Winners complete the claim form";
        auto* shownButton = fillForm ? won.continueButtonForPrivateGameWithFillForm : won.continueButton;
        EXPECT_TRUE(shownButton->Object().ActiveInHierarchy());
        auto* label = shownButton->Object().GetComponentInChildren<Engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->VisibleText(), c.button);
        auto frame = Capture(c.name);
        const auto base = Corner(*frame);
        EXPECT_GT(Inspect(*frame, 0.1f, 0.12f, 0.9f, 0.3f, base).colours, 10u) << "title and prize";
        EXPECT_GT(Inspect(*frame, 0.05f, 0.82f, 0.95f, 0.9f, base).painted, 300) << "the buttons row";
    }
}

TEST_P(ContestScreensShots, TheEliminatedScreen) {
    LoadGame({});
    ViewNamed<Korvane::Delivery::Game::GameLobbyView>("GameLobbyView").SetVisible(false);
    auto& out = ViewNamed<Korvane::Delivery::Game::GameEliminatedView>("GameEliminatedView");
    Show(out);
    EXPECT_EQ(out.matches->VisibleText(), "0");
    auto frame = Capture("eliminated");
    const auto base = Corner(*frame);
    EXPECT_GT(Inspect(*frame, 0.1f, 0.1f, 0.9f, 0.3f, base).colours, 4u) << "title and message";
    EXPECT_GT(Inspect(*frame, 0.15f, 0.75f, 0.85f, 0.85f, base).painted, 300) << "the finish button";
}

TEST_P(ContestScreensShots, TheTwoExtraLivesScreens) {
    // SetUp loads only the boot scene and the client goes on to the dashboard by itself. The wait
    // is limited to ten frames, so a client that stays behind fails the assertion below instead of
    // hanging.
    for (int i = 0; i < 10 && !client.scenes.IsLoaded(ClientScenes::Dashboard); ++i) client.loop.Frames(1);
    ASSERT_TRUE(client.scenes.IsLoaded(ClientScenes::Dashboard));
    // Only the screen under test: the entry screens and their background hands are put away.
    for (Engine::GameObject* root : client.scenes.GetScene(ClientScenes::Dashboard)->RootObjects()) {
        if (root->Name() != "ExtraLivesView" && root->Name() != "PromoteExtraLivesView") root->SetActive(false);
    }
    auto& extra = ViewNamed<Korvane::Delivery::Game::ExtraLivesView>("ExtraLivesView");
    auto& promote = ViewNamed<Korvane::Delivery::Game::PromoteExtraLivesView>("PromoteExtraLivesView");
    // Both screens have their lower button in the same region, so one is hidden while the other is
    // captured; otherwise the check could count the wrong button.
    promote.SetVisible(false);
    Show(extra);
    auto first = Capture("extra-lives");
    const auto base = Corner(*first);
    EXPECT_GT(Inspect(*first, 0.3f, 0.2f, 0.7f, 0.4f, base).colours, 4u) << "the heart";
    EXPECT_GT(Inspect(*first, 0.15f, 0.62f, 0.85f, 0.72f, base).painted, 300) << "the back button";
    extra.SetVisible(false);
    Show(promote);
    auto second = Capture("promote-extra-lives");
    EXPECT_GT(Inspect(*second, 0.15f, 0.62f, 0.85f, 0.72f, base).painted, 300) << "the not-now button";
}

// The two sizes have different proportions, 9:16 and 2:3, so the regions given in fractions have
// to fit both layouts.
INSTANTIATE_TEST_SUITE_P(Sizes, ContestScreensShots,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{600, 900}));

}  // namespace
}  // namespace SceneTests
