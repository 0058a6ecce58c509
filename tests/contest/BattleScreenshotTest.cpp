// The battle screen in its main states, drawn headless at the phone's size and at a larger one, saved as PNG
// files for review; each state is also checked by what it shows.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/CanvasGroup.h"
#include "engine/window/Window.h"
#include "tests/contest/BattleRig.h"
#include "tests/support/OutputFolder.h"

namespace BattleTests {
namespace {

// The parameter is the window's width and height, and the tests below run once per size.
class BattleScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        // The window draws from the rig's loop, so the rig must exist first. The second stepped
        // afterwards lets the waiting screen settle before the first check.
        window = std::make_unique<Engine::Window>(rig.loop.Loop(), options);
        rig.loop.Step(1);
    }
    // Releases the window while the rig and its loop are still alive.
    void TearDown() override { window.reset(); }

    void Save(const std::string& name) {
        // Two frames let the latest changes reach the picture.
        rig.loop.Frames(2);
        // The size is part of the name, so runs at different sizes do not overwrite each other:
        // "battle-waiting-540x960.png".
        auto file = TestSupport::OutputFile("battle-" + name + "-" + std::to_string(GetParam().first) + "x" +
                                            std::to_string(GetParam().second) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }

    // A battle found and played to its result with the given moves and the local player's lives after it.
    void Played(const char* result, const char* mine, const char* theirs, int livesAfter = 3) {
        Side local;
        local.recent = {"Rock", "Paper"};
        Side opponent;
        opponent.recent = {"Scissors"};
        rig.Found(local, opponent);
        // Goes past the eight seconds at which the move is sent, so the result arrives after it.
        rig.loop.Step(8.5);
        local.move = mine;
        local.lives = livesAfter;
        local.matches = 1;
        // The text is made a std::string because == on two char pointers would compare addresses.
        // A draw leaves the victories at 0.
        local.victories = std::string(result) == Won ? 1 : 0;
        opponent.move = theirs;
        rig.Result(result, local, opponent);
        // Half a second in, the banner is fully visible, and it is still well before the four
        // seconds at which it is gone.
        rig.loop.Step(0.5);
    }

    // Declared before the window, so it is also destroyed after it.
    BattleRig rig;
    std::unique_ptr<Engine::Window> window;
};

TEST_P(BattleScreenshotTest, WaitingCountdownAndPickedHand) {
    EXPECT_TRUE(rig.statusBar->IsShown());
    EXPECT_EQ(rig.statusBar->text->VisibleText(), "Finding Opponent");
    Save("waiting");

    Side local;
    local.recent = {"Rock", "Paper", "Scissors"};
    Side opponent;
    opponent.recent = {"Paper"};
    rig.Found(local, opponent);
    // Less than one second after the start, so the number has not dropped yet.
    rig.loop.Step(0.4);
    EXPECT_EQ(rig.CountdownText(), "7");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rig.ButtonInteractable(i));
    Save("countdown-7");

    rig.loop.Step(2);
    // Pressed directly on the button, with no pointer involved; index 2 is scissors.
    rig.view->battleMovesDisplayer->handButtons[2]->Press();
    EXPECT_EQ(rig.Icon(2), rig.sprites->SelectedIcon(Korvane::Entity::Game::TruskHand::scissors));
    Save("picked");
}

TEST_P(BattleScreenshotTest, EachBanner) {
    struct Case {
        const char* name;
        const char* result;
        const char* mine;
        const char* theirs;
    };
    // The result text picks the banner; the moves are chosen to agree with it so that the picture
    // makes sense.
    const Case cases[] = {{"victory", Won, "Rock", "Scissors"},
                          {"draw", "Draw", "Paper", "Paper"},
                          {"defeat", Lost, "Rock", "Paper"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Played(c.result, c.mine, c.theirs);
        Engine::CanvasGroup* banner = std::string(c.name) == "victory" ? rig.view->victoryText
                                      : std::string(c.name) == "draw"  ? rig.view->drawText
                                                                        : rig.view->loseText;
        EXPECT_NEAR(banner->Alpha(), 1, 1e-3);
        Save("banner-" + std::string(c.name));
        // Passes the four seconds of the result wait, so the next case starts with this banner
        // gone.
        rig.loop.Step(5);
    }
}

TEST_P(BattleScreenshotTest, OpponentInactiveAndTheNotSentNotice) {
    // An opponent's move of "N/A" is what brings up the notice.
    Played(Won, "Paper", "N/A");
    EXPECT_EQ(rig.statusBar->text->VisibleText(), "Opponent Inactive");
    Save("opponent-inactive");
    rig.loop.Step(5);
    rig.Found();
    rig.loop.Step(1);
    // Stops the detector before the panel is switched on by hand, so it takes no part in this
    // picture. The rig's destructor disposes it again, so Dispose has to allow a second call.
    rig.premature.Dispose();
    rig.view->panelNotMoveSentMessage->SetActive(true);  // as a battle resolved too early shows it
    Save("not-sent");
}

TEST_P(BattleScreenshotTest, HeartsGoldenModeAndTheOffer) {
    struct Case {
        const char* name;
        int lives;
    };
    // The picture names are one below the lives passed in: 3 lives are saved as "hearts-2" and 1
    // life as "hearts-0".
    for (const Case& c : {Case{"hearts-2", 3}, Case{"hearts-1", 2}, Case{"hearts-0", 1}}) {
        rig.view->playerStatsDisplayer->UpdateGameStats(4, 2, c.lives, false);
        rig.loop.Step(2.6);  // past the heart change and into a heartbeat
        Save(c.name);
    }
    // No regular lives and the last flag set put the tension into gold mode.
    rig.view->playerStatsDisplayer->UpdateGameStats(5, 2, 0, true);
    rig.loop.Step(1);
    EXPECT_TRUE(rig.tension->GoldMode());
    Save("golden");

    // The same rig goes on to a real battle, so the tension left over from the golden picture is
    // reset first.
    rig.tension->ResetCounter();
    Side local;
    // A lost result with this flag opens the offer. Its counter reads the one extra life set in
    // Build, and 1.2 seconds after the result its oval shows "4".
    local.ask = true;
    local.lives = 0;
    local.move = "Rock";
    Side opponent;
    opponent.move = "Paper";
    rig.Found();
    rig.loop.Step(8.5);
    rig.Result(Lost, local, opponent);
    rig.loop.Step(1.2);
    auto& offer = rig.Find<ExtraLifeDisplayer>();
    EXPECT_EQ(offer.extraLivesCounter->GetText(), "You Have 1");
    EXPECT_EQ(offer.ovalText->GetText(), "4");
    Save("offer");
}

// Three sizes and four tests make twelve runs. The first two sizes share the 9:16 shape, while 600
// by 800 is 3:4 and tries the layout on a wider screen.
INSTANTIATE_TEST_SUITE_P(Sizes, BattleScreenshotTest,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{720, 1280},
                                           std::pair<int, int>{600, 800}));

}  // namespace
}  // namespace BattleTests
