/*
 * Checks the identifier against real files in temporary folders, comparing its value with the
 * stored file, a second object or the captured log. The constructor does the reading, making and
 * storing, so a second object built on the same folder stands for a later start. Where nothing can
 * be stored, the value must still be well formed but counts only for that object.
 */
#include "engine/device/DeviceIdentifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// Gives the first line without its newline, or an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
}

TEST(DeviceIdentifierTest, IsMadeOnceAndReadBackOnEveryLaterStart) {
    TestSupport::TempFolder folder;
    Engine::DeviceIdentifier first(folder.Path());
    Engine::DeviceIdentifier second(folder.Path());
    EXPECT_TRUE(Engine::DeviceIdentifier::IsWellFormed(first.Value()));
    EXPECT_TRUE(first.IsStored());
    EXPECT_EQ(first.Value(), second.Value());
    EXPECT_EQ(ReadFile(folder.Path() / Engine::DeviceIdentifier::FileName), first.Value());
}

TEST(DeviceIdentifierTest, FileIsReadableByTheOwnerOnly) {
    TestSupport::TempFolder folder;
    Engine::DeviceIdentifier id(folder.Path());
    struct stat st {};
    ASSERT_EQ(::stat((folder.Path() / Engine::DeviceIdentifier::FileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DeviceIdentifierTest, InstallsDifferAndNoneIsTheMachineIdentifier) {
    TestSupport::TempFolder a, b;
    Engine::DeviceIdentifier first(a.Path());
    Engine::DeviceIdentifier second(b.Path());
    EXPECT_NE(first.Value(), second.Value());
    std::string machine = ReadFile("/etc/machine-id");
    // A system without this file must skip the checks: searching for an empty string finds it at
    // position 0, not npos.
    if (!machine.empty()) {
        EXPECT_NE(first.Value(), machine);
        EXPECT_EQ(first.Value().find(machine), std::string::npos);
    }
}

TEST(DeviceIdentifierTest, UnreadableFileIsReplacedAndNeverLogged) {
    // The last two contents are near misses: 32 digits but in upper case, and lower-case digits
    // but only 16 of them.
    struct Case {
        const char* content;
    } cases[] = {{""}, {"not hex at all"}, {"0123456789ABCDEF0123456789ABCDEF"}, {"0123456789abcdef"}};
    for (const auto& c : cases) {
        TestSupport::TempFolder folder;
        {
            // The inner block closes the stream, so the bytes are on disk before the constructor
            // looks for them.
            std::ofstream out(folder.Path() / Engine::DeviceIdentifier::FileName);
            out << c.content;
        }
        TestSupport::LogCapture log;
        Engine::DeviceIdentifier id(folder.Path());
        EXPECT_TRUE(Engine::DeviceIdentifier::IsWellFormed(id.Value())) << c.content;
        EXPECT_NE(id.Value(), c.content);
        EXPECT_EQ(Engine::DeviceIdentifier(folder.Path()).Value(), id.Value()) << c.content;
        EXPECT_EQ(log.AllText().find(id.Value()), std::string::npos);
    }
}

TEST(DeviceIdentifierTest, FolderThatCannotBeWrittenGivesAValueForThisRunOnly) {
    TestSupport::TempFolder folder;
    // A regular file cannot have children, whatever rights the user has, so this also fails to
    // store when run as root.
    auto blocked = folder.Path() / "file-not-folder";
    { std::ofstream(blocked) << "x"; }
    TestSupport::LogCapture log;
    Engine::DeviceIdentifier id(blocked / "inside");
    EXPECT_FALSE(id.IsStored());
    EXPECT_TRUE(Engine::DeviceIdentifier::IsWellFormed(id.Value()));
    EXPECT_TRUE(log.Contains("[Device]"));
    EXPECT_EQ(log.AllText().find(id.Value()), std::string::npos);
}

}  // namespace
