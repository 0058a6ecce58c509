// The battle screen's status bar in the "Game" scene: its texts, sizes, fades and timers, and how it looks.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "app/ClientScenes.h"
#include "contest/delivery/StatusBar.h"
#include "contest/interactor/IShowStatus.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "frame/delivery/installers/SceneContext.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "tests/support/ClientRig.h"
#include "frame/delivery/views/UIView.h"
#include "tests/support/OutputFolder.h"
#include "tests/support/StreamRecorder.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::Game::StatusBar;
using Korvane::Scenes::ClientScenes;

// The bar is reached through two pointers to one object: status is the interface through which the
// contest code gives its orders, and bar is the view whose size, text and alpha are read back.
class StatusBarTest : public ::testing::Test {
protected:
    StatusBarTest() { Korvane::Scenes::ClientScenes::Register(client.scenes); }
    void SetUp() override {
        client.scenes.LoadScene(ClientScenes::Boot);
        client.loop.Frames(2);
        // The contest scene is loaded for a contest: without one its end screens warn "Missing game info".
        client.App().Get<Korvane::Interactor::IActiveGameInfoGateway>().SetActiveGame(
            Korvane::Entity::GameInfoEntityCodec::Read(
                nlohmann::json{{"id", "33333333-3333-3333-3333-333333333333"},
                               {"tenantId", "korvane"},
                               // With a lobby, so that the lobby screen waits for its hub instead of rebooting.
                               {"lobbyInfo", {{"id", "44444444-4444-4444-4444-444444444444"},
                                              {"durationInSeconds", 60}, {"maxPlayers", 10}}}}));
        client.scenes.LoadScene(ClientScenes::Game);
        client.loop.Frames(2);
        Engine::Scene* scene = client.scenes.GetScene(ClientScenes::Game);
        ASSERT_NE(scene, nullptr);
        // The bar is bound in the container of the contest scene, so it is looked up there and not
        // in the app-wide one.
        auto* context = Korvane::Delivery::Installers::SceneContext::Of(*scene);
        ASSERT_NE(context, nullptr);
        status = context->GetContainer().TryGet<Korvane::Interactor::Game::IShowStatus>();
        ASSERT_NE(status, nullptr);
        bar = dynamic_cast<StatusBar*>(status);
        ASSERT_NE(bar, nullptr);
        // The battle screen in front: the lobby, where the storyboard starts, is taken away.
        for (Engine::GameObject* root : scene->RootObjects()) {
            if (root->Name() == "GameLobbyView") root->SetActive(false);
        }
        // The battle view is shown with full alpha, because a hidden or faded parent would keep
        // the bar from being drawn in the screenshots.
        if (auto* battle = bar->GetComponentInParent<Korvane::Delivery::Views::UIView>(true)) {
            battle->SetVisible(true);
            battle->SetAlpha(1);
        }
        // The bar alone on the battle screen: the screen's other parts (a swaying hand, the countdown) are taken
        // out, and the bar, which the screen puts up at once, is hidden.
        Engine::GameObject& content = bar->Object().GetTransform().Parent()->Object();
        for (size_t i = 0; i < content.GetTransform().ChildCount(); ++i) {
            Engine::GameObject& part = content.GetTransform().Child(i)->Object();
            // "Background" stays active next to the bar, so the frames with and without the bar
            // share the same backdrop and differ by the bar alone.
            if (&part != &bar->Object() && part.Name() != "Background") part.SetActive(false);
        }
        status->Hide();
        // A fade takes 0.2 s, so after this step the bar is fully hidden and each test starts from
        // an alpha of 0.
        client.loop.Step(0.25);
    }
    Engine::Vector2 Size() const { return bar->rectTransform->SizeDelta(); }
    float Alpha() const { return bar->Object().GetComponent<Engine::CanvasGroup>()->Alpha(); }
    std::string Text() const { return bar->text->GetText(); }

    TestSupport::ClientRig client;
    Korvane::Interactor::Game::IShowStatus* status = nullptr;
    StatusBar* bar = nullptr;
};

