/*
 * Checks the generated clips by their sample data: level, length, unique names, loop joins and
 * repeatability. Most limits are ranges, so a sound can be retuned without touching the tests, but
 * the music layers must keep exactly the shared loop length.
 */
#include "engine/audio/GeneratedSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Engine::GeneratedSounds;
using Engine::MusicStyle;

// Takes the largest distance from zero on either side of the wave. A clip without samples gives 0
// and so fails the audibility checks.
float Peak(const Engine::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Data()) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(GeneratedSounds, EffectsAreShortAudibleUnclippedAndNamedOnce) {
    std::set<std::string> names;
    for (const auto& clip : GeneratedSounds::Effects()) {
        ASSERT_TRUE(clip);
        // The second member of insert's result is false when the name is already in the set.
        EXPECT_TRUE(names.insert(clip->Name()).second) << clip->Name();
        EXPECT_GT(clip->Samples(), 0) << clip->Name();
        EXPECT_LE(clip->Length(), 2.0) << clip->Name();
        EXPECT_GT(Peak(*clip), 0.1f) << clip->Name();
        EXPECT_LE(Peak(*clip), 1.0f) << clip->Name();
    }
}

TEST(GeneratedSounds, MusicLayersShareOneLoopLengthAndJoinWithoutAClick) {
    for (auto style : {MusicStyle::Calm, MusicStyle::Waiting, MusicStyle::Tense}) {
        for (int layer = 0; layer < GeneratedSounds::MusicLayers; ++layer) {
            auto clip = GeneratedSounds::Music(style, layer);
            // Layers that loop together stay aligned only if their sample counts are equal; one
            // sample of difference would add up with each round.
            ASSERT_EQ(clip->Samples(), GeneratedSounds::LoopSamples) << clip->Name();
            EXPECT_EQ(clip->Frequency(), 44100);
            EXPECT_GT(Peak(*clip), 0.1f) << clip->Name();
            // The last and first samples are both near silence, so the wrap is seamless.
            EXPECT_LT(std::abs(clip->Sample(clip->Samples() - 1, 0)), 0.05f) << clip->Name();
            EXPECT_LT(std::abs(clip->Sample(0, 0)), 0.05f) << clip->Name();
        }
    }
}

TEST(GeneratedSounds, AreTheSameOnEveryRun) {
    auto a = GeneratedSounds::Whoosh();
    auto b = GeneratedSounds::Whoosh();
    ASSERT_EQ(a->Samples(), b->Samples());
    // This form of std::equal reads as many values from the second clip as the first one holds, so
    // the sizes must be asserted before it.
    EXPECT_TRUE(std::equal(a->Data().begin(), a->Data().end(), b->Data().begin()));
}

}  // namespace
