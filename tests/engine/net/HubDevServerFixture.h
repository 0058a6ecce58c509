/*
 * Runs a hub connection against the shared loopback server and records what it reports. Make
 * creates the hub through the factory and subscribes handlers that append one string per event to
 * `events`; Has, Count and Ended search that list. The pump methods drive the client loop until
 * such a check holds. A test calls Make before ConnectAndWait, then uses Fault to disturb the
 * server and HubState to read what the server saw.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/net/HubConnectionFactory.h"
#include "tests/support/DevServerRig.h"
#include "tests/support/LogCapture.h"

namespace TestSupport {

// Real hub connections (curl for the negotiation, libwebsockets for the socket) to the loopback server's
// test hub "test/echo", with every event written down in order as in the unit tests.
class HubDevServerFixture : public DevServerRig {
protected:
    void SetUp() override {
        DevServerRig::SetUp();
        // A skip or fatal failure in the base returns here normally, so it has to be checked
        // before `client` is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        factory = std::make_unique<Engine::HubConnectionFactory>(*client, server.CaFile(), &loop.Loop());
    }

    void TearDown() override {
        // `hub` is null when a test never called Make. The frames after StartClose let the close
        // make progress before the hub is released, and the factory goes before the base tears
        // down the client and loop it was built on.
        if (hub) hub->StartClose();
        loop.Frames(3);
        hub.reset();
        factory.reset();
        DevServerRig::TearDown();
    }

    std::string HubUrl(const std::string& query = "") const {
        return server.BaseUrl() + "/test/echo" + (query.empty() ? "" : "?" + query);
    }

    void Make(const std::string& address) {
        // A second Make replaces the hub but keeps the recorded events, so tests that loop over
        // cases clear `events` themselves.
        hub = factory->Create(address);
        hub->OnConnected().Subscribe([this] { events.push_back("connected"); });
        hub->OnError().Subscribe([this](const std::string& e) { events.push_back("error:" + e); });
        hub->OnClosed().Subscribe([this] { events.push_back("closed"); });
        hub->OnReconnecting().Subscribe([this](const std::string& r) { events.push_back("reconnecting:" + r); });
        hub->OnReconnected().Subscribe([this] { events.push_back("reconnected"); });
        hub->OnRedirected().Subscribe([this](const Engine::HubRedirect& r) { events.push_back("redirected:" + r.to); });
    }

    // Waiting on the wire leaves the client's own timers quiet.
    bool PumpUntil(const std::function<bool()>& done, double realSeconds = 5) { return PumpQuietly(done, realSeconds); }

    // Frames whose virtual time follows the real time, for keep-alive scenarios where both ends' timers run.
    void PumpRealTime(double realSeconds) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            auto now = std::chrono::steady_clock::now();
            // Passes the measured time, not the nominal 2 ms, because a sleep can overrun and the
            // virtual clock would fall behind the server's.
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            if (now - start >= std::chrono::duration<double>(realSeconds)) return;
        }
    }

    bool Has(const std::string& event) const {
        // Matches a bare name or a name followed by a colon: "error" finds "error:x", while
        // "reconnect" does not find "reconnected".
        for (auto& e : events) {
            if (e == event || e.rfind(event + ":", 0) == 0) return true;
        }
        return false;
    }
    size_t Count(const std::string& kind) const {
        size_t n = 0;
        for (auto& e : events) n += (e == kind || e.rfind(kind + ":", 0) == 0) ? 1 : 0;
        return n;
    }
    bool Ended() const { return Has("closed") || Has("error"); }

    bool ConnectAndWait() {
        hub->StartConnect();
        // The pump also stops when the connection ends, so the second check tells success from an
        // early failure.
        return PumpUntil([this] { return Has("connected") || Ended(); }) && Has("connected");
    }

    nlohmann::json Fault(nlohmann::json body) const {
        // `body` is a copy, so adding the hub name leaves the caller's JSON unchanged.
        body["hub"] = "test/echo";
        return server.Post("/hub/fault", body);
    }
    nlohmann::json HubState() const { return server.Get("/hub/state?hub=test/echo"); }

    DevServer& server = DevServer::Shared();
    LogCapture logs;
    std::unique_ptr<Engine::HubConnectionFactory> factory;
    std::shared_ptr<Engine::IHubConnection> hub;
    std::vector<std::string> events;
};

}  // namespace TestSupport
