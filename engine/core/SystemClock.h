#pragma once
#include "engine/core/IClock.h"

namespace Engine {

// The machine's clock and time zone.
class SystemClock final : public IClock {
public:
    UtcTime UtcNow() const override;
    std::chrono::seconds UtcOffset() const override;
};

}  // namespace Engine
