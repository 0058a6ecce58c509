/*
 * Checks how the time left is split into days, hours and minutes, and when the label shows it. The
 * first test calls the static formatter directly. The second drives a live component through the
 * loop and changes the time left behind its back, so that stale text shows that no refresh has
 * happened yet.
 */
#include <gtest/gtest.h>

#include "frame/delivery/decoration/UICountdown.h"
#include "tests/frame/widgets/WidgetScene.h"

using Korvane::Delivery::UICountdown;
using namespace std::chrono;

namespace {

// Returns whatever the test last put into left and never counts down by itself, so a changed label
// always comes from a refresh.
struct FixedEnd final : Korvane::Entity::ITimeToEndCycle {
    Korvane::Entity::TimeSpan left{};
    Korvane::Entity::TimeSpan TimeToEndCycle() const override { return left; }
};

TEST(UICountdown, TextFillsDaysHoursAndMinutesOfTheTimeLeft) {
    struct Case {
        Korvane::Entity::TimeSpan left;
        const char* expected;
    };
    // Worked example: 51 h 4 min 59 s is 2 days (48 h) and 3 h, with the 59 s dropped. Negative
    // times are cut towards zero and each part keeps its sign, so minus 90 minutes gives 0D -1H
    // -30M and not a borrowed day.
    const Case cases[] = {
        {hours(51) + minutes(4) + seconds(59), "2D 3H 4M UNTIL PLAYER WITH MOST VICTORIES WINS"},
        {minutes(59), "0D 0H 59M UNTIL PLAYER WITH MOST VICTORIES WINS"},
        {hours(24 * 6 + 23) + minutes(59), "6D 23H 59M UNTIL PLAYER WITH MOST VICTORIES WINS"},
        {seconds(0), "0D 0H 0M UNTIL PLAYER WITH MOST VICTORIES WINS"},
        {-(hours(1) + minutes(30)), "0D -1H -30M UNTIL PLAYER WITH MOST VICTORIES WINS"},
        {-hours(49), "-2D -1H 0M UNTIL PLAYER WITH MOST VICTORIES WINS"},
    };
    for (const auto& c : cases) EXPECT_EQ(UICountdown::CountdownText(c.left), c.expected);
}

TEST(UICountdown, TextChangesOnlyAtRefreshAtMostAMinuteApart) {
    WidgetTests::WidgetScene scene;
    auto& root = scene.Root("Countdown", Engine::TransformKind::Rect);
    auto& label = root.AddComponent<Engine::Text>();
    auto& countdown = root.AddComponent<UICountdown>();
    auto end = std::make_shared<FixedEnd>();
    end->left = hours(51) + minutes(4);
    countdown.text = &label;
    countdown.Game = end;

    scene.loop.Step(120);
    EXPECT_EQ(label.GetText(), "") << "nothing before it may count";
    countdown.CanCountdown = true;
    countdown.Refresh();
    EXPECT_EQ(label.GetText(), "2D 3H 4M UNTIL PLAYER WITH MOST VICTORIES WINS");
    end->left = minutes(3);
    // Half a second short of a minute after Refresh the old text stands; the next 0.6 s makes 60.1
    // s and brings the new one.
    scene.loop.Step(59.5);
    EXPECT_EQ(label.GetText(), "2D 3H 4M UNTIL PLAYER WITH MOST VICTORIES WINS");
    scene.loop.Step(0.6);
    EXPECT_EQ(label.GetText(), "0D 0H 3M UNTIL PLAYER WITH MOST VICTORIES WINS");

    // A new value, so a refresh during the two inactive minutes would show as 1M in place of 3M.
    end->left = minutes(1);
    root.SetActive(false);
    scene.loop.Step(120);
    EXPECT_EQ(label.GetText(), "0D 0H 3M UNTIL PLAYER WITH MOST VICTORIES WINS") << "inactive: no counting";
}

}  // namespace
