#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The hub's records: one server argument read as every record a hub gateway reads, and each record that reads
// turned into the record the game uses, as the gateways do. A record is read whole or refused with a reason.
class HubRecordsFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
