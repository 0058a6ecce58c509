#include <gtest/gtest.h>

#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Gateway::NativeAlertDesktop;

class RecordingPresenter final : public Korvane::Gateway::INativeAlertPresenter {
public:
    void Present(const std::string& title, const std::string& message, const std::string& positive,
                 const std::string& negative) override {
        shown.push_back(title + "|" + message + "|" + positive + "|" + negative);
    }
    std::vector<std::string> shown;
};

TEST(NativeAlertDesktopTest, AsksThroughThePresenterOrCountsAsDismissedOnTheNextFrame) {
    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    NativeAlertDesktop alert;
    int dismissals = 0;
    std::vector<std::string> chosen;
    auto a = alert.OnDismissed().Subscribe([&] { ++dismissals; });
    auto b = alert.OnButtonClicked().Subscribe([&](const std::string& text) { chosen.push_back(text); });

    alert.Show("", "Leave?", "Leave", "Cancel");
    EXPECT_EQ(dismissals, 0) << "not within the caller's call";
    loop.Frames(1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(logs.Contains("[NativeAlert]"));

    RecordingPresenter presenter;
    alert.SetPresenter(&presenter);
    alert.Show("Attention", "Log out?", "Log Out", "Cancel");
    ASSERT_EQ(presenter.shown, (std::vector<std::string>{"Attention|Log out?|Log Out|Cancel"}));
    alert.Choose("Log Out");
    loop.Frames(1);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Log Out"}));
    EXPECT_EQ(dismissals, 1);
    a.Dispose();
    b.Dispose();
}

}  // namespace
