/*
 * Follows a private prize from the service's answer to a sent claim, on the dashboard rig with a
 * fake network. A test queues an answer holding one prize, which shows or hides the banner;
 * pressing the banner opens the view for that prize's claim category, and claiming posts to the
 * same service. Requests have to be answered by hand, and frames or time must then pass before the
 * screen is read. The tenant set during set-up is expected on the prize list request and on the
 * form's claim.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/WinnersCompleteTheClaimFormView.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"
#include "telemetry/delivery/ClaimPrivateWinningsView.h"
#include "tests/home/DashboardRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Dashboard::ClaimPrivateWinningsView;
using nlohmann::json;

// The arguments are the fields the tests vary: status decides whether the banner shows, category
// which claim view opens, and position what the share text says. The rest is fixed so that the
// screens can be compared with exact texts.
json PrivatePrize(const std::string& id, const std::string& category, const std::string& position,
                  const std::string& status = "Claimable") {
    return {{"Id", id},
            {"Status", status},
            {"AwardedAt", "2026-12-26T11:30:00Z"},
            {"PrizePosition", position},
            {"PrizeType", "Contest prize"},
            {"Victories", 6},
            {"Matches", 7},
            {"venueName", "The <b>Anchor</b> Inn"},
            {"claimInstruction", "Show this screen at the bar before 11pm."},
            {"PrizeDescription", "Dinner for two"},
            {"PrizeCategory", "Other"},
            {"ClaimInstructionsCategory", category}};
}

// The two categories that open a view. They are matched as text, so any other wording opens
// nothing.
constexpr const char* Form = "Winners complete the claim form";
constexpr const char* Custom = "Custom claim instructions";

// The private prize's banner and claim views on the dashboard, with the prize service answering from the fake
// network under the private contest's tenant.
class PrivateClaimTest : public DashboardRig {
protected:
    void SetUp() override {
        DashboardRig::SetUp();
        // A fatal failure in the base set-up returns only from that function. Without this check
        // the next line would use a view that may never have been set.
        if (HasFatalFailure()) return;
        claim = view->Object().GetComponentInChildren<ClaimPrivateWinningsView>(true);
        ASSERT_NE(claim, nullptr);
        auto& refresh = client.App().Get<Korvane::Interactor::Communication::RefreshPrivateContestPrizes>();
        // Both hooks are replaced so that the refresh finds a recent tenant without stored
        // history, which makes the tenant header predictable.
        refresh.tenantHistory.hasTenantHistoryData = [] { return true; };
        refresh.tenantHistory.getRecentTenantHistory = [] { return std::vector<std::string>{"operator-7"}; };
    }
    // Runs one whole refresh: asks for the prizes, finds the waiting request, checks its tenant,
    // replies and lets two frames pass so that the views take in the result. It leaves no list
    // request pending, so a later search for the same path finds the claim.
    void Answer(const std::vector<json>& prizes) {
        client.App().Get<Korvane::Interactor::Communication::RefreshPrivateContestPrizes>().RefreshPrizes();
        auto index = client.http.FindPending("/game-service/api/Prize");
        ASSERT_TRUE(index);
        EXPECT_EQ(client.http.Request(*index).headers.Get("x-tenant-id"), std::optional<std::string>("operator-7"));
        client.http.Respond(*index, 200, json{{"PrizesInfo", json(prizes)}}.dump());
        client.loop.Frames(2);
    }
    std::string Toast() {
        // A cast to a reference throws std::bad_cast if the toast service is of another type, so a
        // wrong set-up cannot pass as an empty text.
        return dynamic_cast<Korvane::Delivery::ToastView&>(client.App().Get<Korvane::Interactor::IShowToast>()).Text();
    }
    // Claims and list requests share one path, so the method tells them apart and only posts are
    // counted. Each comparison adds 0 or 1.
    size_t Claims() const {
        size_t count = 0;
        for (const auto& call : client.http.Calls()) {
            count += call.request->method == Engine::HttpMethod::Post &&
                     call.request->url.find("/game-service/api/Prize") != std::string::npos;
        }
        return count;
    }

    ClaimPrivateWinningsView* claim = nullptr;
};

TEST_F(PrivateClaimTest, TheBannerShowsFirstForAClaimablePrizeAndHidesForAPendingOne) {
    Answer({PrivatePrize("11111111-1111-4111-8111-111111111111", Form, "1st")});
    ASSERT_TRUE(claim->claimBanner->ActiveSelf());
    EXPECT_EQ(claim->claimBanner->SiblingIndex(), 0u);
    claim->claimBanner->SetSiblingIndex(3);  // the private cards were rebuilt in front of it
    claim->MoveBannerFirst();
    EXPECT_EQ(claim->claimBanner->SiblingIndex(), 0u);
    // The same prize id comes back with another status, so the banner has to follow the status and
    // not just the presence of a prize.
    Answer({PrivatePrize("11111111-1111-4111-8111-111111111111", Form, "1st", "Pending")});
    EXPECT_FALSE(claim->claimBanner->ActiveSelf());
}

TEST_F(PrivateClaimTest, TheFormClaimsWithTheEmailAloneAndASecondPressSendsNothing) {
    Answer({PrivatePrize("11111111-1111-4111-8111-111111111111", Form, "1st")});
    claim->OnClickWinnerBanner();
    // Gives the claim view time to open before its parts are read.
    client.loop.Step(0.5);
    auto& form = *claim->winnersCompleteTheClaimFormView;
    ASSERT_TRUE(form.root->ActiveSelf());
    EXPECT_FALSE(claim->customClaimInstructionRootView->ActiveSelf());
    EXPECT_EQ(form.prizeText[0]->GetText(), "Dinner for two");
    EXPECT_EQ(form.dateLocationText->GetText(), "2026-12-26T11:30:00Z The <b>Anchor</b> Inn");
    EXPECT_FALSE(form.claimButton->Interactable());
    form.emailField->SetText("mira@example.com");
    EXPECT_TRUE(form.claimButton->Interactable()) << "the e-mail alone enables claiming";
    form.nameField->SetText("Mira Okafor");
    form.phoneField->SetText("07700900123");
    client.loop.Frames(2);
    Save("private-claim-form.png");

    // Both calls come before any reply, so the second one meets a claim still under way. The count
    // of one would be two if each press sent its own request.
    form.Claim();
    form.Claim();
    ASSERT_EQ(Claims(), 1u) << "a second press during the claim sends nothing";
    auto index = client.http.FindPending("/game-service/api/Prize");
    ASSERT_TRUE(index);
    const auto& sent = client.http.Request(*index);
    EXPECT_EQ(sent.headers.Get("x-tenant-id"), std::optional<std::string>("operator-7"));
    // The whole body is compared, which proves that the name and phone number typed above stay out
    // of the request: only the prize id and e-mail are sent.
    EXPECT_EQ(sent.body, "{\"claimRequestId\":\"11111111-1111-4111-8111-111111111111\",\"email\":\"mira@example.com\"}");
    EXPECT_TRUE(client.logs.Contains("Will claim Dinner for two"));
    // Personal details must not reach the log, although the prize's description does.
    for (const char* secret : {"Mira Okafor", "07700900123", "mira@example.com"}) {
        EXPECT_FALSE(client.logs.Contains(secret)) << secret;
    }
    client.http.Respond(*index, 200);
    client.loop.Frames(2);
    EXPECT_NE(Toast().find("Prize claimed successfully"), std::string::npos) << Toast();
    EXPECT_FALSE(form.root->ActiveSelf());
}

TEST_F(PrivateClaimTest, TheCustomViewShowsEachPrizesOwnPositionAndClaimsAfterTheConfirmation) {
    Answer({PrivatePrize("22222222-2222-4222-8222-222222222222", Custom, "2nd")});
    claim->OnClickWinnerBanner();
    client.loop.Step(0.5);
    ASSERT_TRUE(claim->customClaimInstructionRootView->ActiveSelf());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(claim->winShareText->shareMessage.rfind("I finished 2nd and won", 0), 0u) << claim->winShareText->shareMessage;
    EXPECT_EQ(claim->vipClaimInstructions->GetText(), "Show this screen at the bar before 11pm.");
    EXPECT_EQ(claim->matchesStat->GetText(), "7");
    EXPECT_NEAR(claim->claimPrivateCanvas->Alpha(), 1, 0.01);
    Save("private-claim-custom.png");

    // A second prize replaces the first while its view is open. The share text has to be made
    // anew, from 2nd to 3rd, when the banner is pressed again.
    Answer({PrivatePrize("33333333-3333-4333-8333-333333333333", Custom, "3rd")});
    claim->OnClickWinnerBanner();
    EXPECT_EQ(claim->winShareText->shareMessage.rfind("I finished 3rd and won", 0), 0u) << "each prize shows its own position";

    // The button locks while the question is open. After a cancel, 0.6 s is just past the half
    // second it takes to unlock, and no claim has been posted.
    claim->claimedPrizeButton->Press();
    EXPECT_FALSE(claim->claimedPrizeButton->Interactable());
    client.alert.Choose("Cancel");
    client.loop.Step(0.6);
    EXPECT_TRUE(claim->claimedPrizeButton->Interactable()) << "cancelled: usable again 0.5 s later";
    EXPECT_EQ(Claims(), 0u);

    claim->claimedPrizeButton->Press();
    client.alert.Choose("Ok");
    ASSERT_EQ(Claims(), 1u);
    auto index = client.http.FindPending("/game-service/api/Prize");
    ASSERT_TRUE(index);
    // The posted id must be that of the prize shown last; the first prize's id would mean that the
    // view had kept old data.
    EXPECT_NE(client.http.Request(*index).body.find("33333333-3333-4333-8333-333333333333"), std::string::npos);
    client.http.Respond(*index, 200);
    client.loop.Frames(2);
    EXPECT_NE(Toast().find("Prize claimed successfully"), std::string::npos) << Toast();
}

// The prize is claimable, so the banner does show, but its category matches neither view. Half a
// second passes before the check, as long as the other tests give a view to open, so one opening
// by mistake would be noticed.
TEST_F(PrivateClaimTest, APrizeOfAnotherClaimCategoryOpensNothing) {
    Answer({PrivatePrize("44444444-4444-4444-8444-444444444444", "Phone us", "1st")});
    ASSERT_TRUE(claim->claimBanner->ActiveSelf());
    claim->OnClickWinnerBanner();
    client.loop.Step(0.5);
    EXPECT_NEAR(claim->claimPrivateCanvas->Alpha(), 0, 0.01);
    EXPECT_FALSE(claim->winnersCompleteTheClaimFormView->root->ActiveSelf());
}

}  // namespace
}  // namespace HomeTests
