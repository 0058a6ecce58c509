#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "tests/support/DevServer.h"
#include "tests/support/LoopRig.h"

namespace TestSupport {

// The loopback game server on the loop rig, over real TLS: a test fixture that skips when node is not installed,
// resets the server before each test, and holds a real client on the loop that trusts the server's CA. Wait for
// the wire with PumpUntil, which follows real time.
class DevServerRig : public ::testing::Test, public virtual LoopRig {
protected:
    DevServerRig()
        : client(std::make_unique<Engine::HttpClient>(loop.Loop(), Engine::HttpClient::Options{server().CaFile()})) {}

    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
    }
    void TearDown() override { client.reset(); }

    static DevServer& server() { return DevServer::Shared(); }

    std::unique_ptr<Engine::HttpClient> client;
};

}  // namespace TestSupport
