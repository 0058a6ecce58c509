#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
namespace Korvane::Delivery::Dashboard {
class ClaimPrivateWinningsView;
}

namespace Korvane::Scenes {

// The claim banner of a private prize, at the top of `list` (the private contests' list of the contests page),
// and its two claim views over the dashboard: the operator's instructions and the claim form.
class PrivateClaimScreens {
public:
    static Delivery::Dashboard::ClaimPrivateWinningsView& Build(Engine::Scene& scene, Engine::GameObject& list);
};

}  // namespace Korvane::Scenes
