/*
 * Checks the static text and file helpers of DebugToolsDisplayer: rendering a value as indented
 * text, quoting a string, and writing named dumps and a running print log. The file tests first
 * point the engine's data folder at a temporary one, then call the helper and read the result back
 * from disk through ReadAll. The helper places its files in a Data subfolder of that temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "frame/delivery/devtools/DebugToolsDisplayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Korvane::Delivery::DebugToolsDisplayer;
using Korvane::Delivery::DebugValue;

namespace {

// Binary mode keeps line feeds exactly as stored. A file that cannot be opened yields empty text,
// so a missing dump shows up as a failed comparison.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder exists before the constructor body hands out its path, and the destructor body lifts
// the override before the folder member is destroyed, so the engine is not left pointing at a
// removed folder.
struct DataFolderOverride {
    TestSupport::TempFolder folder;
    DataFolderOverride() { Engine::DataFolder::SetOverride(folder.Path()); }
    ~DataFolderOverride() { Engine::DataFolder::SetOverride(std::nullopt); }
};

TEST(DebugToolsDisplayer, DebugStringRendersGraphsWithNestedIndent) {
    struct Case {
        const char* name;
        DebugValue value;
        const char* expected;
    };
    const Case cases[] = {
        {"null", DebugValue::Null(), "null"},
        {"empty dictionary", DebugValue::Dictionary(), "{\n}"},
        {"empty list", DebugValue::List(), "[\n]"},
        {"text", DebugValue::String("hi"), "\"hi\""},
        {"other", DebugValue::Int(5), "(Int32) 5"},
        {"dictionary of a list",
         DebugValue::Dictionary({{"ids", DebugValue::List({DebugValue::Int(1), DebugValue::String("x")})},
                                 {"ok", DebugValue::Bool(true)}}),
         // The nested list's lines sit two blanks deeper; closing brackets carry no indent.
         "{\n  \"ids\": [\n    (Int32) 1,\n    \"x\",\n],\n  \"ok\": (Boolean) True,\n}"},
    };
    for (const auto& c : cases) EXPECT_EQ(DebugToolsDisplayer::DebugString(c.value, ""), c.expected) << c.name;
}

TEST(DebugToolsDisplayer, QuoteEscapesQuotesAndLineFeedsOnOneLine) {
    // The real line feed comes back as a backslash and the letter n, which keeps the result on one
    // line.
    EXPECT_EQ(DebugToolsDisplayer::Quote("say \"hi\"\nbye"), "\"say \\\"hi\\\"\\nbye\"");
    EXPECT_EQ(DebugToolsDisplayer::Quote(""), "\"\"");
}

TEST(DebugToolsDisplayer, FilesStayInsideTheDataFolderWhateverTheName) {
    DataFolderOverride data;
    struct Case {
        const char* given;
        const char* written;  // nullptr: refused
    };
    // Slashes, blanks and the semicolon turn into underscores, while inner dots and hyphens stay.
    // Names that leave nothing usable, such as two dots or empty text, are refused with false.
    const Case cases[] = {
        {"dump", "dump.txt"},
        {"../../escape", "_.._escape.txt"},
        {"/etc/passwd", "_etc_passwd.txt"},
        {"a b;rm -rf", "a_b_rm_-rf.txt"},
        {"..", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        TestSupport::LogCapture log;
        bool ok = DebugToolsDisplayer::WriteToTXT("content", c.given);
        EXPECT_EQ(ok, c.written != nullptr) << c.given;
        if (c.written) {
            EXPECT_EQ(ReadAll(data.folder.Path() / "Data" / c.written), "content") << c.given;
        }
    }
    // Nothing was written outside the folder of dumps.
    for (auto& entry : std::filesystem::directory_iterator(data.folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "Data");
    }
    // The first case already wrote dump.txt with seven characters, so leftovers of the old text
    // would show behind the three new ones.
    EXPECT_TRUE(DebugToolsDisplayer::WriteToTXT("new", "dump"));
    EXPECT_EQ(ReadAll(data.folder.Path() / "Data" / "dump.txt"), "new") << "the content is replaced";
}

TEST(DebugToolsDisplayer, PrintLogKeepsEveryEntryOldestFirst) {
    DataFolderOverride data;
    DebugToolsDisplayer::PrintToTXT("first body", "first id");
    DebugToolsDisplayer::PrintToTXT("second body", "second id");
    std::string text = ReadAll(data.folder.Path() / "Data" / "stringPrinter.txt");
    const std::string tail = "\n\nfirst id\nfirst body\n\nsecond id\nsecond body";
    // Guards the unsigned subtraction below, which would wrap around if the log were shorter than
    // the expected tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(DebugToolsDisplayer::ReadFromTXT("stringPrinter"), "");
}

}  // namespace
