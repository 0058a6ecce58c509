/*
 * Builds the default sound set of the contest scene from generated audio, one MakeSoundClip call
 * per field. Some generators serve two fields: Alert and Whoosh are each used twice, with a
 * different second argument.
 */
#include "frame/entity/AudioGameConfig.h"

#include "engine/audio/GeneratedSounds.h"

namespace Korvane::Entity {

AudioGameConfig AudioGameConfig::Default() {
    using Engine::GeneratedSounds;
    // Each field already holds an empty clip from its initializer, so a new field that is not
    // assigned below stays non-null but has no generated sound.
    AudioGameConfig config;
    config.buttonSelect = MakeSoundClip(GeneratedSounds::Select());
    config.countdownStep = MakeSoundClip(GeneratedSounds::Tick());
    config.countdownEnd = MakeSoundClip(GeneratedSounds::TickFinal());
    config.extraLife = MakeSoundClip(GeneratedSounds::Bonus());
    config.handReveal = MakeSoundClip(GeneratedSounds::Reveal());
    config.lossLife = MakeSoundClip(GeneratedSounds::Loss());
    config.opponentJoined = MakeSoundClip(GeneratedSounds::Whoosh(), 0.8f);
    config.gameMusic = MakeSoundClip(GeneratedSounds::Music(Engine::MusicStyle::Tense, 0), 0.6f);
    config.victoryMain = MakeSoundClip(GeneratedSounds::Fanfare());
    config.victorySingle = MakeSoundClip(GeneratedSounds::Success());
    config.lobbyCountdownEnding = MakeSoundClip(GeneratedSounds::Whoosh());
    config.getReadyShown = MakeSoundClip(GeneratedSounds::Alert(), 0.8f);
    config.countdownAppeared = MakeSoundClip(GeneratedSounds::Join(), 0.8f);
    config.hurryUpInLobyCountdown = MakeSoundClip(GeneratedSounds::Alert());
    return config;
}

}  // namespace Korvane::Entity
