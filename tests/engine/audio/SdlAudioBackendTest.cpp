/*
 * Runs the mixer on the SDL backend under two driver settings chosen through the environment: one
 * that cannot be opened and SDL's dummy driver. In both cases sources must keep advancing.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/GeneratedSounds.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string, because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (previous.empty()) {
            unsetenv(name);
        } else {
            setenv(name, previous.c_str(), 1);
        }
    }
    const char* name;
    std::string previous;
};

TEST(SdlAudioBackend, WithoutASoundDeviceTheMixerCarriesOnSilently) {
    // Set before the backend is made, so that SDL sees it when audio opens. As the first local it
    // is also destroyed last, after the mixer.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine::AudioMixer mixer(std::make_unique<Engine::SdlAudioBackend>());
    EXPECT_FALSE(mixer.HasSound());
    Engine::AudioSource source(&mixer);
    source.SetClip(Engine::GeneratedSounds::Music(Engine::MusicStyle::Calm, 0));
    source.Play();
    mixer.Advance(1.0);
    // Without a device the position still follows Advance: 1.0 s * 44100.
    EXPECT_EQ(source.TimeSamples(), 44100);
}

TEST(SdlAudioBackend, PlaysThroughTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Engine::AudioMixer mixer(std::make_unique<Engine::SdlAudioBackend>());
    EXPECT_TRUE(mixer.HasSound());
    Engine::AudioSource source(&mixer);
    source.SetClip(Engine::GeneratedSounds::Click());
    source.Play();
    for (int i = 0; i < 10; ++i) mixer.Advance(1.0 / 60);
    EXPECT_FALSE(source.IsPlaying());  // 50 ms click is over after 10 frames
}

}  // namespace
