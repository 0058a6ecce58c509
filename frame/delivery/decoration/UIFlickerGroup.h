#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "frame/delivery/views/IFlickering.h"

namespace Korvane::Delivery {

// Starts and stops a set of wandering decorations together; with autoFindInChildren the set is every such
// decoration on the object and its active descendants when the group is created.
class UIFlickerGroup final : public Engine::Component {
public:
    bool AutoPlay = false;
    bool autoFindInChildren = false;
    std::vector<Views::IFlickering*> flickers;

    void PlayAll();
    void StopAll();

protected:
    void Awake() override;
};

}  // namespace Korvane::Delivery
