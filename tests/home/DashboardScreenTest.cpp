/*
 * Drives the dashboard's contest card, the prize details panel, the join and the page layout on a
 * rig whose clock moves only when the loop is stepped, so timed changes can be checked just before
 * and just after they are due. Contests are built relative to that clock from two offsets in
 * seconds, the lobby opening and the start, followed by prize categories and a runners-up count. A
 * test that gives the card or the join an open lobby spends the automatic join first. The last
 * tests run the same dashboard in a wider window and compare captured pictures and world
 * rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/ClientScenes.h"
#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "contest/interactor/JoinPublicGame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/entity/AnimationConfig.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/delivery/SplashView.h"
#include "home/delivery/LastWinnerDisplayer.h"
#include "home/delivery/LiveGameDisplayer.h"
#include "home/delivery/PrizeDetailsDisplayer.h"
#include "home/delivery/UrlButton.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "engine/ui/CanvasGroup.h"
#include "home/delivery/WinningsDisplayer.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "engine/ui/PageSnapScrollView.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "tests/home/DashboardRig.h"
#include "tests/support/ClientRig.h"
#include "tests/support/OutputFolder.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Dashboard::LiveGameDisplayer;
using Korvane::Delivery::Views::DashboardView;
using Korvane::Delivery::Views::PrizeDetailsDisplayer;
using Korvane::Entity::ConsolationPrizeEntity;
using Korvane::Entity::GameInfoEntity;
using Korvane::Entity::PrizeCategory;
using Korvane::Entity::PrizeEntity;
using Korvane::Scenes::ClientScenes;

class DashboardScreenTest : public DashboardRig {};

TEST_F(DashboardScreenTest, TheCardFollowsTheClockFromScheduledToLiveAndBackFiveSecondsBeforeTheStart) {
    // The one automatic join after a start would otherwise take the contest into its scene as soon
    // as it turns joinable, and the card could not be watched going live.
    SpendAutomaticJoin();
    auto& clock = client.loop.Clock();
    // A hidden card switches its backgrounds at once, so the states below can be read straight
    // after SetUp without stepping through an animation.
    card->IsVisible = false;
    card->SetUp(std::nullopt);
    EXPECT_FALSE(Active(card->card)) << "no contest: the spinner";
    EXPECT_TRUE(Active(&card->viewSpinner->Object()));

    // The lobby opens 60 s from now and the contest starts at 120 s; the steps below add up
    // against these two numbers.
    const GameInfoEntity game = Contest(clock, 60, 120);
    card->SetUp(game);
    EXPECT_TRUE(Active(card->card));
    EXPECT_TRUE(Active(card->normalBg));
    EXPECT_FALSE(Active(card->liveBg));
    EXPECT_TRUE(Active(card->nextGameParent));
    EXPECT_FALSE(card->nextGame->GetText().empty()) << "the lobby opening";
    EXPECT_TRUE(Active(&card->infoButton->Object()));
    // With rich text off on this layer the tags of the prize name stay visible as plain characters
    // instead of making the word bold.
    EXPECT_EQ(card->prizeTextLayers[1]->GetText(), "A <b>PS5</b> console");
    EXPECT_FALSE(card->prizeTextLayers[1]->RichTextEnabled());
    Save("dashboard-normal.png");

    // 61 s is one second past the opening at 60 s, so the same contest value is now joinable.
    client.loop.Step(61);
    card->SetUp(game);  // the "Lobby opened" notification: the held contest again, now joinable
    EXPECT_TRUE(Active(card->liveBg));
    EXPECT_TRUE(Active(card->tapToPlay));
    EXPECT_FALSE(Active(card->nextGameParent));
    EXPECT_FALSE(Active(&card->infoButton->Object()));
    EXPECT_FALSE(card->HasPlayedAlertSound()) << "hidden dashboard: no animation, no sound";
    Save("dashboard-live.png");

    // The card falls back at start - 5 s although the lobby is still open: 120 - 61 - 5 = 54 s later.
    client.loop.Step(53.5);
    // 61 + 53.5 = 114.5 s, half a second before the fallback at 115 s, so the card still has to be
    // live.
    EXPECT_TRUE(Active(card->liveBg));
    // This brings the clock to 115.5 s. No SetUp is called in between: the card has to notice the
    // passing time by itself.
    client.loop.Step(1);
    EXPECT_FALSE(Active(card->liveBg));
    EXPECT_TRUE(Active(card->normalBg));
    (void)clock;
}

TEST_F(DashboardScreenTest, AVisibleDashboardAnimatesTheCardLiveAndPlaysTheSoundOnceBetweenNormalShowings) {
    SpendAutomaticJoin();
    card->IsVisible = true;
    // The lobby opened a second ago and the start is 100 s off, so the first SetUp already finds a
    // joinable contest, well clear of the fallback 5 s before the start.
    const GameInfoEntity game = Contest(client.loop.Clock(), -1, 100);
    card->SetUp(game);
    EXPECT_TRUE(card->HasPlayedAlertSound());
    EXPECT_FALSE(Active(card->liveBg)) << "the card flies out first";
    // Long enough for the card to fly out, change its background and return. The check on x then
    // shows that it came to rest in the middle, within one unit.
    client.loop.Step(1.5);
    EXPECT_TRUE(Active(card->liveBg));
    EXPECT_NEAR(card->card->GetTransform().LocalPosition().x, 0, 1);
    card->SetUp(game);  // another joinable value: live again, no second sound
    EXPECT_TRUE(card->HasPlayedAlertSound());
    // A lobby that opens in 30 s is not joinable yet, so this counts as a normal showing and the
    // next live one may sound again.
    card->SetUp(Contest(client.loop.Clock(), 30, 100));
    EXPECT_FALSE(card->HasPlayedAlertSound()) << "a normal showing resets it";
}

// The main and the consolation category are judged together: the large font of 190 and the hidden
// info button need both to be cash, and one prize of another kind is enough for 81 and a visible
// button.
TEST_F(DashboardScreenTest, CashAndOtherPrizesUseTheirOwnColumn) {
    struct Case {
        const char* what;
        PrizeCategory main;
        PrizeCategory consolation;
        // The number of runners-up. Zero has to give an empty text, not a line that says "0
        // RUNNERS UP".
        int winners;
        const char* runnersUp;
        float fontSize;
        bool info;
    } cases[] = {
        {"entirely cash", PrizeCategory::Cash, PrizeCategory::Cash, 5,
         "5 RUNNERS UP EACH WIN <color=#ffdc3e><noparse>£50</noparse></color>", 190, false},
        {"one prize that is not cash", PrizeCategory::Cash, PrizeCategory::Other, 3,
         "3 RUNNERS UP \n<size=50><color=#ffdc3e><noparse>Headphones</noparse></size></color>", 81, true},
        {"no runners-up", PrizeCategory::Other, PrizeCategory::Other, 0, "", 81, true},
    };
    // One card serves all the cases, so each SetUp must also overwrite what the case before left
    // behind: the last one has to clear the three runners-up of the second.
    for (const auto& c : cases) {
        card->SetUp(Contest(client.loop.Clock(), 600, 900, c.main, c.consolation, c.winners));
        EXPECT_EQ(card->consolationPrize->GetText(), c.runnersUp) << c.what;
        EXPECT_EQ(card->prizeTextLayers[0]->FontSize(), c.fontSize) << c.what;
        EXPECT_EQ(Active(&card->infoButton->Object()), c.info) << c.what;
    }
}

TEST_F(DashboardScreenTest, TheInfoButtonOpensThePrizeDetailsWithTheScheduleAndLinks) {
    const GameInfoEntity game = Contest(client.loop.Clock(), 600, 900);
    card->SetUp(game);
    card->ShowPrizeDetails(game);  // what the info button does with the held contest, 0.4 s after its press
    auto* details = card->prizeDetailsDisplayer;
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->FirstPlacePrice[0]->GetText(), "A <b>PS5</b> console");
    EXPECT_EQ(details->RunnersUpLabel->GetText(), "3 RUNNERS UP");
    // The lobby is still 600 s away, so the panel shows the schedule bar in place of the
    // countdown.
    EXPECT_TRUE(Active(details->nextGameBarParent));
    EXPECT_FALSE(Active(details->countdownParent));
    EXPECT_TRUE(Active(&details->TermsAndConditionsButton->Object()));
    EXPECT_EQ(details->TermsAndConditionsButton->url, "https://korvane.test/terms");
    client.loop.Step(0.5);
    EXPECT_NEAR(details->holder->Alpha(), 1, 0.01);
    Save("prize-details.png");

    details->TermsAndConditionsButton->OpenUrl();
    ASSERT_EQ(client.opened.size(), 1u);
    EXPECT_EQ(client.opened[0], "https://korvane.test/terms");

    details->backButton->Press();
    client.loop.Step(0.8);
    EXPECT_NEAR(details->holder->Alpha(), 0, 0.01);
    // Alpha 0 alone is not enough: an invisible panel that still blocked raycasts would swallow
    // the presses meant for the dashboard beneath it.
    EXPECT_FALSE(details->holder->BlocksRaycasts());
}

TEST_F(DashboardScreenTest, TheLobbyCountdownShowsMinutesAndSecondsAndDropsTheHours) {
    using std::chrono::seconds;
    // Minutes are taken within the hour: 70 * 60 s is 1 h 10 min and shows "10:00", 3605 s is 1 h
    // 5 s and shows "00:05", and 247 s is 4 * 60 + 7, so "04:07".
    struct Case {
        long long left;
        const char* shown;
    } cases[] = {{70 * 60, "10:00"}, {247, "04:07"}, {59, "00:59"}, {3600 + 5, "00:05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrizeDetailsDisplayer::CountdownText(seconds(c.left)), c.shown) << c.left;
    }
    auto* details = card->prizeDetailsDisplayer;
    // 70 minutes and a half second to the countdown's end (the start minus 1 s).
    details->Setup(Korvane::Delivery::Views::PrizeDetailsForScreen::InLobby,
                   Contest(client.loop.Clock(), -10, 70 * 60 + 1.5));
    // Setup leaves the placeholder standing; the first time is written by the next frame.
    EXPECT_EQ(details->countdown->GetText(), "-- : --");
    client.loop.Frames(1);
    // The extra half second keeps this one frame from pushing the remaining time below 4200 s,
    // which would already show "09:59".
    EXPECT_EQ(details->countdown->GetText(), "10:00");
    client.loop.Step(30);
    // About 4170 s are left, which is 69 min 30 s, and without the hour "09:30".
    EXPECT_EQ(details->countdown->GetText(), "09:30");
}

TEST_F(DashboardScreenTest, AnAcceptedJoinLoadsTheContestSceneOnceAfterTheOutAnimation) {
    SpendAutomaticJoin();
    const GameInfoEntity game = Contest(client.loop.Clock(), -1, 100);
    auto& join = client.App().Get<Korvane::Interactor::Game::JoinPublicGame>();
    join.Join(game);
    join.Join(game);  // a quick second press
    EXPECT_FALSE(view->joinLiveGameButton->Interactable());
    EXPECT_TRUE(view->IsAnimatingOut());
    // The active contest is known as soon as the join is accepted, while the view is still
    // animating out and before the scene load.
    ASSERT_TRUE(client.App().Get<Korvane::Interactor::IActiveGameInfoGateway>().Game());
    EXPECT_EQ(client.App().Get<Korvane::Interactor::IActiveGameInfoGateway>().Game()->Id(), game.Id());
    // The out animation is reckoned as one standard duration for each animated element, so the
    // wait follows the view's list and is not a fixed number.
    const double wait = client.App().Get<Korvane::Entity::AnimationConfig>().GetTime(Korvane::Entity::AnimationType::Standard) *
                        static_cast<double>(view->animatedElements.size());
    // With no animated elements the wait would be 0 and the step below negative, so the test stops
    // here instead of checking nothing.
    ASSERT_GT(wait, 0.1);
    // The two steps bracket the load: 0.05 s before the wait ends there is none, 0.05 s after it
    // there is one.
    client.loop.Step(wait - 0.05);
    EXPECT_EQ(SceneLoads(), 0u);
    client.loop.Step(0.1);
    EXPECT_EQ(SceneLoads(), 1u);
    // Time for the second join to show itself as a second load, if it had been accepted.
    client.loop.Step(2);
    EXPECT_EQ(SceneLoads(), 1u);
}

TEST_F(DashboardScreenTest, TheWelcomeShowsOnceAfterARegistrationAndTheScreenStaysAwakeWhileShown) {
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::NeverSleep);
    // A cast to a reference throws if the toast service is of another type, so the test fails here
    // and not on a null pointer later.
    auto& toast = dynamic_cast<Korvane::Delivery::ToastView&>(client.App().Get<Korvane::Interactor::IShowToast>());
    EXPECT_EQ(toast.Text().find("Welcome"), std::string::npos);
    // The flag is static and outlives a single view. ViewAppeared has to clear it, or the welcome
    // would come up again at the next appearance.
    DashboardView::displayWelcome = true;
    view->ViewAppeared();
    EXPECT_NE(toast.Text().find("Welcome to Korvane!"), std::string::npos) << toast.Text();
    EXPECT_FALSE(DashboardView::displayWelcome) << "once per registration";
    view->ViewDisappeared(nullptr);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::SystemSetting);
    EXPECT_FALSE(card->IsVisible);
}

// A window of another shape (a desktop window wider than the phone): the pages stay one screen wide and the
// card and header keep inside it.
class WideDashboardTest : public DashboardRig {
protected:
    WideDashboardTest() : DashboardRig(800, 900) {}
};

TEST_F(WideDashboardTest, TheDashboardFitsAWiderWindow) {
    card->SetUp(Contest(client.loop.Clock(), 600, 900, PrizeCategory::Cash, PrizeCategory::Cash, 5));
    client.loop.Step(1);
    auto frame = window.Capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 800);
    Save("dashboard-wide.png");
    view->navScroll->GoToPage(1, false);
    client.loop.Frames(2);
    EXPECT_EQ(view->navScroll->CurrentPage(), 1);
    auto moved = window.Capture();
    ASSERT_TRUE(moved);
    // (400, 450) is the centre of the 800 by 900 window, a point the card covers on page 0, so an
    // unchanged pixel would mean the page has not moved.
    EXPECT_FALSE(moved->GetPixel(400, 450) == frame->GetPixel(400, 450)) << "the card has left with its page";
}

// Page 0 is one column under the header: the public card, the last winner and the private contests follow
// each other without overlapping, and a short window scrolls down to the private contests.
TEST_F(WideDashboardTest, PageZeroScrollsDownToThePrivateContestsBelowThePublicCard) {
    card->SetUp(Contest(client.loop.Clock(), 600, 900, PrizeCategory::Cash, PrizeCategory::Cash, 5));
    client.loop.Step(1);
    auto* scroll = view->navScroll->Object().GetComponentInChildren<Korvane::Delivery::ScrollRectNested>(true);
    auto* list = view->navScroll->Object().GetComponentInChildren<Korvane::Delivery::Dashboard::JoinPrivateContestView>(true);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->infoBoxOnTopOfTheList, nullptr);
    // World y grows upwards, so "below" means that the top edge of one is no higher than the
    // bottom edge of the other. Taking max and min of both edges makes this hold for negative
    // heights too, and half a unit is allowed for rounding: a top at 300.4 passes over a bottom at
    // 300.
    const auto below = [](const Engine::RectTransform& lower, const Engine::RectTransform& upper) {
        const Engine::Rect a = lower.WorldRect(), b = upper.WorldRect();
        return std::max(a.y, a.y + a.height) <= std::min(b.y, b.y + b.height) + 0.5f;
    };
    const auto& cardRect = *card->card->GetRectTransform();
    const auto& winnerRect = *card->lastWinnerDisplayer->Object().GetRectTransform();
    EXPECT_TRUE(below(winnerRect, cardRect));
    EXPECT_TRUE(below(*list->infoBoxOnTopOfTheList, winnerRect));

    scroll->SetVerticalNormalizedPosition(0);
    client.loop.Frames(3);
    Save("dashboard-scrolled.png");
    const Engine::Rect viewport = scroll->Object().GetRectTransform()->WorldRect();
    const Engine::Rect info = list->infoBoxOnTopOfTheList->WorldRect();
    // Compares bottom edges: the info box must not end beneath the viewport's lower edge, where it
    // would be cut off.
    EXPECT_GE(std::min(info.y, info.y + info.height), std::min(viewport.y, viewport.y + viewport.height) - 0.5f)
        << "scrolled to its end, the page shows the private contests";
    // The helper reads the world rectangles anew at each call, so this checks the positions after
    // scrolling, not the ones from before.
    EXPECT_TRUE(below(*list->infoBoxOnTopOfTheList, winnerRect)) << "the column moves as one";
}

}  // namespace
}  // namespace HomeTests
