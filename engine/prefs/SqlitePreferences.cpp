#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

#include "engine/core/DataFolder.h"
#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Preferences"};
}  // namespace

std::filesystem::path SqlitePreferences::DefaultPath() { return DataFolder::Path() / "preferences.db"; }

SqlitePreferences::SqlitePreferences(std::filesystem::path path) : file(std::move(path)) {
    std::error_code ec;
    if (file.has_parent_path()) {
        auto parent = file.parent_path();
        if (!std::filesystem::exists(parent, ec)) {
            std::filesystem::create_directories(parent, ec);
            ::chmod(parent.c_str(), 0700);
        }
    }
    if (!Open() || !Load()) {
        MoveAside(db ? sqlite3_errmsg(db) : "cannot open");
        if (!Open() || !Load()) {
            ClassLog.Error("cannot open a new store; values live in memory only");
            Close();
        }
    }
}

SqlitePreferences::~SqlitePreferences() { Close(); }

bool SqlitePreferences::Exec(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        ClassLog.Error(error ? error : "sqlite error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqlitePreferences::Open() {
    Close();
    // Create the file with owner-only permissions before SQLite opens it.
    mode_t old = ::umask(0077);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    ::umask(old);
    if (rc != SQLITE_OK) return false;
    ::chmod(file.c_str(), 0600);
    sqlite3_busy_timeout(db, 200);
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=NORMAL;") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "text_value TEXT, int_value INTEGER) WITHOUT ROWID;")) {
        return false;
    }
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, ?4) "
                           "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, text_value=excluded.text_value, "
                           "int_value=excluded.int_value;",
                           -1, &upsert, nullptr) != SQLITE_OK) {
        return false;
    }
    if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1;", -1, &remove, nullptr) != SQLITE_OK) return false;
    return true;
}

bool SqlitePreferences::Load() {
    if (!db) return false;
    cache.clear();
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, text_value, int_value FROM prefs;", -1, &select, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key) continue;
        if (sqlite3_column_int(select, 1) == 1) {
            cache.insert_or_assign(reinterpret_cast<const char*>(key), PreferenceValue(sqlite3_column_int64(select, 3)));
        } else {
            const unsigned char* text = sqlite3_column_text(select, 2);
            int bytes = sqlite3_column_bytes(select, 2);
            cache.insert_or_assign(reinterpret_cast<const char*>(key),
                                   PreferenceValue(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                               static_cast<size_t>(bytes))));
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

void SqlitePreferences::Close() {
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

void SqlitePreferences::MoveAside(const std::string& reason) {
    Close();
    auto stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
    std::error_code ec;
    auto aside = file;
    aside += ".unreadable-" + stamp;
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        auto side = file;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    ClassLog.Error("the store could not be read (" + reason + "); moved aside to " + aside.string() +
                   " and started empty");
}

void SqlitePreferences::Write(std::string_view key, const PreferenceValue& value) {
    cache.insert_or_assign(std::string(key), value);
    if (!db) return;
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_null(upsert, 3);
        sqlite3_bind_int64(upsert, 4, *i);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(upsert, 4);
    }
    if (sqlite3_step(upsert) != SQLITE_DONE) {
        ClassLog.Error(std::string("cannot store a value: ") + sqlite3_errmsg(db));
    }
    sqlite3_reset(upsert);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    Write(key, PreferenceValue(std::string(value)));
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

void SqlitePreferences::SetInt(std::string_view key, int64_t value) { Write(key, PreferenceValue(value)); }

int64_t SqlitePreferences::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || !std::holds_alternative<int64_t>(it->second)) return defaultValue;
    return std::get<int64_t>(it->second);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return cache.find(key) != cache.end(); }

void SqlitePreferences::DeleteKey(std::string_view key) {
    auto it = cache.find(key);
    if (it != cache.end()) cache.erase(it);
    if (!db) return;
    sqlite3_reset(remove);
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove) != SQLITE_DONE) {
        ClassLog.Error(std::string("cannot delete a value: ") + sqlite3_errmsg(db));
    }
    sqlite3_reset(remove);
}

void SqlitePreferences::DeleteAll() {
    cache.clear();
    if (db) Exec("DELETE FROM prefs;");
}

void SqlitePreferences::Save() {
    // Every write is already committed; a passive checkpoint keeps the journal small.
    if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace Engine
