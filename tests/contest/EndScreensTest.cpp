// The won and eliminated screens and the two extra-lives screens on the hub rig: the prize won and its texts,
// the buttons by contest, the claim of a private contest's prize, the way back to "Boot", the link report and
// the promotion counter.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "contest/delivery/ExtraLivesView.h"
#include "contest/delivery/GameEliminatedView.h"
#include "contest/delivery/GameWonView.h"
#include "contest/delivery/PromoteExtraLivesView.h"
#include "engine/core/IsoDateTime.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Text.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/UrlButton.h"
#include "scenes/ExtraLivesScreens.h"
#include "scenes/GameEndScreens.h"
#include "scenes/SceneLayout.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "tests/contest/ContestFakes.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

namespace HubTests {
namespace {

using Korvane::Delivery::Game::GameWonView;
using Korvane::Delivery::Game::PromoteExtraLivesView;
using Korvane::Scenes::GameEndScreens;
using nlohmann::json;
using Type = TestSupport::EventRecorder::TelemetryEventType;

// Serves both as the private contest's tenant and as the API's current tenant, so the claim tests
// can compare the tenant passed on.
constexpr const char* PrivateTenant = "acme-bar";

// The native confirmation: answered by the test.
class ConfirmingDialog final : public Korvane::Interactor::IShowDialog {
public:
    void Show(const std::string&, const std::string&, const std::string&, std::function<void()>, bool) override {}
    void ShowWithSpinner(const std::string&, const std::string&, const std::string&, std::function<void()>) override {}
    void ShowOnlySpinner(const std::string&, const std::string&) override {}
    void HideShownWithSpinner() override {}
    void AskConfirmation(const std::string& title, const std::string& message, const std::string& button,
                         std::function<void(bool)> callback) override {
        // The question is recorded and its callback kept unanswered, so a test can look at the
        // screen while the dialog is open. A second question would replace the first callback.
        asked.push_back({title, message, button});
        answer = std::move(callback);
    }
    struct Asked {
        std::string title, message, button;
    };
    std::vector<Asked> asked;
    // Takes true for a cancel and false for a confirmation. It is empty until a question was
    // asked, so ClaimedThePrize has to run before a test calls it.
    std::function<void(bool cancelled)> answer;
};

// What the cases vary about a contest. The tests fill it by position, as in ContestShape{true,
// category}, so the order of the fields matters.
struct ContestShape {
    bool isPrivate = false;
    // With "Winners complete the claim form" a private contest offers the form button; the default
    // text leads to the plain claim button.
    std::string claimCategory = "Custom claim instructions";
    std::string moreInfoUrl = "https://prizes.example/lisbon";
};

// Puts the won and eliminated screens on the hub rig and replaces their ways out with recorders.
// Listing and claiming prizes do not answer by themselves: their callbacks are stored, and a test
// calls them to choose the outcome and its moment.
class EndRig : public HubRig, public TestSupport::SceneRig {
public:
    // Starts from NeverSleep, so finding SystemSetting later proves that leaving the screen
    // changed it.
    EndRig() { Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::NeverSleep); }

    // The main prize stands for first place and the consolation prize for lower places. Their
    // names and instructions differ, so a text on the screen tells which prize was picked.
    Korvane::Entity::GameInfoEntity Contest(const ContestShape& shape) {
        json j = {{"id", ContestId},
                  {"tenantId", shape.isPrivate ? PrivateTenant : "korvane"},
                  {"lobbyInfo", {{"id", LobbyId}, {"durationInSeconds", 7200}, {"maxPlayers", 100}}},
                  {"date", "2026-03-07T19:05:00Z"},
                  {"mainPrize",
                   {{"category", 1},
                    {"name", "A trip to Lisbon"},
                    {"claimInstructions", "Show this screen at the bar."},
                    {"claimInstructionsCategory", shape.claimCategory},
                    {"moreInfoUrl", shape.moreInfoUrl}}},
                  {"consolationPrize",
                   {{"category", 0},
                    {"name", "Vouchers"},
                    {"claimInstructions", "Ask for your voucher."},
                    {"amountOfWinners", 4}}},
                  {"gameStatus", "Started"}};
        auto game = Korvane::Entity::GameInfoEntityCodec::Read(j);
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded here and an empty entity is returned.
        EXPECT_TRUE(game.has_value());
        return game.value_or(Korvane::Entity::GameInfoEntity{});
    }

