/*
 * Drives audio sources through a mixer with a null backend, so playback is judged by sample
 * positions and recorded output. The fixture tests move time by stepping a virtual loop that the
 * mixer is tied to, while the output tests call Advance on a mixer of their own. A source made
 * without an argument joins the current mixer, so that mixer has to exist first. Positions count
 * samples of the clip at the clip's own rate, not frames of the mixer's output.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/TestLoop.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioSource;
using Engine::NullAudioBackend;

// One second of a constant level, at 44.1 kHz like the mixer.
Engine::AudioClipPtr Level(float value, double seconds = 1.0, int frequency = 44100) {
    // The product is cut to a whole number of samples: 3.0 s at 22050 Hz gives 66150.
    return AudioClip::Create("level", frequency, 1,
                             std::vector<float>(static_cast<size_t>(seconds * frequency), value));
}

// The mixer takes the loop's address, so the loop is declared first. Members are destroyed in
// reverse order, which lets the mixer go while its loop still exists.
struct Fixture : testing::Test {
    TestSupport::TestLoop loop;
    AudioMixer mixer{std::make_unique<NullAudioBackend>(), &loop.Loop()};
};

using AudioSourceOnTheVirtualClock = Fixture;

TEST_F(AudioSourceOnTheVirtualClock, PositionFollowsFrameTimeExactly) {
    AudioSource source;
    source.SetClip(Level(0.5f, 2.0));
    source.Play();
    loop.Step(0.5);
    // 0.5 s at 44100 samples per second is 22050.
    EXPECT_EQ(source.TimeSamples(), 22050);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceOnTheVirtualClock, PositionGoesOnWhileGameTimeStandsStill) {
    AudioSource source;
    source.SetClip(Level(0.5f, 2.0));
    source.Play();
    // Only game time is frozen by the scale. The mixer follows unscaled frame time, so 0.25 s
    // still moves the source by 0.25 * 44100 = 11025 samples.
    loop.Time().SetTimeScale(0);
    loop.Step(0.25);
    EXPECT_EQ(source.TimeSamples(), 11025);
}

TEST_F(AudioSourceOnTheVirtualClock, PitchScalesTheSpeedAndClipRatesAreHonoured) {
    struct Case {
        float pitch;
        int clipRate;
        int64_t afterHalfSecond;
    };
    // The expected position is 0.5 s * clip rate * pitch: 0.5 * 44100 * 2 = 44100, and 0.5 * 22050
    // * 1 = 11025. Pitch 0 leaves the source at its start. The 3 s clips are long enough that no
    // case reaches the end.
    for (Case c : {Case{2.f, 44100, 44100}, Case{0.5f, 44100, 11025}, Case{1.f, 22050, 11025}, Case{0.f, 44100, 0}}) {
        AudioSource source;
        source.SetClip(Level(0.5f, 3.0, c.clipRate));
        source.SetPitch(c.pitch);
        source.Play();
        loop.Step(0.5);
        EXPECT_EQ(source.TimeSamples(), c.afterHalfSecond) << "pitch " << c.pitch << " rate " << c.clipRate;
    }
}

TEST_F(AudioSourceOnTheVirtualClock, AClipThatEndsStopsAndALoopWrapsAround) {
    AudioSource once;
    AudioSource looped;
    once.SetClip(Level(0.5f, 1.0));
    looped.SetClip(Level(0.5f, 1.0));
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    // 1.25 s is 55125 samples, past the 44100 of both clips. The single play stops and rewinds to
    // 0; the loop carries the rest over, 55125 - 44100 = 11025.
    loop.Step(1.25);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.TimeSamples(), 0);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(looped.TimeSamples(), 11025);
}

TEST_F(AudioSourceOnTheVirtualClock, PauseHoldsThePositionStopRewindsAndPlayRestarts) {
    AudioSource source;
    source.SetClip(Level(0.5f, 2.0));
    source.Play();
    loop.Step(0.5);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Time spent in the pause must not count: the position is still 22050 here and reaches 44100
    // only with the half second after UnPause.
    loop.Step(0.5);
    EXPECT_EQ(source.TimeSamples(), 22050);
    source.UnPause();
    loop.Step(0.5);
    EXPECT_EQ(source.TimeSamples(), 44100);
    // Play on a source that is already playing starts it again from 0, unlike UnPause, which goes
    // on from the held position.
    source.Play();
    EXPECT_EQ(source.TimeSamples(), 0);
    loop.Step(0.1);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST_F(AudioSourceOnTheVirtualClock, SeekingIsClampedToTheClipAndTheLayerSyncRuleWorks) {
    AudioSource base;
    AudioSource layer;
    base.SetClip(Level(0.5f, 10.0));
    layer.SetClip(Level(0.5f, 5.0));
    base.SetLoop(true);
    layer.SetLoop(true);
    base.Play();
    loop.Step(6.0);
    layer.Play();
    // 220500 is the layer's length, 5 s * 44100. The base stands at 6 s = 264600, so the layer
    // joins at 264600 % 220500 = 44100, one second in.
    layer.SetTimeSamples(base.TimeSamples() % 220500);
    EXPECT_EQ(layer.TimeSamples(), 264600 % 220500);
    loop.Step(1.0);
    // One second later the base is at 308700 and the layer at 88200. They differ by 220500, one
    // whole layer loop, so the two are still in step.
    EXPECT_EQ((base.TimeSamples() - layer.TimeSamples()) % 220500, 0);

    // A seek beyond the end lands on the last valid sample, length - 1, and not on the length
    // itself, even for a looping source.
    layer.SetTimeSamples(10'000'000);
    EXPECT_EQ(layer.TimeSamples(), 220499);
    layer.SetTimeSamples(-5);
    EXPECT_EQ(layer.TimeSamples(), 0);
    layer.SetTime(2.5);
    EXPECT_EQ(layer.TimeSamples(), 110250);
}

TEST_F(AudioSourceOnTheVirtualClock, WithoutAClipNothingPlaysAndANewClipStopsTheOld) {
    AudioSource source;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(Level(0.5f));
    source.Play();
    loop.Step(0.1);
    // The clip is replaced while the old one is sounding; the source must not carry on in the new
    // clip from the old position.
    source.SetClip(Level(0.2f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST(AudioSourceValues, VolumeAndPitchAreClamped) {
    // An explicit null gives a source with no mixer; the setters have to work without one.
    AudioSource source(nullptr);
    source.SetVolume(1.5f);
    EXPECT_EQ(source.Volume(), 1.f);
    source.SetVolume(-1.f);
    EXPECT_EQ(source.Volume(), 0.f);
    // NaN compares false with every number, so a clamp built from comparisons alone can let it
    // through. It has to end up as silence.
    source.SetVolume(std::nanf(""));
    EXPECT_EQ(source.Volume(), 0.f);
    // Pitch is held between 0 and 3, so a negative value gives a standstill and not backward play.
    source.SetPitch(7.f);
    EXPECT_EQ(source.Pitch(), 3.f);
    source.SetPitch(-1.f);
    EXPECT_EQ(source.Pitch(), 0.f);
}

TEST(AudioMixerOutput, MixesSourcesWithTheirVolumesAndStopsAtTheEnd) {
    auto backend = std::make_unique<NullAudioBackend>(true);
    // The mixer owns the backend after the move, so the pointer for reading the recording is taken
    // before it and is valid only while the mixer lives.
    NullAudioBackend* out = backend.get();
    AudioMixer mixer(std::move(backend));
    AudioSource a(&mixer);
    AudioSource b(&mixer);
    a.SetClip(Level(0.5f, 0.01));  // 441 frames
    b.SetClip(Level(0.4f, 1.0));
    b.SetVolume(0.5f);
    a.Play();
    b.Play();
    mixer.Advance(0.02);  // 882 frames, stereo
    const auto& samples = out->Recorded();
    // Each frame holds a left and a right value side by side, so frame n starts at index n * 2.
    // The mono clips are heard equally on both sides.
    ASSERT_EQ(samples.size(), 882u * 2);
    EXPECT_NEAR(samples[0], 0.5f + 0.2f, 1e-6);
    EXPECT_NEAR(samples[1], 0.5f + 0.2f, 1e-6);
    // Frame 600 lies after the 441 frames of the first clip, so only the second is left: 0.4 * 0.5
    // = 0.2.
    EXPECT_NEAR(samples[600 * 2], 0.2f, 1e-6);  // after the short clip ended
    EXPECT_FALSE(a.IsPlaying());

    // Drops the audible samples, so that the loop below sees only what was mixed at volume 0.
    out->ClearRecorded();
    mixer.SetVolume(0.f);
    mixer.Advance(0.01);
    for (float s : out->Recorded()) ASSERT_EQ(s, 0.f);
}

TEST(AudioMixerOutput, LoudMixesAreClippedNotWrapped) {
    auto backend = std::make_unique<NullAudioBackend>(true);
    NullAudioBackend* out = backend.get();
    AudioMixer mixer(std::move(backend));
    AudioSource a(&mixer);
    AudioSource b(&mixer);
    a.SetClip(Level(0.9f));
    b.SetClip(Level(0.9f));
    a.Play();
    b.Play();
    mixer.Advance(0.001);
    // The sum is 0.9 + 0.9 = 1.8, which must be held at full level.
    for (float s : out->Recorded()) ASSERT_EQ(s, 1.f);
}

TEST(AudioMixerLife, SourcesOutliveTheirMixerSafelyAndNewSourcesJoinTheCurrentMixer) {
    auto source = std::make_unique<AudioSource>(nullptr);
    {
        AudioMixer mixer(std::make_unique<NullAudioBackend>());
        AudioSource joined;
        EXPECT_EQ(joined.Mixer(), &mixer);
        EXPECT_EQ(mixer.SourceCount(), 1u);
        auto late = std::make_unique<AudioSource>();
        EXPECT_EQ(mixer.SourceCount(), 2u);
        // Moves the registered source out of the block, so that the mixer is destroyed first. The
        // mixer then has to clear the source's pointer to it, or later calls would reach a dead
        // object.
        source = std::move(late);
    }
    EXPECT_EQ(source->Mixer(), nullptr);
    source->SetClip(Level(0.1f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());  // still a valid object, just not heard
}

}  // namespace
