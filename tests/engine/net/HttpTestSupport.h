#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/DevServer.h"
#include "tests/support/TestLoop.h"

namespace HttpTests {

// A client on a virtual-clock loop that trusts the test server's CA. Pumping follows real time while waiting
// for the wire, so the client's timeouts only run out when a test steps virtual time on purpose.
class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
        client = std::make_unique<Engine::HttpClient>(loop.Loop(),
                                                      Engine::HttpClient::Options{server().CaFile()});
    }
    void TearDown() override { client.reset(); }

    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    // Frames until done() holds, for at most `seconds` of real time; false when it never held.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::duration<double>(seconds)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            now = std::chrono::steady_clock::now();
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }

    TestSupport::TestLoop loop;
    std::unique_ptr<Engine::HttpClient> client;
};

}  // namespace HttpTests
