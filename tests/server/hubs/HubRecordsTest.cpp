// The hub records: what is read, what makes a record unreadable, what is written, and the battle seen from the
// local player.
#include <clocale>
#include <locale>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/entity/HubRecordsCodec.h"
#include "server/entity/JoinedLobbyData.h"
#include "server/entity/MatchChangedData.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"

namespace HubTests {
namespace {

using nlohmann::json;
using MS::HubRecordsCodec;
using MS::MatchResult;
using MS::MatchResultAbsolute;

// Runs both steps a battle record goes through: text to raw record, then raw record to the view of
// the local player. An empty result does not tell which step refused, so the tests built on it
// check only that the record was rejected.
std::optional<MS::MatchChangedData> ReadMatch(const std::string& text, const std::string& local = LocalPlayerId) {
    auto raw = HubRecordsCodec::ReadMatchChangedRawData(text);
    if (!raw) return std::nullopt;
    return MS::MatchChangedData::From(*raw, local);
}

// Parses a new copy of the good record on each call, so one case's change cannot leak into the
// next.
json Patched(const std::function<void(json&)>& change) {
    json j = json::parse(MatchChangedJson());
    change(j);
    return j;
}

// The record is read for the local player, who is second in it. The absolute result "2nd Player
// Winner" therefore has to arrive as PlayerWinner, with the second player's data under player and
// the first player's under opponent.
TEST(HubRecords, ABattleRecordReadsEveryMemberWithoutRegardToCase) {
    json j = json::parse(MatchChangedJson("2nd Player Winner"));
    // Member names in another case read the same.
    j["MatchContext"] = j["matchContext"];
    // The original spelling has to go, otherwise the reader could find the member under its usual
    // name and the test would prove nothing. The same holds for secondPlayer below, one level
    // deeper.
    j.erase("matchContext");
    j["MatchContext"]["SecondPlayer"] = j["MatchContext"]["secondPlayer"];
    j["MatchContext"].erase("secondPlayer");
    auto data = ReadMatch(j.dump());
    ASSERT_TRUE(data);
    const auto& c = data->matchContext;
    EXPECT_EQ(c.type, MS::MatchType::RegularMatch);
    EXPECT_EQ(c.resultAbsolute, MatchResultAbsolute::SecondPlayerWinner);
    EXPECT_EQ(c.result, MatchResult::PlayerWinner);
    EXPECT_EQ(c.status, MS::MatchStatus::Started);
    EXPECT_EQ(c.totalPlayers, 8);
    // The list is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(c.playerIds);
    EXPECT_EQ(c.playerIds->size(), 2u);
    EXPECT_EQ(c.id.ToString(), MatchId);
    EXPECT_EQ(c.gameId.ToString(), ContestId);
    EXPECT_FLOAT_EQ(c.remainingTime, 6.5f);
    EXPECT_EQ(c.player.id.ToString(), LocalPlayerId);
    EXPECT_EQ(c.opponent.id.ToString(), OpponentId);
    EXPECT_EQ(c.player.displayName, "Lena");
    EXPECT_EQ(c.player.profilePhotoUrl, "avatar1");
    EXPECT_EQ(c.player.matches, 3);
    EXPECT_EQ(c.player.victories, 2);
    EXPECT_EQ(c.player.goldenGameLife, 1);
    EXPECT_EQ(c.player.handColor, 5);  // "Black"
    EXPECT_EQ(c.player.matchMove, Korvane::Entity::Gameplay::MoveType::Scissors);
    // Asserted, not just expected, because the next line indexes element 1.
    ASSERT_EQ(c.player.recentMoves.size(), 2u);
    EXPECT_EQ(c.player.recentMoves[1], Korvane::Entity::Gameplay::MoveType::Paper);
    EXPECT_EQ(data->matchId.ToString(), MatchId);
    EXPECT_EQ(data->gameId.ToString(), ContestId);
}

// One bad member anywhere, even deep inside a player or in the id list, has to reject the whole
// record instead of giving a partly filled one.
TEST(HubRecords, MalformedBattleRecordsAreUnreadableAsAWhole) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
    };
    // Each case spoils a single member of an otherwise good record, so a failure points at that
    // member. The last one uses 5000000000, which is above 2147483647, the largest signed 32-bit
    // value, and must be refused rather than wrapped.
    const std::vector<Case> cases = {
        {"no first player", [](json& j) { j["matchContext"].erase("firstPlayer"); }},
        {"second player null", [](json& j) { j["matchContext"]["secondPlayer"] = nullptr; }},
        {"no recent moves", [](json& j) { j["matchContext"]["firstPlayer"].erase("recentMoves"); }},
        {"no context", [](json& j) { j.erase("matchContext"); }},
        {"battle id not a GUID", [](json& j) { j["matchContext"]["id"] = "not-a-guid"; }},
        {"player id not a GUID", [](json& j) { j["matchContext"]["secondPlayer"]["id"] = "12345"; }},
        {"player id missing", [](json& j) { j["matchContext"]["firstPlayer"].erase("id"); }},
        {"outer matchId missing", [](json& j) { j.erase("matchId"); }},
        {"a player id in the list is no GUID", [](json& j) { j["matchContext"]["playerIds"][1] = "x"; }},
        {"lives as an object", [](json& j) { j["matchContext"]["firstPlayer"]["regularGameLife"] = json::object(); }},
        {"lives as words", [](json& j) { j["matchContext"]["firstPlayer"]["regularGameLife"] = "three"; }},
        {"players as an array", [](json& j) { j["matchContext"]["firstPlayer"] = json::array(); }},
        {"moves as a text", [](json& j) { j["matchContext"]["firstPlayer"]["recentMoves"] = "Rock"; }},
        {"flag as a number", [](json& j) { j["matchContext"]["firstPlayer"]["isGoldenLifeRedeemed"] = 7; }},
        {"total beyond 32 bits", [](json& j) { j["matchContext"]["totalPlayers"] = 5000000000LL; }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadMatch(Patched(c.change).dump())) << c.what;
    }
    // These fail before any member is looked at: empty text, text that is not JSON, valid JSON
    // whose root is an array or a string, and an object that is cut off.
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"matchContext\":"}) {
        EXPECT_FALSE(ReadMatch(text)) << text;
    }
}

