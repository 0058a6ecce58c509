/*
 * Checks how contest records are read from JSON and written back. Server text goes in through
 * GameInfoEntityCodec::ReadText; stored text goes out through GameEntityOperations::Serialize and
 * returns through Deserialize. FullContest supplies the complete record shared by the reading and
 * round-trip tests, while the others use small records with missing, mistyped or unusual members.
 * Text that is not a JSON object must give an empty result, and a bad member inside an object must
 * fall back to its default without losing the rest of the record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/GameEntityOperations.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Entity;
using Korvane::Gateway::GameEntityOperations;
using Korvane::Gateway::Communication::MicroServices::GameStatus;

// Lower case on purpose: FullContest spells the same id in upper case, so comparing against this
// also pins that ToString gives lower case.
constexpr const char* GameId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
constexpr const char* LobbyId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// Covers both ways of giving a prize category, the number 0 and the name "Other", and adds a
// member the reader does not know, which must not stop the record from being read.
std::string FullContest(bool upperCaseNames = false) {
    std::string text = R"({
        "id": "3F2504E0-4F89-11D3-9A0C-0305E82C3301", "tenantId": "acme", "termsUrl": "https://t/terms",
        "date": "2041-06-12T20:00:00Z", "branchName": "Acme Downtown", "gameStatus": "Lobby opened",
        "lobbyInfo": {"id": "7c9e6679-7425-40de-944b-e07fc1f90ae7", "durationInSeconds": 600, "maxPlayers": 5000},
        "mediaInfo": {"lobbyImageUrl": "https://i/l.png", "gameFinishedImageUrl": "https://i/f.png",
                      "backgroundImageUrl": "https://i/b.png", "dashboardImageUrl": "https://i/d.png"},
        "mainPrize": {"category": 0, "name": "100 EUR", "description": "cash", "claimInstructions": "mail us",
                      "moreInfoUrl": "https://m", "claimInstructionsCategory": "Winners complete the claim form"},
        "consolationPrize": {"category": "Other", "name": "Mug", "description": "a mug", "claimInstructions": "",
                             "amountOfWinners": 3, "moreInfoUrl": ""},
        "unknownMember": [1, 2, 3]
    })";
    // Only the nine names listed change case, so the resulting record mixes upper-case names with
    // camel-case ones. The quotes belong to the search text: without them "id" would also match
    // inside other words, such as "consolationPrize" or "unknownMember" style names would if they
    // held it.
    if (upperCaseNames) {
        for (const char* name : {"\"id\"", "\"tenantId\"", "\"date\"", "\"lobbyInfo\"", "\"durationInSeconds\"",
                                 "\"mainPrize\"", "\"category\"", "\"amountOfWinners\"", "\"dashboardImageUrl\""}) {
            std::string from = name, to = name;
            // The cast to unsigned char is needed because std::toupper is undefined for negative
            // char values.
            for (auto& c : to) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The search resumes behind the replacement. Upper-casing keeps the length, so the
            // rest of the text does not shift.
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
            }
        }
    }
    return text;
}

// The parameter is passed on to FullContest as upperCaseNames.
class GameInfoFromJson : public ::testing::TestWithParam<bool> {};

TEST_P(GameInfoFromJson, ReadsEveryMemberWhateverTheCaseOfItsName) {
    auto game = GameInfoEntityCodec::ReadText(FullContest(GetParam()));
    // ASSERT rather than EXPECT, because the lines below dereference the result and an empty
    // optional must end the test here. The same holds for the nested records further down.
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Id().ToString(), GameId);
    EXPECT_EQ(game->TenantId(), "acme");
    EXPECT_EQ(game->Date(), IsoDateTime::Parse("2041-06-12T20:00:00Z"));
    ASSERT_TRUE(game->LobbyInfo());
    // The JSON has no lobby id at the top level, so this value can only come from the id inside
    // lobbyInfo.
    EXPECT_EQ(game->LobbyId().ToString(), LobbyId);
    EXPECT_EQ(game->LobbyInfo()->DurationInSeconds(), 600);
    EXPECT_EQ(game->LobbyInfo()->MaxPlayers(), 5000);
    ASSERT_TRUE(game->MediaInfo());
    EXPECT_EQ(game->MediaInfo()->DashboardImageUrl, "https://i/d.png");
    EXPECT_EQ(game->MediaInfo()->GameFinishedImageUrl, "https://i/f.png");
    ASSERT_TRUE(game->MainPrize());
    EXPECT_EQ(game->MainPrize()->Category(), PrizeCategory::Cash);
    EXPECT_EQ(game->MainPrize()->ClaimInstructionsCategory, "Winners complete the claim form");
    ASSERT_TRUE(game->ConsolationPrize());
    EXPECT_EQ(game->ConsolationPrize()->Category(), PrizeCategory::Other);  // by name
    EXPECT_EQ(game->ConsolationPrize()->AmountOfWinners(), 3);
    EXPECT_EQ(game->BranchName(), "Acme Downtown");
    EXPECT_EQ(game->TermsUrl(), "https://t/terms");
    // The status arrives as the text "Lobby opened", with a space, and must still map to the
    // enumerator.
    EXPECT_EQ(game->GameStatus(), GameStatus::LobbyOpened);
}

INSTANTIATE_TEST_SUITE_P(NameCase, GameInfoFromJson, ::testing::Bool());

// Being a JSON object is what decides isRecord. "{}" and objects full of wrongly typed members
// still give a record, while null, an array, a string, broken text and empty text give none.
TEST(GameInfoEntityCodec, MissingOrMistypedMembersAreDefaultsNeverACrash) {
    struct Case {
        const char* json;
        bool isRecord;
    };
    for (auto c : {Case{"{}", true}, Case{R"({"id": 5, "date": true, "lobbyInfo": "x", "mediaInfo": [],
                    "mainPrize": null, "consolationPrize": 7, "tenantId": {}, "gameStatus": null})", true},
                   Case{R"({"id": "not-a-guid", "lobbyInfo": {"id": null, "durationInSeconds": "abc",
                    "maxPlayers": 99999999999}})", true},
                   Case{R"({"date": "yesterday", "mainPrize": {"category": "Jewels"}})", true},
                   Case{"null", false}, Case{"[]", false}, Case{"\"text\"", false}, Case{"{broken", false},
                   Case{"", false}}) {
        auto game = GameInfoEntityCodec::ReadText(c.json);
        EXPECT_EQ(game.has_value(), c.isRecord) << c.json;
        // Without a record there is nothing to dereference, and the has_value check above has
        // already covered the case.
        if (!game) continue;
        // None of these objects holds a readable id or lobby id, so a record that was read
        // successfully can still be invalid. Callers have to check both.
        EXPECT_FALSE(GameEntityOperations::IsValid(*game)) << c.json;
        EXPECT_FALSE(GameEntityOperations::HasValidLobbyId(*game)) << c.json;
        EXPECT_EQ(game->GameStatus(), GameStatus::Na) << c.json;
        EXPECT_TRUE(game->LobbyId().IsEmpty());
    }
    // 99999999999 is above INT32_MAX, 2147483647, and must stop at that limit. Plain narrowing to
    // 32 bits would give 1215752191, a believable but wrong player count.
    auto clamped = GameInfoEntityCodec::ReadText(R"({"lobbyInfo": {"maxPlayers": 99999999999}})");
    ASSERT_TRUE(clamped && clamped->LobbyInfo());
    EXPECT_EQ(clamped->LobbyInfo()->MaxPlayers(), INT32_MAX);
    // An unknown category name does not discard the prize: the record is kept and the category
    // becomes Cash, the same value as number 0.
    auto unknownCategory = GameInfoEntityCodec::ReadText(R"({"mainPrize": {"category": "Jewels"}})");
    EXPECT_EQ(unknownCategory->MainPrize()->Category(), PrizeCategory::Cash);
}

// The strings are raw JSON values, so "1" with inner quotes is a JSON string holding a digit, and
// it must give the same category as the bare number 1.
TEST(GameInfoEntityCodec, PrizeCategoryByNumberOrByNameInAnyCase) {
    struct Case {
        const char* category;  // JSON value
        PrizeCategory expected;
    };
    for (auto c : {Case{"0", PrizeCategory::Cash}, Case{"1", PrizeCategory::Other}, Case{"\"1\"", PrizeCategory::Other},
                   Case{"\"Other\"", PrizeCategory::Other}, Case{"\"other\"", PrizeCategory::Other},
                   Case{"\"OTHER\"", PrizeCategory::Other}, Case{"\"Cash\"", PrizeCategory::Cash},
                   Case{"\"cash\"", PrizeCategory::Cash}}) {
        // For the case "\"other\"" the text becomes {"consolationPrize": {"category": "other"}}.
        auto game = GameInfoEntityCodec::ReadText(std::string(R"({"consolationPrize": {"category": )") + c.category +
                                                  "}}");
        ASSERT_TRUE(game && game->ConsolationPrize()) << c.category;
        EXPECT_EQ(game->ConsolationPrize()->Category(), c.expected) << c.category;
    }
}

// The round trip keeps the members compared below but not the status. LobbyOpened is written as
// the number 2, comes back as the text "2", and that text matches no status, so the result is Na.
TEST(GameInfoEntityCodec, StoredContestReadsBackWithTheSameMembersAndStatusNa) {
    auto game = GameInfoEntityCodec::ReadText(FullContest());
    ASSERT_TRUE(game);
    std::string stored = GameEntityOperations::Serialize(*game);
    // ordered_json keeps members in the order of the text. Plain json would sort them by name, and
    // the order check below would then say nothing about what Serialize wrote.
    auto written = nlohmann::ordered_json::parse(stored);
    std::vector<std::string> names;
    for (auto it = written.begin(); it != written.end(); ++it) names.push_back(it.key());
    // The stored form uses names with a leading capital and adds a LobbyId of its own beside
    // LobbyInfo. Reading it back depends on names being matched without regard to case.
    EXPECT_EQ(names, (std::vector<std::string>{"Id", "LobbyInfo", "LobbyId", "TenantId", "MediaInfo", "MainPrize",
                                               "ConsolationPrize", "Date", "TermsUrl", "BranchName", "GameStatus"}));
    EXPECT_EQ(written["Date"], "2041-06-12T20:00:00Z");
    EXPECT_EQ(written["GameStatus"], 2);
    EXPECT_EQ(written["MainPrize"]["Category"], 0);

    auto back = GameEntityOperations::Deserialize(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id(), game->Id());
    EXPECT_EQ(back->LobbyId(), game->LobbyId());
    EXPECT_EQ(back->TenantId(), game->TenantId());
    EXPECT_EQ(back->Date(), game->Date());
    EXPECT_EQ(back->LobbyInfo(), game->LobbyInfo());
    EXPECT_EQ(back->MediaInfo(), game->MediaInfo());
    EXPECT_EQ(back->MainPrize(), game->MainPrize());
    EXPECT_EQ(back->ConsolationPrize(), game->ConsolationPrize());
    EXPECT_EQ(back->BranchName(), game->BranchName());
    EXPECT_EQ(back->TermsUrl(), game->TermsUrl());
    EXPECT_EQ(back->RawGameStatus(), "2");  // the number arrives as the text of its digits
    EXPECT_EQ(back->GameStatus(), GameStatus::Na);
}

// Absent nested records are written as null members, not left out, and reading null gives an
// absent record again.
TEST(GameInfoEntityCodec, RecordWithoutNestedRecordsWritesNullsAndReadsBack) {
    GameInfoEntity bare(*Engine::Guid::Parse(GameId), "", std::nullopt, ZeroDateTime, "", std::nullopt, std::nullopt,
                        std::nullopt, "", std::nullopt);
    auto written = nlohmann::json::parse(GameEntityOperations::Serialize(bare));
    EXPECT_TRUE(written["LobbyInfo"].is_null());
    EXPECT_TRUE(written["MainPrize"].is_null());
    // The lobby id differs from the nested records: without a lobby it is written as the empty id
    // in text form, not as null.
    EXPECT_EQ(written["LobbyId"], "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(written["Date"], "0001-01-01T00:00:00Z");
    // dump() of plain json puts the members in alphabetical order, so this read also shows that
    // Deserialize does not depend on the order Serialize uses.
    auto back = GameEntityOperations::Deserialize(written.dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id(), bare.Id());
    EXPECT_FALSE(back->LobbyInfo());
    EXPECT_EQ(back->Date(), ZeroDateTime);
}

TEST(GameInfoEntityCodec, DeserializeRefusesEmptyTextWithAWarning) {
    // Created before the call, so that the warning falls inside the capture.
    TestSupport::LogCapture log;
    EXPECT_FALSE(GameEntityOperations::Deserialize(""));
    EXPECT_TRUE(log.Contains("[GameEntityOperations] Trying to deserialize invalid gameInfo data"));
    // Broken text is refused like empty text. Only the refusal is checked here, not a log line.
    EXPECT_FALSE(GameEntityOperations::Deserialize("{not json"));
}

}  // namespace
