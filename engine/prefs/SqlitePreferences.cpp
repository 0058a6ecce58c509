/*
 * Keeps preferences in a SQLite table with a full copy in memory. Reads use only that cache; a
 * change goes to the table first and reaches the cache once SQLite has taken it. The constructor
 * settles the mode that changes check: unless it is read-write, they touch the cache alone and
 * return false. A corrupt store is renamed aside and a new one started, either while opening or,
 * through Repair, on a failing write, in which case the cached values are carried over.
 */
#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>

#include "engine/core/DataFolder.h"
#include "engine/core/TaggedLog.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"Preferences"};

// Extended result codes keep the primary code in their low byte: 517 (SQLITE_BUSY_SNAPSHOT) gives
// 5, SQLITE_BUSY.
int Primary(int code) { return code & 0xff; }
// Only these codes lead to the store being moved aside; after other failures the file stays where
// it is.
bool IsCorrupt(int code) { return Primary(code) == SQLITE_NOTADB || Primary(code) == SQLITE_CORRUPT; }
bool IsBusy(int code) { return Primary(code) == SQLITE_BUSY || Primary(code) == SQLITE_LOCKED; }

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// Does not follow links, so a dangling link still counts as existing. A path whose status cannot
// be read counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// A "file:" address for a read-only open that trusts the file not to change (no journal, no locks): the only
// way to read a store whose folder allows neither its -wal nor its -shm file to be made.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        // Everything else is percent-encoded, a space (0x20) as %20. A bare '?' in a folder name
        // would otherwise end the path and start the query part.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(Hex[c >> 4]);
            uri.push_back(Hex[c & 0xF]);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

std::filesystem::path SqlitePreferences::DefaultPath() { return DataFolder::Path() / "preferences.db"; }

SqlitePreferences::SqlitePreferences(std::filesystem::path path, std::chrono::milliseconds wait)
    : file(std::move(path)), busyWait(wait) {
    std::error_code ec;
    if (file.has_parent_path()) {
        auto parent = file.parent_path();
        if (!std::filesystem::exists(parent, ec)) {
            // Only a folder made here is narrowed to its owner; an existing one keeps its
            // permissions.
            std::filesystem::create_directories(parent, ec);
            ::chmod(parent.c_str(), 0700);
        }
    }
    int rc = OpenWithRetry(Access::ReadWrite);
    if (rc == SQLITE_OK) {
        mode = Mode::ReadWrite;
        return;
    }
    if (IsCorrupt(rc)) {
        // MoveAside logs its own failure, so nothing is added here.
        if (!MoveAside(lastError)) return;
        rc = OpenWithRetry(Access::ReadWrite);
        if (rc == SQLITE_OK) {
            mode = Mode::ReadWrite;
            return;
        }
        ClassLog.Error("cannot start a new store (" + lastError + "); values live in memory only");
        return;
    }
    // A locked store is not tried read-only: this run starts with an empty cache, and the other
    // process keeps its file undisturbed.
    if (IsBusy(rc)) {
        ClassLog.Error("the store is locked by another process (" + lastError +
                   "); it is left untouched and values live in memory only for this run");
        return;
    }
    // Copied first, because each further Open clears lastError and the log should tell why writing
    // failed.
    std::string reason = lastError;
    if (OpenReadOnly()) {
        mode = Mode::ReadOnly;
        ClassLog.Error("the store cannot be written (" + reason +
                   "); it was read as it is and changes last for this run only");
        return;
    }
    ClassLog.Error("the store cannot be opened (" + reason + "); it is left untouched and values live in "
               "memory only for this run");
}

SqlitePreferences::~SqlitePreferences() { Close(); }

// Runs SQL that returns no rows. On failure lastError takes SQLite's message, which SQLite
// allocated and sqlite3_free must release; on success lastError is left alone.
int SqlitePreferences::Exec(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) lastError = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    return rc;
}

