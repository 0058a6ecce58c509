/*
 * Runs timers and frame callbacks from Update, which handles frame callbacks first, then game
 * timers, then real-time timers. Each entry is a shared Item: the containers own it, while the
 * returned handle holds a weak reference and marks it cancelled. Timers sit in one ordered map per
 * clock, so the earliest is always at the front. Update takes entries out or copies the list
 * before it calls them, because a callback may add or cancel others.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/CallbackGuard.h"

namespace Engine {
namespace {
// Frame times are sums of float steps; a timer due within this margin of now counts as due.
constexpr double Epsilon = 1e-7;
}  // namespace

double Scheduler::Now(TimeKind kind) const {
    return kind == TimeKind::Game ? time.GameTime() : time.RealtimeSinceStartup();
}

Subscription Scheduler::Schedule(double due, std::shared_ptr<Item> item) {
    // The growing sequence number makes each key unique, so timers with equal due times do not
    // displace each other and fire in the order they were queued.
    item->key = Key{due, ++sequence};
    auto& map = item->kind == TimeKind::Game ? timers : realTimers;
    map.emplace(item->key, item);
    std::weak_ptr<Item> weak = item;
    return Subscription([this, weak, alive = life.Watch()] {
        // Checked before any member is touched, since the handle may outlive the scheduler that
        // this points to.
        if (!alive.Alive()) return;
        if (auto it = weak.lock()) {
            it->cancelled = true;
            auto& m = it->kind == TimeKind::Game ? timers : realTimers;
            // Uses the item's present key, which Update renews at each tick, so a repeating timer
            // is found wherever it now stands.
            m.erase(it->key);
        }
    });
}

Subscription Scheduler::After(double seconds, std::function<void()> fn, TimeKind kind, const Lifetime* owner) {
    auto item = std::make_shared<Item>();
    item->fn = std::move(fn);
    item->kind = kind;
    if (owner) item->owner = owner->Watch();
    // A zero or negative delay is due at once, but still waits for Update to reach it.
    return Schedule(Now(kind) + (seconds > 0 ? seconds : 0), std::move(item));
}

Subscription Scheduler::Every(double period, std::function<void()> fn, TimeKind kind, const Lifetime* owner) {
    auto item = std::make_shared<Item>();
    item->fn = std::move(fn);
    item->kind = kind;
    // The lower bound keeps the due time moving forward; with a period of 0 the timer loop in
    // Update would find the same timer due forever.
    item->period = period > 1e-6 ? period : 1e-6;
    item->repeat = true;
    if (owner) item->owner = owner->Watch();
    const double due = Now(kind) + item->period;
    return Schedule(due, std::move(item));
}

Subscription Scheduler::AddFrameCallback(std::shared_ptr<Item> item) {
    item->addedFrame = time.FrameCount();
    frameCallbacks.push_back(item);
    std::weak_ptr<Item> weak = item;
    return Subscription([this, weak, alive = life.Watch()] {
        if (!alive.Alive()) return;
        if (auto it = weak.lock()) {
            it->cancelled = true;
            std::erase_if(frameCallbacks, [&](const std::shared_ptr<Item>& x) { return x == it; });
        }
    });
}

Subscription Scheduler::NextFrame(std::function<void()> fn, const Lifetime* owner) {
    auto item = std::make_shared<Item>();
    item->fn = std::move(fn);
    if (owner) item->owner = owner->Watch();
    return AddFrameCallback(std::move(item));
}

Subscription Scheduler::EveryFrame(std::function<void()> fn, const Lifetime* owner) {
    auto item = std::make_shared<Item>();
    item->fn = std::move(fn);
    item->repeat = true;
    if (owner) item->owner = owner->Watch();
    return AddFrameCallback(std::move(item));
}

void Scheduler::Update() {
    // Frame callbacks first: those added during this frame wait for the next one.
    if (!frameCallbacks.empty()) {
        // The copy keeps the iteration valid and the items alive while callbacks change the list.
        auto snapshot = frameCallbacks;
        int64_t frame = time.FrameCount();
        for (auto& item : snapshot) {
            // An item added in frame 7 is skipped by an Update in frame 7 and first runs in frame
            // 8. The flag also stops items cancelled by an earlier callback of this pass.
            if (item->cancelled || item->addedFrame >= frame) continue;
            if (OwnerGone(*item)) {
                item->cancelled = true;
                continue;
            }
            if (!item->repeat) item->cancelled = true;
            RunGuarded("Scheduler frame callback", item->fn);
        }
        std::erase_if(frameCallbacks, [](const std::shared_ptr<Item>& x) { return x->cancelled; });
    }
    for (TimeKind kind : {TimeKind::Game, TimeKind::Real}) {
        auto& map = kind == TimeKind::Game ? timers : realTimers;
        const double now = Now(kind);
        // Fire in key order; timers added while firing join only when already due.
        while (!map.empty()) {
            // The front is read anew each turn, because the last callback may have added or erased
            // timers.
            auto it = map.begin();
            if (it->first.first > now + Epsilon) break;
            auto item = it->second;
            map.erase(it);
            if (item->cancelled) continue;
            if (OwnerGone(*item)) {
                item->cancelled = true;
                continue;
            }
            if (item->repeat) {
                // The next due time counts from the last due time, not from now, so ticks do not
                // drift. With period 0.5 and a first due time of 0.5, an Update at 1.6 fires for
                // 0.5, 1.0 and 1.5 and leaves 2.0 queued. Queuing before the call lets the
                // callback cancel its own timer.
                item->key = Key{item->key.first + item->period, ++sequence};
                map.emplace(item->key, item);
            } else {
                item->cancelled = true;
            }
            RunGuarded("Scheduler timer", item->fn);
        }
    }
}

void Scheduler::CancelAll() {
    for (auto* map : {&timers, &realTimers}) {
        for (auto& [key, item] : *map) item->cancelled = true;
        map->clear();
    }
    // Clearing the list is not enough when a frame callback calls this: Update still walks its
    // copy and skips the rest by this flag.
    for (auto& item : frameCallbacks) item->cancelled = true;
    frameCallbacks.clear();
}

}  // namespace Engine
