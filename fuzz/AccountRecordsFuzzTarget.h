#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The account's replies: the token grants, the profile claims, refusals and the server configuration. A reply
// reads or is refused; a refusal's reason never quotes a token the reply carried.
class AccountRecordsFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
