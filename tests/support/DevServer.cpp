/*
 * Runs the node game server as a child process and talks to its control port through a small
 * blocking HTTP client. The constructor goes straight into Start, which finds node, spawns the
 * server with pipes on its standard input and output, and takes the ports and CA file from the
 * first line of JSON it prints. A step that fails there leaves its reason in the failure text and
 * the server not started, after which Call returns status 0. Post, Get, Reset, Script and Requests
 * go through Call. Stop, run by the destructor, ends the child and closes the pipes.
 */
#include "tests/support/DevServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

extern char** environ;

namespace TestSupport {
namespace {

// An empty environment variable counts as unset, so the path compiled in is used.
std::string SourceDir() {
    if (const char* env = std::getenv("KORVANE_SOURCE_DIR"); env && *env) return env;
    return KORVANE_SOURCE_DIR;
}

// Walks the colon-separated list and returns the first executable match, or an empty string. Empty
// entries are skipped: "/a::/b" tries /a and /b, then start becomes 7, past the length of 6, and
// the loop ends.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, so the rest goes round again. MSG_NOSIGNAL turns a
        // connection closed by the peer into an error return; without it SIGPIPE could end the
        // test process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Joins the chunks of a chunked HTTP body. Each size line is hexadecimal, so "1a" means 26 bytes,
// and strtoul stops at a ";" so chunk extensions are ignored. For a first chunk "4" holding
// "Wiki", lineEnd is 1, the data starts at 3 and pos moves to 9, past the CRLF that closes the
// chunk. A zero size or a missing line end stops the loop.
std::string DecodeChunked(std::string_view body) {
    std::string out;
    size_t pos = 0;
    while (pos < body.size()) {
        size_t lineEnd = body.find("\r\n", pos);
        if (lineEnd == std::string_view::npos) break;
        size_t size = std::strtoul(std::string(body.substr(pos, lineEnd - pos)).c_str(), nullptr, 16);
        if (size == 0) break;
        out.append(body.substr(lineEnd + 2, size));
        pos = lineEnd + 2 + size + 2;
    }
    return out;
}

}  // namespace

DevServer::DevServer() : DevServer(Options{}) {}

DevServer::DevServer(Options options) { Start(options); }

DevServer::~DevServer() { Stop(); }

DevServer& DevServer::Shared() {
    static DevServer server;
    return server;
}

bool DevServer::NodeAvailable() { return !FindOnPath("node").empty(); }

void DevServer::Start(const Options& options) {
    std::string node = FindOnPath("node");
    if (node.empty()) {
        failure = "node is not on PATH";
        return;
    }
    std::string root = SourceDir() + "/devserver";
    if (!std::filesystem::exists(root + "/node_modules")) {
        failure = "devserver packages are missing: run scripts/setup (npm ci in devserver/)";
        return;
    }
    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the
    // write end of its own input, closing stdinFd in Stop would not give it end of file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        failure = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> args = {node, root + "/server.js", "--port", "0", "--max-seconds",
                                     std::to_string(options.maxSeconds)};
    if (!std::getenv("KORVANE_DEVSERVER_VERBOSE")) args.push_back("--quiet");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // argv points into the strings of args, so args must be complete before this; a later
    // push_back could move them.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on descriptors 0 and 1 do not carry the close-on-exec flag, so they stay open
    // in the server.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int rc = ::posix_spawn(&child, node.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Stored before the result is checked, so that Stop closes both ends even when the spawn
    // failed.
    stdinFd = in[1];
    stdoutFd = out[0];
    // posix_spawn returns the error number instead of setting errno. The -1 keeps Stop from
    // signalling a process that was never made.
    if (rc != 0) {
        child = -1;
        failure = std::string("posix_spawn: ") + std::strerror(rc);
        return;
    }

