#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Engine::IPreferences;

namespace {
void ExerciseStore(IPreferences& p) {
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetString("a", "dflt"), "dflt");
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
    auto file = dir.Path() / "sub" / "p.db";
    {
        Engine::SqlitePreferences p(file);
        p.SetString("RefreshToken", "r1");
        p.SetInt("IsMusicActive", 0);
        p.SetString("unicode", "Tüür ✓");
    }
    Engine::SqlitePreferences p(file);
    EXPECT_EQ(p.GetString("RefreshToken"), "r1");
    EXPECT_EQ(p.GetInt("IsMusicActive", 1), 0);
    EXPECT_EQ(p.GetString("unicode"), "Tüür ✓");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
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
        aside += e.path().filename().string().find("unreadable") != std::string::npos;
    }
    EXPECT_EQ(aside, 1);
}
