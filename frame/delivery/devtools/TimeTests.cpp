/*
 * Counts down once by summing frame times and once against a fixed real-time target, showing both
 * each frame.
 */
#include "frame/delivery/devtools/TimeTests.h"

#include <cmath>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/ui/Text.h"

namespace Korvane::Delivery {
namespace {
// Rounds up, so 59.2 shows "60" and "0" appears only when the time has run out.
std::string SecondsText(double left) { return left > 0 ? std::to_string(int(std::ceil(left))) : "0"; }
}  // namespace

void TimeTests::Start() {
    timeLeft = Seconds;
    realtimeTarget = Engine::MainLoop::Current().GetTime().RealtimeSinceStartup() + Seconds;
}

void TimeTests::Update() {
    const auto& time = Engine::MainLoop::Current().GetTime();
    timeLeft -= time.DeltaTime();
    if (timeLabel) timeLabel->SetText(SecondsText(timeLeft));
    if (realtimeLabel) realtimeLabel->SetText(SecondsText(realtimeTarget - time.RealtimeSinceStartup()));
}

}  // namespace Korvane::Delivery