// Follows one show for 7.05 s in four variants. The checks at 6.65 s and 7.05 s enclose the moment
// of growth at 6.7 s, and hiding the bar or changing its text at 3 s must prevent it.
TEST_F(StatusBarTest, FindingOpponentGrowsAfterSixPointSevenSecondsOnlyWithItsTimerAndWhileStillShown) {
    struct Case {
        const char* name;
        bool withTimer;
        int change;  // 0 nothing, 1 hidden at 3 s, 2 opponent inactive at 3 s
        bool grows;
    };
    const Case cases[] = {
        {"with the timer", true, 0, true},
        {"without the timer", false, 0, false},
        {"hidden before the timer", true, 1, false},
        {"another text before the timer", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status->Hide();
        client.loop.Step(1);
        // A size that no state of the bar uses is set first, so the 834 by 126 checked below can
        // only come from the show call and not from the previous case.
        bar->rectTransform->SetSizeDelta({10, 10});
        status->ShowFindingOpponent(c.withTimer);
        EXPECT_EQ(Size(), (Engine::Vector2{834, 126}));
        EXPECT_EQ(Text(), "Finding Opponent");
        EXPECT_TRUE(bar->bouncyBarInProgressIndicator->ActiveSelf());
        client.loop.Step(3);
        if (c.change == 1) status->Hide();
        if (c.change == 2) status->ShowOpponentInactive();
        client.loop.Step(3.65);
        EXPECT_EQ(Size(), (Engine::Vector2{834, 126}));  // 6.65 s
        // This brings the total to 3 + 3.65 + 0.4 = 7.05 s, just past the timer.
        client.loop.Step(0.4);
        if (c.grows) {
            EXPECT_EQ(Size(), (Engine::Vector2{834, 192}));
            EXPECT_EQ(Text(), "Still waiting for others to finish their battle");
        } else {
            EXPECT_EQ(Size(), (Engine::Vector2{834, 126}));
            // Hiding leaves the text alone, so the hidden case still reads "Finding Opponent";
            // only the case that changed the text shows the other one.
            EXPECT_EQ(Text(), c.change == 2 ? "Opponent Inactive" : "Finding Opponent");
        }
    }
}

TEST_F(StatusBarTest, ShowsAndHidesFadeInAFifthOfASecondAndEverySignalIsEmitted) {
    // The recorders are attached after SetUp has hidden the bar, so that hide is not among the
    // signals counted at the end.
    TestSupport::StreamRecorder<Engine::Unit> shown(status->OnShown());
    TestSupport::StreamRecorder<Engine::Unit> hidden(status->OnHidden());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    status->ShowFindingOpponent(false);
    client.loop.Step(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(bar->IsShown());
    status->ShowOpponentInactive();  // text only: size and indicator keep their state
    EXPECT_EQ(Text(), "Opponent Inactive");
    EXPECT_TRUE(bar->bouncyBarInProgressIndicator->ActiveSelf());
    status->Hide();
    EXPECT_FALSE(bar->bouncyBarInProgressIndicator->ActiveSelf());
    client.loop.Step(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // The second show counts too, although the bar was already visible: the signal is sent for
    // each call and not only when the visibility changes.
    EXPECT_EQ(shown.Count(), 2u);
    EXPECT_EQ(hidden.Count(), 1u);
}

// The hide is due 4 s after it was ordered. The show at 2 s does not move it: at 3.9 s the bar is
// still up and at 4.1 s it is gone.
TEST_F(StatusBarTest, ADelayedHideIsNotCancelledByALaterShow) {
    TestSupport::StreamRecorder<Engine::Unit> hidden(status->OnHidden());
    status->ShowOpponentInactive();
    status->HideAfterSeconds(4);
    client.loop.Step(2);
    status->ShowFindingOpponent(false);
    client.loop.Step(1.9);
    EXPECT_TRUE(bar->IsShown());
    client.loop.Step(0.2);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(hidden.Count(), 1u);
}

// Rows of the frame's middle column that differ from the empty screen, and the first such row.
struct Band {
    // The rows are counted one by one and need not be adjacent. The top stays at -1 when the two
    // frames agree along the whole column, so an absent bar gives 0 and -1.
    int rows = 0;
    int top = -1;
};

// Both frames must have the same size, because the pixels are compared at equal coordinates. One
// column is enough, since the bar crosses the middle of the screen.
Band PaintedBand(const Engine::Texture& frame, const Engine::Texture& empty) {
    Band band;
    const int x = frame.Width() / 2;
    for (int y = 0; y < frame.Height(); ++y) {
        if (!(frame.GetPixel(x, y) == empty.GetPixel(x, y))) {
            if (band.top < 0) band.top = y;
            ++band.rows;
        }
    }
    return band;
}

// Adds a window to the bar tests, with its width and height as the parameter. The scenes are set
// up by the base class, whose SetUp has to be called from this one.
class StatusBarScreenshotTest : public StatusBarTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        // The window is opened before the base class loads the scenes, so they are laid out for
        // its size from the start.
        window = std::make_unique<Engine::Window>(client.loop.Loop(), options);
        StatusBarTest::SetUp();
        client.loop.Frames(2);
        // This frame is taken while the bar is hidden and serves as the reference against which
        // PaintedBand finds the bar.
        empty = window->Capture();
        ASSERT_TRUE(empty);
    }
    // The window goes first, while the client's loop it was built on is still alive in the base
    // class.
    void TearDown() override { window.reset(); }
    void Save(const std::string& name) {
        auto file = TestSupport::OutputFile("status-" + name + "-" + std::to_string(GetParam().first) + "x" +
                                            std::to_string(GetParam().second) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }

    std::unique_ptr<Engine::Window> window;
    Engine::TexturePtr empty;
};

TEST_P(StatusBarScreenshotTest, BothTextsInTheirBandNearTheTop) {
    // The bar's sizes are given for a width of 1080. At 540 the scale is 0.5, so 126 units become
    // 63 rows and 192 become 96; at 720 they become 84 and 128. The checks allow 3 rows for
    // rounding and soft edges.
    const float scale = static_cast<float>(GetParam().first) / 1080.0f;
    status->ShowFindingOpponent(true);
    client.loop.Step(1);
    auto first = window->Capture();
    ASSERT_TRUE(first);
    Band small = PaintedBand(*first, *empty);
    EXPECT_NEAR(small.rows, 126 * scale, 3);
    EXPECT_LT(small.top, GetParam().second / 4);
    EXPECT_EQ(bar->text->VisibleText(), "Finding Opponent");
    Save("finding");

    // Together with the first second this makes 7.5 s, past the 6.7 s at which the bar grows.
    client.loop.Step(6.5);
    auto second = window->Capture();
    Band grown = PaintedBand(*second, *empty);
    EXPECT_NEAR(grown.rows, 192 * scale, 3);
    EXPECT_EQ(grown.top, small.top);  // grows downwards from its top edge
    EXPECT_EQ(bar->text->VisibleText(), "Still waiting for others to finish their battle");
    Save("still-waiting");
}

// Both sizes have the proportions 9:16, so the layout is the same and only the scale differs.
INSTANTIATE_TEST_SUITE_P(Sizes, StatusBarScreenshotTest,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{720, 1280}));

}  // namespace
}  // namespace SceneTests
