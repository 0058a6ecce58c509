#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class MusicStyle { Calm, Waiting, Tense };

// The app's own sounds, synthesised at start-up (no recorded sound is shipped): short interface sounds, and
// music loops of exactly LoopSamples frames at 44.1 kHz, so that the layers of one style play in sample sync.
class GeneratedSounds {
public:
    static constexpr int Frequency = 44100;
    static constexpr int64_t LoopSamples = 220500;  // 5 s

    static AudioClipPtr Click();      // a soft button tap
    static AudioClipPtr Select();     // a bright confirming blip
    static AudioClipPtr Tick();       // one count of a countdown
    static AudioClipPtr TickFinal();  // the last count, higher and longer
    static AudioClipPtr Reveal();     // a rising sweep with a hit
    static AudioClipPtr Success();    // a short major arpeggio
    static AudioClipPtr Fanfare();    // a longer celebration
    static AudioClipPtr Loss();       // a falling low buzz
    static AudioClipPtr Bonus();      // a sparkling rise
    static AudioClipPtr Join();       // two-note chime
    static AudioClipPtr Alert();      // a double beep
    static AudioClipPtr Whoosh();     // filtered noise passing by

    // One layer of a music loop: 0 is the base (bass and drums), 1 chords, 2 melody, 3 a sparkling arpeggio.
    static AudioClipPtr Music(MusicStyle style, int layer);
    static constexpr int MusicLayers = 4;

    // Every interface sound above, by its name ("click", "select", ...).
    static std::vector<AudioClipPtr> Effects();
};

}  // namespace Engine
