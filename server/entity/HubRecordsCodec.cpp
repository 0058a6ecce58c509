/*
 * Parses hub payloads into records and writes outgoing signals as compact JSON. Each record reader
 * parses the text to an object, creates a fresh Reader, fills the record through its typed reads
 * and lets Finish decide: the Reader keeps the first problem, and a single one discards the whole
 * record. Missing or null members are mostly no problem and give defaults. The exceptions are the
 * notification body, which is required, and the contest inside it, which goes through the lenient
 * GameInfoEntityCodec. The Write overloads are independent of the Reader and share Dump.
 */
#include "server/entity/HubRecordsCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/json/Json.h"
#include "server/entity/GameInfoEntityCodec.h"

namespace Korvane::Gateway::Communication::MicroServices {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads members strictly: the first problem is kept and every later read answers a default, so a record is
// either read whole or reported unreadable.
class Reader {
public:
    // An empty reason counts as success, so Fail must be given a text that is not empty.
    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    // Keeps the first reason and ignores later ones. Reads after a failure still run, but Finish
    // throws their results away.
    void Fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

    // The member, or nullptr when it is missing or null.
    const json* Find(const json& object, std::string_view name) {
        // Null is treated like a missing member here, so the typed reads below need to handle only
        // present values.
        const json* member = Engine::Json::Member(object, name);
        return member && !member->is_null() ? member : nullptr;
    }

    // Numbers and booleans are accepted and turned into text; objects and arrays fail. A missing
    // member gives none without a failure.
    std::optional<std::string> Text(const json& object, std::string_view name) {
        const json* m = Find(object, name);
        if (!m) return std::nullopt;
        if (m->is_string()) return m->get<std::string>();
        if (m->is_number_integer() || m->is_number_unsigned() || m->is_number_float() || m->is_boolean()) {
            return Engine::Json::String(object, name);
        }
        Fail(std::string(name) + " is not a text");
        return std::nullopt;
    }

