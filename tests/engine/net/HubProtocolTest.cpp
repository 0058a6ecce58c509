/*
 * Tests the hub protocol from the bottom up: deriving addresses, cutting the byte stream into
 * records, reading a record as a message, and reading negotiation replies. The last tests send
 * whole streams through a connection whose socket the test feeds directly, so the cutting, reading
 * and dispatching run together. Random input comes from generators with constant seeds, so a
 * failing round can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "engine/net/HubJsonReader.h"
#include "engine/net/HubProtocol.h"
#include "engine/net/HubRecordReader.h"
#include "engine/net/HubUrl.h"
#include "tests/engine/net/HubConnectionFixture.h"

using Engine::HubMessageType;
using Engine::HubProtocol;
using Engine::HubRecordReader;
using Engine::HubUrl;

namespace {

// Ends every record in the stream. JSON must escape control characters inside strings, so this
// byte cannot occur within a valid record.
constexpr char RS = '\x1e';

TEST(HubUrl, DerivesTheNegotiationAndSocketAddresses) {
    struct Case {
        const char* hub;
        const char* negotiate;
        const char* socket;  // with id=T
    };
    // "negotiate" is added to the path ahead of the query, and a slash at the end of the path is
    // not doubled. The default port is dropped, the fragment too, and a negotiateVersion already
    // present is not added again. The scheme can be given in either form: wss becomes https for
    // the negotiation and https becomes wss for the socket.
    const Case cases[] = {
        {"https://api.test/gameplay/game?tenant=t1&gameId=9", "https://api.test/gameplay/game/negotiate?tenant=t1&gameId=9&negotiateVersion=1",
         "wss://api.test/gameplay/game?tenant=t1&gameId=9&id=T"},
        {"https://api.test/notification/", "https://api.test/notification/negotiate?negotiateVersion=1",
         "wss://api.test/notification/?id=T"},
        {"http://127.0.0.1:5000/hub", "http://127.0.0.1:5000/hub/negotiate?negotiateVersion=1", "ws://127.0.0.1:5000/hub?id=T"},
        {"HTTPS://Api.Test:443/h?negotiateVersion=1", "https://Api.Test/h/negotiate?negotiateVersion=1", "wss://Api.Test/h?negotiateVersion=1&id=T"},
        {"wss://[::1]:8443/h#frag", "https://[::1]:8443/h/negotiate?negotiateVersion=1", "wss://[::1]:8443/h?id=T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hub);
        EXPECT_EQ(HubUrl::NegotiateAddress(c.hub), c.negotiate);
        EXPECT_EQ(HubUrl::WebSocketAddress(c.hub, "T"), c.socket);
    }
    // Covers a missing or foreign scheme, a missing host, credentials in the address, and ports
    // that are zero, above 65535 or not purely digits.
    for (const char* bad : {"", "api.test/hub", "ftp://api.test/hub", "https://", "https://user:pw@api.test/h",
                            "https://api.test:0/h", "https://api.test:99999/h", "https://api.test:12ab/h"}) {
        EXPECT_FALSE(HubUrl::Parse(bad).has_value()) << bad;
    }
}

TEST(HubRecordReader, CutsRecordsAcrossAndWithinFrames) {
    // The limit is 16 bytes for one record, not counting its separator.
    HubRecordReader reader(16);
    std::vector<std::string> records;
    // "{}" is complete and comes out at once; the four bytes after the separator wait for the next
    // call.
    EXPECT_TRUE(reader.Feed(std::string("{}") + RS + "{\"a\"", records));
    EXPECT_TRUE(reader.Feed(":1}", records));
    // The first separator completes {"a":1}, the second directly after it yields an empty record,
    // and "x" is left as the one pending byte.
    EXPECT_TRUE(reader.Feed(std::string(1, RS) + RS + "x", records));
    EXPECT_EQ(records, (std::vector<std::string>{"{}", R"({"a":1})", ""}));
    EXPECT_EQ(reader.PendingBytes(), 1u);
    // Past the limit without a separator, whether in one frame or accumulated.
    records.clear();
    // With the "x" still pending this makes 17 bytes, one over the limit. The refusal also
    // discards what was held, so pending drops to 0.
    EXPECT_FALSE(reader.Feed(std::string(16, 'y'), records));
    EXPECT_EQ(reader.PendingBytes(), 0u);
    // A record of 17 bytes is refused even though its separator is there, and it is not added to
    // `records`.
    EXPECT_FALSE(reader.Feed(std::string(17, 'z') + RS, records));
    // Exactly 16 bytes pass, which shows both that the limit is inclusive and that the reader can
    // be used again after a refusal.
    EXPECT_TRUE(reader.Feed(std::string(16, 'w') + RS, records));
    EXPECT_EQ(records, (std::vector<std::string>{std::string(16, 'w')}));
}

TEST(HubProtocol, ReadsMessagesAndRefusesMalformedOnes) {
    struct Case {
        const char* record;
        bool ok;
        const char* problemOrTarget;
    };
    // The last column is the expected target for accepted records, empty for types that have none,
    // and a piece of the problem text for refused ones.
    const Case cases[] = {
        {R"({"type":1,"target":"MatchFound","arguments":[{"x":1},2]})", true, "MatchFound"},
        {R"({"type":1,"invocationId":"5","target":"Ask","arguments":[]})", true, "Ask"},
        {R"({"type":3,"invocationId":"1","result":{"a":1}})", true, ""},
        {R"({"type":6})", true, ""},
        {R"({"type":7,"error":"bye","allowReconnect":true})", true, ""},
        {R"({"type":1,"arguments":[]})", false, "Invocation without a target"},
        {R"({"type":1,"target":"X","arguments":{}})", false, "argument array"},
        {R"({"type":1,"target":5,"arguments":[]})", false, "Invocation without a target"},
        {R"({"type":3,"result":1})", false, "without an invocation id"},
        {R"({"type":3,"invocationId":"1","error":5})", false, "error is not a text"},
        {R"({"type":3,"invocationId":"1","error":"e","result":1})", false, "both"},
        {R"({"type":3,"invocationId":7})", false, "not a text"},
        {R"({"type":7,"allowReconnect":"yes"})", false, "not a boolean"},
        {R"({"type":42})", false, "unknown message type 42"},
        {R"({"type":"1"})", false, "integer type"},
        {R"({"target":"X"})", false, "integer type"},
        {"[1,2]", false, "not a JSON object"},
        {"{\"type\":1,", false, "not JSON"},
        {"\xff\xfe", false, "not JSON"},
        {"", false, "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::string problem;
        auto message = HubProtocol::ReadMessage(c.record, &problem);
        ASSERT_EQ(message.has_value(), c.ok) << problem;
        if (c.ok) {
            EXPECT_EQ(message->target, c.problemOrTarget);
        } else {
            EXPECT_NE(problem.find(c.problemOrTarget), std::string::npos) << problem;
        }
    }
    auto invocation = HubProtocol::ReadMessage(R"({"type":1,"target":"T","arguments":["first",{"b":2}]})");
    ASSERT_TRUE(invocation);
    // A string argument is decoded and loses its quotes, while `arguments` keeps the whole array
    // as JSON.
    EXPECT_EQ(invocation->firstArgument, "first");
    EXPECT_EQ(invocation->arguments, R"(["first",{"b":2}])");
    auto escaped = HubProtocol::ReadMessage(R"({"type":1,"target":"T\u0041","arguments":["caf\u00e9 \ud83d\ude00"]})");
    ASSERT_TRUE(escaped);
    // Escapes are decoded in the target too, so a handler for "TA" is found however the server
    // wrote the name.
    EXPECT_EQ(escaped->target, "TA");
    EXPECT_EQ(escaped->firstArgument, "caf\xc3\xa9 \xf0\x9f\x98\x80");
    auto close = HubProtocol::ReadMessage(R"({"type":7,"error":"bye","allowReconnect":true})");
    EXPECT_EQ(close->type, HubMessageType::Close);
    EXPECT_EQ(close->error, "bye");
    EXPECT_TRUE(close->allowReconnect);
    // Deep nesting is refused before it can exhaust the stack.
    std::string deep = R"({"type":1,"target":"T","arguments":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    std::string problem;
    // The input is well-formed apart from its 100000 nested arrays, so the depth is the only
    // ground for refusing it.
    EXPECT_FALSE(HubProtocol::ReadMessage(deep, &problem));
    EXPECT_EQ(problem, "nested too deeply");
}

// The record reader must accept exactly the JSON that a standard parser accepts: mutations of valid records
// (bytes flipped, cut, doubled) are judged by both.
TEST(HubJsonReader, AgreesWithAStandardParserOnMutatedRecords) {
    const std::vector<std::string> seeds = {
        R"({"type":1,"target":"MatchFound","arguments":[{"a":[1,2.5e-3,-0,true,false,null],"b":"x\ny\u00e9"}]})",
        R"({"type":3,"invocationId":"12","result":{"nested":{"deeper":[[],{}]}}})",
        R"( { "type" : 7 , "error" : "bye \"quoted\" \\ \/" , "allowReconnect" : false } )",
        "{\"type\":1,\"target\":\"T\",\"arguments\":[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]}",
        R"({"type":6,"n":[1E5,0.5,-12,3e+2]})",
    };
    // Leans towards bytes that change the structure: brackets, quotes, number parts, letters of
    // the literals, control characters and pieces of UTF-8. Among them are ed a0 80, an encoded
    // surrogate, and f4 90, which starts a code point above U+10FFFF; both are invalid in UTF-8.
    const char alphabet[] = "{}[]\",:0123456789-+.eEtrufalsn \\u\x01\x7f\xc3\xa9\xed\xa0\x80\xf4\x90";
    std::mt19937 random(99);
    std::vector<Engine::HubJsonReader::Member> members;
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 3);
        // Earlier edits can empty the text, and the modulo below needs a size above zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = random() % text.size();
            switch (random() % 4) {
                // The array ends in a terminating zero, which the "- 1" keeps out of the choice.
                case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
                // Erases one to three bytes; near the end, erase stops at the last byte.
                case 1: text.erase(at, 1 + random() % 3); break;
                case 2: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
                default: text = text.substr(0, at); break;
            }
        }
        const bool ours = Engine::HubJsonReader::ReadObject(text, members);
        // The last argument turns exceptions off, so invalid input gives a discarded value
        // instead.
        const auto theirs = nlohmann::json::parse(text, nullptr, false);
        // ReadObject accepts objects only, so a valid array or plain value has to count as refused
        // on the standard side as well.
        const bool standard = !theirs.is_discarded() && theirs.is_object();
        ASSERT_EQ(ours, standard) << "input: " << text;
        accepted += ours ? 1 : 0;
    }
    EXPECT_GT(accepted, 100);  // the mutations also produce valid records, so both paths are exercised

    // Limits of the number range and of its grammar. 1e309 is too large for a double and 1e-400
    // too small to be told from zero, the 400 digits overflow without an exponent, and the last
    // five are malformed. The expected answer is taken from the standard parser, not written down
    // here.
    const std::vector<std::string> numbers = {"1e308", "1e309", "-1.5E+400", "1e-400", "0.000001e-400",
                                              "123456789012345678901234", std::string(400, '9'), "0e99999", "-0.0",
                                              "01", "1.", ".5", "-", "2e"};
    for (const auto& number : numbers) {
        std::string text = R"({"n":)" + number + "}";
        const auto theirs = nlohmann::json::parse(text, nullptr, false);
        EXPECT_EQ(Engine::HubJsonReader::ReadObject(text, members), !theirs.is_discarded()) << number;
    }
}

TEST(HubProtocol, ReadsNegotiationReplies) {
    auto v1 = HubProtocol::ReadNegotiation(
        R"({"negotiateVersion":1,"connectionId":"c","connectionToken":"t","availableTransports":[]})");
    ASSERT_TRUE(v1);
    // An empty transport list is still a readable reply, it just offers no WebSocket.
    EXPECT_FALSE(v1->webSocketsOffered);
    EXPECT_EQ(v1->WebSocketId(), "t");
    auto v0 = HubProtocol::ReadNegotiation(R"({"connectionId":"c","connectionToken":"ignored"})");
    // Without a negotiateVersion the reply counts as version 0, so the connection id opens the
    // socket and the token is ignored.
    EXPECT_EQ(v0->WebSocketId(), "c");
    auto redirect = HubProtocol::ReadNegotiation(R"({"url":"https://x.test/h","accessToken":"tok"})");
    EXPECT_TRUE(redirect->IsRedirect());
    EXPECT_EQ(redirect->accessToken, "tok");
    auto error = HubProtocol::ReadNegotiation(R"({"error":"nope","url":"https://ignored"})");
    // An error is kept even when the reply also carries an address.
    EXPECT_EQ(error->error, "nope");
    // A reply with a version but no id, error or address leaves nothing to connect with, so it is
    // refused.
    EXPECT_FALSE(HubProtocol::ReadNegotiation(R"({"negotiateVersion":1})"));
    EXPECT_FALSE(HubProtocol::ReadNegotiation("<html>"));
}

// Random cuts of a valid stream must give exactly what the uncut stream gives; garbage mixed in must never
// crash or stop the records around it.
class HubStreamFuzzTest : public TestSupport::HubConnectionFixture {};

TEST_F(HubStreamFuzzTest, RandomSplitsAndGarbageNeverCrashAndKeepOrder) {
    std::mt19937 random(20261226);
    // None of these contains the separator, so each stays one record once RS is appended. The last
    // needs its explicit length, because a plain literal would end at its first zero byte.
    const std::vector<std::string> garbage = {
        "not json", "{", "}", "[]", R"({"type":99})", R"({"type":1})", R"({"type":3,"invocationId":"404"})",
        "\xc3\x28", std::string(300, '{'), R"({"type":2,"invocationId":"1","item":1})", "null", "\"text\"",
        R"({"type":1,"target":"Seq","arguments":"no"})", std::string("\0\0\0", 3)};
    for (int round = 0; round < 60; ++round) {
        events.clear();
        Make();
        std::vector<std::string> received;
        auto sub = hub->On("Seq", [&](const std::string& args) { received.push_back(args); });
        hub->StartConnect();
        AnswerNegotiate();
        Socket().Open();
        // The stream opens with the empty object that answers the handshake; without it the
        // messages after it would not be taken as invocations.
        std::string stream = std::string("{}") + RS;
        std::vector<std::string> expected;
        for (int i = 0; i < 40; ++i) {
            if (random() % 3 == 0) stream += garbage[random() % garbage.size()] + RS;
            const std::string number = std::to_string(i);
            std::string args = "[" + number + ",\"v\\u0041\"]";
            stream += R"({"type":1,"target":"Seq","arguments":)" + args + "}" + RS;
            expected.push_back(args);  // passed on as the server wrote it
            if (random() % 5 == 0) stream += std::string(R"({"type":6})") + RS;
        }
        size_t pos = 0;
        while (pos < stream.size()) {
            // Pieces of 1 to 23 bytes are shorter than an invocation record, so each one is spread
            // over several frames, with cuts inside escapes and right before separators.
            size_t n = 1 + random() % 23;
            Socket().Receive(stream.substr(pos, n));
            pos += n;
        }
        // Both content and order must match, so garbage may neither swallow a neighbouring record
        // nor add one.
        ASSERT_EQ(received, expected) << "round " << round;
        EXPECT_EQ(events, (std::vector<std::string>{"connected"}));
        EXPECT_EQ(hub->State(), Engine::HubConnectionState::Connected);
    }
}

TEST_F(HubStreamFuzzTest, PureGarbageIsDroppedOrEndsTheConnectionCleanly) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        events.clear();
        Make();
        hub->SetMaxRecordBytes(4096);
        hub->SetReconnectPolicy({0.0});
        hub->StartConnect();
        AnswerNegotiate();
        Socket().Open();
        // Even rounds finish the handshake first; in odd rounds the garbage itself arrives where
        // the handshake answer is expected.
        if (round % 2 == 0) Socket().Receive(std::string("{}") + RS);
        // Garbage may make the client drop the socket, and Live then ends the round's input early.
        for (int frame = 0; frame < 50 && Socket().Live(); ++frame) {
            std::string bytes(1 + random() % 300, '\0');
            // About a quarter of the bytes are separators, so a frame breaks into many short
            // records instead of one long one.
            for (auto& b : bytes) b = static_cast<char>(random() % 4 == 0 ? RS : random() % 256);
            if (random() % 7 == 0) {
                Socket().Data(bytes, true, random() % 2 == 0);
            } else {
                // The random flag leaves some messages unfinished, so the next frame continues
                // them.
                Socket().Receive(bytes, random() % 2 == 0);
            }
        }
        // Whatever happened, the connection is in a sound state and still reacts to a close.
        hub->StartClose();
        loop.Frames(2);
        EXPECT_EQ(hub->State(), Engine::HubConnectionState::Closed);
        // The connection may have ended before StartClose; the end must still be reported at most
        // once.
        EXPECT_LE(CountEvents("closed") + CountEvents("error"), 1u) << round;
    }
}

TEST_F(HubStreamFuzzTest, OversizeRecordLosesTheConnectionAndBinaryMessagesAreSkipped) {
    Make();
    hub->SetMaxRecordBytes(1024);
    hub->SetReconnectPolicy({0.0});
    ConnectFully();
    std::vector<std::string> received;
    auto sub = hub->On("Seq", [&](const std::string& args) { received.push_back(args); });
    // A binary message in two pieces, then text again.
    Socket().Data(std::string(R"({"type":1,"target":"Seq","arguments":[1]})") + RS, true, false);
    // This piece completes the same binary message, so its readable record with 2 must be skipped
    // along with the first. Only the text message after it is delivered.
    Socket().Data(std::string(R"({"type":1,"target":"Seq","arguments":[2]})") + RS, false, true);
    Socket().Receive(std::string(R"({"type":1,"target":"Seq","arguments":[3]})") + RS);
    EXPECT_EQ(received, (std::vector<std::string>{"[3]"}));
    EXPECT_TRUE(logs.Contains("Dropped a binary WebSocket message"));

    // 2000 bytes without a separator pass the limit of 1024, so the connection is given up without
    // waiting for the record to end.
    Socket().Receive(std::string(2000, 'x'));
    // The policy still has an attempt to offer, so the loss leads to Reconnecting instead of
    // Closed. No frame has run yet, so that attempt has not started.
    EXPECT_EQ(hub->State(), Engine::HubConnectionState::Reconnecting);
    EXPECT_EQ(events.back(), "reconnecting:A message exceeded the maximum size; the connection was dropped.");
    EXPECT_TRUE(Socket().closedByClient);
}

}  // namespace
