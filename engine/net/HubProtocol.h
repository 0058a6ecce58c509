#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HubMessage.h"
#include "engine/net/HubNegotiation.h"

namespace Engine {

// The JSON hub protocol (version 1): the handshake, the messages as records, and the negotiation reply.
// Reading never throws: what cannot be used comes back empty with the reason.
class HubProtocol {
public:
    // {"protocol":"json","version":1} with its record separator.
    static std::string HandshakeRequest();
    // Empty when the server accepted the handshake; otherwise why not (the server's error verbatim).
    static std::optional<std::string> ReadHandshakeReply(std::string_view record, bool* malformed = nullptr);

    // One record as a message; empty (with the reason) for bad JSON, an unknown type or a message whose
    // members have the wrong shape.
    static std::optional<HubMessage> ReadMessage(std::string_view record, std::string* problem = nullptr);

    // An Invocation record with one argument; empty when the argument is not valid JSON.
    static std::optional<std::string> WriteInvocation(std::string_view invocationId, std::string_view target,
                                                      std::string_view argumentJson);
    static std::string PingRecord();
    static std::string CloseRecord();

    static std::optional<HubNegotiation> ReadNegotiation(std::string_view body, std::string* problem = nullptr);
};

}  // namespace Engine
