#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The stored preferences on a damaged or hostile file: whatever the file holds, the store opens without a
// crash, and when it opens for writing, a value written is there again when the store is opened once more.
class PreferencesFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
