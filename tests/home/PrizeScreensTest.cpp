/*
 * Drives the dashboard's prize banner, claim form and prize-won screen with the HTTP replies and
 * the passing of time in the test's hands. A test first supplies a prize list through Answer, then
 * has the dashboard show what the gateway chose, and steps the loop until the animations are
 * through. The claim screen takes its layout and its field checks from that chosen prize, so the
 * answer must come before the screen is opened. Results are read from the live widgets, the
 * recorded requests, the preferences and the log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "home/delivery/ClaimWinningsView.h"
#include "home/delivery/PrizeWonView.h"
#include "home/delivery/ShowPendingPrizeClaimBadge.h"
#include "home/delivery/WinningsDisplayer.h"
#include "home/interactor/IPrizeGateway.h"
#include "tests/home/DashboardRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::ClaimWinningsView;
using nlohmann::json;

// The category also picks the description: "Cash" gives the sum of money, while other values give
// a text with italic tags in it, which shows whether a label takes markup literally.
json PrizeJson(const std::string& id, const std::string& type, const std::string& category,
               const std::string& status = "Claimable") {
    return {{"Id", id},
            {"Status", status},
            {"AwardedAt", "2026-12-21T18:05:00Z"},
            {"PrizePosition", "3th"},
            {"PrizeType", type},
            {"Victories", 14},
            {"Matches", 15},
            {"venueName", "Korvane"},
            {"PrizeDescription", category == "Cash" ? "£250 CASH" : "A weekend in <i>Paris</i>"},
            {"PrizeLongDescription", "Two nights for two, flights included. We will be in touch about dates."},
            {"PrizeCategory", category}};
}

// Shared by the prizes of this file, so the body of a claim can be compared as one whole string.
constexpr const char* PrizeId = "6b0e9a8c-1d2e-4f3a-8b7c-0d1e2f3a4b5c";

// The prize screens of the dashboard: the banner, the claim screen per kind of prize and the weekly prize-won
// screen, with the prize service answering from the fake network.
class PrizeScreensTest : public DashboardRig {
protected:
    Korvane::Interactor::Communication::IPrizeGateway& Prizes() {
        return client.App().Get<Korvane::Interactor::Communication::IPrizeGateway>();
    }
    // The refresh has to come first, because it creates the pending request that is answered here;
    // the two frames then let the reply reach the gateway and its listeners. A failed ASSERT
    // leaves only this helper, and the calling test carries on with the old list.
    void Answer(const std::vector<json>& prizes) {
        Prizes().RefreshUserPrizes();
        auto index = client.http.FindPending("/game-service/api/Prize");
        ASSERT_TRUE(index);
        // No prizes at all is an empty body.
        client.http.Respond(*index, 200, prizes.empty() ? std::string() : json{{"PrizesInfo", json(prizes)}}.dump());
        client.loop.Frames(2);
    }
    ClaimWinningsView& Claim() { return *view->winnings->claimWinningsView; }
    // The banner's tap: the dashboard animates out and the claim screen comes in.
    void OpenClaim() {
        // The two seconds must outlast both animations, since visibility is checked straight
        // afterwards.
        view->BnClaimWinnings();
        client.loop.Step(2);
        ASSERT_TRUE(Claim().IsVisible());
    }
    std::string Toast() {
        // The cast is to a reference, so a different toast implementation throws std::bad_cast and
        // fails the test instead of reading the wrong object.
        return dynamic_cast<Korvane::Delivery::ToastView&>(client.App().Get<Korvane::Interactor::IShowToast>()).Text();
    }
    // Tests read the claim button right after typing, with no frame in between, so its state has
    // to follow each SetText at once.
    static void Type(Korvane::Delivery::UISelectableInputField* field, const std::string& text) { field->SetText(text); }
};

// The cases run on one dashboard, each answer replacing the prize before it, so the banner must
// also switch its status text and winner picture back and forth. The claim screen learns the kind
// of prize here already, before anyone opens it.
TEST_F(PrizeScreensTest, TheBannerShowsTheClaimStateOfTheOfferedPrize) {
    struct Case {
        const char* what;
        std::vector<json> prizes;
        const char* status;
        // A pending prize keeps its text but dims it to 0.4, while a claimable one is fully
        // opaque.
        float alpha;
        bool weekly;
    } cases[] = {
        {"claimable contest prize", {PrizeJson(PrizeId, "Contest prize", "Cash")}, "CLAIM YOUR PRIZE", 1, false},
        {"pending contest prize", {PrizeJson(PrizeId, "Contest prize", "Cash", "Pending")}, "CLAIM PENDING", 0.4f, false},
        {"weekly prize", {PrizeJson(PrizeId, "Leaderboard prize", "Other")}, "CLAIM YOUR PRIZE", 1, true},
    };
    auto& banner = *view->winnings;
    for (const auto& c : cases) {
        Answer(c.prizes);
        view->ShowPossibleWinnings();
        client.loop.Step(1);
        EXPECT_TRUE(banner.Object().ActiveSelf()) << c.what;
        EXPECT_EQ(banner.prizeStatusText->GetText(), c.status) << c.what;
        EXPECT_NEAR(banner.prizeStatusText->GetColor().a, c.alpha, 0.01) << c.what;
        EXPECT_EQ(banner.weeklyWinner->ActiveSelf(), c.weekly) << c.what;
        EXPECT_EQ(banner.contestWinner->ActiveSelf(), !c.weekly) << c.what;
        EXPECT_EQ(Claim().IsWeeklyPrize(), c.weekly) << c.what;
    }
    // ShowPossibleWinnings is not called this time: the emptied list alone has to take the banner
    // away within 0.6 seconds.
    Answer({});
    client.loop.Step(0.6);
    EXPECT_FALSE(banner.Object().ActiveSelf()) << "no prize: the banner bursts out";
}

// One claim screen is opened, filled and closed for each kind in turn, so whatever a kind changes
// in the layout has to be set again for the next one.
TEST_F(PrizeScreensTest, TheClaimScreenIsLaidOutAndCheckedPerKindOfPrize) {
    struct Case {
        const char* what;
        const char* type;
        const char* category;
        const char* button;
        const char* phoneHint;
        bool email;
        const char* screenshot;
    } cases[] = {
        {"cash", "Contest prize", "Cash", "PAY ME", "Mobile number (optional)", true, "claim-cash.png"},
        {"other", "Contest prize", "Other", "CLAIM PRIZE", "Mobile number", true, "claim-other.png"},
        // Last: back on the dashboard, an unclaimed weekly prize opens the prize-won screen.
        {"weekly", "Leaderboard prize", "Other", "SUBMIT", "Mobile number", false, "claim-weekly.png"},
    };
    for (const auto& c : cases) {
        Answer({PrizeJson(PrizeId, c.type, c.category)});
        view->ShowPossibleWinnings();
        client.loop.Step(1);
        OpenClaim();
        auto& claim = Claim();
        EXPECT_EQ(claim.buttonText->GetText(), c.button) << c.what;
        EXPECT_EQ(claim.phonePlaceholderText->GetText(), c.phoneHint) << c.what;
        EXPECT_EQ(claim.emailField->Object().ActiveSelf(), c.email) << c.what;
        // With rich text off, the tags in a description such as "A weekend in <i>Paris</i>" appear
        // as plain characters, so text from the service cannot restyle the label.
        EXPECT_FALSE(claim.prizeText->RichTextEnabled()) << c.what;
        if (c.email) {
            // Both values are derived: 18:05 in the prize data becomes 07:05 PM on a twelve-hour
            // clock, and the position arrives as "3th" but reads "3rd". The weekly layout is left
            // out of these two checks.
            EXPECT_EQ(claim.contestDateText->GetText(), "21 December, 07:05 PM") << "an hour after the award";
            EXPECT_EQ(claim.contestPositionText->GetText(), "3rd");
        }
        // Name 2+, phone 6+ and a whole e-mail address, as each kind of prize needs them.
        struct Entry {
            // The first three entries break one rule each: a one-letter name, an address without a
            // dot after the @, and a phone of five digits. The fourth, with six digits, breaks
            // none.
            const char* name;
            const char* email;
            const char* phone;
        } entries[] = {{"A", "mira@example.com", "0770090"}, {"Mi", "mira@example", "0770090"},
                       {"Mi", "mira@example.com", "07700"}, {"Mi", "mira@example.com", "077009"}};
        std::vector<bool> ready;
        for (const auto& e : entries) {
            Type(claim.nameField, e.name);
            // The e-mail field is filled for the weekly prize too, although it is hidden there; a
            // bad address in it must not lock the button.
            Type(claim.emailField, e.email);
            Type(claim.phoneField, e.phone);
            ready.push_back(claim.claimState->Interactable());
        }
        const std::string kind = c.what;
        // Each kind ignores one rule or none. Weekly skips the address, so the second entry
        // passes; cash skips the phone, so the third passes; other prizes need all three fields
        // and accept the fourth entry alone.
        const std::vector<bool> expected = kind == "weekly" ? std::vector<bool>{false, true, false, true}
                                         : kind == "cash"   ? std::vector<bool>{false, false, true, true}
                                                            : std::vector<bool>{false, false, false, true};
        EXPECT_EQ(ready, expected) << c.what;
        Type(claim.nameField, "Mira Okafor");
        Type(claim.emailField, "mira@example.com");
        Type(claim.phoneField, "07700900123");
        client.loop.Frames(2);
        Save(c.screenshot);
        claim.closeButton->Press();
        client.loop.Step(2);
        // The next case taps the banner again, which needs the dashboard back, so a failure here
        // ends the test.
        ASSERT_TRUE(view->IsVisible()) << c.what;
    }
}

TEST_F(PrizeScreensTest, ASuccessfulClaimSendsOnlyTheIdAndEmailKeepsTheFieldsOnTheDeviceAndReturns) {
    Answer({PrizeJson(PrizeId, "Contest prize", "Cash")});
    view->ShowPossibleWinnings();
    client.loop.Step(1);
    OpenClaim();
    auto& claim = Claim();
    Type(claim.nameField, "Mira Okafor");
    Type(claim.emailField, "mira@example.com");
    Type(claim.phoneField, "077");  // optional for cash
    Type(claim.instagramField, "mira.ig");
    claim.Claim();
    claim.Claim();  // a second press while the first is under way
    auto index = client.http.FindPending("/game-service/api/Prize");
    ASSERT_TRUE(index);
    const auto& sent = client.http.Request(*index);
    EXPECT_EQ(sent.method, Engine::HttpMethod::Post);
    // Comparing the whole body, not parts of it, proves that name, phone and Instagram name are
    // not sent along.
    EXPECT_EQ(sent.body, std::string("{\"claimRequestId\":\"") + PrizeId + "\",\"email\":\"mira@example.com\"}");
    EXPECT_FALSE(client.http.FindPending("/game-service/api/Prize").value() != *index);
    // The reply has no body: the status alone makes the claim a success.
    client.http.Respond(*index, 200);
    client.loop.Step(2);
    EXPECT_TRUE(view->IsVisible()) << "back to the dashboard";
    EXPECT_EQ(client.preferences.GetString("savedClaimName"), "Mira Okafor");
    // The address is remembered per category. A cash claim fills the cash key and leaves the one
    // for other prizes empty, while name, phone and Instagram name have a single key each.
    EXPECT_EQ(client.preferences.GetString("savedClaimEmailCash"), "mira@example.com");
    EXPECT_EQ(client.preferences.GetString("savedClaimEmailOther"), "");
    EXPECT_EQ(client.preferences.GetString("savedClaimPhone"), "077");
    EXPECT_EQ(client.preferences.GetString("savedClaimInstagram"), "mira.ig");
    // The last list answered still said "Claimable", so the pending mark comes from the client's
    // own handling of the successful claim.
    ASSERT_TRUE(Prizes().ActionablePrize());
    EXPECT_TRUE(Prizes().ActionablePrize()->Pending) << "chosen again after the claim: now pending";
    EXPECT_NE(Toast().find("Withdraw claimed successfully"), std::string::npos) << Toast();
    for (const char* secret : {"Mira Okafor", "mira@example.com", "mira.ig"}) {
        EXPECT_FALSE(client.logs.Contains(secret)) << secret;
    }

    OpenClaim();
    EXPECT_EQ(claim.nameField->GetText(), "Mira Okafor") << "the next claim starts from the remembered values";
    EXPECT_EQ(claim.emailField->GetText(), "mira@example.com");
}

TEST_F(PrizeScreensTest, AShortMobileNumberIsRefusedForPrizesThatNeedOne) {
    Answer({PrizeJson(PrizeId, "Contest prize", "Other")});
    view->ShowPossibleWinnings();
    client.loop.Step(1);
    OpenClaim();
    auto& claim = Claim();
    Type(claim.nameField, "Mira Okafor");
    Type(claim.emailField, "mira@example.com");
    Type(claim.phoneField, "07700");
    const size_t before = client.http.Count();
    // Claim is called directly, past the button that five digits keep locked, so this exercises
    // the method's own check and its toast.
    claim.Claim();
    EXPECT_EQ(client.http.Count(), before) << "nothing is sent";
    EXPECT_NE(Toast().find("Invalid mobile number"), std::string::npos) << Toast();
}

TEST_F(PrizeScreensTest, AnUnclaimedWeeklyPrizeOpensThePrizeWonScreenOnceASecondAfterTheDashboardAppears) {
    Answer({PrizeJson(PrizeId, "Leaderboard prize", "Other")});
    view->AnimateIn();  // as the next appearance does
    view->ViewAppeared();
    // At 0.9 seconds the one-second wait is still running; the next step takes the time to 2.9,
    // enough for the wait and the entry animation.
    client.loop.Step(0.9);
    auto& won = *view->prizeWon;
    EXPECT_FALSE(won.IsVisible());
    client.loop.Step(2);
    ASSERT_TRUE(won.IsVisible());
    EXPECT_TRUE(view->ShownPrizeOncePerStart());
    EXPECT_EQ(won.prize[0]->GetText(), "A weekend in <i>Paris</i>");
    EXPECT_EQ(won.victoriesStat->GetText(), "14");
    Save("prize-won.png");

    won.BnContinue();
    // Three seconds are well past the one-second wait, so a second offer would have opened by now.
    client.loop.Step(3);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_FALSE(won.IsVisible()) << "offered once per load of the dashboard scene";
}

TEST_F(PrizeScreensTest, ACoveredDashboardDoesNotOpenThePrizeWonScreen) {
    Answer({PrizeJson(PrizeId, "Leaderboard prize", "Other")});
    view->AnimateIn();
    view->SetInputActive(false);  // another screen covers it
    client.loop.Step(1.5);
    // By 1.5 seconds the wait is over and the screen would be open. The flag stays unset as well,
    // so a skipped offer does not count as shown.
    EXPECT_FALSE(view->prizeWon->IsVisible());
    EXPECT_FALSE(view->ShownPrizeOncePerStart());
}

TEST_F(PrizeScreensTest, AClaimScreenWithoutAPrizeToClaimStaysLocked) {
    Answer({});
    // The screen is opened through the tap handler without a prize. All the fields are then valid,
    // which leaves the missing prize as the reason for the lock.
    OpenClaim();
    auto& claim = Claim();
    Type(claim.nameField, "Mira Okafor");
    Type(claim.emailField, "mira@example.com");
    Type(claim.phoneField, "07700900123");
    EXPECT_FALSE(claim.claimState->Interactable());
    const size_t before = client.http.Count();
    claim.Claim();
    EXPECT_EQ(client.http.Count(), before) << "nothing to claim: nothing is sent";
}

TEST_F(PrizeScreensTest, TheBadgesFlagAPrizeToActOnAndHideAsTheScreenAppears) {
    auto* badges = view->Object().GetComponentInChildren<Korvane::Delivery::ShowPendingPrizeClaimBadge>(true);
    ASSERT_NE(badges, nullptr);
    struct Case {
        const char* what;
        std::vector<json> prizes;
        bool shown;
    } cases[] = {
        {"a claimable prize", {PrizeJson(PrizeId, "Contest prize", "Cash")}, true},
        {"a pending prize counts", {PrizeJson(PrizeId, "Contest prize", "Cash", "Pending")}, true},
        {"no prize", {}, false},
    };
    for (const auto& c : cases) {
        Answer(c.prizes);
        // The badge follows the answer itself; neither ShowPossibleWinnings nor a tap is needed. A
        // pending prize counts because it still awaits an outcome.
        EXPECT_EQ(badges->badgeForPublic->ActiveSelf(), c.shown) << c.what;
    }
    // The last case left the badge hidden, so a prize is answered again first; otherwise the check
    // after the message would pass without anything being hidden.
    Answer({PrizeJson(PrizeId, "Contest prize", "Cash")});
    view->Object().BroadcastMessage(Korvane::Delivery::Views::UIView::WillAppearMessage);
    EXPECT_FALSE(badges->badgeForPublic->ActiveSelf()) << "hidden until the next answer";
}

}  // namespace
}  // namespace HomeTests