    // Accepts integers, whole floating-point numbers and decimal text. Each accepted form ends up
    // in value, and an empty value or one outside 32 bits fails at the shared check below.
    int32_t Int(const json& object, std::string_view name) {
        const json* m = Find(object, name);
        if (!m) return 0;
        std::optional<int64_t> value;
        // Must be tested before is_number_integer, which is also true for unsigned numbers:
        // 18446744073709551615 fetched as int64_t would wrap to -1 and pass the range check.
        if (m->is_number_unsigned()) {
            const auto u = m->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) value = static_cast<int64_t>(u);
        } else if (m->is_number_integer()) {
            value = m->get<int64_t>();
        } else if (m->is_number_float()) {
            const double d = m->get<double>();
            // 5.0 is taken as 5 and 5.5 is refused. The bound of 3e9 keeps the cast to int64_t
            // defined; 2500000000.0 gets through here but fails the range check below.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 3e9) value = static_cast<int64_t>(d);
        } else if (m->is_string()) {
            const auto& s = m->get_ref<const std::string&>();
            int64_t v = 0;
            // The whole text has to be consumed: "12" gives 12, while "12a", " 12" and "+12" leave
            // value empty.
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec == std::errc() && end == s.data() + s.size()) value = v;
        }
        if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
            Fail(std::string(name) + " is not a 32-bit integer");
            return 0;
        }
        return static_cast<int32_t>(*value);
    }

    // Takes a JSON boolean or one of six spellings; "tRue", "1" and the number 1 fail. Missing or
    // null gives false.
    bool Bool(const json& object, std::string_view name) {
        const json* m = Find(object, name);
        if (!m) return false;
        if (m->is_boolean()) return m->get<bool>();
        if (m->is_string()) {
            const auto& s = m->get_ref<const std::string&>();
            if (s == "true" || s == "True" || s == "TRUE") return true;
            if (s == "false" || s == "False" || s == "FALSE") return false;
        }
        Fail(std::string(name) + " is not a boolean");
        return false;
    }

    // A null result means either missing, which is allowed, or of another type, which has been
    // recorded as a failure; a caller can tell them apart through Ok.
    const json* Object(const json& object, std::string_view name) {
        const json* m = Find(object, name);
        if (!m) return nullptr;
        if (!m->is_object()) {
            Fail(std::string(name) + " is not an object");
            return nullptr;
        }
        return m;
    }

    const json* Array(const json& object, std::string_view name) {
        const json* m = Find(object, name);
        if (!m) return nullptr;
        if (!m->is_array()) {
            Fail(std::string(name) + " is not an array");
            return nullptr;
        }
        return m;
    }

    // A missing array gives none, an empty array an empty list.
    std::optional<std::vector<std::string>> TextArray(const json& object, std::string_view name) {
        const json* array = Array(object, name);
        if (!array) return std::nullopt;
        std::vector<std::string> out;
        out.reserve(array->size());
        for (const auto& item : *array) {
            if (item.is_string()) {
                out.push_back(item.get<std::string>());
            } else if (item.is_null()) {
                // A null element becomes an empty text, so the later elements keep their
                // positions.
                out.emplace_back();
            } else {
                Fail(std::string(name) + " holds an element that is not a text");
                return std::nullopt;
            }
        }
        return out;
    }

    // Goes through Text, so a number is first turned into text and then has to parse as a date.
    // Missing gives none, unparseable text fails.
    std::optional<Entity::DateTime> Date(const json& object, std::string_view name) {
        auto text = Text(object, name);
        if (!text) return std::nullopt;
        auto date = Entity::IsoDateTime::Parse(*text);
        if (!date) Fail(std::string(name) + " is not a date");
        return date;
    }

    // Missing gives the default id, while text that does not parse fails, unlike in the contest
    // record's lenient reader.
    Engine::Guid Guid(const json& object, std::string_view name) {
        auto text = Text(object, name);
        if (!text) return Engine::Guid{};
        auto guid = Engine::Guid::Parse(*text);
        if (!guid) {
            Fail(std::string(name) + " is not a GUID");
            return Engine::Guid{};
        }
        return *guid;
    }

private:
    std::string error;
};

