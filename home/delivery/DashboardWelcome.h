#pragma once

namespace Korvane::Delivery::Views {

// The dashboard greets a player who has just registered once: the registration screen raises the flag, the
// dashboard reads and lowers it. Process-wide, so that it survives the scene change in between.
class DashboardWelcome {
public:
    static inline bool displayWelcome = false;
};

}  // namespace Korvane::Delivery::Views
