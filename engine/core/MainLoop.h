#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/IClock.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Subject.h"
#include "engine/core/Time.h"

namespace Engine {

// The order in which the per-frame services run inside one frame.
enum class PumpOrder : int {
    Network = 0,     // HTTP and hub transports deliver their callbacks
    Input = 50,      // pointer and keyboard events
    Scheduler = 100, // timers, intervals, next-frame calls
    Scene = 200,     // component start and update
    Tween = 300,
    LateScene = 400, // deferred destruction, scene loads
    Render = 500,
};

// One frame of the app: advances time, then runs every per-frame service in PumpOrder. Everything of the app
// runs from here, on the main thread. The loop that exists last is Current(); engine services find their
// clock and scheduler through it.
class MainLoop {
public:
    explicit MainLoop(IClock& clock);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    static MainLoop& Current();
    static MainLoop* CurrentOrNull();

    void Frame(double deltaSeconds);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Scheduler& GetScheduler() { return scheduler; }
    IClock& Clock() { return *clock; }
    // Unique for the run: a later loop may sit at a former loop's address, never share its serial.
    uint64_t Serial() const { return serial; }
    void SetClock(IClock& c) { clock = &c; }

    Subscription AddPump(PumpOrder order, std::string name, std::function<void()> fn);

    // Application life: focus and pause notifications, quit.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    void RequestQuit();
    bool HasFocus() const { return focused; }
    bool QuitRequested() const { return quitRequested; }
    const Observable<bool>& OnFocusChanged() const { return onFocus; }
    const Observable<bool>& OnPauseChanged() const { return onPause; }
    const Observable<Unit>& OnQuit() const { return onQuit; }

private:
    struct Pump {
        int order;
        uint64_t sequence;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };

    IClock* clock;
    uint64_t serial;
    Time time;
    Scheduler scheduler;
    std::vector<std::shared_ptr<Pump>> pumps;
    uint64_t pumpSequence = 0;
    bool focused = true;
    bool quitRequested = false;
    Subject<bool> onFocus;
    Subject<bool> onPause;
    Subject<Unit> onQuit;
    MainLoop* previous = nullptr;
    Lifetime life;
};

}  // namespace Engine
