#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery {
class ShareNatively;
}
namespace Korvane::Delivery::General {
class UrlButton;
}
namespace Korvane::Delivery::Game {
class GameEliminatedView;
class GameWonView;
}  // namespace Korvane::Delivery::Game

namespace Korvane::Scenes {

// The contest's two end screens, hidden until the battle screen moves to one: "GameWonView" and
// "GameEliminatedView". Both leave by loading "Boot".
class GameEndScreens {
public:
    static constexpr const char* WonViewName = "GameWonView";
    static constexpr const char* EliminatedViewName = "GameEliminatedView";
    static constexpr const char* WinShareMessage =
        "I just finished <key=finalPosition> in a live game of rock, paper, scissors on Korvane! Play with me: "
        "<key=applink>";

    struct Parts {
        Delivery::Game::GameWonView* won = nullptr;
        Delivery::ShareNatively* winShare = nullptr;
        Delivery::General::UrlButton* wonMoreInfo = nullptr;
        Delivery::Game::GameEliminatedView* eliminated = nullptr;
        Delivery::General::UrlButton* eliminatedMoreInfo = nullptr;
    };
    static Parts Build(Engine::Scene& scene, float cameraDepth = 3);
};

}  // namespace Korvane::Scenes