    // The ready line.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.startSeconds);
    // The line may arrive in pieces, so reads are appended until a newline shows up. The time left
    // is worked out again on each pass, so an interrupted or empty poll does not extend the
    // deadline.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failure = "no ready line within the start time; got: " + line;
            return;
        }
        pollfd p{stdoutFd, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        char buffer[4096];
        ssize_t got = ::read(stdoutFd, buffer, sizeof buffer);
        if (got <= 0) {
            failure = "devserver exited before it was ready; output: " + line;
            return;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    // A read can bring more than one line, so only the text before the first newline is parsed.
    // With exceptions off, bad JSON gives a discarded value, which is_object() rejects.
    auto ready = nlohmann::json::parse(line.substr(0, line.find('\n')), nullptr, false);
    if (!ready.is_object() || ready.value("event", "") != "ready") {
        failure = "unexpected ready line: " + line;
        return;
    }
    scheme = ready.value("scheme", "https");
    port = ready.value("port", 0);
    httpPort = ready.value("httpPort", 0);
    controlPort = ready.value("controlPort", 0);
    untrustedPort = ready.value("untrustedPort", 0);
    wrongHostPort = ready.value("wrongHostPort", 0);
    caFile = ready.value("caFile", "");
    // Only the main and control ports are required; the other ports stay 0 when the ready line
    // omits them.
    started = port > 0 && controlPort > 0;
    if (!started) failure = "ready line without ports: " + line;
}

// Closes the server's input, sends SIGTERM, then checks every 5 ms for about 3 seconds before
// falling back to SIGKILL. waitpid gives 0 while the child still runs and also reaps it, so no
// zombie is left. The fields go back to -1, which makes a second call do nothing.
void DevServer::Stop() {
    if (stdinFd >= 0) ::close(stdinFd);  // the server stops when its input closes
    stdinFd = -1;
    if (child > 0) {
        ::kill(child, SIGTERM);
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        child = -1;
    }
    if (stdoutFd >= 0) ::close(stdoutFd);
    stdoutFd = -1;
}

std::string DevServer::BaseUrl() const { return scheme + "://127.0.0.1:" + std::to_string(port); }
std::string DevServer::HttpUrl() const { return "http://127.0.0.1:" + std::to_string(httpPort); }
std::string DevServer::UntrustedUrl() const { return "https://127.0.0.1:" + std::to_string(untrustedPort); }
std::string DevServer::WrongHostUrl() const { return "https://127.0.0.1:" + std::to_string(wrongHostPort); }

DevServer::Reply DevServer::Call(std::string_view method, std::string_view path, std::string_view jsonBody) const {
    Reply reply;
    if (!started) return reply;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply;
    // The 10 seconds apply to each blocking send or receive, not to the call as a whole.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(controlPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return reply;
    }
    std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Connection: close\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(jsonBody.size()) + "\r\n\r\n" + std::string(jsonBody);
    // "Connection: close" asks the server to close after its answer, so the body is read until
    // recv stops returning data. If sending fails, the response stays empty and the reply keeps
    // status 0.
    std::string response;
    if (WriteAll(fd, request)) {
        char buffer[16384];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    size_t headerEnd = response.find("\r\n\r\n");
    if (response.rfind("HTTP/1.", 0) != 0 || headerEnd == std::string::npos) return reply;
    // "HTTP/1.1 " is 9 characters long, so the status digits start at offset 9.
    reply.status = std::atoi(response.c_str() + 9);
    std::string head = response.substr(0, headerEnd);
    // Header names are case-insensitive, so a lowered copy of the head is searched; the body is
    // left as received.
    for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string body = response.substr(headerEnd + 4);
    reply.body = head.find("transfer-encoding: chunked") != std::string::npos ? DecodeChunked(body) : body;
    return reply;
}

// An answer that is not JSON, including the empty body of a failed call, comes back as a discarded
// value and does not throw.
nlohmann::json DevServer::Post(std::string_view controlPath, const nlohmann::json& body) const {
    auto r = Call("POST", "/_control" + std::string(controlPath), body.dump());
    return nlohmann::json::parse(r.body, nullptr, false);
}

nlohmann::json DevServer::Get(std::string_view controlPath) const {
    auto r = Call("GET", "/_control" + std::string(controlPath));
    return nlohmann::json::parse(r.body, nullptr, false);
}

void DevServer::Reset() const { Call("POST", "/_control/reset", "{}"); }

void DevServer::Script(const nlohmann::json& script) const { Post("/script", script); }

// Percent-encodes the path for use as a query value, leaving slashes and unreserved characters
// alone: "/a b" becomes "/a%20b". The bytes are unsigned, as isalnum requires, and hex has room
// for three characters and the terminator. An answer that is not an object gives an empty array.
nlohmann::json DevServer::Requests(std::string_view path) const {
    std::string encoded;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    auto r = Get("/requests?path=" + encoded);
    return r.is_object() ? r["requests"] : nlohmann::json::array();
}

}  // namespace TestSupport
