#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Fuzz {

// The oracle of the fuzz targets beyond the sanitizers: a property that must hold for every input. A broken one
// aborts, so that libFuzzer keeps the input as a crash; the replay test turns it into a test failure instead.
class FuzzCheck {
public:
    using FailureHandler = std::function<void(const std::string& what)>;

    static void That(bool holds, std::string_view what);
    // The handler for broken properties from now on; an empty one restores the abort.
    static void SetFailureHandler(FailureHandler handler);
};

}  // namespace Fuzz
