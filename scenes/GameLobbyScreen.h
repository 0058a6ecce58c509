#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery {
class PopupTile;
}
namespace Korvane::Delivery::Game {
class GameIsFullPopupDisplayer;
class GameLobbyView;
class ShowMessageWhenRejoiningFromRecovery;
class UserCountDisplayer;
}  // namespace Korvane::Delivery::Game

namespace Korvane::Scenes {

// The contest's lobby screen ("GameLobbyView") with its player counter, the full-contest popup and the
// rejoining message; it leaves for the battle screen or the eliminated screen of the same scene.
class GameLobbyScreen {
public:
    static constexpr const char* ViewName = "GameLobbyView";
    static constexpr const char* GameViewName = "GameMatchView";
    static constexpr const char* EliminatedViewName = "GameEliminatedView";
    static constexpr const char* ScenePath = "scenes/Game";

    struct Parts {
        Delivery::Game::GameLobbyView* view = nullptr;
        Delivery::Game::UserCountDisplayer* counter = nullptr;
        Delivery::Game::GameIsFullPopupDisplayer* fullPopup = nullptr;
        Delivery::PopupTile* fullPopupTile = nullptr;
        Delivery::Game::ShowMessageWhenRejoiningFromRecovery* rejoining = nullptr;
    };
    static Parts Build(Engine::Scene& scene, float cameraDepth = 1);
};

}  // namespace Korvane::Scenes
