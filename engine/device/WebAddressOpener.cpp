/*
 * Checks an address and, if it passes, hands it to a launcher as a program name and one argument.
 * Open and OpenMailComposer take the same path: check, launch, and report false with a warning
 * when either step fails. The web check goes from length and characters to the scheme, then to the
 * authority and its host and port. The default launcher is Spawn, which does not wait for the
 * child but keeps its pid, so that a later call can collect it.
 */
#include "engine/device/WebAddressOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"

// POSIX leaves the declaration of environ to the program; Spawn passes it on so that the child
// gets this process's environment.
extern char** environ;

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"WebAddressOpener"};
}  // namespace

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%';
}

// host [":" port]: a registered name or an IPv4 address, or an IPv6 address in brackets.
bool IsHostAndPort(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // A closing bracket at position 1 means "[]", an empty address.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1)) {
            if (!(IsHostCharacter(c) || c == ':')) return false;
        }
        // After the bracket there may be nothing or a colon with a port; "[::1]80" fails here.
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        // The split is at the first colon, so a second one lands in the port and fails the digit
        // test: "a:1:2" gives the port "1:2".
        const size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return false;
        }
        if (host.empty()) return false;
        for (char c : host) {
            if (!IsHostCharacter(c)) return false;
        }
    }
    // Five digits are the length of 65535, the highest port. Without a port the text is empty and
    // passes both tests.
    if (port.size() > 5) return false;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void ReapFinishedChildren(std::vector<pid_t>& children) {
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, its pid once it has been
        // collected and -1 on an error. The last two both drop the pid, as there is nothing left
        // to wait for.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace

WebAddressOpener::WebAddressOpener() : launcher(&WebAddressOpener::Spawn) {}

WebAddressOpener::WebAddressOpener(Launcher launcher) : launcher(std::move(launcher)) {}

bool WebAddressOpener::IsOpenableAddress(std::string_view address) {
    if (address.empty() || address.size() > MaxBytes) return false;
    // Unsigned, so that bytes from 0x80 up do not compare as negative and fail as control
    // characters. They may stand in the path, but IsHostCharacter refuses them in the host.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f) return false;  // whitespace and control characters
    }
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (StartsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    // The authority ends at the first slash, question mark or hash: "host:80/a?b" gives "host:80".
    // Without any of them, find_first_of gives npos and substr takes the whole rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The host follows the last '@', so user information before it is cut off and is not taken for
    // the host.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (rest.find('\\') != std::string_view::npos) return false;  // read as a path separator by some browsers
    return IsHostAndPort(authority);
}

bool WebAddressOpener::Open(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        // The text itself stays out of the log: it comes from outside and may carry anything.
        ClassLog.Warning("Not a whole http or https address (" + std::to_string(address.size()) +
                     " bytes); nothing opens");
        return false;
    }
    // An empty std::function would throw when called, so it is tested first and counts as a failed
    // start.
    if (!launcher || !launcher({Program, address})) {
        ClassLog.Warning("The browser could not be started");
        return false;
    }
    return true;
}

bool WebAddressOpener::IsOpenableMailAddress(std::string_view mailto) {
    // Seven is the length of "mailto:", so at least one character must follow it.
    if (mailto.size() <= 7 || mailto.size() > MaxBytes || !StartsWithNoCase(mailto, "mailto:")) return false;
    for (unsigned char c : mailto) {
        if (c <= 0x20 || c >= 0x7f) return false;  // escaped addresses are printable ASCII only
    }
    return true;
}

bool WebAddressOpener::OpenMailComposer(const std::string& mailto) {
    if (!IsOpenableMailAddress(mailto)) {
        ClassLog.Warning("Not an escaped mailto address (" + std::to_string(mailto.size()) + " bytes); nothing opens");
        return false;
    }
    if (!launcher || !launcher({Program, mailto})) {
        ClassLog.Warning("The mail composer could not be started");
        return false;
    }
    return true;
}

bool WebAddressOpener::Spawn(const std::vector<std::string>& argv) {
    static std::vector<pid_t> children;
    ReapFinishedChildren(children);
    std::vector<char*> args;
    // posix_spawnp wants an array of char* ended by a null pointer. The pointers lead into argv's
    // strings, which outlive the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The program is looked up in PATH. The result is an error number, not -1 with errno, and 0
    // says that the child was created, not that a page opened.
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Kept so that a later call can reap the child; until then a finished child stays a zombie.
    children.push_back(pid);
    return true;
}

}  // namespace Engine
