/*
 * Builds every effect and music layer as a mono clip computed from sine, square, triangle, saw and
 * noise notes. Each method opens a SoundSynth buffer of a fixed length, adds notes that sum where
 * they overlap, scales the result to a peak level and moves the samples into an AudioClip. Nothing
 * is kept between calls: a new synth starts from the same noise seed, so repeating a call gives
 * the same samples in a new clip. The effects finish through Make, while Music does its own
 * levelling and naming.
 */
#include "engine/audio/GeneratedSounds.h"

#include <array>

#include "engine/audio/SoundSynth.h"

namespace Engine {

namespace {

// Scales the mix to its peak, then moves the samples out, so the synth must not be used for sound
// afterwards. Because of the scaling, the gains in the callers only set the balance between notes,
// while `peak` sets the level of the clip.
AudioClipPtr Make(const std::string& name, SoundSynth& synth, float peak = 0.7f) {
    synth.Normalize(peak);
    return AudioClip::Create(name, synth.Frequency(), 1, synth.Take());
}

constexpr int F = GeneratedSounds::Frequency;

double Hz(int note) { return SoundSynth::NoteHz(note); }

}  // namespace

AudioClipPtr GeneratedSounds::Click() {
    SoundSynth s(F, 0.05);
    // The noise burst passes 0 as its pitch because the noise wave ignores phase.
    s.Pluck(0, 0.05, 1800, 0.6f, 0.008).Pluck(0, 0.02, 0, 0.3f, 0.004, Waveform::Noise);
    return Make("click", s, 0.5f);
}

AudioClipPtr GeneratedSounds::Select() {
    SoundSynth s(F, 0.14);
    // Note 84 is about 1046.5 Hz and 91 lies seven semitones higher at about 1568 Hz. The second
    // note enters at 0.05 s while the first still sounds, and ends at 0.05 + 0.09 = 0.14 s, the
    // end of the buffer.
    s.Pluck(0, 0.07, Hz(84), 0.6f, 0.03, Waveform::Triangle).Pluck(0.05, 0.09, Hz(91), 0.6f, 0.04, Waveform::Triangle);
    return Make("select", s);
}

AudioClipPtr GeneratedSounds::Tick() {
    SoundSynth s(F, 0.12);
    // Note 93 is an octave above 81 (1760 Hz over 880 Hz) and decays twice as fast, so the
    // overtone colours mainly the attack.
    s.Pluck(0, 0.12, Hz(81), 0.8f, 0.03).Pluck(0, 0.12, Hz(93), 0.2f, 0.015);
    return Make("tick", s);
}

AudioClipPtr GeneratedSounds::TickFinal() {
    SoundSynth s(F, 0.45);
    s.Pluck(0, 0.45, Hz(88), 0.8f, 0.12).Pluck(0, 0.45, Hz(100), 0.25f, 0.06);
    return Make("tickFinal", s);
}

AudioClipPtr GeneratedSounds::Reveal() {
    SoundSynth s(F, 0.6);
    // Both tones swell for 0.2 s of their 0.25 s while the triangle glides up an octave; the two
    // plucks land at 0.25 s, just as the swell has faded out.
    s.Tone(0, 0.25, 300, 0.3f, Waveform::Noise, 0.2, 0.02)
        .Tone(0, 0.25, Hz(60), 0.4f, Waveform::Triangle, 0.2, 0.02, Hz(72))
        .Pluck(0.25, 0.35, Hz(48), 0.9f, 0.08)
        .Pluck(0.25, 0.35, Hz(72), 0.4f, 0.12, Waveform::Triangle);
    return Make("reveal", s);
}

AudioClipPtr GeneratedSounds::Success() {
    SoundSynth s(F, 0.6);
    const std::array<int, 3> notes{72, 76, 79};
    // Each length is cut by the note's own start so that all of them end with the buffer: the
    // third starts at 0.18 s and lasts 0.42 s.
    for (size_t i = 0; i < notes.size(); ++i) s.Pluck(i * 0.09, 0.6 - i * 0.09, Hz(notes[i]), 0.5f, 0.15, Waveform::Triangle);
    return Make("success", s);
}

AudioClipPtr GeneratedSounds::Fanfare() {
    SoundSynth s(F, 1.8);
    const std::array<int, 5> notes{67, 72, 76, 79, 84};
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes start 0.12 s apart but last 0.25 s, so neighbours overlap. The last runs from 0.48
        // to 0.73 s, over the entry of the closing chord at 0.6 s.
        s.Tone(i * 0.12, 0.25, Hz(notes[i]), 0.4f, Waveform::Square, 0.01, 0.08);
    }
    s.Tone(0.6, 1.2, Hz(84), 0.35f, Waveform::Square, 0.02, 0.6).Tone(0.6, 1.2, Hz(76), 0.3f, Waveform::Triangle, 0.02, 0.6);
    s.Tone(0.6, 1.2, Hz(48), 0.4f, Waveform::Triangle, 0.02, 0.6);
    return Make("fanfare", s);
}

