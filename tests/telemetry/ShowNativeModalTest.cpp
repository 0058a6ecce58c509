/*
 * Checks that a confirmation dialog calls exactly one of its two callbacks, once, whatever happens
 * to the dialog. A test asks through the modal, the alert hands the texts to a recording
 * presenter, and the test then plays the user by calling `Choose` or `Dismiss` on the alert.
 * Answers are collected as strings in the order in which they arrive. Further tests cover the
 * delayed re-enabling of a button, which follows game time, and the editor variant, which needs no
 * answer.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "telemetry/interactor/NativeModalAndroid.h"
#include "telemetry/interactor/NativeModalEditor.h"
#include "telemetry/interactor/ShowNativeModal.h"
#include "tests/frame/views/ViewRig.h"

namespace {

using Korvane::Gateway::NativeAlertDesktop;
using Korvane::Interactor::Mobile::ShowNativeModal;

// Only notes what would be on screen and never answers by itself, so a question stays open until
// the test chooses or dismisses. Each row holds title, message, positive and negative text in that
// order.
class RecordingPresenter final : public Korvane::Gateway::INativeAlertPresenter {
public:
    void Present(const std::string& title, const std::string& message, const std::string& positive,
                 const std::string& negative) override {
        shown.push_back({title, message, positive, negative});
    }
    std::vector<std::vector<std::string>> shown;
};

class ShowNativeModalTest : public ::testing::Test {
protected:
    ShowNativeModalTest() {
        // The presenter has to be in place before the first question, or nothing would record it.
        alert.SetPresenter(&presenter);
        modal.Setup(alert);
        modal.Initialize();
    }
    // One test disposes the modal itself, so this can be the second call and `Dispose` has to bear
    // being repeated.
    ~ShowNativeModalTest() override { modal.Dispose(); }

    // The callbacks run after this function has returned, so they hold their own copy of the name.
    void Ask(const std::string& name, const std::string& positive = "Log Out") {
        modal.ShowAreYouSureConfirmModal("Attention", "Are you sure you want to log out?", positive, "Cancel",
                                         [this, name] { answers.push_back(name + " confirmed"); },
                                         [this, name] { answers.push_back(name + " cancelled"); });
    }

    // Declared first and so destroyed last: the loop that the waiting restores run on outlives the
    // modal and the alert.
    FrameTests::ViewRig frame;
    RecordingPresenter presenter;
    NativeAlertDesktop alert;
    ShowNativeModal modal;
    std::vector<std::string> answers;
};

struct ModalAnswer {
    const char* name;
    int answer;  // 0: the positive button, 1: the negative one, 2: dismissed, 3: another text
    const char* expected;
};

class ModalAnswerTest : public ShowNativeModalTest, public ::testing::WithParamInterface<ModalAnswer> {};

TEST_P(ModalAnswerTest, OnlyThePositiveButtonConfirmsAndEachDialogAnswersOnce) {
    const auto& c = GetParam();
    Ask("log out");
    EXPECT_EQ(alert.Theme(), 3);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], (std::vector<std::string>{"Attention", "Are you sure you want to log out?",
                                                             "Log Out", "Cancel"}));
    switch (c.answer) {
        case 0: alert.Choose("Log Out"); break;
        case 1: alert.Choose("Cancel"); break;
        case 2: alert.Dismiss(); break;
        // Differs from "Log Out" only in its case and still counts as a cancel, so the text has to
        // match exactly to confirm.
        default: alert.Choose("log out"); break;
    }
    EXPECT_EQ(answers, std::vector<std::string>{c.expected}) << c.name;
    // The question is already answered. Another tap, a dismissal and two frames for anything
    // delayed must leave the list at one entry.
    alert.Choose("Log Out");
    alert.Dismiss();
    frame.loop.Frames(2);
    EXPECT_EQ(answers.size(), 1u) << c.name << ": the callbacks were cleared";
}

INSTANTIATE_TEST_SUITE_P(Answers, ModalAnswerTest,
                         ::testing::Values(ModalAnswer{"positive", 0, "log out confirmed"},
                                           ModalAnswer{"negative", 1, "log out cancelled"},
                                           ModalAnswer{"dismissed", 2, "log out cancelled"},
                                           ModalAnswer{"other case", 3, "log out cancelled"}));

TEST_F(ShowNativeModalTest, ASecondDialogCancelsTheOneStillOpenAndTakesTheAnswer) {
    Ask("leave", "Leave");
    Ask("delete", "Delete");
    // Checked before any frame runs: the first caller is told during the second `Ask`, not at the
    // next update.
    EXPECT_EQ(answers, std::vector<std::string>{"leave cancelled"}) << "the replaced caller gets its button back";
    // Gives a delayed dismissal of the first question time to arrive. If it were taken for the
    // second one, "delete cancelled" would be added here.
    frame.loop.Frames(1);
    EXPECT_EQ(answers.size(), 1u) << "the replaced question's dismissal reaches nobody";
    alert.Choose("Delete");
    EXPECT_EQ(answers, (std::vector<std::string>{"leave cancelled", "delete confirmed"}));
}

TEST_F(ShowNativeModalTest, AConfirmationMayOpenTheNextDialogFromItsCallback) {
    // The confirm callback asks again while the first answer is still being handled. The modal
    // therefore has to let go of its old callbacks before it runs one, since clearing them
    // afterwards would wipe out those of the second question.
    modal.ShowAreYouSureConfirmModal("", "First?", "Ok", "Cancel", [this] { Ask("second", "Remove"); },
                                     [this] { answers.push_back("first cancelled"); });
    alert.Choose("Ok");
    EXPECT_TRUE(answers.empty());
    alert.Choose("Remove");
    EXPECT_EQ(answers, std::vector<std::string>{"second confirmed"});
}

TEST_F(ShowNativeModalTest, AnswersToAnotherAskersQuestionNeverRunTheDialogsCallbacks) {
    Ask("log out");
    // Goes straight to the alert and past the modal, so the modal learns only from the alert that
    // its question was replaced.
    const int other = alert.Show("", "Allow notifications?", "Allow", "Don't allow");
    frame.loop.Frames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"log out cancelled"}) << "its question left the screen";
    ASSERT_EQ(alert.OpenQuestion(), other);
    alert.Choose("Log Out");  // the same text as the dialog's positive button, but for the other question
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ShowNativeModalTest, EqualButtonTextsMakeEveryTapAConfirmation) {
    modal.ShowAreYouSureConfirmModal("", "Sure?", "Ok", "Ok", [this] { answers.push_back("confirmed"); },
                                     [this] { answers.push_back("cancelled"); });
    // An answer carries just the text, which here fits both buttons. The positive text wins, so a
    // caller who passes equal texts can get a cancel only by dismissal or replacement.
    alert.Choose("Ok");
    EXPECT_EQ(answers, std::vector<std::string>{"confirmed"});
}

TEST_F(ShowNativeModalTest, RestoresTheButtonHalfASecondOfGameTimeLaterUnlessItIsGone) {
    Engine::GameObject& kept = Engine::GameObject::Create("Kept");
    auto& keptButton = kept.AddComponent<Engine::Button>();
    Engine::GameObject& closed = Engine::GameObject::Create("Closed");
    auto& closedButton = closed.AddComponent<Engine::Button>();
    keptButton.SetInteractable(false);
    closedButton.SetInteractable(false);

    modal.RestoreButtonInteractivity(&keptButton);
    modal.RestoreButtonInteractivity(&closedButton);
    // Destroyed while its restore is still waiting, so the restore must notice that the button is
    // gone before touching it.
    closed.Destroy();
    // With a scale of 0 the two seconds that follow add no game time, although they are four times
    // the wait.
    frame.loop.Time().SetTimeScale(0);
    frame.loop.Step(2);
    EXPECT_FALSE(keptButton.Interactable()) << "the wait stands still while the app is paused";
    frame.loop.Time().SetTimeScale(1);
    // Game time is now 0.45 seconds, just short of the half second. The next 0.1 makes it 0.55 and
    // passes it.
    frame.loop.Step(0.45);
    EXPECT_FALSE(keptButton.Interactable());
    frame.loop.Step(0.1);
    EXPECT_TRUE(keptButton.Interactable());
    kept.Destroy();
}

TEST_F(ShowNativeModalTest, DisposeCancelsPendingRestoresAndStopsListening) {
    Engine::GameObject& object = Engine::GameObject::Create("Button");
    auto& button = object.AddComponent<Engine::Button>();
    button.SetInteractable(false);
    modal.RestoreButtonInteractivity(&button);
    Ask("leave", "Leave");
    modal.Dispose();
    // Twice the length of the wait, so a restore that had survived `Dispose` would have run by
    // now.
    frame.loop.Step(1);
    EXPECT_FALSE(button.Interactable());
    alert.Choose("Leave");
    // Empty also means no "leave cancelled": disposing drops an open question's callbacks without
    // calling either.
    EXPECT_TRUE(answers.empty());
    object.Destroy();
}

TEST(NativeModalEditorTest, ConfirmsAtOnce) {
    Korvane::Interactor::Mobile::Modal::NativeModalEditor editor;
    std::vector<std::string> answers;
    // The callbacks capture the local list by reference, which is fine because the confirmation
    // runs before this call returns.
    editor.ShowAreYouSureConfirmModal("", "Sure?", "Ok", "Cancel", [&] { answers.push_back("confirmed"); },
                                      [&] { answers.push_back("cancelled"); });
    EXPECT_EQ(answers, std::vector<std::string>{"confirmed"});
}

}  // namespace
