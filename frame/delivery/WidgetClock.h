#pragma once
#include "engine/core/MainLoop.h"

namespace Korvane::Delivery {

// The frame clock the widgets animate by: scaled game time, so decorations stand still while the app has
// lost focus (time scale 0).
struct WidgetClock {
    static double DeltaTime() {
        auto* loop = Engine::MainLoop::CurrentOrNull();
        return loop ? loop->GetTime().DeltaTime() : 0.0;
    }
    static double GameTime() {
        auto* loop = Engine::MainLoop::CurrentOrNull();
        return loop ? loop->GetTime().GameTime() : 0.0;
    }
    static Engine::Scheduler& Scheduler() { return Engine::MainLoop::Current().GetScheduler(); }
};

}  // namespace Korvane::Delivery
