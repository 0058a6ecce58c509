#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The JSON layer: the tree reader every codec stands on and its member helpers, and the hub's own validating
// reader, which must accept exactly the objects the tree reader accepts and hand out the same values.
class JsonFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