// The counterpart of the malformed cases: these members may be absent, null or written in another
// plain form without costing the record. The line between the two is fine, since "12" is accepted
// as a number while "three" is not, and a missing handColor is accepted while missing recentMoves
// are not.
TEST(HubRecords, TolerantReadsKeepDefaultsForMissingMembersAndPlainTextNumbers) {
    // The second player is patched because that is the local player, so the changes can be checked
    // through c.player.
    auto data = ReadMatch(Patched([](json& j) {
                              auto& c = j["matchContext"];
                              c.erase("playerIds");
                              c.erase("type");
                              c.erase("status");
                              c["result"] = nullptr;
                              c["totalPlayers"] = "12";
                              c["secondPlayer"]["victories"] = 4.0;
                              c["secondPlayer"].erase("handColor");
                              c["secondPlayer"]["isGoldenLifeRedeemed"] = "true";
                          }).dump());
    ASSERT_TRUE(data);
    const auto& c = data->matchContext;
    // A missing list stays absent and is not turned into an empty one, so callers can tell the two
    // apart.
    EXPECT_FALSE(c.playerIds.has_value());
    EXPECT_EQ(c.type, MS::MatchType::RegularMatch);
    EXPECT_EQ(c.status, MS::MatchStatus::Na);
    // A null result reads as NotKnown, the same value that the text "Not known" stands for.
    EXPECT_EQ(c.resultAbsolute, MatchResultAbsolute::NotKnown);
    EXPECT_EQ(c.totalPlayers, 12);
    // 4.0 has no fractional part and is taken as the whole number 4.
    EXPECT_EQ(c.player.victories, 4);
    EXPECT_EQ(c.player.handColor, 0);
    EXPECT_TRUE(c.player.isGoldenLifeRedeemed);
}