    // Passing nullopt leaves the active contest as it is: none on a fresh rig, or one that the
    // test set beforehand.
    void Open(std::optional<ContestShape> shape = ContestShape{}) {
        // The contest, the tenant and the user are set before the scene is built, so the screens
        // find them when Setup runs.
        if (shape) active.SetActiveGame(Contest(*shape));
        if (shape && shape->isPrivate) api.SetCurrentTenantId(PrivateTenant);
        if (!user.user) user.user = Korvane::Entity::User{};
        user.user->DisplayName = "Ana";
        user.user->Email = "ana@example.com";
        BuildScene("Game", [this](Engine::Scene& scene) {
            parts = GameEndScreens::Build(scene);
            GameWonView::Collaborators c;
            c.user = &user;
            c.match = &match;
            c.lobby = &lobby;
            c.showDialog = &confirm;
            c.reportEvent = &bus;
            c.apiCaller = &api;
            c.activeGame = &active;
            c.showToast = &toast;
            // Stores the callbacks of the latest listing; a test then calls listed with a prize
            // count or listFailed with an error text.
            c.prizeClaims.listPrizes = [this](const std::string& tenant, auto onListed, auto onError) {
                listedTenants.push_back(tenant);
                listed = std::move(onListed);
                listFailed = std::move(onError);
            };
            // Runs once a listing has reported at least one prize. claimed and claimFailed are
            // empty before that, so a test has to call listed first.
            c.prizeClaims.claimLastListed = [this](const std::string& tenant, const std::string& name,
                                                   const std::string& email, const std::string& phone,
                                                   const std::string& instagram, auto onSuccess, auto onError) {
                claims.push_back({tenant, name, email, phone, instagram});
                claimed = std::move(onSuccess);
                claimFailed = std::move(onError);
            };
            // Records the scene name instead of loading it, so the test scene stays alive for the
            // checks that follow.
            c.loadScene = [this](std::string_view name) { loaded.emplace_back(name); };
            c.resetTensionCounter = [this] { ++tensionResets; };
            parts.won->Setup(c);
            Korvane::Delivery::Game::GameEliminatedView::Collaborators e;
            e.match = &match;
            e.activeGame = &active;
            e.reportEvent = &bus;
            e.loadScene = c.loadScene;
            e.resetTensionCounter = c.resetTensionCounter;
            parts.eliminated->Setup(e);
        });
        // Setup ran inside the scene builder, so the collaborators are in place before these
        // frames run.
        loop.Frames(2);
    }
    GameWonView& Won() { return *parts.won; }
    // Delivers the prize list the way a lobby update does, as a hub message. The contest is
    // entered and the hub connected before the push.
    void LobbyUpdateWithPrizes(const json& prizes) {
        EnterContest();
        GameHub().RaiseConnected();
        PushGame("NotifyLobbyStateChanged", json{{"state", "Open"},
                                                 {"totalJoinedPlayers", 9},
                                                 {"lobbyId", LobbyId},
                                                 {"game", {{"id", ContestId}, {"prizes", prizes}}}}
                                                .dump());
    }
    bool Active(Engine::Button* button) { return button->Object().ActiveSelf(); }

