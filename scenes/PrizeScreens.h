#pragma once
#include "frame/delivery/views/UIStoryboardConfiguration.h"

namespace Engine {
class Scene;
}
namespace Korvane::Delivery::Views {
class ClaimWinningsView;
class PrizeWonView;
}  // namespace Korvane::Delivery::Views

namespace Korvane::Scenes {

// The dashboard's prize screens: the weekly prize-won screen and the claim screen of public prizes, both
// leading back to the dashboard.
class PrizeScreens {
public:
    static constexpr const char* PrizeWonName = "PrizeWonView";
    static constexpr const char* ClaimWinningsName = "ClaimWinningsView";

    struct Objects {
        Delivery::Views::PrizeWonView* prizeWon = nullptr;
        Delivery::Views::ClaimWinningsView* claimWinnings = nullptr;
    };
    static Objects Build(Engine::Scene& scene, const Delivery::Views::UIStoryboardConfigurationPtr& configuration);
};

}  // namespace Korvane::Scenes