// Ends a failed Open and hands the code back, so callers can return it directly. A message already
// in lastError wins over the connection's own, and it must be copied before Close, since
// sqlite3_errmsg belongs to the connection.
int SqlitePreferences::Fail(int code) {
    if (db && lastError.empty()) lastError = sqlite3_errmsg(db);
    if (lastError.empty()) lastError = sqlite3_errstr(code);
    // Closing a connection normally checkpoints the -wal file into the main file and deletes it: a store that
    // failed to open is left exactly as it was.
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    return code;
}

int SqlitePreferences::OpenWithRetry(Access access) {
    // Starting as busy lets the loop run its first attempt; any other result, success included,
    // ends it.
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < OpenAttempts && IsBusy(rc); ++attempt) rc = Open(access);
    return rc;
}

// Brings up connection, statements and cache together, or leaves nothing open through Fail. The
// two write statements exist only with ReadWrite access, which is why changes check the mode
// before using them.
int SqlitePreferences::Open(Access access) {
    Close();
    lastError.clear();
    // Has to be asked before the open below, which may create the file.
    bool existed = Exists(file);
    // SQLite takes no lock of its own on this connection, so it must not be used from two threads
    // at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (access == Access::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
        if (access == Access::Immutable) {
            // Without this flag the "file:" address would be taken as a plain file name.
            flags |= SQLITE_OPEN_URI;
            name = ImmutableUri(file);
        }
    }
    // A new file is made with owner-only permissions before SQLite opens it.
    mode_t old = ::umask(0077);
    // The umask belongs to the whole process, so the old one is restored right after this call.
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    ::umask(old);
    if (rc != SQLITE_OK) return Fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // A statement that meets a lock waits up to this long before it reports busy.
    sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
    if (access == Access::ReadWrite) {
        // SQLite opens a write-protected file read-only without saying so.
        if (sqlite3_db_readonly(db, "main") == 1) {
            // Set before Fail so that this text is kept. The code is neither corrupt nor busy, so
            // the constructor goes on to the read-only open.
            lastError = "the file is read-only";
            return Fail(SQLITE_READONLY);
        }
        struct stat st {};
        // Takes group and other access away and never adds any: 0644 becomes 0600, 0444 becomes
        // 0400.
        if (existed && ::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file.c_str(), st.st_mode & 0600);
        if ((rc = Exec("PRAGMA journal_mode=WAL;")) != SQLITE_OK) return Fail(rc);
        // With a WAL journal, NORMAL syncs at checkpoints rather than at each commit: a killed
        // process loses nothing, but a power cut may undo the latest commits.
        if ((rc = Exec("PRAGMA synchronous=NORMAL;")) != SQLITE_OK) return Fail(rc);
        // kind tells which column holds the value, 1 for int_value and 0 for text_value; Upsert
        // sets the other to null.
        if ((rc = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "text_value TEXT, int_value INTEGER) WITHOUT ROWID;")) != SQLITE_OK) {
            return Fail(rc);
        }
        // An existing key has all three columns replaced, so a change from text to integer leaves
        // no old text behind.
        rc = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, ?4) "
                                "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, text_value=excluded.text_value, "
                                "int_value=excluded.int_value;",
                                -1, &upsert, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1;", -1, &remove, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
    }
    // Reading every row now also brings out damage while the constructor can still move the store
    // aside.
    if ((rc = Load()) != SQLITE_OK) return Fail(rc);
    return SQLITE_OK;
}

bool SqlitePreferences::OpenReadOnly() {
    if (!Exists(file)) return false;
    // Tried first because it respects locks and sees values still in a -wal file; an immutable
    // open does neither.
    if (Open(Access::ReadOnly) == SQLITE_OK) return true;
    // Without a -wal file every committed value is in the main file, so reading it as unchanging misses nothing.
    if (!Exists(WithSuffix(file, "-wal")) && Open(Access::Immutable) == SQLITE_OK) return true;
    return false;
}

