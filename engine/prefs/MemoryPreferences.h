#pragma once
#include <map>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/PreferenceValue.h"

namespace Engine {

// Preferences held in memory: for tests and for a run that must leave no trace.
class MemoryPreferences final : public IPreferences {
public:
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int64_t value) override;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override { ++saves; }

    int SaveCount() const { return saves; }
    size_t Count() const { return values.size(); }

private:
    std::map<std::string, PreferenceValue, std::less<>> values;
    int saves = 0;
};

}  // namespace Engine
