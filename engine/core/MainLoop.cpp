/*
 * Drives the app frame by frame: Frame advances time, then runs the registered pumps in order with
 * the scheduler's update slotted in among them. Loops form a stack through previous, and the
 * newest is the current one. Focus, pause and quit are passed on as streams.
 */
#include "engine/core/MainLoop.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"MainLoop"};

MainLoop* current = nullptr;
uint64_t loopsMade = 0;
}

// The scheduler is built from time, so time must stay declared before it.
MainLoop::MainLoop(IClock& clock) : clock(&clock), serial(++loopsMade), scheduler(time) {
    previous = current;
    current = this;
}

MainLoop::~MainLoop() {
    scheduler.CancelAll();
    if (current == this) current = previous;
}

MainLoop& MainLoop::Current() {
    if (!current) {
        ClassLog.Error("no main loop exists");
        std::abort();
    }
    return *current;
}

MainLoop* MainLoop::CurrentOrNull() { return current; }

void MainLoop::Frame(double deltaSeconds) {
    time.Advance(deltaSeconds);
    bool schedulerRan = false;
    // The copy lets pumps add or remove others while running: a new one first runs next frame, and
    // a removed one is skipped by its flag.
    auto snapshot = pumps;
    for (auto& pump : snapshot) {
        // With pumps at 0 and 200, the scheduler updates between them; with none at 100 or above,
        // it updates after the loop.
        if (!schedulerRan && pump->order >= static_cast<int>(PumpOrder::Scheduler)) {
            scheduler.Update();
            schedulerRan = true;
        }
        if (pump->removed) continue;
        RunGuarded(pump->name.c_str(), pump->fn);
    }
    if (!schedulerRan) scheduler.Update();
}

Subscription MainLoop::AddPump(PumpOrder order, std::string name, std::function<void()> fn) {
    auto pump = std::make_shared<Pump>(Pump{static_cast<int>(order), ++pumpSequence, std::move(name), std::move(fn)});
    pumps.push_back(pump);
    std::stable_sort(pumps.begin(), pumps.end(), [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->sequence < b->sequence;
    });
    std::weak_ptr<Pump> weak = pump;
    return Subscription([this, weak, alive = life.Watch()] {
        auto p = weak.lock();
        // A subscription may outlive the loop, so this is touched only while the loop is alive.
        if (!p || !alive.Alive()) return;
        p->removed = true;
        std::erase_if(pumps, [&](const std::shared_ptr<Pump>& x) { return x == p; });
    });
}

void MainLoop::SetFocus(bool value) {
    focused = value;
    onFocus.OnNext(value);
}

void MainLoop::SetPaused(bool paused) { onPause.OnNext(paused); }

void MainLoop::RequestQuit() {
    if (quitRequested) return;
    // Set before notifying, so a subscriber that requests quit again causes no second
    // notification.
    quitRequested = true;
    onQuit.OnNext(Unit{});
}

}  // namespace Engine
