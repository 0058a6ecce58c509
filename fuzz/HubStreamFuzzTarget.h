#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// A whole hub connection played from the server's side with hostile bytes: after an ordinary negotiation the
// bytes arrive as WebSocket frames (the handshake reply first, then messages), cut into frames and pieces of
// frames, with time passing and the socket dropping where control bytes say. Afterwards the connection must
// still close cleanly.
//
// Control bytes (never part of JSON text): 0x1F ends a frame, 0x1C sends what was gathered as a piece of a
// frame still to be continued, 0x1A sends it as a binary frame, 0x1D lets five seconds pass, 0x1B drops the
// socket (the connection reconnects).
class HubStreamFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
