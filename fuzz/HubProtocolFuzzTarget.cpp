/*
 * Uses one input in several roles: as a handshake reply, a hub message, a negotiation, a raw
 * stream of records and an invocation argument. Message checks what the protocol reader makes of a
 * record and sends its first argument through a write and a second read. RecordReader compares the
 * streaming reader with SplitAtSeparators, a plain split that serves as the reference.
 */
#include "fuzz/HubProtocolFuzzTarget.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/HubProtocol.h"
#include "engine/net/HubRecordReader.h"
#include "fuzz/FuzzCheck.h"

namespace Fuzz {
namespace {

using Engine::HubMessageType;
using Engine::HubProtocol;
using Engine::HubRecordReader;
using nlohmann::json;

// The records of a whole stream, cut at every separator, with what follows the last one left pending.
std::vector<std::string> SplitAtSeparators(std::string_view stream, std::string& rest) {
    std::vector<std::string> records;
    size_t start = 0;
    // With | for the separator, "a|b|c" gives the records a and b and leaves c as the rest; two
    // separators in a row give an empty record.
    for (size_t sep; (sep = stream.find(HubRecordReader::Separator, start)) != std::string_view::npos; start = sep + 1) {
        records.emplace_back(stream.substr(start, sep - start));
    }
    rest = std::string(stream.substr(start));
    return records;
}

// An upper bound of the nesting (brackets inside strings counted too).
int BracketDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        // Closing brackets do not lower the count, so "[[],[]]" counts 3 although it nests only 2
        // deep.
        if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

void RecordReader(std::string_view stream) {
    std::string rest;
    const auto expected = SplitAtSeparators(stream, rest);
    // Frames of 1 to 7 bytes, then the whole stream at once: the records never depend on the framing.
    for (size_t framing : {size_t(0), size_t(1), size_t(7)}) {
        // A fresh reader for each framing, so no pending bytes carry over from the one before.
        HubRecordReader reader;
        std::vector<std::string> records;
        if (framing == 0) {
            FuzzCheck::That(reader.Feed(stream, records), "a small stream fits the record limit");
        } else {
            for (size_t at = 0, i = 0; at < stream.size(); ++i) {
                // Framing 1 feeds single bytes; framing 7 cycles through lengths 1 to 7. A stream
                // of 12 bytes is then cut into 1, 2, 3, 4 and a last piece of 2.
                size_t length = std::min(stream.size() - at, i % framing + 1);
                FuzzCheck::That(reader.Feed(stream.substr(at, length), records), "a small stream fits the record limit");
                at += length;
            }
        }
        FuzzCheck::That(records == expected, "records do not depend on how the stream is framed");
        FuzzCheck::That(reader.PendingBytes() == rest.size(), "the unfinished record waits");
    }
    // A small limit: the reader either hands out whole records within it or refuses, never holds more.
    HubRecordReader small(16);
    std::vector<std::string> records;
    // Refusals are allowed here, so the result of Feed is ignored and feeding goes on; the limit
    // must hold after a refusal too.
    for (size_t at = 0; at < stream.size(); at += 5) {
        (void)small.Feed(stream.substr(at, 5), records);
        FuzzCheck::That(small.PendingBytes() <= 16, "the reader never holds more than its limit");
    }
    for (const auto& record : records) FuzzCheck::That(record.size() <= 16, "no record past the limit is handed out");
}

void Message(std::string_view record) {
    std::string problem;
    auto message = HubProtocol::ReadMessage(record, &problem);
    FuzzCheck::That(message.has_value() || !problem.empty(), "a refused message says why");
    if (!message) return;
    auto tree = Engine::Json::Parse(record);
    FuzzCheck::That(tree && tree->is_object(), "a read message is a JSON object");
    if (!tree || !tree->is_object()) return;
    const int type = static_cast<int>(message->type);
    // The enum is compared as a number, so a value cast from an unlisted number would show up.
    FuzzCheck::That(type >= 1 && type <= 7, "the message type is a known one");
    if (message->type == HubMessageType::Invocation || message->type == HubMessageType::StreamInvocation) {
        auto arguments = Engine::Json::Parse(message->arguments);
        FuzzCheck::That(arguments && arguments->is_array(), "an invocation's arguments are an array");
        if (arguments && arguments->is_array() && !arguments->empty()) {
            const json& first = arguments->front();
            // The first argument has three forms: null becomes none, a string becomes its bare
            // text without quotes, and anything else stays JSON text, compared as a parsed tree so
            // that spacing does not matter.
            if (first.is_null()) {
                FuzzCheck::That(!message->firstArgument, "a null first argument is none");
            } else if (first.is_string()) {
                FuzzCheck::That(message->firstArgument == first.get<std::string>(), "a text argument is itself");
            } else {
                auto again = message->firstArgument ? Engine::Json::Parse(*message->firstArgument) : std::nullopt;
                FuzzCheck::That(again && *again == first, "the first argument is its JSON text");
            }
        }
        // Written back as an invocation, the argument travels unchanged.
        if (message->firstArgument && arguments && !arguments->empty() && !arguments->front().is_string()) {
            // Strings are left out above because their bare text, such as hi, is no longer JSON,
            // while the writer is given JSON text.
            auto written = HubProtocol::WriteInvocation("1", message->target, *message->firstArgument);
            FuzzCheck::That(written.has_value(), "a valid argument can be sent");
            if (written) {
                FuzzCheck::That(!written->empty() && written->back() == HubRecordReader::Separator,
                                "a written record ends with the separator");
                // ReadMessage takes a record without its separator, so the last character is cut
                // off.
                auto back = HubProtocol::ReadMessage(std::string_view(*written).substr(0, written->size() - 1));
                FuzzCheck::That(back && back->type == HubMessageType::Invocation && back->invocationId == "1",
                                "a written invocation reads back");
                auto sent = back ? Engine::Json::Parse(back->arguments) : std::nullopt;
                // The argument is wrapped in an array of one: 5 travels as [5].
                FuzzCheck::That(sent && sent->size() == 1 && (*sent)[0] == arguments->front(),
                                "a written argument reads back unchanged");
            }
        }
    }
    if (message->type == HubMessageType::Completion) {
        FuzzCheck::That(!message->invocationId.empty(), "a completion names its invocation");
        // Only having both is ruled out; a completion with neither passes.
        FuzzCheck::That(!(message->result && message->error), "a completion has a result or an error");
    }
}

}  // namespace

void HubProtocolFuzzTarget::Run(std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    bool malformed = false;
    auto refusal = HubProtocol::ReadHandshakeReply(text, &malformed);
    // The rule runs one way: a refusal may also come from a well-formed reply.
    FuzzCheck::That(!malformed || refusal.has_value(), "a malformed handshake reply is a refusal");
    Message(text);
    std::string problem;
    auto negotiation = HubProtocol::ReadNegotiation(text, &problem);
    // A negotiation that carries an error or redirects elsewhere need not name a connection.
    if (negotiation && !negotiation->error && !negotiation->IsRedirect()) {
        FuzzCheck::That(!negotiation->WebSocketId().empty(), "an accepted negotiation names the connection");
    }
    // RecordReader demands that Feed accepts the whole stream, so the input must stay small enough
    // for the reader's default limit.
    if (data.size() <= 4096) RecordReader(text);
    // Anything may be sent as an argument: it is refused or written as a record that reads back (within the
    // nesting the reader takes, two levels less than the argument's own limit).
    if (BracketDepth(text) > 150) return;
    // The input goes in raw as the argument, with an empty invocation id. A refusal is fine; once
    // accepted, the record must read back with its target, while the argument itself is not
    // compared here.
    if (auto written = HubProtocol::WriteInvocation("", "Move", text)) {
        auto back = HubProtocol::ReadMessage(std::string_view(*written).substr(0, written->size() - 1));
        FuzzCheck::That(back && back->target == "Move", "any accepted argument gives a readable record");
    }
}

}  // namespace Fuzz
