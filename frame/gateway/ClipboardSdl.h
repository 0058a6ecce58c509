#pragma once
#include "frame/gateway/IClipboard.h"

namespace Korvane::Gateway {

// The clipboard of the SDL window system; needs the window's video subsystem to be running.
class ClipboardSdl final : public IClipboard {
public:
    bool SetText(const std::string& text) override;
};

}  // namespace Korvane::Gateway
