#include "frame/delivery/views/UIStoryboardConfiguration.h"

#include "engine/scene/Screen.h"

namespace Korvane::Delivery::Views {

Engine::Vector2 UIStoryboardConfiguration::ScreenResolution() const {
    return ResolutionFor(Engine::Screen::Width(), Engine::Screen::Height());
}

Engine::Vector2 UIStoryboardConfiguration::ResolutionFor(int screenWidth, int screenHeight) const {
    // Single precision on purpose: 1.4f - 1.3f lands just above 0.1f, so a ratio of exactly 1.4 is tall.
    const float height = static_cast<float>(screenHeight);
    const float width = static_cast<float>(screenWidth);
    const float excess = height / width - 1.3f;
    return excess > 0.1f ? screenResolution : screenResolutionForNarrow;
}

}  // namespace Korvane::Delivery::Views
