#pragma once
#include <string>

namespace Korvane::Gateway {

// The desktop's clipboard, for the share sheet.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // False when the text could not be placed (no window system).
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace Korvane::Gateway
