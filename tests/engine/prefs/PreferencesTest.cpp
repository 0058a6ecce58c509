/*
 * Checks the SQLite preferences store against real files, with kills, locks, missing permissions
 * and damaged contents. A test first brings a temporary folder into some state, then opens the
 * store and compares its mode, its values and its log messages with what that state calls for. The
 * mode tells how far the store got: ReadWrite, ReadOnly, or MemoryOnly when the file could not be
 * used. Folder snapshots taken before and after show whether the files were left alone, and a
 * second opening shows what really reached the disk. Crashes are made by forking a child that
 * writes, reports through a pipe and is killed.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Engine::IPreferences;
using Engine::SqlitePreferences;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected contents fails rather than the read itself.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Appends to the file name itself, where the / operator would add a path component: "p.db" with
// "-wal" gives "p.db-wal", the name SQLite uses for the log beside its database.
fs::path Side(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Every name in the folder with its bytes, to show a store left a folder exactly as it found it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadAll(e.path());
    return files;
}

// Stores values from a child process that is then killed: they are committed, but only in the write-ahead log
// (the child never checkpoints), the way a refresh token is after a crash.
void CommitToLogOnlyAndKill(const fs::path& file, const std::map<std::string, std::string>& values) {
    // The child writes one byte here once all values are committed; without that signal the kill
    // could come before the writes.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This store is never destroyed, because the child pauses until it is killed. A normal
        // close of the last connection would copy the log into the database and delete it.
        SqlitePreferences p(file);
        for (auto& [k, v] : values) p.SetString(k, v);
        char c = 1;
        // _exit skips destructors and exit handlers, so the forked copy of the test program does
        // not run the parent's cleanup.
        if (::write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Proves the state the callers depend on: the log is still there and holds something.
    ASSERT_GT(fs::file_size(Side(file, "-wal")), 0u);
}

// A second connection that holds the store's file exclusively: no other connection can read or write it.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking
        // mode, set before the file is first used, is what shuts readers out too.
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Reading the table makes sure the holder really has the database in use, and it fails if
        // the store never created its table.
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ExclusiveHolder() { sqlite3_close(db); }
    // May be called again after the lock is gone, and the destructor may follow: db is null by
    // then, and closing a null connection does nothing.
    void Release() {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }

private:
    sqlite3* db = nullptr;
};

// While alive, file permissions bind this thread even when it runs as root (the test command often does), so
// a read-only file or folder is read-only here as it is for a user.
class PermissionsBind {
public:
    PermissionsBind() {
        // Version 3 of the interface describes 64 capability bits as two 32-bit halves, which is
        // why the data arrays have two elements.
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        // Both capabilities have numbers below 32, so they sit in the first half. Only the
        // effective set is reduced; they stay permitted, which is what allows the destructor to
        // raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~PermissionsBind() {
        // Restores only what was really changed. Capabilities belong to a thread, so the object
        // has to be destroyed on the thread that made it.
        if (changed) ::syscall(SYS_capset, &header, saved);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool changed = false;
};

// Runs one script against any store, which must be empty at the start and is emptied again at the
// end. Being the same for both kinds, it holds them to the same answers for defaults, mixed kinds
// and deletion.
void ExerciseStore(IPreferences& p) {
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetString("a", "dflt"), "dflt");
    // The quotes and the statement inside would break or drop the table if the value were pasted
    // into SQL, so it has to come back letter for letter.
    p.SetString("a", "text with 'quotes'; DROP TABLE prefs; --");
    p.SetInt("n", -42);
    EXPECT_EQ(p.GetString("a"), "text with 'quotes'; DROP TABLE prefs; --");
    EXPECT_EQ(p.GetInt("n"), -42);
    EXPECT_EQ(p.GetInt("a", 7), 7);  // a text read as integer gives the default
    EXPECT_EQ(p.GetString("n", "x"), "x");
    p.SetInt("a", 1);  // a key can change its kind
    EXPECT_EQ(p.GetInt("a"), 1);
    p.DeleteKey("a");
    EXPECT_FALSE(p.HasKey("a"));
    // The key n is still present here, so its absence afterwards is the work of DeleteAll and not
    // of the earlier DeleteKey.
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("n"));
}
}  // namespace

TEST(Preferences, MemoryAndSqliteStoresBehaveAlike) {
    TestSupport::TempFolder dir;
    Engine::MemoryPreferences memory;
    ExerciseStore(memory);
    Engine::SqlitePreferences sqlite(dir.Path() / "p.db");
    ExerciseStore(sqlite);
}

TEST(Preferences, ValuesSurviveReopeningAndFileIsOwnerOnly) {
    TestSupport::TempFolder dir;
    // The folder "sub" does not exist yet; the store has to create it, and its permissions are
    // checked below.
    auto file = dir.Path() / "sub" / "p.db";
    {
        Engine::SqlitePreferences p(file);
        p.SetString("RefreshToken", "r1");
        p.SetInt("IsMusicActive", 0);
        p.SetString("unicode", "Tüür ✓");
    }
    Engine::SqlitePreferences p(file);
    EXPECT_EQ(p.GetString("RefreshToken"), "r1");
    // The default differs from the stored 0, so getting 0 shows that the value was found and not
    // merely defaulted.
    EXPECT_EQ(p.GetInt("IsMusicActive", 1), 0);
    EXPECT_EQ(p.GetString("unicode"), "Tüür ✓");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps only the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Preferences, AValueSetWithoutSaveSurvivesKillNine) {
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::SqlitePreferences p(file);
        p.SetString("lobbyDataForRecover", "{\"id\":1}");
        p.SetInt("counter", 5);
        p.Save();
        p.SetString("afterSave", "yes");  // never saved explicitly
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) ::pause();
    }
    char c = 0;
    // Returns once the child has made its last write, so the kill that follows can only test
    // durability, not timing.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    Engine::SqlitePreferences p(file);
    EXPECT_EQ(p.GetString("lobbyDataForRecover"), "{\"id\":1}");
    EXPECT_EQ(p.GetInt("counter"), 5);
    EXPECT_EQ(p.GetString("afterSave"), "yes");
}

TEST(Preferences, UnreadableStoreIsMovedAsideAndStartsEmpty) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    {
        std::ofstream garbage(file, std::ios::binary);
        // A SQLite database starts with a fixed header text, which these bytes lack, so the file
        // is refused as no database.
        garbage << "this is not a database, just some bytes that fill a page............................";
    }
    Engine::SqlitePreferences p(file);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_FALSE(p.HasKey("x"));
    p.SetString("x", "1");
    EXPECT_EQ(p.GetString("x"), "1");
    EXPECT_TRUE(log.Contains("moved aside"));
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        // The comparison adds 1 for each name carrying the mark. Only one file existed before, so
        // exactly one may have been moved.
        aside += e.path().filename().string().find("unreadable") != std::string::npos;
    }
    EXPECT_EQ(aside, 1);
}

TEST(Preferences, ALockedStoreIsWaitedForAndNeverMovedAside) {
    struct Case {
        const char* name;
        std::chrono::milliseconds releaseAfter;  // negative: held until the store has opened
        std::chrono::milliseconds busyWait;      // of each of the store's attempts
        SqlitePreferences::Mode mode;
    };
    const Case cases[] = {
        {"released while the store waits", 100ms, 500ms, SqlitePreferences::Mode::ReadWrite},
        {"held for longer than every attempt", -1ms, 50ms, SqlitePreferences::Mode::MemoryOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        TestSupport::TempFolder dir;
        auto file = dir.Path() / "p.db";
        // With the values in the log alone, a store that replaced the file or lost its log would
        // come back without them.
        CommitToLogOnlyAndKill(file, {{"RefreshToken", "r-only-in-log"}, {"UserName", "ana"}});
        ExclusiveHolder holder(file);
        auto before = Snapshot(dir.Path());
        std::thread releaser;
        if (c.releaseAfter.count() >= 0) {
            // Releasing from another thread is needed because the constructor below blocks this
            // one while it waits for the lock.
            releaser = std::thread([&] {
                std::this_thread::sleep_for(c.releaseAfter);
                holder.Release();
            });
        }
        auto started = std::chrono::steady_clock::now();
        {
            SqlitePreferences p(file, c.busyWait);
            EXPECT_EQ(p.CurrentMode(), c.mode);
            if (c.mode == SqlitePreferences::Mode::ReadWrite) {
                EXPECT_EQ(p.GetString("RefreshToken"), "r-only-in-log");
            } else {
                // Attempts of 50 ms each must add up to a bounded wait, so that a lock held
                // forever cannot hang the start of the program.
                EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
                EXPECT_TRUE(log.Contains("locked by another process")) << log.AllText();
                EXPECT_FALSE(p.SetString("x", "1"));  // kept for this run, but said not to be stored
                EXPECT_EQ(p.GetString("x"), "1");
                EXPECT_EQ(Snapshot(dir.Path()), before);
            }
            EXPECT_FALSE(log.Contains("moved aside"));
        }
        // The join comes first because the thread and the Release below both use the holder's
        // connection.
        if (releaser.joinable()) releaser.join();
        holder.Release();
        // Once the lock is gone an ordinary opening finds both values, so giving up earlier did
        // the stored data no harm.
        SqlitePreferences again(file);
        EXPECT_EQ(again.GetString("RefreshToken"), "r-only-in-log");
        EXPECT_EQ(again.GetString("UserName"), "ana");
    }
}

TEST(Preferences, AStoreThatCannotBeWrittenIsReadAsItIsAndLeftUntouched) {
    struct Case {
        const char* name;
        bool logOnlyValues;  // the values are committed in the -wal file only
        bool readOnlyFile;
        bool readOnlyFolder;
    };
    const Case cases[] = {
        {"read-only file, values in the log", true, true, false},
        {"read-only folder, values in the file", false, false, true},
        {"read-only folder and file, values in the log", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        TestSupport::TempFolder dir;
        auto folder = dir.Path() / "data";
        auto file = folder / "p.db";
        if (c.logOnlyValues) {
            CommitToLogOnlyAndKill(file, {{"RefreshToken", "r1"}});
        } else {
            // The temporary store is destroyed at the end of this statement. That closes the last
            // connection, which moves the value into the file and removes the log, as the next
            // line confirms.
            SqlitePreferences(file).SetString("RefreshToken", "r1");
            ASSERT_FALSE(fs::exists(Side(file, "-wal")));
        }
        if (c.readOnlyFile) {
            for (const char* s : {"", "-wal", "-shm"}) ::chmod(Side(file, s).c_str(), 0400);
        }
        // Mode 0500 still allows listing and reading, but no file can be created in the folder,
        // and SQLite normally creates its log and shared-memory files there.
        if (c.readOnlyFolder) ::chmod(folder.c_str(), 0500);
        auto before = Snapshot(folder);
        {
            // Declared before the store, so the store is also closed while the permissions still
            // bind.
            PermissionsBind bind;
            SqlitePreferences p(file);
            EXPECT_EQ(p.CurrentMode(), SqlitePreferences::Mode::ReadOnly) << log.AllText();
            EXPECT_EQ(p.GetString("RefreshToken"), "r1");
            EXPECT_FALSE(p.SetString("RefreshToken", "r2"));
            EXPECT_TRUE(log.Contains("cannot be written")) << log.AllText();
            EXPECT_FALSE(log.Contains("moved aside"));
        }
        EXPECT_EQ(Snapshot(folder), before);
        ::chmod(folder.c_str(), 0700);
        // The permissions are given back before the last opening, which is meant to be an ordinary
        // one.
        for (const char* s : {"", "-wal", "-shm"}) ::chmod(Side(file, s).c_str(), 0600);
        // The value is still r1: the r2 refused above was not kept for a later write.
        EXPECT_EQ(SqlitePreferences(file).GetString("RefreshToken"), "r1");
    }
}

// Two ways lead to memory only: a new file that cannot be created, and a corrupt one that cannot
// be renamed, since renaming needs write permission on the folder.
TEST(Preferences, AStoreThatCannotBeMadeOrMovedKeepsValuesInMemoryAndSaysSo) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder dir;
    auto folder = dir.Path() / "data";
    fs::create_directories(folder);
    auto corrupt = folder / "corrupt.db";
    WriteAll(corrupt, std::string(4096, 'x'));
    ::chmod(folder.c_str(), 0500);
    auto before = Snapshot(folder);
    {
        PermissionsBind bind;
        SqlitePreferences missing(folder / "new.db");
        EXPECT_EQ(missing.CurrentMode(), SqlitePreferences::Mode::MemoryOnly);
        EXPECT_FALSE(missing.SetInt("n", 1));
        // SetInt returned false because nothing was stored, yet the value can be read back for as
        // long as this object lives.
        EXPECT_EQ(missing.GetInt("n"), 1);
        SqlitePreferences unreadable(corrupt);
        EXPECT_EQ(unreadable.CurrentMode(), SqlitePreferences::Mode::MemoryOnly);
    }
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_TRUE(log.Contains("could not be moved aside")) << log.AllText();
    // The failure message also contains "moved aside", so the word "to" is what tells a completed
    // move from a failed one.
    EXPECT_FALSE(log.Contains("moved aside to"));
}

TEST(Preferences, CorruptStoresMovedAsideInOneSecondKeepEveryFileAndItsLog) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    // The two stores differ in their first letter, which later serves to match each moved file
    // with its own log.
    const std::string contents[] = {std::string(4096, 'A'), std::string(4096, 'B')};
    for (const auto& bytes : contents) {
        WriteAll(file, bytes);
        WriteAll(Side(file, "-wal"), "log of " + bytes.substr(0, 1));
        // Closed at the end of each round, so the next round overwrites a file that no store has
        // open. The rounds follow quickly, so names built from the time alone could collide.
        SqlitePreferences p(file);
        EXPECT_EQ(p.CurrentMode(), SqlitePreferences::Mode::ReadWrite);
        EXPECT_TRUE(p.SetString("fresh", "1"));
    }
    std::map<std::string, std::string> aside;  // moved file -> its log
    for (auto& [name, bytes] : Snapshot(dir.Path())) {
        // Logs and shared-memory files are moved under the marked name too; skipping them leaves
        // one entry for each moved database.
        if (name.find("unreadable") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        aside[bytes.substr(0, 1)] = ReadAll(dir.Path() / (name + "-wal"));
    }
    // The file of A's must be paired with "log of A" and the file of B's with "log of B". Had the
    // second move overwritten the first, only one pair would remain.
    EXPECT_EQ(aside, (std::map<std::string, std::string>{{"A", "log of A"}, {"B", "log of B"}}));
    EXPECT_TRUE(log.Contains("moved aside to"));
}

// A damaged store that still reads: SQLite finds the damage only when a value is written. The store is moved
// aside as an unreadable one is, and the new store holds what the old one gave and the value being written, in
// this run and the next (a file a fuzzer made, kept with the fuzz targets' findings).
TEST(Preferences, DamageFoundOnAWriteMovesTheStoreAsideAndKeepsItsValues) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    WriteAll(file, ReadAll(fs::path(KORVANE_SOURCE_DIR) / "fuzz/regressions/preferences/damage-found-on-write"));
    {
        SqlitePreferences p(file, 0ms);
        ASSERT_EQ(p.CurrentMode(), SqlitePreferences::Mode::ReadWrite);
        // What the damaged store still gives.
        EXPECT_TRUE(p.HasKey("a"));
        EXPECT_TRUE(p.HasKey("b"));
        // True here means the value reached a store on disk, even if the old file had to be
        // replaced during the call.
        EXPECT_TRUE(p.SetString("RefreshToken", "kept"));
        EXPECT_EQ(p.GetString("RefreshToken"), "kept");
        EXPECT_TRUE(p.SetInt("n", 3));
        // Further writes and deletions go to the replacement store, and the reopening below checks
        // that n stayed deleted.
        EXPECT_TRUE(p.DeleteKey("n"));
        EXPECT_EQ(p.CurrentMode(), SqlitePreferences::Mode::ReadWrite);
    }
    EXPECT_TRUE(log.Contains("moved aside"));
    SqlitePreferences reopened(file, 0ms);
    EXPECT_EQ(reopened.CurrentMode(), SqlitePreferences::Mode::ReadWrite);
    EXPECT_EQ(reopened.GetString("RefreshToken"), "kept");
    EXPECT_TRUE(reopened.HasKey("a"));
    EXPECT_TRUE(reopened.HasKey("b"));
    EXPECT_FALSE(reopened.HasKey("n"));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.Path())) {
        aside += e.path().filename().string().find("unreadable") != std::string::npos;
    }
    // At least one and not exactly one, because side files moved along with the database carry the
    // mark as well.
    EXPECT_GE(aside, 1);
}

TEST(Preferences, AFailedWriteIsReportedAndMemoryStaysEqualToTheDisk) {
    TestSupport::LogCapture log;
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    // The short wait keeps the three writes that are meant to fail from each holding up the test
    // for long.
    SqlitePreferences p(file, 50ms);
    ASSERT_TRUE(p.SetString("RefreshToken", "old"));
    ASSERT_TRUE(p.SetInt("n", 1));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Takes the write lock at once without changing anything, so the store's writes fail while the
    // file stays intact.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(p.SetString("RefreshToken", "new"));
    EXPECT_FALSE(p.DeleteKey("n"));
    EXPECT_FALSE(p.DeleteAll());
    EXPECT_EQ(p.GetString("RefreshToken"), "old");
    // The key survives both the failed DeleteKey and the failed DeleteAll, so memory is not
    // changed ahead of the disk.
    EXPECT_EQ(p.GetInt("n"), 1);
    EXPECT_TRUE(log.Contains("cannot store a value"));
    sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // The same store object recovers by itself once the lock is released; it does not need to be
    // reopened.
    EXPECT_TRUE(p.SetString("RefreshToken", "new"));
    SqlitePreferences reread(file);
    EXPECT_EQ(reread.GetString("RefreshToken"), "new");
    EXPECT_EQ(reread.GetInt("n"), 1);
}

TEST(Preferences, KillsAtRandomMomentsLoseNoAcknowledgedValue) {
    TestSupport::TempFolder dir;
    auto file = dir.Path() / "p.db";
    // The fixed seed repeats the same acknowledgement counts in every run, though the exact moment
    // of each kill still varies.
    std::mt19937 random(21);
    int64_t acknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            SqlitePreferences p(file);
            // Counting continues from the value the earlier rounds left, so the numbers only grow
            // and a lost write shows up as a smaller counter.
            for (int64_t n = p.GetInt("counter") + 1;; ++n) {
                const std::string number = std::to_string(n);
                if (!p.SetInt("counter", n) || !p.SetString("token", "t" + number)) _exit(3);
                // The number is sent only after both writes returned true, which makes it a
                // promise that they survive the kill.
                if (::write(acks[1], &n, sizeof n) != sizeof n) _exit(2);
            }
        }
        ::close(acks[1]);
        // Between 1 and 40 acknowledgements, so at least one complete pair of values exists before
        // the first kill.
        int wanted = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < wanted; ++i) {
            int64_t n = 0;
            // The parent has closed its own write end, so a child that exits early makes this read
            // return 0 and fail instead of blocking.
            ASSERT_EQ(::read(acks[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
            acknowledged = n;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(acks[0]);
        // Closed again at the end of the round, so no open SQLite connection is carried into the
        // next fork.
        SqlitePreferences p(file);
        ASSERT_EQ(p.CurrentMode(), SqlitePreferences::Mode::ReadWrite);
        int64_t counter = p.GetInt("counter");
        // The child keeps writing while the parent reads, so the counter may be ahead of the last
        // number read but never behind it.
        EXPECT_GE(counter, acknowledged) << "round " << round;
        // Each pair of writes is two transactions: the token is the counter's or, after a kill between them, one
        // behind it.
        auto token = p.GetString("token");
        // If the child dies after storing counter 8 but before the token, the token is still "t7";
        // otherwise it is "t8".
        const std::string now = std::to_string(counter), before = std::to_string(counter - 1);
        EXPECT_TRUE(token == "t" + now || token == "t" + before) << token;
        acknowledged = counter;
    }
}
