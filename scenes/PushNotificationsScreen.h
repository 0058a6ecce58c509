#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery::Views {
class PushNotificationsView;
}

namespace Korvane::Scenes {

// The push-permission screen of the onboarding flow ("PushNotificationsView"), hidden until a segue shows it;
// it leaves for "DashboardView".
class PushNotificationsScreen {
public:
    static constexpr const char* ViewName = "PushNotificationsView";
    static constexpr const char* DashboardViewName = "DashboardView";
    static Delivery::Views::PushNotificationsView& Build(Engine::Scene& scene, float cameraDepth = 10);
};

}  // namespace Korvane::Scenes
