#pragma once

namespace Korvane::Entity {

// The category of an announced contest prize.
enum class PrizeCategory : int { Cash = 0, Other = 1 };

}  // namespace Korvane::Entity
