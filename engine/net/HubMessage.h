#pragma once
#include <optional>
#include <string>

namespace Engine {

// The message kinds of the JSON hub protocol, numbered as on the wire.
enum class HubMessageType : int {
    Invocation = 1,
    StreamItem = 2,
    Completion = 3,
    StreamInvocation = 4,
    CancelInvocation = 5,
    Ping = 6,
    Close = 7,
};

// One parsed hub message as the connection's message handlers see it. Values travel as JSON text so that
// callers need no JSON library in their headers.
struct HubMessage {
    HubMessageType type = HubMessageType::Ping;
    std::string invocationId;      // empty when the message has none
    std::string target;            // the invoked method (Invocation)
    std::string arguments = "[]";  // the argument array as JSON text (Invocation)
    // The first argument as text: an object or array as its JSON text, a string as itself, a number or a
    // boolean as its text; empty when there is no argument or it is null.
    std::optional<std::string> firstArgument;
    // Completion: the result as text (same rule as firstArgument; "" for a completion without a result), or
    // the error exactly as the server sent it.
    std::optional<std::string> result;
    std::optional<std::string> error;  // Completion or Close
    bool allowReconnect = false;       // Close
};

// The old and the new address of a negotiation that the server redirected.
struct HubRedirect {
    std::string from;
    std::string to;
};

}  // namespace Engine
