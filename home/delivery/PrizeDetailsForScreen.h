#pragma once

namespace Korvane::Delivery::Views {

// Which screen the prize-details panel is laid out for.
enum class PrizeDetailsForScreen { InDashboard = 0, InLobby = 1, InGameFinished = 2 };

}  // namespace Korvane::Delivery::Views