    struct Claim {
        std::string tenant, name, email, phone, instagram;
    };
    ConfirmingDialog confirm;
    ContestTests::FakeToast toast;
    GameEndScreens::Parts parts;
    std::vector<std::string> loaded;
    std::vector<std::string> listedTenants;
    std::function<void(size_t)> listed;
    GameWonView::Failure listFailed;
    std::vector<Claim> claims;
    std::function<void()> claimed;
    GameWonView::Failure claimFailed;
    int tensionResets = 0;
    TestSupport::LogCapture log;
    TestSupport::EventRecorder& reports = TestSupport::RestRig::events;
};

// The lobby's list is asked first, by position. If it has no entry, first place gets the contest's
// main prize and the fourth place gets the consolation prize. Claim instructions are shown for
// private contests and stay empty for public ones.
TEST(WonScreen, ThePrizeWonComesFromTheLobbyListElseFromTheContestsPrizes) {
    struct Case {
        const char* name;
        bool isPrivate;
        bool lobbyUpdate;
        const char* position;
        const char* prize;
        const char* instructions;
    };
    const Case cases[] = {
        {"listed first place", false, true, "1st", "Two tickets to Lisbon", ""},
        {"no lobby update", false, false, "1st", "A trip to Lisbon", ""},
        {"fourth, not listed, private", true, true, "4th", "Vouchers", "Ask for your voucher."},
        {"first, private", true, false, "1st", "A trip to Lisbon", "Show this screen at the bar."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        rig.Open(ContestShape{c.isPrivate});
        if (c.lobbyUpdate) {
            // First place is listed twice and the later entry wins, so "Two tickets to Lisbon" is
            // expected, not "One ticket". Fourth place has no entry and falls back to "Vouchers".
            rig.LobbyUpdateWithPrizes(json::array({{{"prizePosition", "1st"}, {"description", "One ticket"}},
                                                   {{"prizePosition", "1st"}, {"description", "Two tickets to Lisbon"}},
                                                   {{"prizePosition", "2nd"}, {"description", "Dinner"}}}));
        }
        rig.Won().GetOurPrize(c.position);
        // The placeholder makes an unset description differ from an empty one in the failure
        // output.
        EXPECT_EQ(rig.Won().PrizeWon().description.value_or("<none>"), c.prize);
        EXPECT_EQ(rig.Won().prizeText.front()->GetText(), c.prize);
        EXPECT_EQ(rig.Won().vipClaimInstructions->GetText(), c.instructions);
        // The message belongs to a missing list. For the fourth place a list exists without that
        // position, so the fallback happens without the message.
        EXPECT_EQ(rig.log.Contains("Prizes is null, using currentGame prize description."), !c.lobbyUpdate);
    }
}

TEST(WonScreen, TheShareTextTakesThePositionAndTheScoreAndDateAreShown) {
    EndRig rig;
    rig.Open();
    rig.Won().GetOurPrize("3rd");
    const std::string message = rig.parts.winShare->shareMessage;
    // GetOurPrize also fills the position into the share text, so it has to run before the message
    // is read.
    EXPECT_NE(message.find("finished 3rd in"), std::string::npos) << message;
    EXPECT_EQ(message.find("<key=finalPosition>"), std::string::npos);
    EXPECT_NE(message.find("<key=applink>"), std::string::npos) << "other tags are left for the share sheet";
    EXPECT_EQ(rig.Won().matches->GetText(), std::to_string(rig.match.MatchesPlayed()));
    // The contest's date, 2026-03-07T19:05:00Z, keeps its UTC time in the text.
    EXPECT_EQ(rig.Won().vipDateLocation->GetText(), "07 Mar 2026 / 19:05");
}

// The label depends on the contest being private, while the visible buttons also depend on the
// claim category. The form button takes the place of both other buttons.
TEST(WonScreen, TheButtonsFollowTheContestAndItsClaimCategory) {
    struct Case {
        const char* name;
        bool isPrivate;
        const char* category;
        bool continueShown;
        const char* continueText;
        bool claimShown;
        bool fillFormShown;
    };
    const Case cases[] = {
        {"public", false, "Winners complete the claim form", true, "CONTINUE", false, false},
        {"private, fill form", true, "Winners complete the claim form", false, "CLAIM LATER", false, true},
        {"private, own instructions", true, "Custom claim instructions", true, "CLAIM LATER", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        rig.Open(ContestShape{c.isPrivate, c.category});
        auto& won = rig.Won();
        EXPECT_EQ(rig.Active(won.continueButton), c.continueShown);
        // The label is set even when the button is hidden, as in the form case, which expects
        // "CLAIM LATER" on an inactive button.
        EXPECT_EQ(won.continueButtonText->GetText(), c.continueText);
        EXPECT_EQ(rig.Active(won.claimedPrizeButton), c.claimShown);
        EXPECT_EQ(rig.Active(won.continueButtonForPrivateGameWithFillForm), c.fillFormShown);
        EXPECT_EQ(won.moreInfoButton.object->ActiveSelf(), true);
        EXPECT_EQ(*won.moreInfoButton.url, "https://prizes.example/lisbon");
    }
}

// Continue reports the postponed claim, resets the tension counter and the sleep setting at once,
// and loads the scene a little later.
TEST(WonScreen, LeavingReportsClaimLaterOnlyForAnUnclaimedPrivatePrizeAndLoadsBootWithoutAReboot) {
    struct Case {
        bool isPrivate;
        const char* category;
        bool claimLater;
    };
    const Case cases[] = {
        {false, "Custom claim instructions", false},
        {true, "Custom claim instructions", true},
        {true, "Winners complete the claim form", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EndRig rig;
        rig.Open(ContestShape{c.isPrivate, c.category});
        rig.Won().Continue();
        EXPECT_EQ(rig.reports.Has("PG-ClaimLater"), c.claimLater);
        EXPECT_EQ(rig.tensionResets, 1);
        EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::SystemSetting);
        // The load is delayed; nothing has been requested when Continue returns, and "Boot"
        // follows within the next second.
        EXPECT_TRUE(rig.loaded.empty());
        rig.loop.Step(1);
        EXPECT_EQ(rig.loaded, (std::vector<std::string>{"Boot"}));
        // "Boot" is loaded as a plain scene, without going through the reboot use case.
        EXPECT_FALSE(rig.reboot.IsRebooting());
    }
}

// Walks the whole claim: lock the button, ask, list the tenant's prizes, claim the last one,
// report and leave. Each stage waits for the answer of the one before, so the stored callbacks
// have to be called in this order.
TEST(WonScreen, AConfirmedClaimTakesTheLastListedPrizeOfTheCurrentTenant) {
    EndRig rig;
    rig.Open(ContestShape{true});
    auto* claim = rig.Won().claimedPrizeButton;
    rig.Won().ClaimedThePrize();
    // Locked as soon as the question is asked, so a second press cannot start another claim.
    EXPECT_FALSE(claim->IsInteractable());
    ASSERT_EQ(rig.confirm.asked.size(), 1u);
    EXPECT_EQ(rig.confirm.asked[0].title, "");
    EXPECT_EQ(rig.confirm.asked[0].message, "Are you sure? You will not be able to return to this claim view.");
    EXPECT_EQ(rig.confirm.asked[0].button, "Ok");
    rig.confirm.answer(false);
    EXPECT_EQ(rig.listedTenants, (std::vector<std::string>{PrivateTenant}));
    // The count is what the screen gets to know; with two prizes it still makes a single claim.
    rig.listed(2);
    ASSERT_EQ(rig.claims.size(), 1u);
    EXPECT_EQ(rig.claims[0].tenant, PrivateTenant);
    EXPECT_EQ(rig.claims[0].name, "Ana");
    EXPECT_EQ(rig.claims[0].email, "ana@example.com");
    // Phone and instagram are passed on empty; name and email come from the signed-in user.
    EXPECT_EQ(rig.claims[0].phone, "");
    EXPECT_EQ(rig.claims[0].instagram, "");
    rig.claimed();
    EXPECT_TRUE(rig.reports.Has("PG-Claimed"));
    // The screen leaves by itself after a claim, and that exit must not count as a postponed one.
    EXPECT_FALSE(rig.reports.Has("PG-ClaimLater"));
    rig.loop.Step(1);
    EXPECT_EQ(rig.loaded, (std::vector<std::string>{"Boot"}));
}

// Four ways to end without a claim. Cancelling and a failed claim give the button back, a failed
// listing keeps it locked, and an empty list leaves for "Boot" without help.
TEST(WonScreen, ClaimPathsThatDoNotClaim) {
    struct Case {
        const char* name;
        int path;  // 0 cancelled, 1 empty list, 2 claim failed, 3 list failed
        bool leaves;
        bool unlocked;
        const char* logged;
    };
    const Case cases[] = {
        {"cancelled", 0, false, true, nullptr},
        {"empty list", 1, true, false, nullptr},
        {"claim failed", 2, false, true, "Error claiming private prize: 409 Conflict"},
        {"list failed", 3, false, false, "Error getting prizes for tenant: acme-bar, error: 500 Internal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        rig.Open(ContestShape{true});
        auto* claim = rig.Won().claimedPrizeButton;
        rig.Won().ClaimedThePrize();
        // True means cancelled, so path 0 stops at the question and the other paths go on to the
        // listing.
        rig.confirm.answer(c.path == 0);
        if (c.path == 1) rig.listed(0);
        if (c.path == 2) {
            // The claim has to be started by a listing with one prize before it can fail.
            rig.listed(1);
            rig.claimFailed(std::string("409 Conflict"));
        }
        if (c.path == 3) rig.listFailed(std::string("500 Internal"));
        // The steps add up to 0.4 s and then 0.6 s, on both sides of the half second after which
        // the button is released.
        rig.loop.Step(0.4);
        EXPECT_FALSE(claim->IsInteractable()) << "not before half a second";
        rig.loop.Step(0.2);
        EXPECT_EQ(claim->IsInteractable(), c.unlocked);
        // Gives the empty-list path time to load its scene, and shows that the other paths stay
        // where they are.
        rig.loop.Step(1);
        EXPECT_EQ(!rig.loaded.empty(), c.leaves);
        EXPECT_FALSE(rig.reports.Has("PG-Claimed"));
        if (c.logged) {
            EXPECT_TRUE(rig.log.Contains(c.logged)) << c.logged;
        }
        if (!c.leaves) {
            // The continue button still leaves; once a claim was confirmed it no longer reports a later claim.
            rig.Won().Continue();
            rig.loop.Step(1);
            EXPECT_EQ(rig.loaded, (std::vector<std::string>{"Boot"}));
            EXPECT_EQ(rig.reports.Has("PG-ClaimLater"), c.path == 0);
        } else {
            EXPECT_FALSE(rig.reports.Has("PG-ClaimLater"));
        }
    }
}

// The screen has to survive being opened with no contest: it shows a server-error toast, hides the
// link and keeps the continue button, so the player can still leave.
TEST(WonScreen, WithoutAnActiveContestItWarnsAndKeepsItsButtons) {
    EndRig rig;
    rig.Open(std::nullopt);
    // Stops the test when no toast was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(rig.toast.shown.empty());
    EXPECT_TRUE(rig.toast.shown.back().serverError);
    EXPECT_EQ(rig.toast.shown.back().message, "Missing game info");
    EXPECT_FALSE(rig.Won().moreInfoButton.object->ActiveSelf());
    EXPECT_TRUE(rig.Active(rig.Won().continueButton));
    rig.Won().GetOurPrize("1st");  // no contest, no prize list: empty texts, no crash
    EXPECT_EQ(rig.Won().prizeText.front()->GetText(), "");
}

TEST(WonScreen, AContestWithoutADateShowsTheUnsetDateWithoutOverflowing) {
    EndRig rig;
    // Set before Open, which is then called with nullopt so that it does not replace this contest.
    rig.active.SetActiveGame(Korvane::Entity::GameInfoEntityCodec::Read(json{{"id", ContestId}, {"tenantId", "korvane"}}));
    rig.Open(std::nullopt);
    // An unset date is shown as the first day of year 1. A 64-bit nanosecond count from 1970
    // reaches back only to 1677, so this date must not pass through such a time point.
    EXPECT_EQ(rig.Won().vipDateLocation->GetText(), "01 Jan 0001 / 00:00");
    // A missing date is accepted quietly, unlike a missing contest.
    EXPECT_TRUE(rig.toast.shown.empty());
}

TEST(EliminatedScreen, ShowsTheScoreReportsTheLinkAndLeavesForBoot) {
    EndRig rig;
    rig.Open();
    auto& out = *rig.parts.eliminated;
    // Called directly, since the test reads the score texts without a transition to this screen.
    out.ViewWillAppear(nullptr);
    EXPECT_EQ(out.matches->GetText(), std::to_string(rig.match.MatchesPlayed()));
    EXPECT_EQ(out.victories->GetText(), std::to_string(rig.match.VictoriesHad()));
    ASSERT_TRUE(out.moreInfoButton.object->ActiveSelf());
    // The link is opened through its button component, and the report has to carry the address
    // that was opened.
    rig.parts.eliminatedMoreInfo->OpenUrl();
    EXPECT_TRUE(rig.reports.HasWith("Elimination screen link clicked", Type::Ui, "Url", "https://prizes.example/lisbon"));

    // Leaves in the same way as the won screen: the counter and the sleep setting at once, "Boot"
    // after the delay.
    out.Finish();
    EXPECT_EQ(rig.tensionResets, 1);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::SystemSetting);
    rig.loop.Step(1);
    EXPECT_EQ(rig.loaded, (std::vector<std::string>{"Boot"}));
    EXPECT_FALSE(rig.reboot.IsRebooting());
}

// The address comes from the contest's main prize and drives the link on both screens, so one
// contest checks the two of them.
TEST(EliminatedScreen, APrizeWithoutAnAddressHidesTheLink) {
    EndRig rig;
    rig.Open(ContestShape{false, "Custom claim instructions", ""});
    EXPECT_FALSE(rig.parts.eliminated->moreInfoButton.object->ActiveSelf());
    EXPECT_FALSE(rig.parts.won->moreInfoButton.object->ActiveSelf());
}

// Builds the extra-lives screens next to a bare "DashboardView", which gives the way back a view
// to show.
class ExtraLivesRig : public HubRig, public TestSupport::SceneRig {
public:
    void Open() {
        BuildScene("Dashboard", [this](Engine::Scene& scene) {
            parts = Korvane::Scenes::ExtraLivesScreens::Build(scene);
            parts.promote->SetPreferences(&prefs);
            parts.promote->playFriendCodeAnimation = [this] { ++animations; };
            // The scaffold is a local that ends with the builder; the view is later found by its
            // name in the loaded scenes.
            Korvane::Delivery::Views::ViewScaffold<Korvane::Delivery::Views::UIView> dash(
                scene.CreateRoot("DashboardView"), Korvane::Scenes::SceneLayout::StoryboardConfiguration(), 1);
        });
        loop.Frames(2);
    }
    bool DashboardShown() {
        auto* view = Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes("DashboardView");
        // A view that is not loaded counts as not shown instead of being dereferenced.
        return view && view->IsVisible();
    }
    Korvane::Scenes::ExtraLivesScreens::Parts parts;
    int animations = 0;
};

TEST(ExtraLivesScreens, NotNowResetsTheStoredCounterAndBothReturnToTheDashboard) {
    ExtraLivesRig rig;
    // Stored before the scene is opened and different from zero, so the reset by OnNotNow is
    // visible.
    rig.prefs.SetInt(PromoteExtraLivesView::GameCounterKey, 5);
    rig.Open();
    rig.parts.promote->ViewAppeared();
    EXPECT_EQ(rig.animations, 1);
    rig.parts.promote->OnNotNow();
    // The default of -1 separates a stored 0 from a removed key.
    EXPECT_EQ(rig.prefs.GetInt(PromoteExtraLivesView::GameCounterKey, -1), 0);
    rig.loop.Step(2);
    EXPECT_TRUE(rig.DashboardShown());
    // Three started contests later (as the lobby counts them) it reads 3.
    for (int i = 0; i < 3; ++i) {
        // Counting is a read followed by a write through the stored preferences, so from the reset
        // value 0 three rounds give 3.
        PromoteExtraLivesView::SetGameCounter(rig.prefs, PromoteExtraLivesView::GameCounter(rig.prefs) + 1);
    }
    EXPECT_EQ(PromoteExtraLivesView::GameCounter(rig.prefs), 3);

    ExtraLivesRig back;
    back.Open();
    back.parts.extraLives->BackToDash();
    back.loop.Step(2);
    EXPECT_TRUE(back.DashboardShown());
}

}  // namespace
}  // namespace HubTests
