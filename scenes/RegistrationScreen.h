#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery::Views {
class RegistrationView;
}

namespace Korvane::Scenes {

// The registration screen ("RegistrationView") with its hand-colour popup, hidden until the splash's segue
// shows it; it leaves for the push-permission screen.
class RegistrationScreen {
public:
    static constexpr const char* ViewName = "RegistrationView";
    static constexpr const char* PushViewName = "PushNotificationsView";
    static Delivery::Views::RegistrationView& Build(Engine::Scene& scene, const char* scenePath, float cameraDepth = 3);
};

}  // namespace Korvane::Scenes
