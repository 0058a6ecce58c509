/*
 * Checks the prize details screen in its two uses: opened from the dashboard with a given contest,
 * and opened in the lobby, where it counts down and closes by itself. The fixture builds the view
 * by hand and connects it to a fake lobby, an active contest store and the virtual clock. A lobby
 * test first puts a contest in the store, then sends the joined signal that makes the view read
 * it, and then steps the clock.
 */
#include <gtest/gtest.h>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/PrizeMoreInfoView.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

namespace {

using Korvane::Delivery::Views::PrizeMoreInfoView;
using Korvane::Entity::GameInfoEntity;

class ScriptedLobby final : public Korvane::Interactor::Communication::MicroServices::ILobbyServiceGateway {
public:
    const Engine::Observable<JoinedLobbyData>& OnLobbyJoined() const override { return joined; }
    const Engine::Observable<JoinedLobbyData>& OnLobbyUpdated() const override { return updated; }
    const Engine::Observable<std::string>& OnErrorReceived() const override { return errors; }
    const Engine::Observable<uint32_t>& OnFullGameReceived() const override { return full; }
    void JoinLobby(const GameInfoEntity&, bool) override {}
    // The subjects are public so that a test can send lobby signals itself; JoinLobby does nothing
    // and never triggers one.
    Engine::Subject<JoinedLobbyData> joined;
    Engine::Subject<JoinedLobbyData> updated;
    Engine::Subject<std::string> errors;
    Engine::Subject<uint32_t> full;
};

GameInfoEntity Contest(const Engine::IClock& clock, double startIn) {
    // The start is counted from the virtual clock. Going through a floating-point duration lets a
    // test ask for half seconds such as 12.5.
    const auto start = Engine::UtcNow(clock) +
                       std::chrono::duration_cast<Engine::TimeSpan>(std::chrono::duration<double>(startIn));
    return GameInfoEntity(*Engine::Guid::Parse("5b1e2f5e-7a3c-4c1a-9f0e-1d2c3b4a5f60"), "korvane",
                          Korvane::Entity::LobbyInfo(*Engine::Guid::Parse("0c9d8e7f-6a5b-4c3d-8e1f-2a3b4c5d6e7f"), 300, 100),
                          start, "", Korvane::Entity::MediaInfo{},
                          Korvane::Entity::PrizeEntity(Korvane::Entity::PrizeCategory::Other, "<b>PS5</b>", "", "", ""),
                          Korvane::Entity::ConsolationPrizeEntity(Korvane::Entity::PrizeCategory::Cash, "£5",
                                                                  "Each", "", 3, ""),
                          "", std::nullopt);
}

// The prize more-info screen on the scene rig: what it shows from the dashboard and from the lobby, and when
// it leaves for the lobby by itself.
class PrizeMoreInfo : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // The view's fields are filled inside the scene callback, and Setup comes after it because the
    // view pointer is set there. One frame then runs before the test body starts.
    PrizeMoreInfo() {
        BuildScene("more", [this](Engine::Scene&) {
            Korvane::Delivery::Views::ViewScaffold<PrizeMoreInfoView> scaffold(
                Engine::GameObject::Create("PrizeMoreInfoView"),
                std::make_shared<Korvane::Delivery::Views::UIStoryboardConfiguration>());
            view = &scaffold.GetView();
            auto& content = scaffold.Content();
            // The price fields are lists of texts; one entry each is enough here, and the tests
            // read index 0.
            view->FirstPlacePrice.push_back(&content.CreateChild("First").AddComponent<Engine::Text>());
            view->ConsolationPrice.push_back(&content.CreateChild("Consolation").AddComponent<Engine::Text>());
            view->countdown = &content.CreateChild("Countdown").AddComponent<Engine::Text>();
            view->NextGameText = &content.CreateChild("Next").AddComponent<Engine::Text>();
            view->countdownParent = &content.CreateChild("CountdownBar");
            view->nextGameBarParent = &content.CreateChild("NextBar");
            view->background = &content.CreateChild("Background");
            view->mainDivider = &content.CreateChild("MainDivider");
            view->backButton = &content.CreateChild("Back").AddComponent<Engine::Button>();
        });
        view->Setup({nullptr, &lobby, &active, &loop.Clock()});
        loop.Frames(1);
    }

    TestSupport::LogCapture log;
    ScriptedLobby lobby;
    Korvane::Gateway::ActiveGameInfoGateway active;
    PrizeMoreInfoView* view = nullptr;
};

TEST_F(PrizeMoreInfo, FromTheDashboardItShowsTheScheduleAndTheBackButtonStaysOffTheLobby) {
    view->DashboardSetup(Contest(loop.Clock(), 900));
    EXPECT_TRUE(view->nextGameBarParent->ActiveSelf());
    EXPECT_FALSE(view->countdownParent->ActiveSelf());
    EXPECT_FALSE(view->background->ActiveSelf());
    EXPECT_FALSE(view->NextGameText->GetText().empty());
    EXPECT_EQ(view->FirstPlacePrice[0]->GetText(), "<b>PS5</b>");
    // With rich text off, the tags in the name are shown as characters instead of making it bold.
    EXPECT_FALSE(view->FirstPlacePrice[0]->RichTextEnabled());
    EXPECT_FALSE(view->mainDivider->ActiveSelf()) << "no description";
    view->backButton->Press();
    // Pressing back closes the screen without marking it as in the lobby, since it was opened from
    // the dashboard.
    EXPECT_FALSE(view->IsInLobby());
    EXPECT_FALSE(view->IsViewActive());
}

TEST_F(PrizeMoreInfo, AfterTheLobbyJoinItCountsDownAndReturnsToTheLobbyFiveSecondsBeforeTheStart) {
    view->ViewWillAppear(nullptr);
    ASSERT_TRUE(view->IsViewActive());
    lobby.joined.OnNext({});  // no active contest yet: the texts stay
    // The joined signal alone switches the view to lobby mode; the countdown text also needs an
    // active contest, so it is still empty.
    EXPECT_TRUE(view->IsInLobby());
    EXPECT_TRUE(view->countdown->GetText().empty());

    // Stored before the signal is repeated, because the signal is what makes the view pick up the
    // contest.
    active.SetActiveGame(Contest(loop.Clock(), 12.5));
    lobby.joined.OnNext({});
    // The placeholder stands until a frame runs, and the first real time appears after the next
    // one.
    EXPECT_EQ(view->countdown->GetText(), "-- : --");
    EXPECT_TRUE(view->background->ActiveSelf());
    loop.Frames(1);
    EXPECT_EQ(view->countdown->GetText(), "00:11");
    // 12.5 s less these 5 leaves about 7.5 s, well above the limit, so the screen stays.
    loop.Step(5);
    EXPECT_TRUE(view->IsViewActive());
    // Another 2.5 s would leave exactly 5.0, but the single frame run earlier has used a little
    // more, which puts the time left just under the limit.
    loop.Step(2.5);
    EXPECT_FALSE(view->IsViewActive()) << "under 5 s left: back to the lobby";
    EXPECT_TRUE(log.Contains("Less than 5 seconds til start. Returning to lobby"));
}

}  // namespace
