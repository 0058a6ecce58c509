// Messages per second received and parsed by our hub client and by the official JavaScript client from the
// same loopback stream of small server invocations, with the resident memory of each process, side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/net/HubConnectionFactory.h"
#include "tests/support/DevServer.h"
#include "tests/support/TestLoop.h"

extern char** environ;

namespace {

constexpr int Messages = 100000;
constexpr int PerFrame = 100;
constexpr int Rounds = 3;

// The second field of statm counts resident pages, not bytes, hence the multiplication: 5000 pages
// of 4096 bytes give 20480000. If the file cannot be read the result is 0.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs the JavaScript client as a child process (no shell) and returns its JSON line.
nlohmann::json RunJsClient(const std::string& hubUrl, const std::string& controlUrl) {
    // The child's standard output goes into this pipe: out[1] becomes its stdout, out[0] stays
    // with the parent for reading.
    int out[2];
    if (pipe(out) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = std::string(KORVANE_SOURCE_DIR) + "/benchmarks/hub-receive-js.js";
    std::string count = std::to_string(Messages);
    std::string perFrame = std::to_string(PerFrame);
    std::string rounds = std::to_string(Rounds);
    std::string node = "node";
    // The argument order is a contract with the script: hub URL, control URL, message count,
    // invocations per frame, rounds. posix_spawnp wants mutable char pointers and a closing null.
    // The strings above own the memory, so they must live until the spawn call returns.
    std::vector<char*> argv = {node.data(), script.data(), const_cast<char*>(hubUrl.c_str()),
                               const_cast<char*>(controlUrl.c_str()), count.data(), perFrame.data(), rounds.data(),
                               nullptr};
    pid_t pid = 0;
    // Looks node up on the PATH. The error comes back as the return value, so rc is tested and not
    // errno.
    int rc = posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading. While it stayed open, read would
    // never report end of file and the loop below would hang after the child had exited.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return nullptr;
    }
    // Reads to end of file before waiting for the child. The other way round, a child with more
    // output than the pipe holds would block on its write while the parent blocked in waitpid.
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // With exceptions turned off, empty or malformed output yields a discarded value, which is
    // turned into null. Callers therefore see one failure value for a failed pipe, a failed spawn
    // and bad output.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

void HubReceiveOursVersusJavaScript(benchmark::State& state) {
    TestSupport::DevServer server;
    if (!server.Started()) {
        state.SkipWithError(("devserver did not start: " + server.Failure()).c_str());
        return;
    }
    const std::string hubUrl = server.HttpUrl() + "/test/echo";
    const std::string controlUrl = "http://127.0.0.1:" + std::to_string(server.ControlPort());
    for (auto _ : state) {
        TestSupport::TestLoop loop;
        Engine::HttpClient http(loop.Loop());
        Engine::HubConnectionFactory factory(http, std::string(), &loop.Loop());
        auto hub = factory.Create(hubUrl);
        bool connected = false;
        hub->OnConnected().Subscribe([&] { connected = true; });
        int received = 0;
        int64_t checksum = 0;
        // The handler counts invocations and adds up argument sizes. The locals it captures by
        // reference are declared before sub, so they outlive the subscription.
        auto sub = hub->On("Bench", [&](const std::string& args) {
            ++received;
            checksum += static_cast<int64_t>(args.size());
        });
        hub->StartConnect();
        // Connecting makes progress only while frames run, so the wait drives the loop itself, for
        // at most 10 seconds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!connected && std::chrono::steady_clock::now() < deadline) loop.Frame(0.0001);
        if (!connected) {
            state.SkipWithError("our client did not connect");
            return;
        }
        // The best of a few rounds on each side: the machine is shared, and the best round is the one least
        // disturbed by others.
        double ourRate = 0;
        for (int round = 0; round < Rounds; ++round) {
            // The count starts again for each round. The round before ended only once all its
            // messages had arrived, so none of them can spill into this one.
            received = 0;
            // The clock starts before the post, so the time of the request counts towards the
            // rate.
            auto start = std::chrono::steady_clock::now();
            // One post asks for the whole stream: 100000 invocations at 100 per WebSocket message
            // make 1000 messages on the wire.
            server.Post("/hub/push", {{"hub", "test/echo"},
                                      {"target", "Bench"},
                                      {"arguments", {7, "small"}},
                                      {"repeat", Messages},
                                      {"perFrame", PerFrame}});
            deadline = start + std::chrono::seconds(60);
            while (received < Messages && std::chrono::steady_clock::now() < deadline) loop.Frame(0.0001);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (received < Messages) {
                state.SkipWithError("our client did not receive the whole stream");
                return;
            }
            // For example, 100000 messages in 0.5 s give 200000 per second, which replaces the
            // best so far only if it is higher.
            ourRate = std::max(ourRate, received / seconds);
        }
        // Memory is read while our connection is still open and before the JavaScript client is
        // started.
        const long ourRss = ResidentBytes();
        benchmark::DoNotOptimize(checksum);
        // The three frames give the close a chance to proceed before the other client takes its
        // turn.
        hub->StartClose();
        loop.Frames(3);

        auto js = RunJsClient(hubUrl, controlUrl);
        const double jsRate = js.is_object() ? js.value("rate", 0.0) : 0.0;
        state.counters["ours_msgs_per_s"] = ourRate;
        state.counters["js_msgs_per_s"] = jsRate;
        // When the JavaScript client gave no result its rate is 0, and the ratio is reported as 0
        // instead of dividing by it.
        state.counters["ratio"] = jsRate > 0 ? ourRate / jsRate : 0;
        state.counters["ours_rss_MB"] = ourRss / 1e6;
        state.counters["js_rss_MB"] = js.is_object() ? js.value("rssBytes", 0.0) / 1e6 : 0;
        std::printf("hub stream of %d invocations (%d per WebSocket message): ours %.0f msg/s, RSS %.1f MB; "
                    "JavaScript client %.0f msg/s, RSS %.1f MB; ratio %.2f\n",
                    Messages, PerFrame, ourRate, ourRss / 1e6, jsRate,
                    js.is_object() ? js.value("rssBytes", 0.0) / 1e6 : 0.0, jsRate > 0 ? ourRate / jsRate : 0.0);
    }
}
// A single iteration is enough, because the body repeats the stream itself and also starts a child
// process.
BENCHMARK(HubReceiveOursVersusJavaScript)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#include "engine/net/HubProtocol.h"

namespace {

// Reading one small invocation record, the client's cost per message apart from the socket.
void HubReadInvocationRecord(benchmark::State& state) {
    // The same target and arguments as in the stream above, so the two results can be set against
    // each other.
    const std::string record = R"({"type":1,"target":"Bench","arguments":[7,"small"]})";
    for (auto _ : state) {
        auto m = Engine::HubProtocol::ReadMessage(record);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(HubReadInvocationRecord);

}  // namespace
