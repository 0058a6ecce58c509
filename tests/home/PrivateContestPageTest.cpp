/*
 * Runs the private contests page with real services against a local test server, from entering a
 * code to the resulting card, toast or scene. A test opens the dashboard, adds contests on the
 * server, then types codes into the popup and pumps the loop until the answer has changed the
 * page. Nothing arrives at once, so results are awaited by condition and not by a fixed time.
 * Reported event names gather in one list, which the tests use to count what a press caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/delivery/PopupTile.h"
#include "home/delivery/PrivateGameDisplayer.h"
#include "home/interactor/RetrieveSubscribedPrivateGames.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "server/gateway/ApiCaller.h"
#include "telemetry/delivery/ClaimPrivateWinningsView.h"
#include "telemetry/interactor/IReportEvent.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/StreamRecorder.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Dashboard::JoinPrivateContestView;
using Korvane::Delivery::Dashboard::PrivateGameDisplayer;
using Korvane::Interactor::Communication::RetrieveSubscribedPrivateGames;
using Games = std::vector<Korvane::Entity::GameInfoEntity>;

// The contests page's private contests on the run's real services against devserver over TLS.
class PrivateContestPageTest : public StartUpRig {
protected:
    // Order matters: the server's identity setting and the stored value must be in place before
    // Start, and the event subscription is made before the dashboard is awaited, so events
    // reported on the way there are kept. It returns only once the first contest list has been
    // answered, so a later change of cards comes from the test's own actions.
    JoinPrivateContestView& OpenDashboard() {
        server.Post("/identity", {{"autoRegister", true}});
        StoreBeforeStart({{"AskedPush", "1"}});
        Start();
        App().Get<Korvane::Interactor::Tracking::IReportEvent>().OnEventReported().Subscribe(
            [this](const Korvane::Interactor::Tracking::TelemetricData& data) {
                events.push_back(data.Get("eventName").value_or(""));
            });
        EXPECT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
        auto& list = App().Get<RetrieveSubscribedPrivateGames>();
        EXPECT_TRUE(PumpUntil([&] { return list.GameList().has_value(); }));
        return *View("DashboardView")->Object().GetComponentInChildren<JoinPrivateContestView>();
    }
    // Takes the extra fields by value and adds its own on top, so a caller can set a status or
    // prize but cannot override the tenant, code, branch name or media. The server's id for the
    // new contest is returned for later status changes.
    std::string AddContest(const std::string& code, nlohmann::json extra = nlohmann::json::object()) {
        extra["tenantId"] = "harbour";
        extra["code"] = code;
        extra["branchName"] = "Harbour " + code;
        extra["media"] = {{"dashboardImageUrl", ""}};
        return server.Post("/private/contests", extra)["gameId"];
    }
    // Types the code and presses the popup's join button; true once the answer is in.
    bool EnterCode(JoinPrivateContestView& page, const std::string& code) {
        page.ShowJoinGamePopup();
        page.entryCodeInput->SetText(code);
        // Counted before the press, because a test may enter the same code twice and the earlier
        // request must not satisfy the wait. The path holds the upper-cased code, so typing ab1z
        // is looked for as AB1Z.
        const size_t before = Requests("/game-service/api/game/" + JoinPrivateContestView::UpperCaseCode(code) + "/join");
        page.joinNowButton->Press();
        // A refusal hides the spinner; a subscription closes the popup.
        return PumpUntil([&] {
            // A new request alone is not enough: the page must also have dealt with the reply. The
            // spinner covers refusals and the popup's input flag covers subscriptions, so one wait
            // serves both outcomes.
            return Requests("/game-service/api/game/" + JoinPrivateContestView::UpperCaseCode(code) + "/join") > before &&
                   (!page.spinner->IsSpinning() || !page.joinGamePopup->canvasGroup->Interactable());
        });
    }
    // Gives an empty string when no toast is showing, so an old text still held by the view is not
    // taken for a new one. Formatting tags are removed to allow comparison with plain wording.
    std::string ToastText() {
        auto& toast = dynamic_cast<Korvane::Delivery::ToastView&>(App().Get<Korvane::Interactor::IShowToast>());
        return toast.IsToastShown() ? Engine::RichText::StripTags(toast.Text()) : std::string();
    }
    size_t Count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }

    // Filled by the subscription made in OpenDashboard; a report without a name is stored as an
    // empty string.
    std::vector<std::string> events;
};

TEST_F(PrivateContestPageTest, TheCodeIsUpperCasedAndTheJoinButtonNeedsFourCharacters) {
    JoinPrivateContestView& page = OpenDashboard();
    EXPECT_EQ(page.entryCodeInput->CharacterLimit(), 4);
    page.ShowJoinGamePopup();
    // The button starts active although nothing has been typed. The four-character rule takes
    // effect with the first change of text, as the cases below show.
    EXPECT_TRUE(page.joinNowButton->IsInteractable()) << "active as the popup opens";
    EXPECT_TRUE(page.joinGamePopup->canvasGroup->Interactable());
    // The list behind must not scroll while the popup is open; cancelling has to give scrolling
    // back.
    EXPECT_FALSE(page.scrollRect->Enabled());
    struct Case {
        const char* typed;
        const char* shown;
        bool active;
    };
    // The cases run on one field in order, so the last one clears a complete code and the button
    // must go from active back to inactive.
    const Case cases[] = {{"a", "A", false}, {"ab1", "AB1", false}, {"ab1z", "AB1Z", true}, {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page.entryCodeInput->SetText(c.typed);
        EXPECT_EQ(page.entryCodeInput->GetText(), c.shown);
        EXPECT_EQ(page.joinNowButton->IsInteractable(), c.active);
    }
    // The first letter is two bytes outside ASCII and must pass through untouched, while z and a
    // become Z and A. Five bytes go in and five come out.
    EXPECT_EQ(JoinPrivateContestView::UpperCaseCode("\xC3\xA9z1a"), "\xC3\xA9Z1A") << "ASCII letters only, same length";
    page.cancelButtonPopUp->Press();
    EXPECT_FALSE(page.joinGamePopup->canvasGroup->Interactable());
    EXPECT_TRUE(page.scrollRect->Enabled());
}

TEST_F(PrivateContestPageTest, EachFailedCodeShowsItsToastAndKeepsThePopupOpen) {
    JoinPrivateContestView& page = OpenDashboard();
    EXPECT_TRUE(page.noJoinedGamesIcon->ActiveSelf()) << "an empty list shows the note";
    EXPECT_TRUE(page.Cards().empty());
    // This contest is finished before anyone joins it, so its code is known to the server but can
    // no longer be used.
    const std::string finished = AddContest("DONE");
    server.Post("/private/status", {{"gameId", finished}, {"status", "Finished"}});
    AddContest("AB1Z");
    // This first join succeeds. It makes the same code a repeat in the first case below, and its
    // press counts towards the total at the end.
    ASSERT_TRUE(EnterCode(page, "ab1z"));
    struct Case {
        const char* code;
        const char* toast;
        const char* event;
    };
    const Case cases[] = {
        {"ab1z", "You are already subscribed to the game", "PG-AlreadySubscribed"},
        {"qqqq", "Your code is incorrect", "PG-CodeError"},
        {"done", "Game is already finished", "PG-AlreadyFinished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(EnterCode(page, c.code));
        EXPECT_EQ(ToastText(), c.toast);
        // Exactly one proves both that this refusal was reported and that neither the successful
        // join nor an earlier case reported the same event.
        EXPECT_EQ(Count(c.event), 1u);
        EXPECT_TRUE(page.joinGamePopup->canvasGroup->Interactable()) << "the popup stays";
        EXPECT_EQ(page.entryCodeInput->GetText(), JoinPrivateContestView::UpperCaseCode(c.code));
        EXPECT_TRUE(page.joinNowButton->IsInteractable());
    }
    // Scripted after the ordinary refusals, since the prefix matches every join request. A 401
    // here must give the general error toast and must not be treated as an expired session.
    server.Script({{"pathPrefix", "/game-service/api/game/"}, {"action", "reply"}, {"status", 401},
                   {"body", {{"title", "Unauthorized"}}}});
    ASSERT_TRUE(EnterCode(page, "zzzz"));
    EXPECT_EQ(ToastText(), "An error was encountered. Please try again.");
    EXPECT_FALSE(logs.Contains("Session expired"));
    // One successful join, three refusals and the scripted 401 make five presses.
    EXPECT_EQ(Count("PG-EnterCode"), 5u) << "one per press";
}

// The private prize's banner heads the list: cards made after it was shown go below it, under the info box.
TEST_F(PrivateContestPageTest, ThePrivatePrizeBannerStaysAboveTheCardsTheListMakes) {
    JoinPrivateContestView& page = OpenDashboard();
    auto* claim = page.subscribedGamesRoot->Object().GetComponent<Korvane::Delivery::Dashboard::ClaimPrivateWinningsView>();
    ASSERT_NE(claim, nullptr);
    ASSERT_NE(claim->claimBanner, nullptr);
    // The banner is switched on by hand, without a prize, and put last among its siblings. It can
    // reach its place at the top only if the page moves it when cards are made.
    claim->claimBanner->SetActive(true);
    claim->claimBanner->SetAsLastSibling();
    AddContest("AB1Z");
    AddContest("CD2Y");
    ASSERT_TRUE(EnterCode(page, "ab1z"));
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().size() == 1; })) << logs.AllText();
    // The second join makes the list build its cards again, so the order has to hold after a
    // rebuild and not just after the first card.
    ASSERT_TRUE(EnterCode(page, "cd2y"));
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().size() == 2; })) << logs.AllText();
    // The info box takes index 0 and the banner index 1, which leaves 2 and above for the cards.
    EXPECT_EQ(page.infoBoxOnTopOfTheList->Object().SiblingIndex(), 0u);
    EXPECT_EQ(claim->claimBanner->SiblingIndex(), 1u);
    for (auto* card : page.Cards()) EXPECT_GT(card->Object().SiblingIndex(), claim->claimBanner->SiblingIndex());
}

TEST_F(PrivateContestPageTest, ASubscriptionReloadsTheCardsAndANotificationTurnsOnlyItsCardLive) {
    JoinPrivateContestView& page = OpenDashboard();
    // Recording starts after the first, empty list, so the count of two stands for the two joins
    // alone.
    TestSupport::StreamRecorder<Games> created(page.OnGamesItemsCreated());
    const std::string first = AddContest("AB1Z");
    AddContest("CD2Y");
    ASSERT_TRUE(EnterCode(page, "ab1z"));
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().size() == 1; })) << logs.AllText();
    EXPECT_FALSE(page.joinGamePopup->canvasGroup->Interactable()) << "no contest in the reply: the popup closes";
    ASSERT_TRUE(EnterCode(page, "cd2y"));
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().size() == 2; })) << logs.AllText();
    EXPECT_EQ(created.Count(), 2u);
    EXPECT_FALSE(page.noJoinedGamesIcon->ActiveSelf());
    for (auto* card : page.Cards()) EXPECT_FALSE(card->IsLive());

    // Changing the status on the server is the only trigger: the test asks for no reload and waits
    // for the notification to reach the first card.
    server.Post("/private/status", {{"gameId", first}, {"status", "Lobby opened"}});
    ASSERT_TRUE(PumpUntil([&] { return page.Cards()[0]->IsLive(); })) << logs.AllText();
    EXPECT_TRUE(page.Cards()[0]->liveNow->ActiveSelf());
    EXPECT_TRUE(page.Cards()[0]->tapToPlay->ActiveSelf());
    EXPECT_FALSE(page.Cards()[1]->IsLive()) << "another contest's notification changes nothing";
    EXPECT_EQ(page.Cards().size(), 2u) << "no rebuild";
}

TEST_F(PrivateContestPageTest, OneTapOnUnsubscribeAsksOnceAndAConfirmationRemovesTheCard) {
    JoinPrivateContestView& page = OpenDashboard();
    // The contest has a main prize but no more-info address, which is why both more-info buttons
    // must be hidden.
    AddContest("AB1Z", {{"mainPrize", {{"name", "A bike"}}}});
    ASSERT_TRUE(EnterCode(page, "ab1z"));
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().size() == 1; }));
    // Nothing below reads this reference after the confirmation, because that removes the card
    // from the page.
    PrivateGameDisplayer& card = *page.Cards()[0];
    EXPECT_FALSE(card.moreInfoButton->Object().ActiveSelf()) << "no more-info address: no button";
    EXPECT_FALSE(card.moreInfoFromSponsoredGameButton->Object().ActiveSelf());
    // Normal, live, normal again: still one subscription per button.
    const auto game = *card.GameInfo();
    // Switching the display three times would add three listeners to the unsubscribe button if
    // each switch subscribed again; one tap would then ask several times.
    card.ShowNormalGame(game);
    card.ShowLiveGame(game);
    card.ShowNormalGame(game);

    auto& alert = dynamic_cast<Korvane::Gateway::NativeAlertDesktop&>(App().Get<Korvane::Gateway::INativeAlert>());
    // Counts questions by their log line. The search resumes one character after each match, so
    // every occurrence is found once.
    auto asked = [this] {
        const std::string text = logs.AllText();
        size_t n = 0;
        for (size_t at = text.find("Will show pop ask asking"); at != std::string::npos;
             at = text.find("Will show pop ask asking", at + 1)) {
            ++n;
        }
        return n;
    };
    // The question's number is kept so that a new one can be recognised; a changed number after
    // the press means that the dialog has opened.
    const int before = alert.OpenQuestion();
    card.unsubscribeButton->Press();
    loop.Frames(1);
    ASSERT_NE(alert.OpenQuestion(), before);
    EXPECT_EQ(asked(), 1u) << "one confirmation for one tap";
    const size_t lists = Requests("/game-service/api/Game/getSubscribedGames");
    // Both the request count and the recorder start just before the answer, so the join's own list
    // request and card creation are left out.
    TestSupport::StreamRecorder<Games> created(page.OnGamesItemsCreated());
    alert.Choose("Yes");
    // The list is asked again three frames later, and once more when the unsubscription is answered.
    ASSERT_TRUE(PumpUntil([&] { return page.Cards().empty(); })) << logs.AllText();
    // Only a lower bound, because the cards may be gone before or after the second of the two
    // reloads has been sent.
    EXPECT_GE(Requests("/game-service/api/Game/getSubscribedGames"), lists + 1);
    EXPECT_TRUE(server.Get("/private/subscriptions")["subscriptions"].empty());
    EXPECT_TRUE(page.noJoinedGamesIcon->ActiveSelf());
    EXPECT_EQ(created.Count(), 0u) << "an empty list creates no items and says nothing";
}

TEST_F(PrivateContestPageTest, ACodeWhoseReplyHoldsTheContestJoinsItUnderItsTenantAndLoadsTheContestScene) {
    JoinPrivateContestView& page = OpenDashboard();
    AddContest("LIVE", {{"status", "Lobby opened"}});
    // The condition acts as well as waits: it presses once, on the first pass that finds the
    // popup, and then returns true. EnterCode would not do here, since it waits for the spinner to
    // stop or the popup to close, and on this path both stay as they are while the scene loads.
    ASSERT_TRUE(PumpUntil([&] {
        if (!page.joinGamePopup) return false;
        page.ShowJoinGamePopup();
        page.entryCodeInput->SetText("live");
        page.joinNowButton->Press();
        return true;
    }));
    // The event marks the end of the join, so the tenant and spinner are read only after it.
    ASSERT_TRUE(PumpUntil([this] { return Count("PG-JoinedPrivateGame") == 1; })) << logs.AllText();
    EXPECT_EQ(App().Get<Korvane::Gateway::ApiCaller>().GetCurrentTenantId(), "harbour");
    EXPECT_TRUE(page.spinner->IsSpinning()) << "the popup waits with its spinner while the scene loads";
    // Looks through all loaded scenes by name, so the contest scene is found whatever its place
    // among them.
    ASSERT_TRUE(PumpUntil([this] {
        for (const Engine::Scene* scene : scenes.LoadedScenes()) {
            if (scene->Name() == "Game") return true;
        }
        return false;
    })) << logs.AllText();
    // Joining directly must also leave a subscription on the server, just as the ordinary route
    // does.
    EXPECT_TRUE(server.Get("/private/subscriptions")["subscriptions"].size() == 1u);
}

}  // namespace
}  // namespace HomeTests
