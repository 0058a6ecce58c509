#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"

namespace Engine {

// Which clock a timer follows: scaled game time (stands still at time scale 0) or real time.
enum class TimeKind { Game, Real };

// Timers, intervals, next-frame and per-frame callbacks, all run from Update on the main loop. Every call
// returns a handle that cancels it; one tied to an owner's Lifetime dies with it. Timers that fall due in
// the same frame fire in the order of their due times, equal times in the order they were created. A callback
// that throws is logged as an exception and the frame goes on.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Subscription After(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                       const Lifetime* owner = nullptr);
    // Fires every period; the first tick comes one period from now. Missed ticks of a long frame are caught up.
    Subscription Every(double period, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                       const Lifetime* owner = nullptr);
    // Runs once at the next frame's Update (never within the frame that asked).
    Subscription NextFrame(std::function<void()> fn, const Lifetime* owner = nullptr);
    // Runs at every Update from the next frame on, until cancelled.
    Subscription EveryFrame(std::function<void()> fn, const Lifetime* owner = nullptr);

    void Update();
    // Cancels everything pending (the soft reboot).
    void CancelAll();

    size_t PendingTimers() const { return timers.size(); }
    size_t FrameCallbacks() const { return frameCallbacks.size(); }
    double Now(TimeKind kind) const;

private:
    struct Item {
        std::function<void()> fn;
        Lifetime::Watcher owner;
        TimeKind kind = TimeKind::Game;
        double period = 0;  // 0: one-shot
        bool cancelled = false;
        bool repeat = false;
        int64_t addedFrame = 0;
        std::pair<double, uint64_t> key{};
    };
    using Key = std::pair<double, uint64_t>;

    Subscription Schedule(double due, std::shared_ptr<Item> item);
    Subscription AddFrameCallback(std::shared_ptr<Item> item);
    static bool OwnerGone(const Item& item) { return item.owner.Tied() && !item.owner.Alive(); }

    const Time& time;
    uint64_t sequence = 0;
    std::map<Key, std::shared_ptr<Item>> timers;  // game and real-time timers, keyed per clock below
    std::map<Key, std::shared_ptr<Item>> realTimers;
    std::vector<std::shared_ptr<Item>> frameCallbacks;
    Lifetime life;  // handles that outlive the scheduler do nothing
};

}  // namespace Engine
