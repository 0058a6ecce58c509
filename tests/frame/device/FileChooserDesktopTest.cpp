/*
 * Runs the desktop file chooser against a real shell script that records its arguments and prints
 * a prepared answer. WriteTool makes the script, Choose starts it and pumps frames until the
 * callback fires, and the tests compare the path that arrives. The exit code, the printed line and
 * the recorded arguments are checked, as is the fallback when no program is found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "frame/gateway/FileChooserDesktop.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

using Korvane::Gateway::FileChooserDesktop;

namespace {

// A stand-in chooser program: writes its arguments one per line to a file, prints an answer and exits.
std::filesystem::path WriteTool(const std::filesystem::path& folder, const std::string& answer, int exitCode) {
    // The name is fixed, so each call replaces the script of the case before.
    auto path = folder / "chooser";
    std::ofstream out(path);
    // The folder and the answer are pasted between single quotes, so neither may contain one.
    // Printing with %s leaves backslashes and percent signs in an argument as they are.
    out << "#!/bin/sh\n"
        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "args").string() << "'\n"
        << "printf '%s\\n' '" << answer << "'\n"
        << "exit " << exitCode << "\n";
    // Closing flushes the text, and Linux refuses to execute a file that is still open for
    // writing.
    out.close();
    ::chmod(path.c_str(), 0755);
    return path;
}

// Two fields, because an answer without a path (cancelled or refused) differs from no answer at
// all before the deadline.
struct Result {
    bool answered = false;
    std::optional<std::filesystem::path> path;
};

Result Choose(FileChooserDesktop& chooser, TestSupport::TestLoop& loop, const std::string& title) {
    Result result;
    chooser.ChoosePicture(title, [&](std::optional<std::filesystem::path> p) {
        result.answered = true;
        result.path = std::move(p);
    });
    // The program runs for real; its answer is read from the frames (a real-time deadline, no sleeping).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!result.answered && std::chrono::steady_clock::now() < deadline) loop.Frames(1);
    return result;
}

TEST(FileChooserDesktop, AnswerComesFromTheProgramStartedWithoutAShell) {
    TestSupport::TempFolder folder;
    TestSupport::TestLoop loop;
    struct Case {
        const char* answer;
        int exitCode;
        std::optional<std::string> expected;
    };
    // The space in the first path shows that the printed line is taken whole. The second case
    // prints a good path, but its exit code of 1 must outweigh it.
    const Case cases[] = {
        {"/home/me/My Pictures/cat.png", 0, "/home/me/My Pictures/cat.png"},
        {"/tmp/x.jpg", 1, std::nullopt},     // cancelled
        {"relative.png", 0, std::nullopt},   // not a path we can trust
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto tool = WriteTool(folder.Path(), c.answer, c.exitCode);
        // The {title} mark is replaced inside its argument, while --fixed has no mark and must
        // arrive unchanged.
        FileChooserDesktop chooser(std::vector<FileChooserDesktop::Tool>{{tool.string(), {"--title={title}", "--fixed"}}});
        // The semicolon, the $( ) and the backticks would each mean something to a shell; if one
        // parsed the title, touch would create a file named pwned.
        auto result = Choose(chooser, loop, "Pick; $(touch pwned) `x` \"q\"");
        ASSERT_TRUE(result.answered) << c.answer;
        EXPECT_EQ(result.path ? std::optional<std::string>(result.path->string()) : std::nullopt, c.expected);
    }
    // The script opens this file afresh on each run, so it holds the last case's arguments only;
    // every case passes the same title.
    std::ifstream args(folder.Path() / "args");
    std::stringstream s;
    s << args.rdbuf();
    EXPECT_EQ(s.str(), "--title=Pick; $(touch pwned) `x` \"q\"\n--fixed\n") << "the title is one literal argument";
    // Looks in the test's own working directory, where a started program would by default create
    // the file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST(FileChooserDesktop, WithoutAProgramThePresetPathOrNothingIsTheAnswer) {
    TestSupport::TestLoop loop;
    TestSupport::LogCapture log;
    FileChooserDesktop none(std::vector<FileChooserDesktop::Tool>{{"korvane-no-such-chooser", {}}});
    auto nothing = Choose(none, loop, "t");
    EXPECT_TRUE(nothing.answered);
    EXPECT_FALSE(nothing.path);
    // With neither a program nor a preset path, the log has to mention this name.
    EXPECT_TRUE(log.Contains("KORVANE_PHOTO_PATH"));

    // The second argument is the answer when the program cannot be found. The test creates no such
    // file, so the path is handed back without having to exist.
    FileChooserDesktop preset(std::vector<FileChooserDesktop::Tool>{{"korvane-no-such-chooser", {}}},
                              std::filesystem::path("/pictures/me.png"));
    auto given = Choose(preset, loop, "t");
    ASSERT_TRUE(given.path);
    EXPECT_EQ(given.path->string(), "/pictures/me.png");
}

}  // namespace