// Fills the cache from the table, all or nothing: if a row fails to read, the partly filled cache
// is emptied and the error code returned.
int SqlitePreferences::Load() {
    cache.clear();
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, text_value, int_value FROM prefs;", -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key) continue;
        if (sqlite3_column_int(select, 1) == 1) {
            cache.insert_or_assign(reinterpret_cast<const char*>(key), PreferenceValue(sqlite3_column_int64(select, 3)));
        } else {
            const unsigned char* text = sqlite3_column_text(select, 2);
            // Asked after sqlite3_column_text, which may convert the value and change its size.
            // Using the length keeps zero bytes inside a text, and a null text becomes an empty
            // string.
            int bytes = sqlite3_column_bytes(select, 2);
            cache.insert_or_assign(reinterpret_cast<const char*>(key),
                                   PreferenceValue(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                               static_cast<size_t>(bytes))));
        }
    }
    // SQLITE_DONE, not SQLITE_OK, marks the normal end of the rows.
    if (rc != SQLITE_DONE) lastError = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) cache.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Can be called repeatedly. The statements go first, because sqlite3_close refuses to close a
// connection that still has unfinalized ones.
void SqlitePreferences::Close() {
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

// Renames the store and its journal files out of the way and returns true only if a new store may
// be started at the old path. The companions keep their suffix after the new name, so the moved
// set still belongs together.
bool SqlitePreferences::MoveAside(const std::string& reason) {
    Close();
    auto stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
    // A name that no earlier move (in this second or any other) used, for the file and both of its companions.
    auto base = WithSuffix(file, ".unreadable-" + stamp);
    auto aside = base;
    // For x.db in second 1000 the names tried are x.db.unreadable-1000, then
    // x.db.unreadable-1000-2, then -3, so an earlier rescued store is not overwritten.
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm")); ++n) {
        const std::string number = std::to_string(n);
        aside = WithSuffix(base, "-" + number);
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        ClassLog.Error("the store could not be read (" + reason + ") and could not be moved aside (" +
                   ec.message() + "); it is left untouched and values live in memory only for this run");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        auto side = WithSuffix(file, suffix);
        if (!Exists(side)) continue;
        std::filesystem::rename(side, WithSuffix(aside, suffix), ec);
        if (ec) {
            // A journal left behind would be replayed into the new store: put the file back and start nothing.
            std::error_code back;
            std::filesystem::rename(aside, file, back);
            ClassLog.Error("the store could not be read (" + reason + ") and its " + suffix +
                       " file could not be moved aside (" + ec.message() +
                       "); values live in memory only for this run");
            return false;
        }
    }
    ClassLog.Error("the store could not be read (" + reason + "); moved aside to " + aside.string() +
               " and started empty");
    return true;
}

// Stores one value and returns the step's code, so success is SQLITE_DONE. It needs the statement
// that a ReadWrite open prepared.
int SqlitePreferences::Upsert(std::string_view key, const PreferenceValue& value) {
    // Parameters cannot be bound while a statement is still mid-run, and bindings survive a reset,
    // so both are cleared.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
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
    // The step's code is kept for the caller; the reset only readies the statement for its next
    // use.
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    return rc;
}

// Returns true only when a new store is open and the caller should repeat its change. On false the
// caller must look at mode again, since a failed repair leaves the store in memory only.
bool SqlitePreferences::Repair(int code) {
    if (!IsCorrupt(code)) return false;
    // The damage showed only now, on a write, although the store read: it is moved aside as an unreadable one
    // is when it opens, and what it gave is carried over into the new store, so that neither this run nor the
    // next loses a value or every later write fails the same way.
    const auto values = cache;
    const std::string reason = sqlite3_errmsg(db);
    // The damaged file goes aside exactly as it is, without its journal folded in.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before anything can fail: MoveAside closes the connection, and an early return must not
    // leave a mode that still uses it.
    mode = Mode::MemoryOnly;
    if (!MoveAside(reason)) return false;
    if (OpenWithRetry(Access::ReadWrite) != SQLITE_OK) {
        ClassLog.Error("cannot start a new store (" + lastError + "); values live in memory only");
        // The failed open may have emptied the cache, so this run gets its values back.
        cache = values;
        return false;
    }
    mode = Mode::ReadWrite;
    cache.clear();
    for (const auto& [key, value] : values) {
        // A value the new store refuses is left out of the cache too, so reads show only what was
        // stored.
        if (Upsert(key, value) == SQLITE_DONE) cache.insert_or_assign(key, value);
    }
    return true;
}

