#pragma once

namespace Engine {
class SceneManager;
}

namespace Korvane::Scenes {

// The scenes of the client: "Boot" (where the app starts and every soft reboot starts again), "Dashboard"
// and "Game", each with its scene container and installer, and the persistent root that the first of them
// builds with the app-wide container.
class ClientScenes {
public:
    static constexpr const char* Boot = "Boot";
    static constexpr const char* Dashboard = "Dashboard";
    static constexpr const char* Game = "Game";

    // Registers the three scenes and the persistent root's prefab.
    static void Register(Engine::SceneManager& scenes);
};

}  // namespace Korvane::Scenes
