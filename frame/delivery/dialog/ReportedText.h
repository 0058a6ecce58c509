#pragma once
#include <string>
#include <string_view>

namespace Korvane::Delivery {

// Text that leaves the device in telemetry: credentials masked, and at most MaxLength bytes (cut at a
// character boundary and marked with "..."), so a dialog that happens to show a server reply can neither leak
// a token nor flood the stored queue.
class ReportedText {
public:
    static constexpr size_t MaxLength = 500;
    static std::string Of(std::string_view text);
};

}  // namespace Korvane::Delivery
