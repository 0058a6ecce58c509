#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The hub protocol's readers on one record: the handshake reply, a message, a negotiation reply, and the
// record reader that cuts a stream into records, however the stream is split into frames.
class HubProtocolFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
