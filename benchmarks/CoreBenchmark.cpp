// An idle frame with many pending timers and subscribers, and a preferences write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Subject.h"
#include "engine/core/VirtualClock.h"
#include "engine/prefs/SqlitePreferences.h"

static void IdleFrameWith1000TimersAnd100Subscribers(benchmark::State& state) {
    Engine::VirtualClock clock;
    Engine::MainLoop loop(clock);
    std::vector<Engine::Subscription> keep;
    // The timers fall due from 1e9 seconds on while a frame advances 1/60 s, so none fires and all
    // 1000 stay pending while frames are measured. The subscriptions are kept in a vector that
    // outlives the loop below.
    for (int i = 0; i < 1000; ++i) keep.push_back(loop.GetScheduler().After(1e9 + i, [] {}));
    Engine::Subject<int> subject;
    int sink = 0;
    for (int i = 0; i < 100; ++i) keep.push_back(subject.Subscribe([&sink](int v) { sink += v; }));
    for (auto _ : state) {
        loop.Frame(1.0 / 60);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(IdleFrameWith1000TimersAnd100Subscribers);

static void PreferencesSetAndSave(benchmark::State& state) {
    // The process id keeps benchmark processes that run at the same time out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block destroys prefs before remove_all deletes the directory that holds its
        // database.
        Engine::SqlitePreferences prefs(dir / "p.db");
        int64_t n = 0;
        for (auto _ : state) {
            // The number grows each time, so no save repeats the value before it.
            prefs.SetInt("counter", ++n);
            prefs.Save();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(PreferencesSetAndSave);
