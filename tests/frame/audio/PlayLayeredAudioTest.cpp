/*
 * Tests music made of layers, one looping source per clip. Layer 0 is the base and starts at full
 * volume; the others join at its position within the loop, so that they sound together, and fade
 * in over two seconds. A layer that is switched off fades out first and is stopped only when the
 * fade ends, which is why enabling it again in between needs care.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/tween/TweenManager.h"
#include "frame/delivery/audio/PlayLayeredAudio.h"
#include "tests/frame/widgets/WidgetScene.h"

using Korvane::Delivery::PlayLayeredAudio;

namespace {

struct PlayLayeredAudioTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    // Built on the scene's loop, so it must be declared after scene; it is then also destroyed
    // before it.
    Engine::TweenManager tweens{scene.loop.Loop()};
    PlayLayeredAudio* music = nullptr;

    void SetUp() override {
        auto& root = scene.Root("Music");
        {
            Engine::ObjectBatch batch;
            music = &root.AddComponent<PlayLayeredAudio>();
            for (int i = 0; i < 4; ++i) {
                // Three loops' worth of samples, so that positions past one loop can be reached.
                music->layers.push_back(Engine::AudioClip::Create("layer" + std::to_string(i), 44100, 1,
                                                                  std::vector<float>(3 * 220500, 0.1f)));
            }
        }
        // The sources are prepared when the component starts, so a frame must pass after the
        // layers are filled in.
        scene.loop.Frames(1);
    }
    Engine::AudioSource& Layer(size_t i) { return *music->Sources()[i]; }
};

TEST_F(PlayLayeredAudioTest, PreparesOneLoopingSilentLayerPerClip) {
    ASSERT_EQ(music->Sources().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(music->Object().Find("Layer " + std::to_string(i)), nullptr);
        EXPECT_TRUE(Layer(i).Loop());
        EXPECT_FALSE(Layer(i).IsPlaying());
    }
    music->StartMusic();
    EXPECT_TRUE(Layer(0).IsPlaying());
    EXPECT_FLOAT_EQ(Layer(0).Volume(), 1.0f);
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(Layer(i).IsPlaying());
}

TEST_F(PlayLayeredAudioTest, EnabledLayerJoinsInSampleSyncAndFadesInOverTwoSeconds) {
    music->StartMusic();
    music->EnableLayer(5);  // past the last layer: nothing
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(Layer(i).IsPlaying());

    // One loop is 220500 samples, five seconds at 44100. A joining layer starts at the base
    // position modulo that length: 2 * 220500 gives 0, and 221500 gives 1000.
    Layer(0).SetTimeSamples(2 * 220500);
    music->EnableLayer(2);
    EXPECT_TRUE(Layer(2).IsPlaying());
    EXPECT_EQ(Layer(2).TimeSamples(), 0);
    Layer(0).SetTimeSamples(220500 + 1000);
    music->EnableLayer(1);
    EXPECT_EQ(Layer(1).TimeSamples(), 1000);
    EXPECT_FLOAT_EQ(Layer(1).Volume(), 0.0f);
    scene.loop.Step(1.0);
    // Halfway through, the volume is only required to lie between the ends, so the shape of the
    // fade is left open.
    EXPECT_GT(Layer(1).Volume(), 0.0f);
    EXPECT_LT(Layer(1).Volume(), 1.0f);
    scene.loop.Step(1.05);
    EXPECT_FLOAT_EQ(Layer(1).Volume(), 1.0f);
}

TEST_F(PlayLayeredAudioTest, EnableLayersFadesOutAndStopsExactlyTheLayersAbove) {
    music->StartMusic();
    for (int i = 1; i < 4; ++i) music->EnableLayer(i);
    // Lets the two-second fade-ins finish, so that the layers are at full volume before they are
    // cut back.
    scene.loop.Step(2.1);
    music->EnableLayers(1);
    // At 1.9 seconds the upper layers are still fading and must keep playing; the next 0.2 passes
    // the two-second end, where they stop.
    scene.loop.Step(1.9);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Layer(i).IsPlaying()) << i;
    scene.loop.Step(0.2);
    EXPECT_TRUE(Layer(0).IsPlaying());
    EXPECT_TRUE(Layer(1).IsPlaying());
    EXPECT_FALSE(Layer(2).IsPlaying());
    EXPECT_FALSE(Layer(3).IsPlaying());
    EXPECT_FLOAT_EQ(Layer(1).Volume(), 1.0f);
}

TEST_F(PlayLayeredAudioTest, LayerEnabledAgainDuringItsFadeOutKeepsPlaying) {
    music->StartMusic();
    music->EnableLayer(1);
    scene.loop.Step(2.1);
    music->DisableLayer(1);
    scene.loop.Step(1.0);
    music->EnableLayer(1);
    // The old fade-out would have ended one second after the layer was enabled again. Three
    // seconds cover that moment and the new fade-in.
    scene.loop.Step(3.0);
    EXPECT_TRUE(Layer(1).IsPlaying()) << "the old fade-out must not stop it";
    EXPECT_FLOAT_EQ(Layer(1).Volume(), 1.0f);
    music->StopMusic();
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Layer(i).IsPlaying());
    // Stopping also resets the volumes, with the base at full and layer 1 silent, as they are
    // before a start.
    EXPECT_FLOAT_EQ(Layer(0).Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Layer(1).Volume(), 0.0f);
}

}  // namespace