AudioClipPtr GeneratedSounds::Loss() {
    SoundSynth s(F, 0.55);
    // The two voices start 4 Hz apart and end 2 Hz apart, so they beat against each other, more
    // slowly as the pitch falls.
    s.Tone(0, 0.55, 220, 0.5f, Waveform::Saw, 0.01, 0.2, 110).Tone(0, 0.55, 224, 0.3f, Waveform::Square, 0.01, 0.2, 112);
    return Make("loss", s, 0.55f);
}

AudioClipPtr GeneratedSounds::Bonus() {
    SoundSynth s(F, 0.8);
    const std::array<int, 6> notes{76, 79, 83, 88, 91, 95};
    for (size_t i = 0; i < notes.size(); ++i) s.Pluck(i * 0.06, 0.8 - i * 0.06, Hz(notes[i]), 0.4f, 0.1);
    return Make("bonus", s);
}

AudioClipPtr GeneratedSounds::Join() {
    SoundSynth s(F, 0.7);
    s.Pluck(0, 0.7, Hz(79), 0.6f, 0.2).Pluck(0.12, 0.58, Hz(84), 0.6f, 0.25);
    return Make("join", s);
}

AudioClipPtr GeneratedSounds::Alert() {
    SoundSynth s(F, 0.32);
    // The first beep ends at 0.12 s and the second starts at 0.18 s; the 0.06 s of silence between
    // them keeps them apart.
    s.Tone(0, 0.12, Hz(86), 0.5f, Waveform::Square, 0.005, 0.03).Tone(0.18, 0.12, Hz(86), 0.5f, Waveform::Square, 0.005, 0.03);
    return Make("alert", s, 0.5f);
}

AudioClipPtr GeneratedSounds::Whoosh() {
    SoundSynth s(F, 0.45);
    // Attack and release add up to the whole 0.45 s, so the sound swells and fades with no steady
    // part.
    s.Tone(0, 0.45, 0, 0.6f, Waveform::Noise, 0.2, 0.25).Tone(0, 0.45, 180, 0.2f, Waveform::Sine, 0.2, 0.25, 90);
    return Make("whoosh", s, 0.45f);
}

std::vector<AudioClipPtr> GeneratedSounds::Effects() {
    // Every call synthesises all the clips again, so the result is worth keeping.
    return {Click(), Select(), Tick(), TickFinal(), Reveal(), Success(), Fanfare(), Loss(), Bonus(), Join(), Alert(),
            Whoosh()};
}

