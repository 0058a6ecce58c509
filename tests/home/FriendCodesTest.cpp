/*
 * Covers friend codes from the entry to the answer: sending a code, the settings panel around it,
 * the invitation text and the animated tutorial. The fakes hold every request until the test
 * answers it, which makes the steps between a press and its result visible. An accepted code goes
 * through two answers, first the account call and then a profile read, and success is announced
 * after the second. Panels are built by hand from plain objects, and fades and typing advance with
 * the stepped loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/gateway/INativeShareSheet.h"
#include "home/delivery/friends/FriendCodeAnimation.h"
#include "home/delivery/friends/ReferralDisplayer.h"
#include "home/delivery/friends/ShareFriendCodeText.h"
#include "home/interactor/AddFriendCode.h"
#include "home/interactor/ShareFriendCode.h"
#include "server/gateway/IUserGateway.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/home/SettingsFakes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

// A user gateway whose profile reads wait for the test to answer them.
class WaitingUsers final : public Korvane::Gateway::IUserGateway {
public:
    const std::optional<Korvane::Entity::User>& User() const override { return user; }
    Korvane::Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    // Clearing leaves an empty default user and not "no user", so the tests can go on reaching
    // through the optional.
    void ClearUserData() override { user = Korvane::Entity::User{}; }
    // Nothing is answered here: both callbacks wait in the list until a test calls the first for
    // success or the second for failure.
    void RefreshAccountData(std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)> onFailure) override {
        reads.push_back({std::move(onSuccess), std::move(onFailure)});
    }
    const Engine::Observable<Korvane::Entity::User>& OnUserDataUpdated() const override { return updated; }
    int ApplicationBuildVersion() const override { return 0; }

    std::optional<Korvane::Entity::User> user = Korvane::Entity::User{};
    std::vector<std::pair<std::function<void()>, std::function<void(const std::optional<std::string>&)>>> reads;
    Engine::Subject<Korvane::Entity::User> updated;
};

struct RecordingSheet final : Korvane::Gateway::INativeShareSheet {
    void Share(const std::string& subject, const std::string& text) override { shared.push_back({subject, text}); }
    std::vector<std::pair<std::string, std::string>> shared;
};

class FriendCodesTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    FriendCodesTest() {
        // The player's own name, which the panel must refuse as a friend code.
        users.user->DisplayName = "Ada";
        addFriendCode.Setup(account, users, report);
    }

    // The panel on plain objects, with its groups and controls.
    Korvane::Delivery::Settings::ReferralDisplayer& Panel() {
        auto v = MakeView("Settings");
        auto& canvas = v.CanvasObject();
        auto& panel = canvas.AddComponent<Korvane::Delivery::Settings::ReferralDisplayer>();
        panel.referralButton = &AddButton(canvas, "Referral", {270, 800});
        panel.applyReferralCodeText = &panel.referralButton->Object().CreateChild("Label", Engine::TransformKind::Rect)
                                           .AddComponent<Engine::Text>();
        auto& save = AddBox(canvas, "Save", {270, 300}, {200, 80}).AddComponent<Korvane::Delivery::UIButtonState>();
        // One button fills both fields, so a change of its state through either is seen in the
        // same place.
        panel.saveReferralButton = &save;
        panel.referralSaveButton = &save;
        panel.referralGroup = &canvas.CreateChild("Group", Engine::TransformKind::Rect).AddComponent<Engine::CanvasGroup>();
        // The settings that give way to the code entry; a single group is enough to watch the
        // cross-fade.
        panel.settingsGroups = {&canvas.CreateChild("Rest", Engine::TransformKind::Rect).AddComponent<Engine::CanvasGroup>()};
        panel.referralInput = &AddBox(canvas, "Input", {270, 500}, {300, 80}).AddComponent<Engine::InputField>();
        panel.referralTick = AddBox(canvas, "Tick", {400, 500}, {40, 40}).GetComponent<Engine::Image>();
        panel.Setup({&users, &toasts, &addFriendCode, &connection, nullptr});
        loop.Frames(1);
        return panel;
    }

    TestSupport::LogCapture logs;
    WaitingUsers users;
    ScriptedAccountSettings account;
    ReportedNames report;
    WidgetTests::ToastRecorder toasts;
    SwitchableConnection connection;
    // Declared last, so it is destroyed first, while the account, users and report it was set up
    // with still exist.
    Korvane::Interactor::Communication::AddFriendCode addFriendCode;
};

TEST_F(FriendCodesTest, AnAcceptedCodeReportsAtOnceAndAnnouncesOnlyOnceTheProfileReadAnswersEvenWhenItFails) {
    for (bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "the read fails" : "the read succeeds");
        report.names.clear();
        std::vector<std::string> order;
        // The handler refers to the list of this pass, so the subscription is disposed at the end
        // of the pass, before the list goes away.
        auto added = addFriendCode.OnAdded().Subscribe([&](uint32_t) { order.push_back("added"); });
        addFriendCode.Add("Bea", [&] { order.push_back("success"); }, [&](const std::optional<std::string>&) {
            order.push_back("failure");
        });
        // Holds in the second pass too, so an answered call must have left the list by then.
        ASSERT_EQ(account.calls.size(), 1u);
        EXPECT_EQ(account.calls[0].values, std::vector<std::string>{"Bea"});
        account.Succeed();
        EXPECT_EQ(report.names, std::vector<std::string>{"CompleteGetGoldenLives"});
        EXPECT_TRUE(order.empty()) << "nothing before the profile read answers";
        ASSERT_EQ(users.reads.size(), 1u);
        // Taken out before it is answered, so the list is empty for the next pass and is not
        // touched while a callback runs.
        auto read = std::move(users.reads[0]);
        users.reads.clear();
        // The code was already accepted by the account call, so a failed read must lead to the
        // same two announcements in the same order.
        readFails ? read.second(std::string("UserInfoNullResponse")) : read.first();
        EXPECT_EQ(order, (std::vector<std::string>{"added", "success"}));
        added.Dispose();
    }
    // A refusal passes the body on and reads nothing.
    std::optional<std::string> refusal;
    // No success callback is given because this attempt is refused; the refusal comes through as
    // the raw body, not parsed for its title.
    addFriendCode.Add("Nobody", nullptr, [&](const std::optional<std::string>& text) { refusal = text; });
    account.Fail(R"({"title":"The player does not exist"})");
    EXPECT_EQ(refusal, R"({"title":"The player does not exist"})");
    EXPECT_TRUE(users.reads.empty());
}

TEST_F(FriendCodesTest, AnEntryIsUsableAboveTwoCharactersAndNotThePlayersOwnName) {
    auto& panel = Panel();
    struct Case {
        const char* entry;
        bool usable;
    };
    // Two characters are too few and three are enough. The comparison with the own name is
    // case-sensitive: "Ada" is refused and "ada" is usable.
    const Case cases[] = {{"Bo", false}, {"Bob", true}, {"Ada", false}, {"ada", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        panel.OnInputEdit(c.entry);
        EXPECT_EQ(panel.referralTick->Object().ActiveSelf(), c.usable);
        EXPECT_EQ(panel.referralSaveButton->Interactable(), c.usable);
    }
}

TEST_F(FriendCodesTest, RefusalsAreToldByTheFirstMatchingRuleAndThePanelClosesAfterEveryAnswer) {
    auto& panel = Panel();
    struct Case {
        std::optional<std::string> failure;
        const char* toast;
        bool logged;
    };
    // The first text matches two rules, 400 and 500; it must be told as an invalid name and not
    // logged, which fixes the order of the rules. A text without a rule is shown as it is, and a
    // missing one leaves just the recorder's "-" mark.
    const Case cases[] = {
        {"400 Bad Request; 500 Internal Server Error", "-Referral username is not valid", false},
        {R"({"title":"The player does not exist"})", "-Referral username is not valid", false},
        {"500 Internal Server Error", "-Connection error. Please try again later.", true},
        {"Friend code already used", "-Friend code already used", false},
        {std::nullopt, "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.value_or("<none>"));
        toasts.shown.clear();
        // The log is shared by all cases, so an old connection error would make a later case look
        // logged.
        logs.entries.clear();
        panel.Apply();
        // Lets the panel finish fading in; the same time after the answer covers the way back to
        // the settings.
        loop.Step(0.4);
        EXPECT_FLOAT_EQ(panel.referralGroup->Alpha(), 1);
        panel.referralInput->SetText("Bea");
        // Reports the edit by hand, so the save button is judged for the new text before Save.
        panel.OnInputEdit("Bea");
        panel.Save();
        EXPECT_TRUE(panel.referralSaveButton->Interactable()) << "the save button stays usable";
        account.Fail(c.failure);
        EXPECT_EQ(toasts.shown, std::vector<std::string>{c.toast});
        EXPECT_EQ(logs.Contains("Save referral error: 500 Internal Server Error"), c.logged);
        loop.Step(0.4);
        EXPECT_FLOAT_EQ(panel.referralGroup->Alpha(), 0);
        EXPECT_FLOAT_EQ(panel.settingsGroups[0]->Alpha(), 1);
    }
}

TEST_F(FriendCodesTest, AfterAnAcceptedCodeTheEntryStaysLockedUntilTheExpiryPasses) {
    struct Case {
        const char* name;
        std::chrono::minutes fromNow;
        bool locked;
    };
    const Case cases[] = {{"a minute ahead", std::chrono::minutes(1), true},
                          {"a minute past", std::chrono::minutes(-1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& panel = Panel();
        toasts.shown.clear();
        panel.Apply();
        panel.referralInput->SetText("Bea");
        panel.Save();
        account.Succeed();
        // Set between the accepted call and the answer to the read, as a real profile read would
        // deliver it: the panel judges the lock when the read answers.
        users.user->ReferralExpiresOn =
            std::chrono::time_point_cast<Korvane::Entity::TimeSpan>(loop.Clock().UtcNow()) + c.fromNow;
        users.reads[0].second(std::string("exception"));  // a failed read still counts the code as accepted
        // The next pass looks at the first read again, which must then be its own.
        users.reads.clear();
        EXPECT_EQ(toasts.shown, std::vector<std::string>{"+Referral username accepted"});
        EXPECT_EQ(panel.referralButton->Interactable(), !c.locked);
        // While locked, the label shows the code that was entered; once the expiry has passed it
        // goes back to the prompt.
        EXPECT_EQ(panel.applyReferralCodeText->GetText(), c.locked ? "Bea" : "Enter referral username");
    }
}

TEST_F(FriendCodesTest, TheInvitationHasNoSubjectAndTheFixedTextWithTheDownloadPage) {
    RecordingSheet sheet;
    Korvane::Interactor::ShareFriendCode share;
    // The address given here is appended to the fixed text of the invitation.
    share.Setup(&sheet, "https://korvane.app/download");
    int announced = 0;
    share.OnShared().Subscribe([&](uint32_t) { ++announced; });
    share.Share();
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0].first, "");
    EXPECT_EQ(sheet.shared[0].second,
              "Hey! Come play Rock Paper Scissors against me for the chance to win amazing prizes - it\u2019s fun and "
              "free. https://korvane.app/download");
    EXPECT_EQ(announced, 1);

    auto& label = Root("Share", Engine::TransformKind::Rect);
    auto& text = label.AddComponent<Korvane::Delivery::General::ShareFriendCodeText>();
    text.shareText = &label.AddComponent<Engine::Text>();
    // The label is filled when the parent view is about to appear, so the message is sent by hand.
    text.OnMessage("OnParentedViewWillAppear", {});
    EXPECT_EQ(text.shareText->GetText(), "<size=130%><sprite name=\"share\"></size>SEND THE LINK");
}

class FriendCodeAnimationTest : public FriendCodesTest {
protected:
    Korvane::Delivery::Views::FriendCodeAnimation& Tutorial() {
        auto v = MakeView("Promotion");
        auto& canvas = v.CanvasObject();
        auto& tutorial = canvas.AddComponent<Korvane::Delivery::Views::FriendCodeAnimation>();
        // Both images lie on the same spot.
        tutorial.image1 = AddBox(canvas, "Image1", {270, 480}, {200, 200}).GetComponent<Engine::Image>();
        tutorial.image2 = AddBox(canvas, "Image2", {270, 480}, {200, 200}).GetComponent<Engine::Image>();
        tutorial.text1 = &canvas.CreateChild("Text1", Engine::TransformKind::Rect).AddComponent<Engine::Text>();
        tutorial.text2 = &canvas.CreateChild("Text2", Engine::TransformKind::Rect).AddComponent<Engine::Text>();
        tutorial.heart = AddBox(canvas, "Heart", {270, 600}, {50, 50}).GetComponent<Engine::Image>();
        tutorial.bubble = AddBox(canvas, "Bubble", {270, 700}, {50, 50}).GetComponent<Engine::Image>();
        tutorial.Setup(&users);
        return tutorial;
    }
    // The typed texts, one per frame where it changed, from now for `seconds`.
    std::vector<std::string> Typed(Korvane::Delivery::Views::FriendCodeAnimation& tutorial, double seconds) {
        std::vector<std::string> seen;
        // Advances frame by frame, because a longer step could pass over several characters at
        // once and miss the texts between them.
        for (double t = 0; t < seconds; t += loop.frameSeconds) {
            loop.Frames(1);
            const std::string& now = tutorial.text2->GetText();
            // Empty texts and repeats of the last one are skipped, so the result has one entry for
            // each visible change. A shorter text after a longer one is kept and would reveal a
            // restart or a second loop.
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        }
        return seen;
    }
};

TEST_F(FriendCodeAnimationTest, ANameIsTypedACharacterEvery75MsWithoutCuttingACharacter) {
    users.user->DisplayName = "Zo\xC3\xAB M\xC3\xBCller";  // 10 characters, two of two bytes
    auto& tutorial = Tutorial();
    EXPECT_EQ(tutorial.text1->GetText(), "Enter friend code");
    tutorial.Play();
    // 1.5 s of waiting and 0.5 s of fading, after which the typing begins.
    loop.Step(1.5 + 0.5);  // the wait and the fade
    // Ten characters at 75 ms take 0.75 s; the extra 0.05 s makes room for the last one.
    const auto typed = Typed(tutorial, 10 * 0.075 + 0.05);
    // The name is 12 bytes long, so typing by bytes would give more than ten steps, two of them
    // with half a character.
    ASSERT_EQ(typed.size(), 10u);
    // Three characters in four bytes: the third step adds both bytes of its character together.
    EXPECT_EQ(typed[2], "Zo\xC3\xAB");
    EXPECT_EQ(typed.back(), users.user->DisplayName);
    EXPECT_EQ(tutorial.text1->GetText(), "");
}

TEST_F(FriendCodeAnimationTest, SevenCharactersTakeSevenTimes75Ms) {
    users.user->DisplayName = "Belinda";
    auto& tutorial = Tutorial();
    tutorial.Play();
    // Stops 0.1 s before the typing is due, then goes on by single frames, so the first character
    // is caught as it appears and the steps below count from there.
    loop.Step(1.9);
    while (tutorial.text2->GetText().empty()) loop.Frames(1);
    EXPECT_EQ(tutorial.text2->GetText(), "B");
    // 0.385 s after "B" five more characters have come, the sixth letter at 0.375 s. The next step
    // reaches 0.46 s, just past the 0.45 s of the seventh.
    loop.Step(5 * 0.075 + 0.01);
    EXPECT_EQ(tutorial.text2->GetText(), "Belind");
    loop.Step(0.075);
    EXPECT_EQ(tutorial.text2->GetText(), "Belinda");
}

TEST_F(FriendCodeAnimationTest, PlayingAgainRestartsTheLoopInsteadOfRunningASecondOne) {
    users.user->DisplayName = "Belinda";
    auto& tutorial = Tutorial();
    tutorial.Play();
    // 0.2 s into the typing, so the first loop is in the middle of the name when the second Play
    // comes.
    loop.Step(2.2);  // typing has begun
    tutorial.Play();
    EXPECT_EQ(tutorial.text2->GetText(), "") << "the restart resets the labels";
    // A whole round from the restart: 2.0 s until the typing, 7 * 0.075 s for the name and a small
    // margin. If the first loop were still running, its texts would mix into this list.
    const auto typed = Typed(tutorial, 2.0 + 7 * 0.075 + 0.05);
    EXPECT_EQ(typed, (std::vector<std::string>{"B", "Be", "Bel", "Beli", "Belin", "Belind", "Belinda"}))
        << "one loop types, once";
}

TEST_F(FriendCodeAnimationTest, AnEmptyNameSkipsTheTypingAndTheLoopGoesOn) {
    users.user->DisplayName = "";
    auto& tutorial = Tutorial();
    tutorial.Play();
    loop.Step(2.0 + 1 + 1 + 0.1);  // wait, fade, spinner wait, spinner
    EXPECT_GT(tutorial.heart->GetColor().a, 0.1f) << "the reward has started";
    // 8.8 s in all since Play, enough for the reward to end and the next round to begin. The
    // prompt comes back at the start of a round, so seeing it shows that an empty name did not
    // stop the loop.
    loop.Step(3.7 + 1);
    EXPECT_EQ(tutorial.text1->GetText(), "Enter friend code") << "the loop started again";
}

}  // namespace
}  // namespace HomeTests
