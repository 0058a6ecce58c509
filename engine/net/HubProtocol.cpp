/*
 * Turns hub records into messages, reads handshake and negotiation replies, and builds the records
 * the client sends. Message records are sliced into raw JSON text by HubJsonReader, and
 * type-specific checkers decode the members they need; the other replies are parsed whole by
 * ParseObject. Read failures come back as an empty result or false, with the reason in problem,
 * which may be null. Records are read without their separator and written with it.
 */
#include "engine/net/HubProtocol.h"

#include <nlohmann/json.hpp>

#include "engine/net/HubJsonReader.h"
#include "engine/net/HubRecordReader.h"

namespace Engine {
namespace {

using nlohmann::json;

// Nesting deeper than this is refused before parsing: writing such a value back as text would recurse once per
// level.
constexpr int MaxDepth = 200;

// Counts open brackets in a plain loop, so the check itself cannot recurse. Brackets inside
// strings do not count: with limit 2, [["["]] passes and [[[1]]] fails at the third bracket.
// Unbalanced text can pass; judging syntax is left to the parser.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The last argument of json::parse turns a syntax error into a discarded value instead of an
// exception. The NUL case yields the same value, so one check covers both.
std::optional<json> ParseObject(std::string_view text, std::string* problem) {
    if (!NestingWithin(text, MaxDepth)) {
        if (problem) *problem = "nested too deeply";
        return std::nullopt;
    }
    // The parser stops at a NUL byte as if the input ended there; a record with one is no JSON object.
    json value = text.find('\0') == std::string_view::npos ? json::parse(text, nullptr, false) : json(json::value_t::discarded);
    if (value.is_discarded()) {
        if (problem) *problem = "not JSON";
        return std::nullopt;
    }
    if (!value.is_object()) {
        if (problem) *problem = "not a JSON object";
        return std::nullopt;
    }
    return value;
}

// The pointer refers into the object and lasts no longer than it does. A member holding JSON null
// still gives a non-null pointer, so callers also test the kind of value.
const json* Find(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A value handed over as text: a string as itself, anything else as its JSON text.
std::string AsText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

bool Fail(std::string* problem, const char* what) {
    if (problem) *problem = what;
    return false;
}

// The members of a message record that the client looks at, as raw JSON text (empty when absent).
struct RawMessage {
    // These are views, valid only while the text they were cut from is; what a message keeps must
    // be copied out.
    std::string_view type, invocationId, target, arguments, result, error, allowReconnect;
};

bool IsNull(std::string_view raw) { return raw.empty() || raw == "null"; }

// The array is copied whole as raw text and its first element is also stored on its own; an empty
// array leaves firstArgument as constructed.
bool ReadInvocation(const RawMessage& raw, HubMessage& message, std::string* problem) {
    auto target = HubJsonReader::StringValue(raw.target);
    if (!target) return Fail(problem, "Invocation without a target");
    message.target = std::move(*target);
    if (raw.arguments.empty() || raw.arguments.front() != '[') {
        return Fail(problem, "Invocation without an argument array");
    }
    message.arguments = std::string(raw.arguments);
    std::vector<std::string_view> elements;
    HubJsonReader::ReadArray(raw.arguments, elements);
    if (!elements.empty()) message.firstArgument = HubJsonReader::AsText(elements.front());
    return true;
}

// A null error counts as absent, but a null result beside a real error counts as present:
// {"error":"x","result":null} is refused, while {"error":null,"result":5} is a success.
bool ReadCompletion(const RawMessage& raw, HubMessage& message, std::string* problem) {
    if (message.invocationId.empty()) return Fail(problem, "Completion without an invocation id");
    if (!IsNull(raw.error)) {
        auto error = HubJsonReader::StringValue(raw.error);
        if (!error) return Fail(problem, "Completion error is not a text");
        if (!raw.result.empty()) return Fail(problem, "Completion with both a result and an error");
        message.error = std::move(*error);
    } else {
        message.result = IsNull(raw.result) ? std::string() : HubJsonReader::AsText(raw.result).value_or("");
    }
    return true;
}

// An absent or null allowReconnect keeps the default of HubMessage. The comparison is on raw text,
// so "true" in quotes is refused.
bool ReadClose(const RawMessage& raw, HubMessage& message, std::string* problem) {
    if (!IsNull(raw.error)) {
        auto error = HubJsonReader::StringValue(raw.error);
        if (!error) return Fail(problem, "Close error is not a text");
        message.error = std::move(*error);
    }
    if (!IsNull(raw.allowReconnect)) {
        if (raw.allowReconnect != "true" && raw.allowReconnect != "false") {
            return Fail(problem, "Close allowReconnect is not a boolean");
        }
        message.allowReconnect = raw.allowReconnect == "true";
    }
    return true;
}

}  // namespace

std::string HubProtocol::HandshakeRequest() {
    return std::string(R"({"protocol":"json","version":1})") + HubRecordReader::Separator;
}

// An empty return means success, so an unreadable reply must return a text too; malformed tells it
// apart from a refusal by the server. Both {} and {"error":null} are accepted, while [] returns
// "Handshake reply is not a JSON object" with malformed set.
std::optional<std::string> HubProtocol::ReadHandshakeReply(std::string_view record, bool* malformed) {
    if (malformed) *malformed = false;
    std::string problem;
    auto object = ParseObject(record, &problem);
    if (!object) {
        if (malformed) *malformed = true;
        return "Handshake reply is " + problem;
    }
    if (const json* error = Find(*object, "error"); error && !error->is_null()) return AsText(*error);
    return std::nullopt;
}

// Gathers the raw members, checks the type and invocation id, then lets the checker for the type
// fill in the rest. The id must be set before that last step because ReadCompletion tests it.
// Members with other names are passed over.
std::optional<HubMessage> HubProtocol::ReadMessage(std::string_view record, std::string* problem) {
    thread_local std::vector<HubJsonReader::Member> members;
    if (!HubJsonReader::ReadObject(record, members, problem)) return std::nullopt;
    RawMessage raw;
    for (const auto& member : members) {
        std::string decoded;
        std::string_view name = member.name;
        if (member.escapedName) {
            decoded = HubJsonReader::StringValue("\"" + std::string(member.name) + "\"").value_or("");
            name = decoded;
        }
        // A repeated member counts with its last value, as in a JSON object read into a map.
        if (name == "type") raw.type = member.value;
        else if (name == "invocationId") raw.invocationId = member.value;
        else if (name == "target") raw.target = member.value;
        else if (name == "arguments") raw.arguments = member.value;
        else if (name == "result") raw.result = member.value;
        else if (name == "error") raw.error = member.value;
        else if (name == "allowReconnect") raw.allowReconnect = member.value;
    }
    auto number = HubJsonReader::IntegerValue(raw.type);
    if (!number) {
        Fail(problem, "message without an integer type");
        return std::nullopt;
    }
    // Checked before the cast, so that the switch below meets only types it has a case for.
    if (*number < 1 || *number > 7) {
        if (problem) *problem = "unknown message type " + std::to_string(*number);
        return std::nullopt;
    }
    HubMessage message;
    message.type = static_cast<HubMessageType>(*number);
    if (!IsNull(raw.invocationId)) {
        auto id = HubJsonReader::StringValue(raw.invocationId);
        if (!id) {
            Fail(problem, "invocation id is not a text");
            return std::nullopt;
        }
        message.invocationId = std::move(*id);
    }
    bool ok = true;
    switch (message.type) {
        case HubMessageType::Invocation:
        case HubMessageType::StreamInvocation: ok = ReadInvocation(raw, message, problem); break;
        case HubMessageType::Completion: ok = ReadCompletion(raw, message, problem); break;
        case HubMessageType::Close: ok = ReadClose(raw, message, problem); break;
        case HubMessageType::StreamItem:
        case HubMessageType::CancelInvocation:
        case HubMessageType::Ping: break;
    }
    if (!ok) return std::nullopt;
    return message;
}

// The argument is parsed and written anew, not pasted in: dump escapes control characters, so no
// raw separator byte can land inside the record and split it. Target Send with argument [1] and no
// id gives {"arguments":[[1]],"target":"Send","type":1}.
std::optional<std::string> HubProtocol::WriteInvocation(std::string_view invocationId, std::string_view target,
                                                        std::string_view argumentJson) {
    if (!NestingWithin(argumentJson, MaxDepth)) return std::nullopt;
    json argument = json::parse(argumentJson, nullptr, false);
    if (argument.is_discarded()) return std::nullopt;
    json message = json::object();
    message["type"] = 1;
    // Without an id, the hub protocol sends no completion for the invocation.
    if (!invocationId.empty()) message["invocationId"] = std::string(invocationId);
    message["target"] = std::string(target);
    message["arguments"] = json::array({std::move(argument)});
    // Invalid UTF-8 in a text is replaced rather than thrown about: the record must stay valid JSON.
    return message.dump(-1, ' ', false, json::error_handler_t::replace) + HubRecordReader::Separator;
}

std::string HubProtocol::PingRecord() { return std::string(R"({"type":6})") + HubRecordReader::Separator; }

std::string HubProtocol::CloseRecord() { return std::string(R"({"type":7})") + HubRecordReader::Separator; }

// An error takes precedence over a redirect, and a redirect over the ids. The first two return
// early with the ids empty, so the id check at the end does not apply to them. A server error is
// still a returned value; an empty result means the body was unusable.
std::optional<HubNegotiation> HubProtocol::ReadNegotiation(std::string_view body, std::string* problem) {
    auto object = ParseObject(body, problem);
    if (!object) return std::nullopt;
    HubNegotiation reply;
    auto text = [&](const char* name) -> std::optional<std::string> {
        const json* v = Find(*object, name);
        if (!v || v->is_null()) return std::nullopt;
        return AsText(*v);
    };
    if (auto error = text("error")) {
        reply.error = *error;
        return reply;
    }
    if (auto url = text("url")) {
        reply.url = *url;
        reply.accessToken = text("accessToken");
        return reply;
    }
    reply.connectionId = text("connectionId").value_or("");
    reply.connectionToken = text("connectionToken").value_or("");
    // An absent or non-integer version leaves 0, which makes connectionId the required id.
    if (const json* v = Find(*object, "negotiateVersion"); v && v->is_number_integer()) {
        reply.negotiateVersion = static_cast<int>(v->get<int64_t>());
    }
    if (const json* transports = Find(*object, "availableTransports"); transports && transports->is_array()) {
        // Only a list that is present can rule WebSockets out. One naming just LongPolling, or
        // WebSockets with only Binary, ends with false, and the reply is still returned for the
        // caller to judge.
        reply.webSocketsOffered = false;
        for (const auto& t : *transports) {
            if (!t.is_object()) continue;
            const json* name = Find(t, "transport");
            const json* formats = Find(t, "transferFormats");
            if (!name || !name->is_string() || name->get<std::string>() != "WebSockets") continue;
            if (!formats || !formats->is_array()) continue;
            for (const auto& f : *formats) {
                if (f.is_string() && f.get<std::string>() == "Text") reply.webSocketsOffered = true;
            }
        }
    }
    // A version 1 reply holding only a connectionId fails here; at version 0 it passes.
    if (reply.WebSocketId().empty()) {
        Fail(problem, reply.negotiateVersion >= 1 ? "negotiation reply without a connectionToken"
                                                  : "negotiation reply without a connectionId");
        return std::nullopt;
    }
    return reply;
}

}  // namespace Engine
