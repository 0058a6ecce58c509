/*
 * Runs a HubConnection against a scripted server built from a fake HTTP client, fake sockets and a
 * loop stepped by hand. Run collects input bytes and turns control bytes into calls on Server,
 * which delivers frames, drops the socket or moves time on. Each invocation owns a counter that
 * its callbacks raise, and the counters are checked once the connection has been closed.
 */
#include "fuzz/HubStreamFuzzTarget.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HubConnection.h"
#include "fuzz/FuzzCheck.h"
#include "tests/engine/net/HubTestTransport.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TestLoop.h"

namespace Fuzz {
namespace {

constexpr const char* Negotiation =
    R"({"negotiateVersion":1,"connectionId":"id","connectionToken":"token",)"
    R"("availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})";

class Server {
public:
    Server() {
        Engine::Log::SetDiagnosticSinkEnabled(false);
        hub = Engine::HubConnection::Create("https://hub.test/gameplay/game?gameId=1", http, sockets, loop.Loop());
        hub->SetReconnectPolicy({0.0, 1.0, std::nullopt});
        // Handlers that act on the connection while it raises them, as the gateways do.
        for (const char* method : {"MatchFound", "MatchStateChange", "NotifyLobbyStateChanged", "GameOver"}) {
            // Arguments holding both words close first and invoke second, so a call made on a
            // closing connection must be answered as well.
            subscriptions.push_back(hub->On(method, [this](const std::string& arguments) {
                received += arguments.size();
                if (arguments.find("close") != std::string::npos) hub->StartClose();
                if (arguments.find("invoke") != std::string::npos) Invoke();
            }));
        }
        subscriptions.push_back(hub->AddMessageHandler([](const Engine::HubMessage& message) {
            return message.target != "Swallowed";
        }));
        hub->StartConnect();
        Serve();
        // These calls are made before Run has delivered a single input byte, so the handshake
        // reply is still outstanding.
        Invoke();
        Invoke();
    }

    ~Server() { Engine::Log::SetDiagnosticSinkEnabled(true); }

    // Answers negotiations and opens sockets as a well-behaved server would, so the bytes reach the handshake.
    void Serve() {
        // One pass is not enough: a negotiation has to be answered before its socket can appear,
        // and the loop must run in between.
        for (int round = 0; round < 4; ++round) {
            loop.Frames(1);
            while (auto index = http.FindPending("/negotiate")) http.Respond(*index, 200, Negotiation);
            // Opens a new socket once: with one socket and opened at 0 it opens, then opened is 1
            // and later rounds leave it alone.
            if (sockets->Count() > opened) {
                opened = sockets->Count();
                sockets->Last().Open();
            }
        }
    }

    // Every invocation is answered exactly once: by its completion, or by an error when it cannot be sent or
    // the connection goes away first.
    void Invoke() {
        // Handlers can invoke again for each message, so the number of calls is capped; sizes 0 to
        // 16 pass, which allows 17.
        if (answers.size() > 16) return;
        // The callbacks keep an index because a later push_back may move the counters. The slot
        // exists before the call, so even an immediate answer finds it.
        const size_t index = answers.size();
        answers.push_back(0);
        hub->Invoke("move", R"({"Move":1})",
                    [this, index](const std::string& result) {
                        ++answers[index];
                        received += result.size();
                    },
                    [this, index](const std::string& error) {
                        ++answers[index];
                        received += error.size();
                    });
    }

    void Frame(const std::string& bytes, bool final, bool binary = false) {
        if (sockets->Count() == 0) return;
        sockets->Last().Data(bytes, binary, final);
        loop.Frames(1);
    }

    void Drop() {
        if (sockets->Count() > 0) sockets->Last().Drop();
        Serve();
    }

    void Wait(double seconds) {
        loop.Step(seconds);
        Serve();
    }

    void CloseAndCheck() {
        hub->StartClose();
        loop.Step(10);
        FuzzCheck::That(hub->State() == Engine::HubConnectionState::Closed, "a closed connection ends closed");
        // A count of 0 is a lost answer, and 2 is one call answered twice, for example by both a
        // result and an error.
        for (int count : answers) FuzzCheck::That(count == 1, "every invocation is answered exactly once");
    }

    // Declared before http, whose initializer needs the loop; as members are destroyed in reverse,
    // the loop also outlives the hub.
    TestSupport::TestLoop loop;
    TestSupport::FakeHttpClient http{&loop.Loop()};
    std::shared_ptr<TestSupport::FakeWebSocketFactory> sockets = std::make_shared<TestSupport::FakeWebSocketFactory>();
    std::shared_ptr<Engine::HubConnection> hub;
    std::vector<Engine::Subscription> subscriptions;
    size_t opened = 0;
    std::vector<int> answers;
    size_t received = 0;
};

}  // namespace

void HubStreamFuzzTarget::Run(std::span<const uint8_t> data) {
    if (data.size() > 64 * 1024) return;
    Server server;
    std::string gathered;
    int waits = 0;
    for (uint8_t byte : data) {
        // The record separator 0x1E has no case here and is gathered like text, so the bytes {}
        // 0x1E 0x1F send one final frame of three bytes.
        switch (byte) {
            case 0x1F:
                server.Frame(gathered, true);
                gathered.clear();
                break;
            case 0x1C:
                server.Frame(gathered, false);
                gathered.clear();
                break;
            case 0x1A:
                server.Frame(gathered, true, true);
                gathered.clear();
                break;
            case 0x1D:
                // Waiting is capped at 32 times 5, or 160 simulated seconds; later wait bytes are
                // swallowed without becoming text.
                if (++waits <= 32) server.Wait(5);
                break;
            case 0x1B:
                gathered.clear();
                server.Drop();
                break;
            default: gathered.push_back(static_cast<char>(byte));
        }
    }
    if (!gathered.empty()) server.Frame(gathered, true);
    server.CloseAndCheck();
    // The handlers capture the server, so they are released while it is still whole.
    server.subscriptions.clear();
}

}  // namespace Fuzz