// Empty text and null mean zero seconds and log nothing. Text that cannot be parsed gives 2
// seconds and a warning instead of rejecting the record. Blanks around a number are ignored, yet
// blanks alone count as unparseable.
TEST(HubRecords, RemainingTimeReadsTheSameInEveryLocale) {
    struct Case {
        json raw;
        float seconds;
        bool warned;
    };
    // "1,5" is the telling case: a reader that followed a comma locale would return 1.5 without a
    // warning, and would stop at the point in "6.5" and return 6.
    const std::vector<Case> cases = {
        {"6.5", 6.5f, false}, {"", 0.0f, false},    {nullptr, 0.0f, false}, {" 3 ", 3.0f, false},
        {"-1.25", -1.25f, false}, {"1,5", 2.0f, true}, {"soon", 2.0f, true},   {"nan", 2.0f, true},
        {4.75, 4.75f, false}, {"  ", 2.0f, true},
    };
    // A locale whose decimal separator is a comma must not change what is read.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    // Where this locale is not installed, setlocale returns null and changes nothing, and the loop
    // then runs under the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        // A new capture for each case, so that a warning logged for one value is not counted for
        // the next.
        TestSupport::LogCapture log;
        auto data = ReadMatch(Patched([&](json& j) { j["matchContext"]["remainingTime"] = c.raw; }).dump());
        ASSERT_TRUE(data) << c.raw.dump();
        EXPECT_FLOAT_EQ(data->matchContext.remainingTime, c.seconds) << c.raw.dump();
        // Compares in both directions: a missing warning fails the case, and so does one logged
        // for a value that should read quietly.
        EXPECT_EQ(log.Contains("[MatchContextData] It could not parse time: "), c.warned) << c.raw.dump();
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The record names its winner by seat, while the game wants to know whether the local player won.
// With "1st Player Winner", the first player reads PlayerWinner and the second reads
// OpponentWinner from the same text. Draw and NotKnown have no side and stay as they are.
TEST(HubRecords, TheBattleIsTurnedToTheLocalPlayersView) {
    struct Case {
        const char* result;
        std::string local;
        MatchResult expected;
        std::string expectedPlayer;
    };
    // In the test record the opponent is the first player and the local player the second.
    const std::vector<Case> cases = {
        {"1st Player Winner", OpponentId, MatchResult::PlayerWinner, OpponentId},
        {"1st Player Winner", LocalPlayerId, MatchResult::OpponentWinner, LocalPlayerId},
        {"2nd Player Winner", OpponentId, MatchResult::OpponentWinner, OpponentId},
        {"2nd Player Winner", LocalPlayerId, MatchResult::PlayerWinner, LocalPlayerId},
        {"Draw", OpponentId, MatchResult::Draw, OpponentId},
        {"Draw", LocalPlayerId, MatchResult::Draw, LocalPlayerId},
        {"Not known", LocalPlayerId, MatchResult::NotKnown, LocalPlayerId},
        // An id that matches neither player, or that is no GUID at all, is taken for the second player.
        {"1st Player Winner", "99999999-9999-9999-9999-999999999999", MatchResult::OpponentWinner, LocalPlayerId},
        {"2nd Player Winner", "100001", MatchResult::PlayerWinner, LocalPlayerId},
    };
    for (const auto& c : cases) {
        auto data = ReadMatch(MatchChangedJson(c.result), c.local);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->matchContext.result, c.expected) << c.result << " for " << c.local;
        // Checked along with the result, because swapping the players without turning the result,
        // or the reverse, would show the win on the wrong side.
        EXPECT_EQ(data->matchContext.player.id.ToString(), c.expectedPlayer) << c.result << " for " << c.local;
    }
}

