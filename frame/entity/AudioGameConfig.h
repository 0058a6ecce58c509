#pragma once
#include "frame/entity/SoundClip.h"

namespace Korvane::Entity {

// The sounds of the contest scene (a data asset bound by that scene's installer). Effects play through
// IPlayAudio::Play without looping, the battle music through PlayMusic.
struct AudioGameConfig {
    // The app's own synthesised sounds and battle music in every field.
    static AudioGameConfig Default();

    SoundClipPtr buttonSelect = std::make_shared<SoundClip>();        // a hand is picked
    SoundClipPtr countdownStep = std::make_shared<SoundClip>();       // each number of the battle countdown
    SoundClipPtr countdownEnd = std::make_shared<SoundClip>();        // the last number, 1
    SoundClipPtr extraLife = std::make_shared<SoundClip>();           // an extra life is used
    SoundClipPtr handReveal = std::make_shared<SoundClip>();          // both hands are revealed
    SoundClipPtr lossLife = std::make_shared<SoundClip>();            // a life is lost
    SoundClipPtr opponentJoined = std::make_shared<SoundClip>();      // a new battle is shown
    SoundClipPtr gameMusic = std::make_shared<SoundClip>();           // the battle screen's music
    SoundClipPtr victoryMain = std::make_shared<SoundClip>();         // the won screen is shown
    SoundClipPtr victorySingle = std::make_shared<SoundClip>();       // a battle is won
    SoundClipPtr lobbyCountdownEnding = std::make_shared<SoundClip>();// the lobby countdown nears its end
    SoundClipPtr getReadyShown = std::make_shared<SoundClip>();       // the lobby's get-ready animation
    SoundClipPtr countdownAppeared = std::make_shared<SoundClip>();   // the lobby countdown is shown after joining
    SoundClipPtr hurryUpInLobyCountdown = std::make_shared<SoundClip>(); // 30 s of the lobby countdown remain
};

}  // namespace Korvane::Entity
