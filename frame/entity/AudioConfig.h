#pragma once
#include "frame/entity/SoundClip.h"

namespace Korvane::Entity {

// The app-wide sounds (a data asset bound by the configuration installer).
struct AudioConfig {
    // The app's own synthesised sounds in every field.
    static AudioConfig Default();

    SoundClipPtr clickSound = std::make_shared<SoundClip>();             // any button with click feedback
    SoundClipPtr soundWhenJoinGame = std::make_shared<SoundClip>();      // a contest is joined from the dashboard
    SoundClipPtr soundWhenGameAvailable = std::make_shared<SoundClip>(); // a dashboard contest card turns live
};

}  // namespace Korvane::Entity