// The payload carries a lobbyId of its own, all sevens, that differs from the one passed in. The
// passed id has to win, so the two must stay different for the check to mean anything.
TEST(HubRecords, LobbyPayloadTakesTheLobbyIdItIsGivenAndReadsItsStateWord) {
    json payload = {{"state", "Open"},
                    {"game",
                     {{"startAt", "2031-02-03T20:00:00Z"},
                      {"prizes", {{{"prizePosition", "1st"}, {"description", "A bike"}, {"id", "p1"}}}},
                      {"status", "Match Initialization"},
                      {"startIn", "00:10:00"},
                      {"id", ContestId}}},
                    {"totalJoinedPlayers", 42},
                    {"lobbyId", "77777777-7777-7777-7777-777777777777"}};
    auto raw = HubRecordsCodec::ReadJoinedLobbyRawData(payload.dump());
    ASSERT_TRUE(raw);
    auto lobby = MS::JoinedLobbyData::From(*raw, LobbyId);
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->lobbyId.ToString(), LobbyId);
    EXPECT_EQ(lobby->state, MS::LobbyState::Open);
    EXPECT_EQ(lobby->totalJoinedPlayers, 42);
    ASSERT_TRUE(lobby->game);
    // The contest status word "Match Initialization" is read as Started.
    EXPECT_EQ(lobby->game->status, MS::GameStatus::Started);
    ASSERT_EQ(lobby->game->prizes.size(), 1u);
    EXPECT_EQ(lobby->game->prizes[0].description, "A bike");
    EXPECT_TRUE(lobby->game->startAt.has_value());

    // State words are matched with regard to case, unlike member names: "closed" falls to Na, as
    // does empty text. Spelling out std::pair in the first element fixes the type for the bare
    // braces after it.
    for (auto [word, state] : {std::pair{"Open", MS::LobbyState::Open}, {"Closed", MS::LobbyState::Closed},
                               {"closed", MS::LobbyState::Na}, {"", MS::LobbyState::Na}}) {
        EXPECT_EQ(MS::JoinedLobbyData::LobbyStateFromString(word), state) << word;
    }
    // The id has to be present and a valid GUID; the raw record is the same good one as above, so
    // the id alone causes the refusal.
    EXPECT_FALSE(MS::JoinedLobbyData::From(*raw, std::string("nope")));
    EXPECT_FALSE(MS::JoinedLobbyData::From(*raw, std::nullopt));
    // A start time that is no date is already refused when the text is read, before From() is
    // reached.
    payload["game"]["startAt"] = "yesterday";
    EXPECT_FALSE(HubRecordsCodec::ReadJoinedLobbyRawData(payload.dump()));
}

// ContestId() prefers the id of the contest record and falls back to the body's own contest id
// when that record is missing or carries the empty GUID.
TEST(HubRecords, NotificationsReadTheirBodyAndNameTheirContest) {
    auto signal = HubRecordsCodec::ReadNotificationSignalData(NotificationJson("Game started", ContestId, "Go!"));
    ASSERT_TRUE(signal);
    const auto& body = signal->notificationBody;
    EXPECT_EQ(body.type, "Game started");
    EXPECT_EQ(body.message, "Go!");
    ASSERT_TRUE(body.game);
    EXPECT_EQ(body.ContestId().ToString(), ContestId);
    EXPECT_EQ(body.lobbyId.ToString(), LobbyId);

    // Without a contest record (or with one of the empty id) the contest id member names the contest.
    auto bare = HubRecordsCodec::ReadNotificationSignalData(NotificationJson("Game started", ContestId, "", false));
    ASSERT_TRUE(bare);
    // The absence is checked first, so the id below can only have come from the body's own member.
    EXPECT_FALSE(bare->notificationBody.game);
    EXPECT_EQ(bare->notificationBody.ContestId().ToString(), ContestId);
    json emptyGame = json::parse(NotificationJson("Lobby opened", ContestId));
    // Only the nested id is zeroed and the outer one stays good, so the expected id proves the
    // fallback.
    emptyGame["notificationBody"]["game"]["id"] = "00000000-0000-0000-0000-000000000000";
    auto withEmpty = HubRecordsCodec::ReadNotificationSignalData(emptyGame.dump());
    ASSERT_TRUE(withEmpty);
    EXPECT_EQ(withEmpty->notificationBody.ContestId().ToString(), ContestId);

    // In turn: no body, a body that is not an object, a contest id that is no GUID, a root that is
    // an array, and text that is not JSON.
    for (const char* text : {"{}", "{\"notificationBody\": 3}", "{\"notificationBody\": {\"gameId\": \"bad\"}}",
                             "[]", "oops"}) {
        EXPECT_FALSE(HubRecordsCodec::ReadNotificationSignalData(text)) << text;
    }
}

