#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The contest's REST and stored records: the contest with its lobby, media and prizes, the last winner, the
// contest and player status replies and the cached battle data kept for a rejoin. What reads is written back
// and must read as the same record, since contests and the rejoin cache are stored and read again.
class ContestRecordsFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
