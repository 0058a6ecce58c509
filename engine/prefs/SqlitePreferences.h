#pragma once
#include <filesystem>
#include <map>
#include <memory>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/PreferenceValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences in an SQLite file (WAL journal). Every set or delete is its own committed transaction, so a value
// survives a kill of the process at any later moment and a crash never leaves a half-written store. Values are
// cached in memory for reads. A file that cannot be read is moved aside and a new empty store is started.
class SqlitePreferences final : public IPreferences {
public:
    explicit SqlitePreferences(std::filesystem::path file);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // The default store: "preferences.db" in the data folder.
    static std::filesystem::path DefaultPath();

    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int64_t value) override;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    bool IsOpen() const { return db != nullptr; }

private:
    bool Open();
    bool Load();
    void Close();
    void MoveAside(const std::string& reason);
    void Write(std::string_view key, const PreferenceValue& value);
    bool Exec(const char* sql);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::map<std::string, PreferenceValue, std::less<>> cache;
};

}  // namespace Engine
