#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery::Game {
class GameMatchView;
}

namespace Korvane::Scenes {

// The battle screen ("GameMatchView") with its widgets, the extra-life offer and the reconnection repair, and
// the hidden developer screen beside it. It leaves for the won or the eliminated screen.
class GameMatchScreen {
public:
    static constexpr const char* ViewName = "GameMatchView";
    static constexpr const char* TestViewName = "OrvintaTestMatchView";
    static constexpr const char* WonViewName = "GameWonView";
    static constexpr const char* EliminatedViewName = "GameEliminatedView";
    static constexpr const char* ScenePath = "scenes/Game";
    static Delivery::Game::GameMatchView& Build(Engine::Scene& scene, float cameraDepth = 10);
};

}  // namespace Korvane::Scenes
