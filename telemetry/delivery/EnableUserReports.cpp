/*
 * Counts taps on a settings button and, once there are enough, opens the tester tools. Start
 * subscribes the tap handler and OnDestroy ends it; EnableReports shows the toast, looks up the
 * report panel in the scene and enables the canvas and raycaster on the panel's parent.
 */
#include "telemetry/delivery/EnableUserReports.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/interactor/IShowToast.h"
#include "telemetry/delivery/UserReportPanel.h"

namespace Korvane::Delivery::Settings {

void EnableUserReports::Inject(Engine::Resolver& resolve) {
    // A toast already assigned to the field is kept.
    if (!showToast) showToast = resolve.TryGet<Interactor::IShowToast>();
}

void EnableUserReports::Start() {
    if (button) tap = button->OnClick().Subscribe(life.Guard([this](const Engine::Unit&) { OnTap(); }));
}

void EnableUserReports::OnDestroy() {
    life.End();
    tap.Dispose();
}

void EnableUserReports::OnTap() {
    ++counter;
    // The fifth tap raises counter to 5, which is above 4.
    if (counter > TapsToEnable - 1) EnableReports();
}

void EnableUserReports::EnableReports() {
    if (showToast) showToast->Show(true, std::string(EnabledMessage));
    UserReportPanel* panel = nullptr;
    if (auto* scenes = Engine::SceneManager::CurrentOrNull()) panel = scenes->FindObjectOfType<UserReportPanel>(true);
    if (panel) {
        // A button assigned beforehand wins over the panel's own. Without either, only the tapped
        // button changes.
        if (!buttonToEnable) buttonToEnable = panel->toolsButton;
        if (Engine::GameObject* parent = panel->Object().Parent()) {
            if (auto* canvas = parent->GetComponent<Engine::Canvas>()) canvas->SetEnabled(true);
            if (auto* raycaster = parent->GetComponent<Engine::GraphicRaycaster>()) raycaster->SetEnabled(true);
        }
    }
    if (button) button->SetInteractable(false);
    if (buttonToEnable) buttonToEnable->SetInteractable(true);
}

}  // namespace Korvane::Delivery::Settings
