/*
 * Writes the time left in the cycle into a text. Update gathers frame time in `timer` and calls
 * Refresh when an interval is full; a direct call to Refresh restarts the interval too.
 */
#include "frame/delivery/decoration/UICountdown.h"

#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

std::string UICountdown::CountdownText(Entity::TimeSpan left) {
    using namespace std::chrono;
    // Parts truncated towards zero, so a passed end gives zero or negative parts rather than wrapping.
    const int64_t total = left.count();
    const int64_t day = duration_cast<microseconds>(hours(24)).count();
    const int64_t hour = duration_cast<microseconds>(hours(1)).count();
    const int64_t minute = duration_cast<microseconds>(minutes(1)).count();
    std::string out = Format;
    auto put = [&](const char* slot, int64_t value) {
        auto at = out.find(slot);
        if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
    };
    // For 26 hours and 5 minutes the parts are 1, 2 and 5; leftover seconds are dropped.
    put("{0}", total / day);
    put("{1}", (total % day) / hour);
    put("{2}", (total % hour) / minute);
    return out;
}

void UICountdown::Refresh() {
    timer = 0;
    if (!Game) return;
    if (text) text->SetText(CountdownText(Game->TimeToEndCycle()));
}

void UICountdown::Update() {
    if (!CanCountdown) return;
    timer += WidgetClock::DeltaTime();
    // The small margin keeps rounding in the summed frame times from delaying the refresh by a
    // frame.
    if (timer >= RefreshSeconds - 1e-9) Refresh();
}

}  // namespace Korvane::Delivery
