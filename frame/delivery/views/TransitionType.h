#pragma once

namespace Korvane::Delivery::Views {

// How a segue moves from its source screen: the target replaces the source (swap), is shown above it while
// the source stays visible (presentOnTop), or the source goes away revealing what is under it (dismiss).
enum class TransitionType { swap = 0, presentOnTop = 1, dismiss = 2 };

// How a segue animates: the screens slide left or right by a screen width, or cross-fade.
enum class AnimatedTransitionType { pushLeft = 0, pushRight = 1, fade = 2 };

}  // namespace Korvane::Delivery::Views