// Compares whole strings, so the spelling, case and order of the members are all fixed. The join
// signal starts its names with capitals while the others use lower case; making them uniform would
// break this test.
TEST(HubRecords, SignalsAreWrittenWithTheirDeclaredNamesInOrder) {
    // Dereferences the parse result unchecked, so it may only be given well-formed GUID text.
    auto guid = [](const std::string& text) { return *Engine::Guid::Parse(text); };
    EXPECT_EQ(HubRecordsCodec::Write(MS::JoinLobbySignal{guid(LocalPlayerId), guid(ContestId), guid(LobbyId)}),
              R"({"PlayerId":")" + LocalPlayerId + R"(","GameId":")" + ContestId + R"(","LobbyId":")" + LobbyId +
                  R"("})");
    EXPECT_EQ(HubRecordsCodec::Write(MS::MoveSignal{guid(LocalPlayerId), guid(MatchId), guid(ContestId), "N/A",
                                                    "c0ffee", "beef"}),
              R"({"playerId":")" + LocalPlayerId + R"(","matchId":")" + MatchId + R"(","gameId":")" + ContestId +
                  R"(","move":"N/A","correlationId":"c0ffee","parentId":"beef"})");
    // Three different signals share this exact text; nothing in the written record tells them
    // apart.
    const std::string pair = R"({"playerId":")" + LocalPlayerId + R"(","gameId":")" + ContestId + R"("})";
    EXPECT_EQ(HubRecordsCodec::Write(MS::ReadyForNextMatchSignal{guid(LocalPlayerId), guid(ContestId)}), pair);
    EXPECT_EQ(HubRecordsCodec::Write(MS::RedeemGoldenLifeSignal{guid(LocalPlayerId), guid(ContestId)}), pair);
    EXPECT_EQ(HubRecordsCodec::Write(
                  Korvane::Interactor::Communication::MatchReconnectedSignal{guid(LocalPlayerId), guid(ContestId)}),
              pair);
    // The empty GUID travels as its text.
    EXPECT_NE(HubRecordsCodec::Write(MS::JoinLobbySignal{}).find("00000000-0000-0000-0000-000000000000"),
              std::string::npos);
}

// Covers the plain reply and the two that carry a payload. Capitalised names are accepted here as
// well, but a status that is a word makes the reply unreadable.
TEST(HubRecords, RepliesReadTheirStatusAndPayload) {
    auto generic = HubRecordsCodec::ReadGenericSignalResponse(R"({"Status":1,"Message":"ok"})");
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->status, 1);
    EXPECT_EQ(generic->message, "ok");
    EXPECT_FALSE(HubRecordsCodec::ReadGenericSignalResponse(R"({"status":"yes"})"));
    EXPECT_FALSE(HubRecordsCodec::ReadGenericSignalResponse(""));

    auto reconnect = HubRecordsCodec::ReadMatchReconnectedSignalRawResponse(
        R"({"status":1,"message":"","payload":)" + MatchContextJson() + "}");
    ASSERT_TRUE(reconnect);
    ASSERT_TRUE(reconnect->payload);
    // Compared without ToString(), because the raw payload still holds its id as text and has not
    // been turned to a player's view.
    EXPECT_EQ(reconnect->payload->id, MatchId);
    // A reply without a payload is still readable: the payload is just empty, so callers have to
    // test for it before use.
    auto join = HubRecordsCodec::ReadJoinLobbySignalResponse(R"({"status":0,"message":"nope"})");
    ASSERT_TRUE(join);
    EXPECT_FALSE(join->payload);
}

}  // namespace
}  // namespace HubTests
