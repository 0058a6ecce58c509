/*
 * Covers three helpers that turn outside text into values or into text fit for a log: lenient JSON
 * reading, identifiers, and the masking of secrets. JSON and Guid parsing report bad input through
 * an empty result, which callers must test before use. Masking works by the name in front of a
 * value, and also by exact values registered beforehand. That register is shared by all calls, so
 * a test that adds a credential has to remove it again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Redaction.h"
#include "engine/json/Guid.h"
#include "engine/json/Json.h"

using Engine::Json;

TEST(Json, MalformedInputIsAnEmptyValueNotAnException) {
    // Covers empty input, values cut short, a missing member value, a misspelt literal and bytes
    // that are not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "nul", "[1,2", "\xff\xfe"}) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Json, BytesAfterTheValueAreRefusedEvenBehindANul) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes inside the strings. Passed as plain C strings,
    // "{}\0garbage" would end after "{}" and parse. The last text differs: its NUL is inside a
    // string value, where JSON allows no raw control character.
    for (const auto& text : {"{}\0{\"a\":1}"s, "{}\0"s, "{\"a\":1}\0garbage"s, "{} {}"s, "[1]x"s, "{\"a\":\"\0\"}"s}) {
        std::string shown = text;
        // Makes the NUL visible, so a failure message shows where it stood.
        for (auto& c : shown) c = c == '\0' ? '@' : c;
        EXPECT_FALSE(Json::Parse(text)) << shown;
        EXPECT_FALSE(Json::ParseOrdered(text)) << shown;
        EXPECT_FALSE(Json::ReadFlatTextObject(text)) << shown;
    }
    EXPECT_TRUE(Json::Parse("{} \n\t"));  // whitespace after the value is no byte of another value
}

TEST(Json, MembersAreFoundWithoutRegardToCaseExactMatchFirst) {
    auto v = *Json::Parse(R"({"GameId":"x","gameid":"exact","Count":"5","Ratio":1.5,"On":"TRUE","Obj":{}})");
    EXPECT_EQ(Json::String(v, "gameid"), "exact");
    // No member has this exact spelling, so the match ignoring case decides. "GameId" is first
    // both as written and in byte order, so this does not show which of the two orders counts.
    EXPECT_EQ(Json::String(v, "GAMEID"), "x");
    EXPECT_EQ(Json::Int(v, "count"), 5);  // number sent as text
    EXPECT_EQ(Json::Double(v, "ratio"), 1.5);
    // Text is accepted for a flag too, in any case: "TRUE" reads as true.
    EXPECT_EQ(Json::Bool(v, "on"), true);
    EXPECT_FALSE(Json::Int(v, "ratio"));   // 1.5 is no integer
    EXPECT_FALSE(Json::String(v, "obj"));  // an object is no text
    EXPECT_FALSE(Json::String(v, "missing"));
}

TEST(Json, FlatTextObjectReadsScalarsAsTextAndRefusesNesting) {
    // The last number is 2^64 - 1, too large for a signed 64-bit integer and not exact as a
    // double, so it must pass through as unsigned to keep its digits.
    auto flat = Json::ReadFlatTextObject(R"({"a":"t","n":12,"f":2.5,"b":false,"z":null,"big":18446744073709551615})");
    ASSERT_TRUE(flat);
    EXPECT_EQ((*flat)["a"], "t");
    EXPECT_EQ((*flat)["n"], "12");
    EXPECT_EQ((*flat)["f"], "2.5");
    EXPECT_EQ((*flat)["b"], "false");
    EXPECT_EQ((*flat)["z"], "");
    EXPECT_EQ((*flat)["big"], "18446744073709551615");
    // One nested value refuses the whole object; the flat members are not returned without it.
    EXPECT_FALSE(Json::ReadFlatTextObject(R"({"a":{"b":1}})"));
    EXPECT_FALSE(Json::ReadFlatTextObject(R"({"a":[1]})"));
    EXPECT_FALSE(Json::ReadFlatTextObject(R"([1])"));
}

TEST(Json, OrderedJsonKeepsDeclaredMemberOrder) {
    // The plain nlohmann::json type sorts its members and would write alpha before zeta.
    nlohmann::ordered_json out;
    out["zeta"] = 1;
    out["alpha"] = 2;
    EXPECT_EQ(out.dump(), R"({"zeta":1,"alpha":2})");
}

TEST(Guid, ParsesFormsAndWritesHyphenatedLowerCase) {
    auto g = Engine::Guid::Parse("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    // The form without hyphens gives the same value, so comparing parsed values is independent of
    // how they were written.
    EXPECT_EQ(Engine::Guid::Parse("6f9619ff8b86d011b42d00c04fc964ff"), g);
    // In turn: nothing, a last group one digit short, an underscore in place of a hyphen, and a
    // first character that is no hex digit.
    for (const char* bad : {"", "6f9619ff-8b86-d011-b42d-00c04fc964f", "6f9619ff-8b86-d011-b42d_00c04fc964ff",
                            "zf9619ff-8b86-d011-b42d-00c04fc964ff"}) {
        EXPECT_FALSE(Engine::Guid::Parse(bad)) << bad;
    }
    EXPECT_TRUE(Engine::Guid().IsEmpty());
}

TEST(Guid, NewIdsAreDistinctAndCorrelationIdsAre32Hex) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto id = Engine::CorrelationId::New();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(id);
    }
    // The set drops duplicates, so it holds 200 only if no two ids were equal.
    EXPECT_EQ(seen.size(), 200u);
    auto g = Engine::Guid::NewGuid().ToString();
    // Index 14 is the first digit of the third group (8 digits, hyphen, 4 digits, hyphen), which
    // holds the version: 4 means randomly generated.
    EXPECT_EQ(g[14], '4');
}

TEST(Redaction, MasksAuthorizationAndTokenValuesWhereverTheyAreWritten) {
    struct Case {
        const char* in;
        const char* out;
    };
    // What is kept matters as much as what is masked. After "Authorization:" the word Bearer and
    // its spaces stay, while "Authorization=Basic ..." loses everything after the equals sign. An
    // empty value stays empty, and null or a number in JSON stays as it is. A cookie is masked up
    // to the line end, semicolons included, but x-api-key only up to the comma. An escaped quote
    // does not end a value, so p\"q-rest goes as a whole. The id is masked in the hub's query, yet
    // kept in JSON and in prose.
    const Case cases[] = {
        {"https://h/hub?gameId=1&access_token=abc.def&x=2", "https://h/hub?gameId=1&access_token=***&x=2"},
        {"Authorization: Bearer eyJhbGciOi", "Authorization: Bearer ***"},
        {R"({"Authorization":"Bearer t0k"})", R"({"Authorization":"Bearer ***"})"},
        {R"({"access_token":"a1","refresh_token":"r1","expires_in":3600})",
         R"({"access_token":"***","refresh_token":"***","expires_in":3600})"},
        {"grant_type=password&username=dev&password=&client_secret=s3cr3t",
         "grant_type=password&username=dev&password=&client_secret=***"},
        {"Authorization=Basic QWxhZGRpbg==", "Authorization=***"},
        {R"({"url":"https://h/x","accessToken":"neg.tok"})", R"({"url":"https://h/x","accessToken":"***"})"},
        {"password: hunter2 and AccessToken = a.b.c", "password: *** and AccessToken = ***"},
        {"User and password sent by command line parameters", "User and password sent by command line parameters"},
        {"Trying to use AccessToken when is null or empty", "Trying to use AccessToken when is null or empty"},
        {"nothing secret here", "nothing secret here"},
        // Members of id-token, configuration and hub answers.
        {R"({"idToken":"eyJ.a.b","clientSecret":"cs-1","connectionToken":"ct-1"})",
         R"({"idToken":"***","clientSecret":"***","connectionToken":"***"})"},
        {"wss://h/hubs/game?id=conn-123&access_token=t", "wss://h/hubs/game?id=***&access_token=***"},
        {R"({"token":"t1","token_type":"Bearer","tokenType":"x","id":"game-1"})",
         R"({"token":"***","token_type":"Bearer","tokenType":"x","id":"game-1"})"},
        {"Set-Cookie: session=abc; Path=/; HttpOnly\nnext: line", "Set-Cookie: ***\nnext: line"},
        {R"({"Set-Cookie":"session=abc; Path=/"})", R"({"Set-Cookie":"***"})"},
        {"x-api-key: k-123, x-tenant-id: t", "x-api-key: ***, x-tenant-id: t"},
        {R"({"newPassword":"n1","password":"p\"q-rest"})", R"({"newPassword":"***","password":"***"})"},
        {R"({\"password\":\"inner\",\"a\":1})", R"({\"password\":\"***\",\"a\":1})"},
        {"Authorization: Bearer  two-spaces", "Authorization: Bearer  ***"},
        // Whole names only: a longer word that begins with a secret's name is no secret.
        {"grant_type=authorization_code&code=c", "grant_type=authorization_code&code=c"},
        {"the id=3 of a game; tokens=5; passwords: many", "the id=3 of a game; tokens=5; passwords: many"},
        {R"({"password":null,"token":12})", R"({"password":null,"token":12})"},
    };
    for (auto& c : cases) EXPECT_EQ(Engine::Redaction::MaskSecrets(c.in), c.out) << c.in;
    // Header names match in any case, and the result keeps the order of the input, which the
    // indexes below depend on.
    auto headers = Engine::Redaction::MaskHeaders({{"authorization", "Bearer xyz"}, {"x-tenant-id", "korvane"}});
    EXPECT_EQ(headers[0].second, "Bearer ***");
    EXPECT_EQ(headers[1].second, "korvane");
    auto answer = Engine::Redaction::MaskHeaders({{"set-cookie", "a=1"}, {"X-Api-Key", "k"}, {"Cookie", "c=2"}});
    for (const auto& [name, value] : answer) EXPECT_EQ(value, "***") << name;
}

TEST(Redaction, AKnownCredentialIsMaskedWhereverItAppears) {
    const std::string deviceId = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
    Engine::Redaction::AddSecretValue(deviceId);
    Engine::Redaction::AddSecretValue("short");  // too short to tell from ordinary words
    struct Case {
        std::string in;
        std::string out;
    };
    // A registered value needs no name in front of it: it is found in upper case as well and even
    // inside a longer word, where the text around it stays.
    const Case cases[] = {
        {"grant_type=password&Username=" + deviceId + "&scope=s", "grant_type=password&Username=***&scope=s"},
        {R"({"deviceId":")" + deviceId + R"(","note":"signed in as 0A1B2C3D4E5F60718293A4B5C6D7E8F9."})",
         R"({"deviceId":"***","note":"signed in as ***."})"},
        {"prefix" + deviceId + "suffix", "prefix***suffix"},
        {"a short note", "a short note"},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::Redaction::MaskSecrets(c.in), c.out) << c.in;
    // Later tests share the register; once the value is removed, the same text passes through
    // unchanged.
    Engine::Redaction::RemoveSecretValue(deviceId);
    EXPECT_EQ(Engine::Redaction::MaskSecrets("id " + deviceId), "id " + deviceId);
}

TEST(Redaction, ABoundedPrefixIsMaskedAndASecretStartingInItIsMaskedWhole) {
    std::string body = R"({"a":"0123456789","password":"secret-that-crosses-the-bound","b":"later"})";
    // The first 20 bytes end just after the "p" of the member name, before any secret begins.
    EXPECT_EQ(Engine::Redaction::MaskSecrets(body, 20), R"({"a":"0123456789","p)");
    // The secret starts at byte 31, so the bound falls after its first two letters. They are
    // replaced by the full mask and nothing follows, not even the closing quote, so the result is
    // 33 bytes long, one more than the bound.
    EXPECT_EQ(Engine::Redaction::MaskSecrets(body, 32), R"({"a":"0123456789","password":"***)");
    EXPECT_EQ(Engine::Redaction::MaskSecrets(body, 1000), R"({"a":"0123456789","password":"***","b":"later"})");
}

TEST(Redaction, MaskingTakesOnePassOverLargeTexts) {
    // A few MiB full of secret members cost one pass; a search per member and a splice per match took seconds.
    std::string body = "[";
    while (body.size() < 4u * 1024 * 1024) body += R"({"password":"p4ss","name":"Authorization: Bearer x"},)";
    // Each element is 53 bytes, so about 79,000 of them fill the text. The empty object takes up
    // the last trailing comma and keeps the array valid JSON.
    body += "{}]";
    // A steady clock is not moved by changes to the system time, which could otherwise distort the
    // measurement.
    auto started = std::chrono::steady_clock::now();
    std::string masked = Engine::Redaction::MaskSecrets(body);
    // Taken before the checks, so their own searches through the large text do not count towards
    // the limit.
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(masked.find("p4ss"), std::string::npos);
    // Shows that a secret inside the text of an ordinary member is masked in the same pass as one
    // held by a secret member.
    EXPECT_NE(masked.find(R"({"password":"***","name":"Authorization: Bearer ***"})"), std::string::npos);
    EXPECT_LT(took, std::chrono::seconds(5));  // the search per member took minutes here
}
