#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/IPreferences.h"
#include "engine/prefs/PreferenceValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences in an SQLite file (WAL journal). Every set or delete is its own committed transaction, so a value
// survives a kill of the process at any later moment and a crash never leaves a half-written store. Values are
// cached in memory for reads, and the cache only takes a change the file took.
//
// Opening never destroys committed data. Only a file SQLite calls corrupt or not a database is moved aside, with
// its -wal and -shm files, under a name no earlier move used, and a new empty store is started; a store whose
// damage shows only on a later write is moved aside the same way, and the new store takes the values it gave. A
// store that is busy or locked by another process is waited for and retried; when it stays locked, or it cannot
// be written (read-only file, unwritable folder), the file is left as it is, read when it can be, and the values
// of this run live in memory only: changes then return false.
class SqlitePreferences final : public IPreferences {
public:
    enum class Mode {
        ReadWrite,   // changes are committed to the file
        ReadOnly,    // the file was read; changes last for this run only
        MemoryOnly,  // the file could not be read; values last for this run only
    };

    // How long one attempt waits for another connection's lock before it is retried.
    static constexpr std::chrono::milliseconds DefaultBusyWait{500};
    static constexpr int OpenAttempts = 3;

    explicit SqlitePreferences(std::filesystem::path file, std::chrono::milliseconds busyWait = DefaultBusyWait);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // The default store: "preferences.db" in the data folder.
    static std::filesystem::path DefaultPath();

    bool SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int64_t value) override;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    void Save() override;

    bool IsOpen() const { return db != nullptr; }
    Mode CurrentMode() const { return mode; }

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };

    int Open(Access access);
    int OpenWithRetry(Access access);
    int Load();
    int Fail(int code);
    void Close();
    bool MoveAside(const std::string& reason);
    bool OpenReadOnly();
    bool Write(std::string_view key, const PreferenceValue& value);
    // One insert or update of the open store; SQLite's result code.
    int Upsert(std::string_view key, const PreferenceValue& value);
    // After a change failed with `code`: when the store is damaged, moves it aside and starts a new one holding
    // every value this run knows; true when a writable store is open again.
    bool Repair(int code);
    int Exec(const char* sql);

    std::filesystem::path file;
    std::chrono::milliseconds busyWait;
    Mode mode = Mode::MemoryOnly;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string lastError;
    std::map<std::string, PreferenceValue, std::less<>> cache;
};

}  // namespace Engine
