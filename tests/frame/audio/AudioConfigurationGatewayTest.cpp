/*
 * Pins down how the two audio switches travel between stored integers and the record in memory.
 * GetConfiguration hands out one held record by reference, and callers flip the switches directly
 * in it. Nothing reaches the preferences until SaveConfiguration writes that record, while
 * LoadConfiguration replaces it with a freshly read one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/MemoryPreferences.h"
#include "frame/gateway/AudioConfigurationGateway.h"

using Korvane::Gateway::AudioConfigurationGateway;

namespace {

struct SwitchCase {
    std::optional<int64_t> stored;  // none: the key is absent
    bool expected;
};

TEST(AudioConfigurationGateway, StoredSwitchIsOnExactlyWhenOneOrAbsent) {
    // Only 1 counts as on: 2 and -1 are off although they are not zero.
    const SwitchCase cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        for (const char* key : {"IsSoundFxActive", "IsMusicActive"}) {
            Engine::MemoryPreferences prefs;
            if (c.stored) prefs.SetInt(key, *c.stored);
            AudioConfigurationGateway gateway(prefs);
            auto& config = gateway.GetConfiguration();
            bool value = std::string(key) == "IsSoundFxActive" ? config.IsSoundFxActive : config.IsMusicActive;
            // Only one key is stored per round, so the other switch must show its default; swapped
            // keys would fail here.
            bool other = std::string(key) == "IsSoundFxActive" ? config.IsMusicActive : config.IsSoundFxActive;
            EXPECT_EQ(value, c.expected) << key << " stored " << (c.stored ? std::to_string(*c.stored) : "absent");
            EXPECT_TRUE(other) << "the other switch is absent and so on";
        }
    }
}

TEST(AudioConfigurationGateway, SaveWritesOneOrZeroOfTheHeldRecord) {
    Engine::MemoryPreferences prefs;
    prefs.SetInt("IsMusicActive", 7);
    AudioConfigurationGateway gateway(prefs);
    auto& config = gateway.GetConfiguration();
    EXPECT_FALSE(config.IsMusicActive);
    config.IsSoundFxActive = false;
    config.IsMusicActive = true;
    gateway.SaveConfiguration();
    // The default -5 is a value that saving does not write, so an unwritten key cannot pass for 0.
    EXPECT_EQ(prefs.GetInt("IsSoundFxActive", -5), 0);
    EXPECT_EQ(prefs.GetInt("IsMusicActive", -5), 1);
    EXPECT_EQ(&gateway.GetConfiguration(), &config) << "the record is held, not read again";
}

TEST(AudioConfigurationGateway, SaveBeforeAnyReadWritesNothing) {
    Engine::MemoryPreferences prefs;
    AudioConfigurationGateway gateway(prefs);
    // No record is held yet, so there is nothing to write, and absent keys stay absent instead of
    // being fixed at their defaults.
    gateway.SaveConfiguration();
    EXPECT_FALSE(prefs.HasKey("IsSoundFxActive"));
    EXPECT_FALSE(prefs.HasKey("IsMusicActive"));
}

TEST(AudioConfigurationGateway, LoadGivesAFreshRecordAndEarlierHoldersKeepTheirs) {
    Engine::MemoryPreferences prefs;
    AudioConfigurationGateway gateway(prefs);
    auto& first = gateway.GetConfiguration();
    first.IsMusicActive = false;  // changed but not saved
    gateway.LoadConfiguration();
    auto& second = gateway.GetConfiguration();
    EXPECT_NE(&first, &second);
    // The change was never saved, so the key is still absent and reads as on.
    EXPECT_TRUE(second.IsMusicActive);
    EXPECT_FALSE(first.IsMusicActive) << "the old record stays valid for whoever holds it";
}

}  // namespace
