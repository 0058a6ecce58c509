#pragma once

namespace Korvane::Entity {

// The fixed palette's colours.
enum class SheetColor : int {
    white = 0,
    lightGreyBlue = 1,
    blueGrey = 2,
    twilight = 3,
    lightPerwinkle = 4,
    darkSlateBlue = 5,
};

}  // namespace Korvane::Entity
