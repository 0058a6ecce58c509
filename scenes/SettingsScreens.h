#pragma once

namespace Engine {
class Scene;
}

namespace Korvane::Scenes {

// The screens reached from the settings page, hidden until a segue shows them: how to play, the rules and the
// e-mail, password and hand-colour forms; each leads back to "DashboardView".
class SettingsScreens {
public:
    static constexpr const char* HowToPlayViewName = "HowToPlayView";
    static constexpr const char* RulesViewName = "RulesView";
    static constexpr const char* ChangeEmailViewName = "ChangeEmailView";
    static constexpr const char* ChangePasswordViewName = "ChangePasswordView";
    static constexpr const char* ChangeHandTypeViewName = "ChangeHandTypeView";
    static constexpr const char* DashboardViewName = "DashboardView";

    static void Build(Engine::Scene& scene, float cameraDepth = 12);
};

}  // namespace Korvane::Scenes
