#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Vector2.h"
#include "frame/entity/PreloadScene.h"

namespace Korvane::Delivery::Views {

// The configuration asset shared by the views of a storyboard: the reference resolutions for tall and for
// other screens, how the canvas matches the screen, and which scenes load together.
class UIStoryboardConfiguration {
public:
    Engine::Vector2 screenResolution{1080, 1920};
    Engine::Vector2 screenResolutionForNarrow{1536, 2048};
    bool matchWidthScaler = true;
    std::vector<Entity::PreloadScene> preloadScenes;

    // The reference resolution for the screen as it is now: screens at least 1.4 times as tall as wide take
    // screenResolution, the others screenResolutionForNarrow. Computed in single precision, where exactly 1.4
    // already counts as tall.
    Engine::Vector2 ScreenResolution() const;
    // The same rule for a given screen size in pixels.
    Engine::Vector2 ResolutionFor(int screenWidth, int screenHeight) const;
    float Width() const { return ScreenResolution().x; }
    float Height() const { return ScreenResolution().y; }
    const std::vector<Entity::PreloadScene>& PreloadScenes() const { return preloadScenes; }
    bool MatchWidthScaler() const { return matchWidthScaler; }
    void SetScreenResolution(Engine::Vector2 newResolution) { screenResolution = newResolution; }
};

using UIStoryboardConfigurationPtr = std::shared_ptr<UIStoryboardConfiguration>;

}  // namespace Korvane::Delivery::Views
