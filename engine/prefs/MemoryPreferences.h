#pragma once
#include <map>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/PreferenceValue.h"

namespace Engine {

// Preferences held in memory: for tests and for a run that must leave no trace. Memory is its storage, so
// every change succeeds.
class MemoryPreferences final : public IPreferences {
public:
    bool SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int64_t value) override;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    void Save() override { ++saves; }

    int SaveCount() const { return saves; }
    size_t Count() const { return values.size(); }

private:
    std::map<std::string, PreferenceValue, std::less<>> values;
    int saves = 0;
};

}  // namespace Engine