// The error pointer may be null when the caller does not need the reason; it is written only on
// failure.
std::optional<json> ParseObject(std::string_view text, std::string* error) {
    auto value = Engine::Json::Parse(text);
    if (!value) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    if (!value->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return value;
}

// Last step of a record reader: hands out the value only if no read failed. The reader comes by
// reference, so calls that build the value in the argument list still have their failures seen
// here.
template <class T>
std::optional<T> Finish(Reader& reader, T value, std::string* error) {
    if (!reader.Ok()) {
        if (error) *error = reader.Error();
        return std::nullopt;
    }
    return value;
}

PrizeInfo ReadPrize(Reader& r, const json& o) {
    PrizeInfo p;
    p.prizePosition = r.Text(o, "prizePosition");
    p.description = r.Text(o, "description");
    p.id = r.Text(o, "id");
    return p;
}

GameInfoRawData ReadGameInfo(Reader& r, const json& o) {
    GameInfoRawData g;
    g.startAt = r.Date(o, "startAt");
    if (const json* prizes = r.Array(o, "prizes")) {
        for (const auto& item : *prizes) {
            if (!item.is_object()) {
                r.Fail("prizes holds an element that is not an object");
                // Going on would gain nothing, since the failure already discards the whole
                // record.
                break;
            }
            g.prizes.push_back(ReadPrize(r, item));
        }
    }
    g.status = r.Text(o, "status");
    g.startIn = r.Text(o, "startIn");
    g.id = r.Text(o, "id");
    return g;
}

JoinedLobbyRawData ReadJoinedLobby(Reader& r, const json& o) {
    JoinedLobbyRawData l;
    l.state = r.Text(o, "state");
    if (const json* game = r.Object(o, "game")) l.game = ReadGameInfo(r, *game);
    l.totalJoinedPlayers = r.Int(o, "totalJoinedPlayers");
    l.playerId = r.Text(o, "playerId");
    l.gameId = r.Text(o, "gameId");
    l.lobbyId = r.Text(o, "lobbyId");
    return l;
}

PlayerRawData ReadPlayer(Reader& r, const json& o) {
    PlayerRawData p;
    p.firstName = r.Text(o, "firstName");
    p.lastName = r.Text(o, "lastName");
    p.displayName = r.Text(o, "displayName");
    p.profilePhoto = r.Text(o, "profilePhoto");
    // Counts missing from the payload read as 0 and flags as false, so absence cannot be told from
    // a real zero or false.
    p.regularGameLife = r.Int(o, "regularGameLife");
    p.goldenGameLife = r.Int(o, "goldenGameLife");
    p.numberOfMatchesPlayed = r.Int(o, "numberOfMatchesPlayed");
    p.victories = r.Int(o, "victories");
    p.isGoldenLifeRedeemed = r.Bool(o, "isGoldenLifeRedeemed");
    p.needAskForRedeemGoldenLife = r.Bool(o, "needAskForRedeemGoldenLife");
    p.recentMoves = r.TextArray(o, "recentMoves");
    p.matchMove = r.Text(o, "matchMove");
    p.id = r.Text(o, "id");
    p.handColor = r.Text(o, "handColor");
    return p;
}

MatchContextRawData ReadMatchContext(Reader& r, const json& o) {
    MatchContextRawData c;
    c.gameId = r.Text(o, "gameId");
    c.type = r.Text(o, "type");
    c.result = r.Text(o, "result");
    c.status = r.Text(o, "status");
    c.totalPlayers = r.Int(o, "totalPlayers");
    c.playerIds = r.TextArray(o, "playerIds");
    if (const json* p = r.Object(o, "firstPlayer")) c.firstPlayer = ReadPlayer(r, *p);
    if (const json* p = r.Object(o, "secondPlayer")) c.secondPlayer = ReadPlayer(r, *p);
    c.id = r.Text(o, "id");
    c.remainingTime = r.Text(o, "remainingTime");
    return c;
}

// The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default handler
// would throw. An indent of -1 gives compact output.
std::string Dump(const ordered_json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::optional<JoinLobbySignalResponse> HubRecordsCodec::ReadJoinLobbySignalResponse(std::string_view text,
                                                                                    std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    JoinLobbySignalResponse reply;
    // A missing status reads as 0, which is not the success value 1.
    reply.status = r.Int(*o, "status");
    reply.message = r.Text(*o, "message");
    // The reply is readable without a payload, so an answer that carries only status and message
    // still comes through.
    if (const json* payload = r.Object(*o, "payload")) reply.payload = ReadJoinedLobby(r, *payload);
    return Finish(r, std::move(reply), error);
}

std::optional<GenericSignalResponse> HubRecordsCodec::ReadGenericSignalResponse(std::string_view text,
                                                                                std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    GenericSignalResponse reply;
    reply.status = r.Int(*o, "status");
    reply.message = r.Text(*o, "message");
    return Finish(r, std::move(reply), error);
}

std::optional<Interactor::Communication::MatchReconnectedSignalRawResponse>
HubRecordsCodec::ReadMatchReconnectedSignalRawResponse(std::string_view text, std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    Interactor::Communication::MatchReconnectedSignalRawResponse reply;
    reply.status = r.Int(*o, "status");
    reply.message = r.Text(*o, "message");
    if (const json* payload = r.Object(*o, "payload")) reply.payload = ReadMatchContext(r, *payload);
    return Finish(r, std::move(reply), error);
}

std::optional<JoinedLobbyRawData> HubRecordsCodec::ReadJoinedLobbyRawData(std::string_view text, std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    return Finish(r, ReadJoinedLobby(r, *o), error);
}

std::optional<MatchChangedRawData> HubRecordsCodec::ReadMatchChangedRawData(std::string_view text,
                                                                            std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    MatchChangedRawData changed;
    if (const json* context = r.Object(*o, "matchContext")) changed.matchContext = ReadMatchContext(r, *context);
    changed.matchId = r.Text(*o, "matchId");
    changed.gameId = r.Text(*o, "gameId");
    return Finish(r, std::move(changed), error);
}

std::optional<MatchContextRawData> HubRecordsCodec::ReadMatchContextRawData(std::string_view text,
                                                                            std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    return Finish(r, ReadMatchContext(r, *o), error);
}

std::optional<NotificationSignalData> HubRecordsCodec::ReadNotificationSignalData(std::string_view text,
                                                                                  std::string* error) {
    auto o = ParseObject(text, error);
    if (!o) return std::nullopt;
    Reader r;
    const json* body = r.Object(*o, "notificationBody");
    if (!body) {
        // Ok still holds when the member is missing or null; otherwise the reader has the
        // wrong-type reason from Object.
        if (error) *error = r.Ok() ? "notificationBody is missing" : r.Error();
        return std::nullopt;
    }
    NotificationSignalData signal;
    auto& n = signal.notificationBody;
    n.lobbyId = r.Guid(*body, "lobbyId");
    n.gameId = r.Guid(*body, "gameId");
    // Read by the lenient codec, outside the Reader: a contest that is not an object leaves game
    // empty and does not fail the notification.
    if (const json* game = Engine::Json::Member(*body, "game")) n.game = Entity::GameInfoEntityCodec::Read(*game);
    n.type = r.Text(*body, "type");
    n.message = r.Text(*body, "message");
    n.id = r.Guid(*body, "id");
    return Finish(r, std::move(signal), error);
}

// Returns the member as JSON, not as plain text: for {"a":"x"} and the name a, the result is "x"
// with its quotes. Unparseable input and a missing member both give none.
std::optional<std::string> HubRecordsCodec::MemberText(std::string_view objectText, std::string_view name) {
    auto o = ParseObject(objectText, nullptr);
    if (!o) return std::nullopt;
    const json* member = Engine::Json::Member(*o, name);
    if (!member) return std::nullopt;
    return member->dump(-1, ' ', false, json::error_handler_t::replace);
}

// The member names here begin with a capital, unlike those of the other signals; ordered_json
// keeps them in the order added.
std::string HubRecordsCodec::Write(const JoinLobbySignal& s) {
    ordered_json o;
    o["PlayerId"] = s.PlayerId.ToString();
    o["GameId"] = s.GameId.ToString();
    o["LobbyId"] = s.LobbyId.ToString();
    return Dump(o);
}

std::string HubRecordsCodec::Write(const MoveSignal& s) {
    ordered_json o;
    o["playerId"] = s.playerId.ToString();
    o["matchId"] = s.matchId.ToString();
    o["gameId"] = s.gameId.ToString();
    o["move"] = s.move;
    o["correlationId"] = s.correlationId;
    o["parentId"] = s.parentId;
    return Dump(o);
}

std::string HubRecordsCodec::Write(const ReadyForNextMatchSignal& s) {
    ordered_json o;
    o["playerId"] = s.playerId.ToString();
    o["gameId"] = s.gameId.ToString();
    return Dump(o);
}

std::string HubRecordsCodec::Write(const RedeemGoldenLifeSignal& s) {
    ordered_json o;
    o["playerId"] = s.playerId.ToString();
    o["gameId"] = s.gameId.ToString();
    return Dump(o);
}

// Writes the same two members as the next-match and golden-life overloads, so the text itself does
// not tell which signal it is.
std::string HubRecordsCodec::Write(const Interactor::Communication::MatchReconnectedSignal& s) {
    ordered_json o;
    o["playerId"] = s.playerId.ToString();
    o["gameId"] = s.gameId.ToString();
    return Dump(o);
}

}  // namespace Korvane::Gateway::Communication::MicroServices
