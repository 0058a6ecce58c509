#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace Fuzz {

// Every fuzz target by name. Each one takes arbitrary bytes and must neither crash, leak, hang nor break its
// properties; the same bodies run under libFuzzer (fuzz/) and, on the kept inputs, in the ordinary test build.
class FuzzTargets {
public:
    using Body = void (*)(std::span<const uint8_t> data);
    struct Target {
        std::string_view name;
        Body run;
    };

    static std::span<const Target> All();
    // Null for an unknown name.
    static const Target* Find(std::string_view name);
};

}  // namespace Fuzz
