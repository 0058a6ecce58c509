/*
 * Tests the logger that puts a fixed tag before each message. What it writes is observed at two
 * places: a log capture that receives all entries, and the extra sink, which receives warnings and
 * worse. Secrets have to be masked before either place sees the text. Both observers are made anew
 * for each case, so their counts start from zero.
 */
#include "engine/core/TaggedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using Engine::LogEntry;
using Engine::LogType;
using Engine::TaggedLog;

// Records what reaches the extra sink (warnings and worse) while it lives.
struct ExtraSinkRecorder {
    std::vector<LogEntry> entries;
    ExtraSinkRecorder() {
        // The sink holds this object's address, so the recorder must stay where it is while
        // installed. The destructor takes the sink out before the entries are gone.
        Engine::Log::SetExtraSink([this](const LogEntry& e) { entries.push_back(e); });
    }
    ~ExtraSinkRecorder() { Engine::Log::SetExtraSink(nullptr); }
};

TEST(TaggedLog, EveryLevelWritesTheTaggedTextAtItsOwnTypeAndOnlyDiagnosticsReachTheSinks) {
    struct Case {
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*write)(const TaggedLog&);
        LogType type;
        bool reachesSink;
    };
    const Case cases[] = {
        {[](const TaggedLog& l) { l.Info("Connected"); }, LogType::Log, false},
        {[](const TaggedLog& l) { l.Warning("Connected"); }, LogType::Warning, true},
        {[](const TaggedLog& l) { l.Error("Connected"); }, LogType::Error, true},
        {[](const TaggedLog& l) { l.Assert("Connected"); }, LogType::Assert, true},
        {[](const TaggedLog& l) { l.Exception("Connected"); }, LogType::Exception, true},
        {[](const TaggedLog& l) { l.Write(LogType::Warning, "Connected"); }, LogType::Warning, true},
    };
    // Being constexpr, this also proves that a logger with a literal tag can be built at compile
    // time.
    constexpr TaggedLog log{"Lobby Hub"};
    for (const auto& c : cases) {
        TestSupport::LogCapture capture;
        ExtraSinkRecorder sink;
        c.write(log);
        ASSERT_EQ(capture.entries.size(), 1u) << static_cast<int>(c.type);
        EXPECT_EQ(capture.entries[0].text, "[Lobby Hub] Connected");
        EXPECT_EQ(capture.entries[0].type, c.type);
        // Must be an assert, because entry 0 is read right after it. An Info message is expected
        // to leave the sink empty.
        ASSERT_EQ(sink.entries.size(), c.reachesSink ? 1u : 0u) << static_cast<int>(c.type);
        if (c.reachesSink) {
            EXPECT_EQ(sink.entries[0].text, "[Lobby Hub] Connected");
        }
    }
}

TEST(TaggedLog, SecretsAreMaskedBehindTheTagInTheTextAndTheStack) {
    struct Case {
        const char* message;
        const char* logged;
    };
    // Only the secret value is replaced, and the text around it stays: in the query form masking
    // ends at the "&", so "&x=2" survives, and in JSON it ends at the closing quote.
    const Case cases[] = {
        {"Authorization: Bearer eyJhbGciOi", "[ApiCaller] Authorization: Bearer ***"},
        {"access_token=abc.def&x=2", "[ApiCaller] access_token=***&x=2"},
        {R"(Reply {"access_token":"a1","refresh_token":"r1"})", R"([ApiCaller] Reply {"access_token":"***","refresh_token":"***"})"},
        {"nothing secret here", "[ApiCaller] nothing secret here"},
    };
    constexpr TaggedLog log{"ApiCaller"};
    for (const auto& c : cases) {
        TestSupport::LogCapture capture;
        ExtraSinkRecorder sink;
        // The message is repeated inside the stack argument, so a secret there sits between other
        // characters and must be masked as well.
        log.Exception(c.message, std::string("at Send(") + c.message + ")");
        ASSERT_EQ(capture.entries.size(), 1u);
        EXPECT_EQ(capture.entries[0].text, c.logged);
        EXPECT_EQ(capture.entries[0].stack.find("eyJhbGciOi"), std::string::npos) << capture.entries[0].stack;
        EXPECT_EQ(capture.entries[0].stack.find("abc.def"), std::string::npos) << capture.entries[0].stack;
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, c.logged);
    }
}

TEST(TaggedLog, TheTextCarriesTheTagInBracketsAndAnEmptyTagAddsNothing) {
    EXPECT_EQ(TaggedLog("Recovery").Text("JoinedToLobby Reset"), "[Recovery] JoinedToLobby Reset");
    // Empty text still gets the tag and the space after it.
    EXPECT_EQ(TaggedLog("Recovery").Text(""), "[Recovery] ");
    EXPECT_EQ(TaggedLog("").Text("State: Connected"), "State: Connected");
    EXPECT_EQ(TaggedLog("Focus").Tag(), "Focus");

    TestSupport::LogCapture capture;
    // The string is a variable of its own, so it outlives the temporary logger that is built from
    // it.
    const std::string tag = "Installer";  // a tag made at run time, e.g. from an installer's name
    TaggedLog(tag).Error("No object was set");
    TaggedLog("").Warning("Invalid gameInfo when try to recover from lobby");
    ASSERT_EQ(capture.entries.size(), 2u);
    EXPECT_EQ(capture.entries[0].text, "[Installer] No object was set");
    EXPECT_EQ(capture.entries[1].text, "Invalid gameInfo when try to recover from lobby");
}

}  // namespace
