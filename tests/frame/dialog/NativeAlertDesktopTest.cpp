/*
 * Tests the desktop alert with and without a presenter to draw its questions. Show returns a tag
 * for the question, and the answer arrives later through one of two observables, which Answers
 * merges into a single ordered list. Dismissals that arise from Show itself, for lack of a
 * presenter or through replacement, wait for the next frame of the loop. Choose and Dismiss speak
 * for the question currently on screen.
 */
#include <gtest/gtest.h>

#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Gateway::NativeAlertChoice;
using Korvane::Gateway::NativeAlertDesktop;

class RecordingPresenter final : public Korvane::Gateway::INativeAlertPresenter {
public:
    void Present(const std::string& title, const std::string& message, const std::string& positive,
                 const std::string& negative) override {
        shown.push_back(title + "|" + message + "|" + positive + "|" + negative);
    }
    std::vector<std::string> shown;
};

// The callbacks capture this, so an instance must stay where it was constructed.
struct Answers {
    explicit Answers(NativeAlertDesktop& alert)
        : a(alert.OnDismissed().Subscribe([this](int q) { events.push_back("dismissed " + std::to_string(q)); })),
          b(alert.OnButtonClicked().Subscribe([this](const NativeAlertChoice& c) {
              events.push_back(std::to_string(c.question) + " " + c.buttonText);
          })) {}
    // Declared before the subscriptions: the list exists before anything can be delivered and is
    // destroyed only after both have ended.
    std::vector<std::string> events;
    Engine::Subscription a, b;
};

TEST(NativeAlertDesktopTest, AsksThroughThePresenterOrCountsAsDismissedOnTheNextFrame) {
    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    NativeAlertDesktop alert;
    Answers answers(alert);

    const int first = alert.Show("", "Leave?", "Leave", "Cancel");
    // Tags start above 0, which OpenQuestion uses for no question.
    EXPECT_GT(first, 0);
    EXPECT_TRUE(answers.events.empty()) << "not within the caller's call";
    loop.Frames(1);
    EXPECT_EQ(answers.events, std::vector<std::string>{"dismissed " + std::to_string(first)});
    EXPECT_TRUE(logs.Contains("[NativeAlert]"));

    RecordingPresenter presenter;
    alert.SetPresenter(&presenter);
    const int second = alert.Show("Attention", "Log out?", "Log Out", "Cancel");
    EXPECT_GT(second, first) << "every question has a tag of its own";
    ASSERT_EQ(presenter.shown, (std::vector<std::string>{"Attention|Log out?|Log Out|Cancel"}));
    alert.Choose("Log Out");
    // The first choice closed the question, so the repeat has nothing to answer. The total of 2 is
    // the earlier dismissal plus this one choice.
    alert.Choose("Log Out");
    loop.Frames(1);
    EXPECT_EQ(answers.events.size(), 2u) << "one answer per question";
    EXPECT_EQ(answers.events.back(), std::to_string(second) + " Log Out");
}

TEST(NativeAlertDesktopTest, ANewQuestionReplacesTheOneOnScreenWhichHearsItsDismissalNextFrame) {
    TestSupport::TestLoop loop;
    NativeAlertDesktop alert;
    RecordingPresenter presenter;
    alert.SetPresenter(&presenter);
    Answers answers(alert);

    const int push = alert.Show("", "Allow notifications?", "Allow", "Don't allow");
    const int leave = alert.Show("", "Leave?", "Leave", "Cancel");
    EXPECT_TRUE(answers.events.empty());
    EXPECT_EQ(alert.OpenQuestion(), leave);
    loop.Frames(1);
    EXPECT_EQ(answers.events, std::vector<std::string>{"dismissed " + std::to_string(push)});
    alert.Dismiss();
    // Heard at once without a frame, unlike the dismissal caused by replacement above.
    EXPECT_EQ(answers.events.back(), "dismissed " + std::to_string(leave));
    EXPECT_EQ(alert.OpenQuestion(), 0);
    alert.Dismiss();
    EXPECT_EQ(answers.events.size(), 2u) << "nothing on screen, nothing answered";
}

}  // namespace
