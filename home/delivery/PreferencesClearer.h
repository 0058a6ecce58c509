#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class IPreferences;
}

namespace Korvane::Delivery {

// Wipes every stored preference when the app's version text differs from the one of the last run (a
// downgrade as well as an upgrade); the first run after installation only records the version. It runs
// before the app-wide container is built, so that no component has read a value that is then wiped.
class PreferencesClearer final : public Engine::Component {
public:
    static constexpr const char* LastVersionKey = "LastVersion";

    void Setup(Engine::IPreferences& preferences, std::string appVersion);
    // The check itself: called once, right after Setup, by the scene data that creates the object.
    void CheckVersion();

    bool HasVersion() const;
    bool IsNewerVersionThanLastInstalled() const;
    void SaveVersion();

private:
    Engine::IPreferences* preferences = nullptr;
    std::string appVersion;
};

}  // namespace Korvane::Delivery
