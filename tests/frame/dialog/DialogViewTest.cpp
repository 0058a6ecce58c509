/*
 * Exercises DialogView against a fake reboot-safe queue and a fake native alert. The fixture
 * assembles the view by hand, injects both fakes and leaves the first frame to each test, which
 * starts it through Start. In-app dialogs are judged by their texts, visibility and queued
 * reports. Native questions are judged by the callback's answer and by how many subscriptions
 * remain on the alert. ReportedText, which shortens reported texts, is also tested on its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Container.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/ReportedText.h"
#include "tests/frame/dialog/DialogFakes.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::DialogView;
using Korvane::Entity::Telemetry::TelemetryEventType;

Engine::Text& AddText(Engine::GameObject& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<Engine::Text>();
}

// The parameterised fixtures below derive from this one and so get the same view, fakes and
// container for each case.
class DialogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.BindInstance<Korvane::Interactor::Tracking::IReportEventRebootSafe>(queue);
        services.BindInstance<Korvane::Gateway::INativeAlert>(alert);
        // A result that tests false means the container was built without an error. Both bindings
        // have to be in place before this call.
        ASSERT_FALSE(services.Build());
        // Stays open to the end of SetUp, so the view's fields and its services are set before the
        // batch closes.
        Engine::ObjectBatch batch;
        dialog = &frame.AddView<DialogView>("DialogView", FrameScene::Configuration(), 100);
        Engine::GameObject& panel = dialog->ViewContent()->Object().CreateChild("Panel");
        dialog->root = &panel;
        dialog->titleText = &AddText(panel, "Title");
        dialog->messageText = &AddText(panel, "Message");
        Engine::GameObject& button = panel.CreateChild("Button");
        dialog->buttonText = &AddText(button, "Label");
        dialog->buttonWithSpinner = &button.CreateChild("Spinner");
        dialog->graphicRaycaster = dialog->GetRaycaster();
        dialog->Inject(services);
    }
    void Start() { frame.loop.Frames(1); }

    FrameScene frame;
    FakeRebootSafeQueue queue;
    FakeNativeAlert alert;
    Engine::Container services{"Services"};
    // Points into the scene and owns nothing; it must not be used once the view's object was
    // destroyed.
    DialogView* dialog = nullptr;
};

TEST_F(DialogViewTest, StartsHiddenWithItsPanelInactive) {
    Start();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsVisible());
    // Beginning in the hidden state is not a hide, so no HidePopUp is queued.
    EXPECT_TRUE(queue.items.empty());
}

TEST_F(DialogViewTest, ShowSetsTheTextsTurnsInputOnAndIsRecordedForAfterAReboot) {
    Start();
    dialog->Show("Connection error", "Unable to connect.", "Try again", nullptr, true);

    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->IsVisible());
    // The raycaster is what lets the button receive input, so it has to be on while the dialog is
    // shown.
    EXPECT_TRUE(dialog->graphicRaycaster->Enabled());
    EXPECT_FALSE(dialog->IsSpinnerShown());
    EXPECT_EQ(dialog->titleText->GetText(), "Connection error");
    EXPECT_EQ(dialog->messageText->GetText(), "Unable to connect.");
    EXPECT_EQ(dialog->buttonText->GetText(), "Try again");
    EXPECT_TRUE(frame.logs.Contains("[DialogView] ShowDialog: Connection error, Unable to connect."));
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(queue.items[0].eventName, "ShowPopUp: Connection error");
    EXPECT_EQ(queue.items[0].parameterName, "Message");
    // The stack is appended to the message within one parameter, with No Stack as its text here.
    EXPECT_EQ(queue.items[0].parameterValue, "Unable to connect. Stack: No Stack");
    EXPECT_EQ(queue.items[0].type, TelemetryEventType::Ui);
}

TEST_F(DialogViewTest, AHideOnClickButtonHidesFirstThenRunsItsAction) {
    Start();
    // Starts as true so that the check fails in both bad cases: when the action never runs and
    // when it runs while the dialog is still up.
    bool shownDuringCallback = true;
    dialog->Show("Title", "Message", "Ok", [&] { shownDuringCallback = dialog->IsShown(); }, true);
    dialog->OnClick();

    EXPECT_FALSE(shownDuringCallback);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(queue.Names(), (std::vector<std::string>{"ShowPopUp: Title", "HidePopUp"}));
    EXPECT_EQ(queue.items[1].parameterName, "stack");
    EXPECT_EQ(queue.items[1].parameterValue, "No Stack");
    EXPECT_TRUE(frame.logs.Contains("[DialogView] ShowDialog: Will hide"));

    // The dialog is already hidden by the click, so the queue must stay at the two reports from
    // before.
    dialog->Hide();
    EXPECT_EQ(queue.items.size(), 2u) << "hiding a hidden dialog reports nothing";
}

struct ModeCase {
    const char* name;
    int mode;  // 0: Show hide-on-click, 1: ShowWithSpinner, 2: ShowOnlySpinner
    // The expected outcome: whether HideShownWithSpinner closes a dialog opened in this mode.
    bool hiddenBySpinnerHide;
};

class DialogModeTest : public DialogViewTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DialogModeTest, OnlyASpinnerDialogIsHiddenByHideShownWithSpinner) {
    const auto& c = GetParam();
    Start();
    int clicks = 0;
    switch (c.mode) {
        case 0: dialog->Show("T", "M", "Ok", [&] { ++clicks; }, true); break;
        case 1: dialog->ShowWithSpinner("T", "M", "Send", [&] { ++clicks; }); break;
        default: dialog->ShowOnlySpinner("T", "M"); break;
    }
    // Called without any click, so what counts is the way the dialog was opened and not whether
    // its spinner is visible yet.
    dialog->HideShownWithSpinner();
    EXPECT_EQ(dialog->IsShown(), !c.hiddenBySpinnerHide) << c.name;
    // Showing has queued at least one report, so back() has something to return. For the
    // hide-on-click dialog that report is still the last one, as nothing was hidden.
    EXPECT_EQ(queue.Names().back(), c.hiddenBySpinnerHide ? "HidePopUp" : "ShowPopUp: T") << c.name;
    if (c.mode == 2) {
        EXPECT_EQ(dialog->buttonText->GetText(), "");
    }
    // Hiding from code is not a press and must not run the button's action.
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DialogModeTest,
                         ::testing::Values(ModeCase{"hide on click", 0, false}, ModeCase{"with spinner", 1, true},
                                           ModeCase{"only spinner", 2, true}));

// Contrast with the hide-on-click button: here the press leaves the dialog up with its spinner on,
// and closing it is left to someone else.
TEST_F(DialogViewTest, ASpinnerButtonShowsTheSpinnerRunsTheActionAndStays) {
    Start();
    int clicks = 0;
    dialog->ShowWithSpinner("Saving", "Please wait", "Save", [&] { ++clicks; });
    dialog->OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->IsSpinnerShown());

    // A second dialog replaces texts, action and mode at once, and the spinner goes.
    bool second = false;
    dialog->Show("Other", "Text", "Ok", [&] { second = true; }, true);
    EXPECT_FALSE(dialog->IsSpinnerShown());
    // The press reaches the second action alone: clicks keeps its 1. The dialog closes this time,
    // because the replacement was opened with hideOnClick true.
    dialog->OnClick();
    EXPECT_TRUE(second);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(DialogViewTest, ReportedTextsCarryNoTokenAndAreCapped) {
    Start();
    // The filler is there to push the message over the reporting limit, while the token stands
    // near the front where cutting alone would not remove it.
    std::string longText(5000, 'x');
    dialog->Show("Error access_token=abc123secret", "Header Authorization: Bearer eyJsecretvalue " + longText, "Ok",
                 nullptr, true);
    ASSERT_EQ(queue.items.size(), 1u);
    const auto& item = queue.items[0];
    EXPECT_EQ(item.eventName.find("abc123secret"), std::string::npos);
    EXPECT_EQ(item.parameterValue.find("eyJsecretvalue"), std::string::npos);
    // The bound is the capped message plus 19 characters: three dots and the 16 of the stack
    // suffix. As the suffix is added after the cut, it must survive even for an overlong message,
    // which the next check confirms.
    EXPECT_LE(item.parameterValue.size(),
              Korvane::Delivery::ReportedText::MaxLength + std::string("... Stack: No Stack").size());
    EXPECT_NE(item.parameterValue.find(" Stack: No Stack"), std::string::npos);
    EXPECT_FALSE(frame.logs.Contains("abc123secret"));
}

TEST(ReportedTextTest, CapsWithoutSplittingACharacter) {
    // The é takes two bytes, so the text is MaxLength + 3 bytes long and the limit falls between
    // the two bytes of the first é. The cut must move back to MaxLength - 1 bytes, and the three
    // dots come on top, giving MaxLength + 2 in all.
    std::string text(Korvane::Delivery::ReportedText::MaxLength - 1, 'a');
    text += "\xC3\xA9\xC3\xA9";  // "éé" across the limit
    std::string capped = Korvane::Delivery::ReportedText::Of(text);
    EXPECT_EQ(capped, std::string(Korvane::Delivery::ReportedText::MaxLength - 1, 'a') + "...");
    EXPECT_EQ(Korvane::Delivery::ReportedText::Of("short"), "short");
}

struct AnswerCase {
    const char* name;
    int answer;  // 0: the button, 1: "Cancel", 2: dismissed, 3: some other text
    // The value the callback must receive. True means no: anything but the question's own button
    // text counts as cancelled, unknown texts included.
    bool cancelled;
};

class NativeQuestionTest : public DialogViewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NativeQuestionTest, AnswersOnceAndOnlyTheQuestionsButtonConfirms) {
    const auto& c = GetParam();
    Start();
    std::vector<bool> answers;
    dialog->AskConfirmation("Attention", "Log out?", "Log Out", [&](bool cancelled) { answers.push_back(cancelled); });
    ASSERT_EQ(alert.shown.size(), 1u);
    // The caller names only the confirming button; the view supplies Cancel itself.
    EXPECT_EQ(alert.shown[0], (std::vector<std::string>{"Attention", "Log out?", "Log Out", "Cancel"}));

    switch (c.answer) {
        case 0: alert.clicked.OnNext(std::string("Log Out")); break;
        case 1: alert.clicked.OnNext(std::string("Cancel")); break;
        case 2: alert.dismissed.OnNext(); break;
        default: alert.clicked.OnNext(std::string("Later")); break;
    }
    EXPECT_EQ(answers, (std::vector<bool>{c.cancelled})) << c.name;
    // The view must drop both subscriptions as soon as one answer arrives, or the later event
    // below would call the callback again.
    EXPECT_EQ(alert.Listeners(), 0u) << c.name;
    alert.clicked.OnNext(std::string("Log Out"));
    alert.dismissed.OnNext();
    EXPECT_EQ(answers.size(), 1u) << c.name << ": a later event reaches nobody";
}

INSTANTIATE_TEST_SUITE_P(Answers, NativeQuestionTest,
                         ::testing::Values(AnswerCase{"button", 0, false}, AnswerCase{"cancel", 1, true},
                                           AnswerCase{"dismissed", 2, true}, AnswerCase{"other text", 3, true}));

// At most one question is open at a time. Asking again settles the earlier one as cancelled within
// the second call, before any button is pressed.
TEST_F(DialogViewTest, ASecondQuestionCancelsTheOneStillOpenAndTakesTheAnswer) {
    Start();
    std::vector<std::string> answers;
    dialog->AskConfirmation("", "Log out?", "Log Out", [&](bool cancelled) {
        answers.push_back(std::string("first ") + (cancelled ? "cancelled" : "confirmed"));
    });
    dialog->AskConfirmation("", "Delete?", "Delete", [&](bool cancelled) {
        answers.push_back(std::string("second ") + (cancelled ? "cancelled" : "confirmed"));
    });
    EXPECT_EQ(answers, std::vector<std::string>{"first cancelled"});
    // One click and one dismissal subscription, both for the second question; had the first kept
    // its own there would be 4.
    EXPECT_EQ(alert.Listeners(), 2u);
    alert.clicked.OnNext(std::string("Delete"));
    EXPECT_EQ(answers, (std::vector<std::string>{"first cancelled", "second confirmed"}));
}

TEST_F(DialogViewTest, ANativeQuestionEndsWithTheDialogAndWithoutAnAlertCountsAsCancelled) {
    Start();
    int answers = 0;
    dialog->AskConfirmation("", "Leave?", "Leave", [&](bool) { ++answers; });
    EXPECT_EQ(alert.Listeners(), 2u);
    // Destroying the view abandons the open question silently: its callback is not called, not
    // even with cancelled.
    dialog->Object().Destroy();
    EXPECT_EQ(alert.Listeners(), 0u);
    alert.clicked.OnNext(std::string("Leave"));
    EXPECT_EQ(answers, 0);

    // Nothing is bound here, so the view finds no alert to ask.
    Engine::Container empty("Empty");
    ASSERT_FALSE(empty.Build());
    auto& lonely = frame.AddView<DialogView>("Lonely", FrameScene::Configuration());
    lonely.Inject(empty);
    // Optional, so that a callback that never ran can be told from one that answered false. The
    // answer is expected as soon as the call returns, with no frame in between.
    std::optional<bool> answer;
    lonely.AskConfirmation("", "Leave?", "Leave", [&](bool cancelled) { answer = cancelled; });
    EXPECT_EQ(answer, std::optional<bool>(true));
    lonely.AskConfirmation("", "Leave?", "Leave", nullptr);  // a missing callback ignores the answer
}

}  // namespace
}  // namespace FrameTests