// Common path of both setters; true means the table took the value.
bool SqlitePreferences::Write(std::string_view key, const PreferenceValue& value) {
    if (mode != Mode::ReadWrite) {
        cache.insert_or_assign(std::string(key), value);
        return false;
    }
    int rc = Upsert(key, value);
    if (rc != SQLITE_DONE && Repair(rc)) rc = Upsert(key, value);
    // Asked again because Repair may have fallen back to memory only, with the connection closed.
    if (mode != Mode::ReadWrite) {
        cache.insert_or_assign(std::string(key), value);
        return false;
    }
    // A refused write leaves the old value readable: if 5 is stored and setting 7 fails, GetInt
    // still gives 5.
    const bool stored = rc == SQLITE_DONE;
    if (!stored) ClassLog.Error(std::string("cannot store a value: ") + sqlite3_errmsg(db));
    if (stored) cache.insert_or_assign(std::string(key), value);
    return stored;
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    return Write(key, PreferenceValue(std::string(value)));
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

bool SqlitePreferences::SetInt(std::string_view key, int64_t value) { return Write(key, PreferenceValue(value)); }

int64_t SqlitePreferences::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = cache.find(key);
    if (it == cache.end() || !std::holds_alternative<int64_t>(it->second)) return defaultValue;
    return std::get<int64_t>(it->second);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return cache.find(key) != cache.end(); }

// Deleting an absent key succeeds in read-write mode, since a DELETE that matches no row also ends
// in SQLITE_DONE.
bool SqlitePreferences::DeleteKey(std::string_view key) {
    if (mode != Mode::ReadWrite) {
        if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
        return false;
    }
    // Reads the remove member afresh on each call, because Repair replaces the prepared statement
    // between the two.
    auto step = [&] {
        sqlite3_reset(remove);
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        return rc;
    };
    int rc = step();
    // Repair carries the key into the new store with the other values, so the delete has to run
    // again there.
    if (rc != SQLITE_DONE && Repair(rc)) rc = step();
    if (mode != Mode::ReadWrite) {
        if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
        return false;
    }
    bool removed = rc == SQLITE_DONE;
    if (!removed) ClassLog.Error(std::string("cannot delete a value: ") + sqlite3_errmsg(db));
    if (removed) {
        if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
    }
    return removed;
}

bool SqlitePreferences::DeleteAll() {
    if (mode != Mode::ReadWrite) {
        // Empties this run's view only; a store opened read-only keeps its rows for the next run.
        cache.clear();
        return false;
    }
    int rc = Exec("DELETE FROM prefs;");
    // The repaired store holds the carried-over values, so it must be emptied as well. Exec
    // reports success as SQLITE_OK, unlike the stepped statements.
    if (rc != SQLITE_OK && Repair(rc)) rc = Exec("DELETE FROM prefs;");
    if (mode != Mode::ReadWrite) {
        cache.clear();
        return false;
    }
    if (rc != SQLITE_OK) {
        ClassLog.Error("cannot delete the values: " + lastError);
        return false;
    }
    // Cleared only after the table is empty, so a failed delete leaves reads unchanged.
    cache.clear();
    return true;
}

// A passive checkpoint does not wait for other connections and may copy only part of the journal.
// Its result is ignored because no stored value depends on it.
void SqlitePreferences::Save() {
    // Every write is already committed; a passive checkpoint keeps the journal small.
    if (db && mode == Mode::ReadWrite) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace Engine