// The style picks a row of the table and the layer picks which part is written for each of the
// four chords. Any layer other than 0, 1 or 2 gets the arpeggio, and the number goes into the
// clip's name as given.
AudioClipPtr GeneratedSounds::Music(MusicStyle style, int layer) {
    // Each style is a chord progression over the 5-second loop; every note ends inside the loop so that the
    // end joins the start without a click.
    struct Style {
        const char* name;
        int beats;                 // beats in the loop
        std::array<int, 4> roots;  // one chord per quarter of the loop
        bool minor;
    };
    // Rows are indexed by the enum's value, so their order must follow MusicStyle.
    static const std::array<Style, 3> styles{{
        {"calm", 8, {60, 65, 57, 67}, false},     // 96 beats a minute
        {"waiting", 10, {57, 53, 60, 55}, true},  // 120
        {"tense", 12, {52, 48, 50, 47}, true},    // 144
    }};
    const auto index = static_cast<size_t>(style);
    // A value outside the enum falls back to the first row; a negative one becomes a huge size_t
    // and is caught by the same test.
    const Style& st = styles[index < styles.size() ? index : 0];
    // 220500 / 44100 gives 5 s. For the calm row a beat is then 5 / 8 = 0.625 s and a chord 1.25
    // s.
    const double loop = double(LoopSamples) / Frequency;
    const double beat = loop / st.beats;
    const double chordLength = loop / 4;
    SoundSynth s(Frequency, loop);
    for (int c = 0; c < 4; ++c) {
        const int root = st.roots[c];
        const int third = root + (st.minor ? 3 : 4);
        const int fifth = root + 7;
        const double start = c * chordLength;
        switch (layer) {
            case 0: {  // bass on every beat, kick and a hat between
                // The fallback to 1 prevents a division by zero for a row with fewer than 4 beats.
                // The tense row gives 12 / 4 = 3 steps of about 0.417 s.
                const int beatsPerChord = st.beats / 4 > 0 ? st.beats / 4 : 1;
                const double step = chordLength / beatsPerChord;
                for (int b = 0; b < beatsPerChord; ++b) {
                    const double t = start + b * step;
                    s.Pluck(t, step * 0.95, Hz(root - 24), 0.5f, 0.25, Waveform::Triangle);
                    // The drop from 110 to 40 Hz within 0.18 s makes this sine sound like a drum
                    // rather than a note.
                    s.Pluck(t, 0.18, 110, 0.6f, 0.05, Waveform::Sine, 40);
                    s.Pluck(t + step / 2, 0.05, 0, 0.12f, 0.01, Waveform::Noise);
                }
                break;
            }
            case 1:  // sustained chord
                for (int note : {root, third, fifth}) {
                    // Ending 0.02 s early, after a 0.3 s release, leaves a short silence before
                    // the next chord and before the loop point.
                    s.Tone(start, chordLength - 0.02, Hz(note), 0.18f, Waveform::Triangle, 0.15, 0.3);
                }
                break;
            case 2: {  // a simple tune: chord tones, one a beat
                const std::array<int, 4> tune{fifth + 12, third + 12, root + 12, third + 12};
                const int beatsPerChord = st.beats / 4 > 0 ? st.beats / 4 : 1;
                const double step = chordLength / beatsPerChord;
                for (int b = 0; b < beatsPerChord; ++b) {
                    // Adding the chord number rotates the tune, so chords do not all open on the
                    // same tone: chord 0 begins with the fifth, chord 1 with the third.
                    s.Pluck(start + b * step, step * 0.9, Hz(tune[(b + c) % 4]), 0.35f, 0.2, Waveform::Square);
                }
                break;
            }
            default: {  // arpeggio in eighths
                const std::array<int, 4> arp{root + 24, third + 24, fifth + 24, third + 24};
                const double step = beat / 2;
                // The small addition keeps a quotient that rounds to just under a whole number
                // from losing its last note; the tense row gives 6 notes a chord.
                const int count = static_cast<int>(chordLength / step + 1e-9);
                for (int i = 0; i < count; ++i) {
                    s.Pluck(start + i * step, step * 0.9, Hz(arp[i % 4]), 0.2f, 0.06);
                }
                break;
            }
        }
    }
    // Each layer is scaled by itself, so the gains above do not set how loud one layer is against
    // another.
    s.Normalize(0.5f);
    return AudioClip::Create(std::string("music-") + st.name + "-" + std::to_string(layer), Frequency, 1, s.Take());
}

}  // namespace Engine
