#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Korvane::Delivery {

// Adapts a screen to displays of 2436 by 1125 pixels (either way round) on its first frame: moves, scales
// and sizes the listed elements and insets the listed content areas by 100 units at top and bottom.
class IphoneXOptimiser final : public Engine::Component {
public:
    struct UIObject {
        Engine::Transform* element = nullptr;
        Engine::Vector3 position{};
        Engine::Vector3 scale{1, 1, 1};
        float width = 0;  // 0 keeps the current size
        float height = 0;
    };

    bool debugForceIphoneX = false;  // honoured only in a development run
    std::vector<UIObject> uiObjectList;
    std::vector<Engine::RectTransform*> uiViewObjectList;

    // Lets a development run force the adaptation (the editor's switch).
    static inline bool AllowDebugForce = false;

    bool IsIphoneX() const;
    void MoveObjects();

protected:
    void Start() override;
};

}  // namespace Korvane::Delivery
