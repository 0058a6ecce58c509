// The libFuzzer entry of one target, chosen when the executable is built.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fuzz::FuzzTargets::Target* target = [] {
        const auto* found = Fuzz::FuzzTargets::Find(KORVANE_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "[Fuzz] no target named %s\n", KORVANE_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    target->run(std::span<const uint8_t>(data, size));
    return 0;
}
