#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

namespace TestSupport {

// The loopback game server (devserver/) as a child process of the test: started with `node
// devserver/server.js --port 0`, read back from its ready line, stopped (and its certificates removed) when
// the object goes. Its control API is offered as small blocking calls, for test set-up only.
class DevServer {
public:
    struct Options {
        std::vector<std::string> extraArgs;  // e.g. {"--http"} or {"--no-auto-register"}
        int maxSeconds = 600;
        double startSeconds = 30;  // how long to wait for the ready line
    };

    DevServer();
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // One server for the whole test executable, started on first use; tests call Reset() before use.
    static DevServer& Shared();
    static bool NodeAvailable();

    bool Started() const { return started; }
    const std::string& Failure() const { return failure; }

    // https://127.0.0.1:<port> (http:// when started with --http)
    std::string BaseUrl() const;
    std::string HttpUrl() const;       // the same app over plain HTTP
    std::string UntrustedUrl() const;  // a certificate from a CA nobody trusts
    std::string WrongHostUrl() const;  // a certificate of the trusted CA for another host name
    const std::string& CaFile() const { return caFile; }
    int Port() const { return port; }
    int HttpPort() const { return httpPort; }
    int ControlPort() const { return controlPort; }

    // The control API over plain HTTP on its own port. Status 0 means the call did not get through.
    struct Reply {
        int status = 0;
        std::string body;
    };
    Reply Call(std::string_view method, std::string_view path, std::string_view jsonBody = {}) const;
    // POST/GET under /_control; the answer as JSON (null when it is not JSON or the call failed).
    nlohmann::json Post(std::string_view controlPath, const nlohmann::json& body) const;
    nlohmann::json Get(std::string_view controlPath) const;

    void Reset() const;
    // One scripted reply (see devserver/README.md), e.g. {{"path","/x"},{"status",500}}.
    void Script(const nlohmann::json& script) const;
    // What the server received on a path (exact), in order.
    nlohmann::json Requests(std::string_view path) const;

private:
    void Start(const Options& options);
    void Stop();

    bool started = false;
    std::string failure;
    std::string scheme = "https";
    std::string caFile;
    int port = 0;
    int httpPort = 0;
    int controlPort = 0;
    int untrustedPort = 0;
    int wrongHostPort = 0;
    pid_t child = -1;
    int stdinFd = -1;
    int stdoutFd = -1;
};

}  // namespace TestSupport

// Skips the test when node is not installed; fails it when devserver did not start for another reason.
#define KORVANE_REQUIRE_DEVSERVER(server)                                                              \
    do {                                                                                               \
        if (!::TestSupport::DevServer::NodeAvailable())                                                \
            GTEST_SKIP() << "node is not installed: tests against devserver are skipped";              \
        ASSERT_TRUE((server).Started()) << "devserver did not start: " << (server).Failure();         \
    } while (0)
