/*
 * Keeps preferences in one map whose values carry their own type. The latest set decides both
 * value and type, so a key set to the text "5" and then to the integer 5 reads as text only
 * through its default.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace Engine {

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), PreferenceValue(std::string(value)));
    return true;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    // The map's transparent comparison finds a string_view without building a string.
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

bool MemoryPreferences::SetInt(std::string_view key, int64_t value) {
    values.insert_or_assign(std::string(key), PreferenceValue(value));
    return true;
}

int64_t MemoryPreferences::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<int64_t>(it->second)) return defaultValue;
    return std::get<int64_t>(it->second);
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

bool MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // A missing key is no failure: the wanted state already holds.
    if (it != values.end()) values.erase(it);
    return true;
}

bool MemoryPreferences::DeleteAll() {
    values.clear();
    return true;
}

}  // namespace Engine
