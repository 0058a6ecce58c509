#include "engine/prefs/MemoryPreferences.h"

namespace Engine {

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), PreferenceValue(std::string(value)));
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

void MemoryPreferences::SetInt(std::string_view key, int64_t value) {
    values.insert_or_assign(std::string(key), PreferenceValue(value));
}

int64_t MemoryPreferences::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<int64_t>(it->second)) return defaultValue;
    return std::get<int64_t>(it->second);
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

void MemoryPreferences::DeleteAll() { values.clear(); }

}  // namespace Engine
