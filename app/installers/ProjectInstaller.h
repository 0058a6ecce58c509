#pragma once
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"

namespace Korvane::Delivery {
class PlayAudio;
}

namespace Korvane::Delivery::Installers {

class ProjectContext;

// The app-wide wiring, a component of the persistent root: every app-wide use case and gateway as an eager
// single (the audio-settings gateway alone on first use), then the server gateways (ProjectInstallerServer),
// then the three app-wide view objects of the root as instances.
class ProjectInstaller final : public MonoInstaller {
public:
    // Set by the scene data: objects of the persistent root.
    PlayAudio* playAudio = nullptr;
    Interactor::IShowToast* toastView = nullptr;
    Interactor::IShowDialog* dialogView = nullptr;

    void InstallBindings(Engine::Container& container) override;

    // The use cases and gateways, in binding order.
    static std::vector<BindingRow> Rows();
    // The three view objects, in binding order. The audio player is injected as soon as it is bound, through
    // `context` when given (so it is not injected a second time with the root's other objects).
    std::vector<BindingRow> ViewRows(ProjectContext* context = nullptr);
};

}  // namespace Korvane::Delivery::Installers
