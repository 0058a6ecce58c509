#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The server settings file: read, or refused with a reason that names no value; settings that read always
// have the domain of the server type the client uses, so no request can fail for want of one.
class SettingsFuzzTarget {
public:
    static void Run(std::span<const uint8_t> data);
};

}  // namespace Fuzz
