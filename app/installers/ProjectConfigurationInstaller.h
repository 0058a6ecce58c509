#pragma once
#include <memory>
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"
#include "frame/entity/AnimationConfig.h"
#include "frame/entity/AudioConfig.h"
#include "frame/entity/SpriteConfig.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Delivery::Installers {

// The app-wide configuration assets, each bound as an instance of its own class. A data asset itself: the
// scene data fills its fields and hands it to the app-wide context.
class ProjectConfigurationInstaller final : public IInstaller {
public:
    std::shared_ptr<Interactor::ApplicationSettings> applicationSettings;
    std::shared_ptr<Entity::AnimationConfig> animationConfig;
    std::shared_ptr<Entity::AudioConfig> audioConfig;
    std::shared_ptr<Entity::SpriteConfig> spriteConfig;

    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    std::vector<BindingRow> Rows() {
        return {
            Instance<Interactor::ApplicationSettings>(applicationSettings.get(), "ProjectConfigurationInstaller"),
            Instance<Entity::AnimationConfig>(animationConfig.get(), "ProjectConfigurationInstaller"),
            Instance<Entity::AudioConfig>(audioConfig.get(), "ProjectConfigurationInstaller"),
            Instance<Entity::SpriteConfig>(spriteConfig.get(), "ProjectConfigurationInstaller"),
        };
    }
};

}  // namespace Korvane::Delivery::Installers
