/*
 * Exercises the audio player over a fixed pool of sources, with a stepped loop so that playback
 * and fades advance by known amounts. An effect just takes the first free source, while music is
 * also recorded in MusicClips and leaves either at once or through a fade-out that lowers its
 * volume over the following frames. Because stops, restarts and fades meet on the same sources,
 * several tests check that an old fade does not touch what a source plays next. The last tests
 * start music and sounds from scene events through components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/ObjectBatch.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/audio/PlayMusic.h"
#include "frame/delivery/audio/PlaySoundOnStart.h"
#include "frame/gateway/AudioConfigurationGateway.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using Korvane::Delivery::PlayAudio;
using Korvane::Entity::MakeSoundClip;
using Korvane::Entity::SoundClipPtr;

namespace {

// A mono tone of constant level: the default 10 seconds make 441000 samples. Each call creates a
// separate clip, even for a name already used, which the fade-out tests rely on.
Engine::AudioClipPtr Tone(const std::string& name, double seconds = 10.0) {
    std::vector<float> samples(size_t(seconds * 44100), 0.25f);
    return Engine::AudioClip::Create(name, 44100, 1, std::move(samples));
}

// The gateway is built on prefs, so prefs must be declared before it. The scene owns the player's
// object; audio only points to the component.
struct PlayAudioTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::MemoryPreferences prefs;
    Korvane::Gateway::AudioConfigurationGateway gateway{prefs};
    PlayAudio* audio = nullptr;

    void SetUp() override { MakePlayer(4); }
    void MakePlayer(int sources) {
        auto& root = scene.Root("AudioPlayer");
        audio = &root.AddComponent<PlayAudio>();
        audio->SetAudioConfiguration(gateway);
        audio->CreateAudioSources(sources);
    }
    // Goes by the clip a source holds, not by whether it is playing, and returns the first match,
    // or null if no source holds the clip.
    Engine::AudioSource* SourceOf(const SoundClipPtr& clip) {
        for (auto* s : audio->AudioSources()) {
            if (s->Clip() == clip->clip) return s;
        }
        return nullptr;
    }
    // Changes the gateway's held record without saving it. The player was given the same gateway,
    // so its next call sees the new values.
    void SetSwitches(bool fx, bool music) {
        gateway.GetConfiguration().IsSoundFxActive = fx;
        gateway.GetConfiguration().IsMusicActive = music;
    }
};

TEST_F(PlayAudioTest, SoundFxSwitchOffPlaysAndLogsNothingEvenForAnEmptyClip) {
    SetSwitches(false, true);
    // Capture starts after SetUp, so messages from building the player are not counted. The switch
    // is tested before the clip, which is why the null clips below give no warning either.
    TestSupport::LogCapture log;
    audio->Play(MakeSoundClip(Tone("click", 0.2)), false);
    audio->Play(MakeSoundClip(nullptr), false);
    audio->PlayClip(nullptr, 1, 1, false);
    for (auto* s : audio->AudioSources()) EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.entries.empty()) << log.AllText();
}

TEST_F(PlayAudioTest, EmptyClipWarnsAndPlaysNothing) {
    TestSupport::LogCapture log;
    audio->Play(MakeSoundClip(nullptr), false);
    EXPECT_TRUE(log.Contains("Trying to play null audio clip"));
    for (auto* s : audio->AudioSources()) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(PlayAudioTest, EffectTakesTheFirstFreeSourceWithItsValues) {
    // Volume and pitch both differ from 1, so a source left at 1 would fail the checks.
    auto clip = MakeSoundClip(Tone("select", 0.5), 0.6f, 1.5f);
    audio->Play(clip, true);
    auto* source = audio->AudioSources()[0];
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), clip->clip);
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(audio->MusicClips().empty()) << "effects are not recorded";
}

TEST_F(PlayAudioTest, FullPoolDropsTheNewEffectWithAWarningAndCutsNothing) {
    std::vector<SoundClipPtr> playing;
    for (int i = 0; i < 4; ++i) {
        playing.push_back(MakeSoundClip(Tone("loop" + std::to_string(i))));
        // The effects loop, so none of the four sources can fall free before the fifth sound asks
        // for one.
        audio->Play(playing.back(), true);
    }
    TestSupport::LogCapture log;
    auto extra = MakeSoundClip(Tone("extra"));
    audio->Play(extra, false);
    EXPECT_TRUE(log.Contains("There is no available audioSource, try to increase audioSources buffer count"));
    EXPECT_FALSE(audio->IsPlaying(extra));
    for (auto& clip : playing) EXPECT_TRUE(audio->IsPlaying(clip));
    EXPECT_EQ(audio->AudioSources().size(), 4u) << "the pool never grows";
}

TEST_F(PlayAudioTest, MusicSwitchOffStartsMusicSilentlyButRunning) {
    SetSwitches(true, false);
    auto music = MakeSoundClip(Tone("music"), 0.8f);
    // Music is not refused when its switch is off: it takes a source at volume 0 and runs on, so
    // that it can later become audible in mid-piece.
    audio->PlayMusic(music);
    ASSERT_NE(SourceOf(music), nullptr);
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.0f);
    EXPECT_TRUE(SourceOf(music)->Loop());
    EXPECT_TRUE(audio->IsPlaying(music));
    ASSERT_EQ(audio->MusicClips().size(), 1u);
    // Switching music on and un-muting makes it heard where it stands.
    scene.loop.Step(1.0);
    // The switch must be on before the un-mute, which does nothing while it is off.
    gateway.GetConfiguration().IsMusicActive = true;
    audio->UnmuteMusic();
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.8f);
    // One second at 44100 samples a second puts the position near 44100. The bound of 40000 leaves
    // room for frame steps but rules out a restart from 0.
    EXPECT_GT(SourceOf(music)->TimeSamples(), 40000);
}

TEST_F(PlayAudioTest, PlayingTheSameMusicTwiceStartsItOnceAndOnlyRelevelsIt) {
    auto music = MakeSoundClip(Tone("music"), 0.5f);
    audio->PlayMusic(music);
    scene.loop.Step(1.0);
    const auto position = SourceOf(music)->TimeSamples();
    // The record is shared with the player, but the running source takes the new volume only when
    // PlayMusic is called again.
    music->volume = 0.3f;
    audio->PlayMusic(music);
    EXPECT_EQ(audio->MusicClips().size(), 1u);
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.3f);
    EXPECT_GE(SourceOf(music)->TimeSamples(), position) << "not restarted";
    int holding = 0;
    // Adds 1 for each source that holds the clip; a sum of 2 would mean the music was started
    // twice.
    for (auto* s : audio->AudioSources()) holding += s->Clip() == music->clip;
    EXPECT_EQ(holding, 1);
}

TEST_F(PlayAudioTest, FadeOutTakesVolumeOverSpeedInGameTimeAndStandsStillAtTimeScaleZero) {
    auto music = MakeSoundClip(Tone("music"), 1.0f);
    audio->PlayMusic(music);
    // The fade lowers the volume by 0.4 per second of game time: 1.0 falls to 0.6 after one second
    // and to 0 after 2.5. The three seconds at time scale 0 do not count. After 1.0 + 1.4 = 2.4
    // seconds about 0.04 is left, and the last 0.15 carries it past the end.
    audio->StopMusic(music, true, 0.4f);
    scene.loop.Step(1.0);
    EXPECT_NEAR(SourceOf(music)->Volume(), 0.6f, 0.02f);
    scene.loop.Time().SetTimeScale(0);
    scene.loop.Step(3.0);
    EXPECT_NEAR(SourceOf(music)->Volume(), 0.6f, 0.02f) << "a fade stands still while game time does";
    EXPECT_TRUE(audio->IsPlaying(music));
    scene.loop.Time().SetTimeScale(1);
    scene.loop.Step(1.4);
    EXPECT_TRUE(audio->IsPlaying(music)) << "2.4 s of game time: not yet silent";
    scene.loop.Step(0.15);
    EXPECT_FALSE(audio->IsPlaying(music));
    EXPECT_TRUE(audio->MusicClips().empty());
    EXPECT_EQ(audio->FadeOutsRunning(), 0u);
}

TEST_F(PlayAudioTest, FadingSilentMusicStopsItOnTheNextFrame) {
    SetSwitches(true, false);
    auto music = MakeSoundClip(Tone("music"));
    audio->PlayMusic(music);
    audio->StopMusic(music, true, 0.4f);
    // The volume is already 0, but the fade ends in a frame update and not inside StopMusic, so
    // the music still counts as playing until the next frame.
    EXPECT_TRUE(audio->IsPlaying(music));
    scene.loop.Frames(1);
    EXPECT_FALSE(audio->IsPlaying(music));
    EXPECT_TRUE(audio->MusicClips().empty());
}

TEST_F(PlayAudioTest, PlayMusicDuringItsFadeOutCancelsTheFadeAndRestoresTheVolume) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        SetSwitches(true, true);
        auto music = MakeSoundClip(Tone("music"), 0.9f);
        audio->PlayMusic(music);
        audio->StopMusic(music, true, 0.4f);
        // Half a second lowers 0.9 to about 0.7, so finding 0.9 afterwards proves that the volume
        // was restored and not merely left alone.
        scene.loop.Step(0.5);
        gateway.GetConfiguration().IsMusicActive = musicOn;
        TestSupport::LogCapture log;
        audio->PlayMusic(music);
        EXPECT_TRUE(log.Contains("Music attempting to play is in fade out. The fadeout will be cancelled"));
        EXPECT_TRUE(log.Contains("music fadeOut Cancelled"));
        EXPECT_EQ(audio->FadeOutsRunning(), 0u);
        EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), musicOn ? 0.9f : 0.0f);
        // The whole fade would take 0.9 / 0.4 = 2.25 seconds, so a fade that survived the cancel
        // would have stopped the music by now.
        scene.loop.Step(3.0);
        EXPECT_TRUE(audio->IsPlaying(music));
        // Frees the source and removes the record, so the second round starts from an empty
        // player.
        audio->StopMusic(music, false, 0);
    }
}

TEST_F(PlayAudioTest, RecordsOfTheSameSoundShareOneFadeOut) {
    auto clip = Tone("theme");
    auto first = MakeSoundClip(clip);
    // A second record around the same clip object: a running fade is recognised by its sound and
    // not by the record's address.
    auto second = MakeSoundClip(clip);
    audio->PlayMusic(first);
    audio->StopMusic(first, true, 0.4f);
    TestSupport::LogCapture log;
    audio->StopMusic(second, true, 0.4f);
    EXPECT_TRUE(log.Contains("Music already in fadeout."));
    EXPECT_EQ(audio->FadeOutsRunning(), 1u);
}

// Two different clips of one name play on two sources and share one fade-out; stopping the second at once
// must not freeze the first one's fade halfway, which would leave it playing on at half volume.
TEST_F(PlayAudioTest, ImmediateStopOfOneSourceLeavesTheFadeOfAnotherToEnd) {
    auto first = MakeSoundClip(Tone("theme"));
    auto second = MakeSoundClip(Tone("theme"));
    audio->PlayMusic(first);
    audio->PlayMusic(second);
    ASSERT_NE(SourceOf(first), SourceOf(second));
    audio->StopMusic(first, true, 0.4f);
    scene.loop.Step(0.5);
    audio->StopMusic(second, false, 0);
    EXPECT_FALSE(audio->IsPlaying(second));
    EXPECT_EQ(audio->FadeOutsRunning(), 1u);
    // With the 0.5 seconds above this makes 2.6, just past the 2.5 that a fade from volume 1.0
    // takes.
    scene.loop.Step(2.1);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->MusicClips().empty());
    EXPECT_EQ(audio->FadeOutsRunning(), 0u);
}

TEST_F(PlayAudioTest, StopCurrentMusicStopsEveryPiece) {
    std::vector<SoundClipPtr> pieces;
    for (int i = 0; i < 3; ++i) {
        pieces.push_back(MakeSoundClip(Tone("piece" + std::to_string(i))));
        audio->PlayMusic(pieces.back());
    }
    audio->StopCurrentMusic(true, 0.4f);
    ASSERT_EQ(audio->FadeOutsRunning(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The pieces are handled from the newest back, so entry 0 belongs to pieces[2] and entry 2
        // to pieces[0].
        EXPECT_EQ(audio->SoundclipsInFadeOut()[i].soundClip, pieces[2 - i]) << "the last started is handled first";
    }
    scene.loop.Step(2.6);
    for (auto& p : pieces) EXPECT_FALSE(audio->IsPlaying(p));
    EXPECT_TRUE(audio->MusicClips().empty());
}

// A fade-out that outlived an immediate stop used to go on lowering the source it had, silencing whatever
// sound was given that source next.
TEST_F(PlayAudioTest, ImmediateStopCancelsTheFadeSoAReusedSourceIsNotSilenced) {
    struct Case {
        const char* name;
        void (*stop)(PlayAudio&, const SoundClipPtr&);
    };
    // Both immediate stops have to cancel a running fade. The lambdas capture nothing, which lets
    // them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"StopMusic without fade", [](PlayAudio& a, const SoundClipPtr& c) { a.StopMusic(c, false, 0); }},
        {"Stop", [](PlayAudio& a, const SoundClipPtr& c) { a.Stop(c); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto music = MakeSoundClip(Tone("music"));
        audio->PlayMusic(music);
        auto* source = SourceOf(music);
        audio->StopMusic(music, true, 0.4f);
        scene.loop.Step(0.5);
        c.stop(*audio, music);
        EXPECT_EQ(audio->FadeOutsRunning(), 0u);
        auto effect = MakeSoundClip(Tone("effect"), 1.0f);
        audio->Play(effect, true);
        ASSERT_EQ(SourceOf(effect), source) << "the freed source is the first free one";
        // About two seconds of the old fade were left. Had it lived on, it would have lowered this
        // source to 0 and stopped the effect within these three.
        scene.loop.Step(3.0);
        EXPECT_TRUE(audio->IsPlaying(effect));
        EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
        audio->Stop(effect);
        // Stop leaves its piece among the current music, so this clears it and lets every round
        // begin alike, whatever the order of the cases.
        audio->StopCurrentMusic(false, 0);
    }
}

TEST_F(PlayAudioTest, StopKeepsTheMusicCurrentAndMuteUnmuteFollowTheSwitch) {
    auto music = MakeSoundClip(Tone("music"), 0.7f);
    audio->PlayMusic(music);
    audio->MuteMusic();
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.0f);
    // Flipping the switch does not touch the source by itself; the volume is still 0 from
    // MuteMusic.
    gateway.GetConfiguration().IsMusicActive = false;
    audio->UnmuteMusic();
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.0f) << "switch off: un-mute does nothing";
    gateway.GetConfiguration().IsMusicActive = true;
    audio->UnmuteMusic();
    EXPECT_FLOAT_EQ(SourceOf(music)->Volume(), 0.7f);
    // Stop halts the source but keeps the piece in MusicClips, whereas StopMusic also takes it
    // out.
    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));
    EXPECT_EQ(audio->MusicClips().size(), 1u);
}

TEST_F(PlayAudioTest, StoppingAndRestartingTheSameMusicKeepsOneRecord) {
    auto music = MakeSoundClip(Tone("music"), 0.7f);
    for (int round = 0; round < 5; ++round) {
        // From the second round on, the piece is already recorded but not playing. PlayMusic has
        // to start it again without adding a second record, or the list would grow with each
        // round.
        audio->PlayMusic(music);
        audio->Stop(music);
    }
    audio->PlayMusic(music);
    EXPECT_EQ(audio->MusicClips().size(), 1u);
    audio->StopMusic(music, false, 0);
    EXPECT_TRUE(audio->MusicClips().empty());
    EXPECT_FALSE(audio->IsPlaying(music));
}

TEST_F(PlayAudioTest, PitchAndVolumeChangesReachTheClipsSourceOnly) {
    auto a = MakeSoundClip(Tone("a"));
    auto b = MakeSoundClip(Tone("b"));
    audio->Play(a, true);
    audio->Play(b, true);
    audio->ChangePitch(a, 2.0f);
    audio->ChangePitch(a, 1.25f);  // through the cache
    audio->ChangeVolume(b, 0.2f);
    EXPECT_FLOAT_EQ(SourceOf(a)->Pitch(), 1.25f);
    EXPECT_FLOAT_EQ(SourceOf(b)->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(SourceOf(b)->Volume(), 0.2f);
    // Once a's source plays something else, the cached pair must not steer it.
    audio->Stop(b);
    auto* aSource = SourceOf(a);
    // Stopped directly on the source, so the player is not told and a remembered pair of clip and
    // source stays as it was. This source is the first in the pool and now free, so c lands on it.
    aSource->Stop();
    auto c = MakeSoundClip(Tone("c"));
    audio->Play(c, true);
    ASSERT_EQ(SourceOf(c), aSource);
    // The remembered source now holds c's clip, so the pair has to be checked against the clip
    // before use; otherwise c would drop to pitch 0.5.
    audio->ChangePitch(a, 0.5f);
    EXPECT_FLOAT_EQ(SourceOf(c)->Pitch(), 1.0f);
    audio->ChangePitch(MakeSoundClip(Tone("none")), 2.0f);  // no source: nothing
}

TEST_F(PlayAudioTest, WithPitchAndWithVolumeWriteIntoTheRecord) {
    auto clip = MakeSoundClip(Tone("a", 0.3));
    // The new pitch goes into the caller's record as well as to the source, so later plays of that
    // record use 1.7 too.
    audio->PlayWithPitch(clip, 1.7f);
    EXPECT_FLOAT_EQ(clip->pitch, 1.7f);
    EXPECT_FALSE(SourceOf(clip)->Loop());
    audio->PlayWithVolume(clip, 0.4f, true);
    EXPECT_FLOAT_EQ(clip->volume, 0.4f);
    auto music = MakeSoundClip(Tone("m"));
    // The second argument is the starting position in seconds.
    audio->PlayMusic(music, 2.5f);
    EXPECT_NEAR(SourceOf(music)->Time(), 2.5, 1e-3);
}

TEST_F(PlayAudioTest, MusicOutlivesTheRecordsOwnerSafely) {
    {
        auto music = MakeSoundClip(Tone("scene music"));
        // The test's own pointer ends with this block. The player must hold a SoundClipPtr of its
        // own, because the later fade still needs the record.
        audio->PlayMusic(music);
    }  // the owner of the record went with its scene
    scene.loop.Step(0.5);
    audio->StopCurrentMusic(true, 0.4f);
    scene.loop.Step(3.0);
    EXPECT_TRUE(audio->MusicClips().empty());
}

}  // namespace

namespace {

TEST_F(PlayAudioTest, MusicComponentFadesThePreviousMusicAndRelevelsTheSameOne) {
    auto battle = MakeSoundClip(Tone("battle"), 0.6f);
    auto lobby = MakeSoundClip(Tone("lobby"), 0.8f);
    audio->PlayMusic(lobby);

    auto& view = scene.Root("View");
    Korvane::Delivery::PlayMusic* component;
    {
        // The component gets its clip, mode and player inside the batch, before the first frame
        // runs, so it does not start half set up.
        Engine::ObjectBatch batch;
        component = &view.AddComponent<Korvane::Delivery::PlayMusic>();
        component->music = battle;
        component->playMode = Korvane::Delivery::PlayMusic::PlayMode::OnViewWillAppear;
        component->SetPlayAudio(*audio);
    }
    scene.loop.Frames(1);
    EXPECT_FALSE(audio->IsPlaying(battle)) << "waits for its view to appear";
    view.BroadcastMessage("OnParentedViewWillAppear");
    EXPECT_TRUE(audio->IsPlaying(battle));
    // The one fade belongs to the lobby music, which the component sends away as its own music
    // starts.
    EXPECT_EQ(audio->FadeOutsRunning(), 1u);
    scene.loop.Step(2.1);  // 0.8 at 0.4 a second
    EXPECT_FALSE(audio->IsPlaying(lobby));
    EXPECT_TRUE(audio->IsPlaying(battle));

    // Appearing again: its own music's fade-out, just started, is cancelled and it plays on re-levelled.
    view.BroadcastMessage("OnParentedViewWillAppear");
    EXPECT_EQ(audio->FadeOutsRunning(), 0u);
    EXPECT_FLOAT_EQ(SourceOf(battle)->Volume(), 0.6f);
    scene.loop.Step(3.0);
    EXPECT_TRUE(audio->IsPlaying(battle));
    EXPECT_EQ(audio->MusicClips(), std::vector<SoundClipPtr>{battle});
}

TEST_F(PlayAudioTest, StartSoundPlaysOnceWhenItsObjectStarts) {
    auto jingle = MakeSoundClip(Tone("jingle", 0.5));
    {
        Engine::ObjectBatch batch;
        auto& sound = scene.Root("Jingle").AddComponent<Korvane::Delivery::PlaySoundOnStart>();
        sound.clip = jingle;
        sound.SetPlayAudio(*audio);
    }
    scene.loop.Frames(1);
    ASSERT_TRUE(audio->IsPlaying(jingle));
    EXPECT_FALSE(SourceOf(jingle)->Loop());
    // The jingle lasts 0.5 seconds and does not loop, so it has run out after 0.6.
    scene.loop.Step(0.6);
    EXPECT_FALSE(audio->IsPlaying(jingle));
}

}  // namespace
