#pragma once
#include "engine/scene/Prefab.h"

namespace Korvane::Scenes {

// The object tree that survives scene loads until a soft reboot: the app-wide context with its installers and
// configuration assets, the audio player, the toast, the dialog and the desktop stand-in for the phone's alert.
class PersistentRoot {
public:
    static constexpr int AudioSources = 8;
    static Engine::PrefabPtr Prefab();
};

}  // namespace Korvane::Scenes
