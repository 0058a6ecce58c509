/*
 * Compares the stored version text with the running app's and empties the preference store when
 * they differ. Setup has to come first: without a store the queries answer false and the other
 * steps do nothing.
 */
#include "home/delivery/PreferencesClearer.h"

#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"PreferencesClearer"};
}

void PreferencesClearer::Setup(Engine::IPreferences& store, std::string version) {
    preferences = &store;
    appVersion = std::move(version);
}

bool PreferencesClearer::HasVersion() const { return preferences && preferences->HasKey(LastVersionKey); }

bool PreferencesClearer::IsNewerVersionThanLastInstalled() const {
    return preferences && preferences->GetString(LastVersionKey) != appVersion;
}

void PreferencesClearer::SaveVersion() {
    if (!preferences) return;
    preferences->SetString(LastVersionKey, appVersion);
    preferences->Save();
}

void PreferencesClearer::CheckVersion() {
    if (!preferences) return;
    if (!HasVersion()) {
        SaveVersion();
        return;
    }
    if (!IsNewerVersionThanLastInstalled()) return;
    ClassLog.Info("Another app version than in the last run: every stored preference is deleted");
    preferences->DeleteAll();
    // DeleteAll takes the version key with it. Unless it is written back, the next start would
    // pass for a first run.
    SaveVersion();
}

}  // namespace Korvane::Delivery
