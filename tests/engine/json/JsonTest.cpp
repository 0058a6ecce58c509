#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Redaction.h"
#include "engine/json/Guid.h"
#include "engine/json/Json.h"

using Engine::Json;

TEST(Json, MalformedInputIsAnEmptyValueNotAnException) {
    for (const char* text : {"", "{", "{\"a\":}", "nul", "[1,2", "\xff\xfe"}) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Json, MembersAreFoundWithoutRegardToCaseExactMatchFirst) {
    auto v = *Json::Parse(R"({"GameId":"x","gameid":"exact","Count":"5","Ratio":1.5,"On":"TRUE","Obj":{}})");
    EXPECT_EQ(Json::String(v, "gameid"), "exact");
    EXPECT_EQ(Json::String(v, "GAMEID"), "x");
    EXPECT_EQ(Json::Int(v, "count"), 5);  // number sent as text
    EXPECT_EQ(Json::Double(v, "ratio"), 1.5);
    EXPECT_EQ(Json::Bool(v, "on"), true);
    EXPECT_FALSE(Json::Int(v, "ratio"));   // 1.5 is no integer
    EXPECT_FALSE(Json::String(v, "obj"));  // an object is no text
    EXPECT_FALSE(Json::String(v, "missing"));
}

TEST(Json, FlatTextObjectReadsScalarsAsTextAndRefusesNesting) {
    auto flat = Json::ReadFlatTextObject(R"({"a":"t","n":12,"f":2.5,"b":false,"z":null,"big":18446744073709551615})");
    ASSERT_TRUE(flat);
    EXPECT_EQ((*flat)["a"], "t");
    EXPECT_EQ((*flat)["n"], "12");
    EXPECT_EQ((*flat)["f"], "2.5");
    EXPECT_EQ((*flat)["b"], "false");
    EXPECT_EQ((*flat)["z"], "");
    EXPECT_EQ((*flat)["big"], "18446744073709551615");
    EXPECT_FALSE(Json::ReadFlatTextObject(R"({"a":{"b":1}})"));
    EXPECT_FALSE(Json::ReadFlatTextObject(R"({"a":[1]})"));
    EXPECT_FALSE(Json::ReadFlatTextObject(R"([1])"));
}

TEST(Json, OrderedJsonKeepsDeclaredMemberOrder) {
    nlohmann::ordered_json out;
    out["zeta"] = 1;
    out["alpha"] = 2;
    EXPECT_EQ(out.dump(), R"({"zeta":1,"alpha":2})");
}

TEST(Guid, ParsesFormsAndWritesHyphenatedLowerCase) {
    auto g = Engine::Guid::Parse("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(Engine::Guid::Parse("6f9619ff8b86d011b42d00c04fc964ff"), g);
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
    EXPECT_EQ(seen.size(), 200u);
    auto g = Engine::Guid::NewGuid().ToString();
    EXPECT_EQ(g[14], '4');
}

TEST(Redaction, MasksAuthorizationAndTokenValuesWhereverTheyAreWritten) {
    struct Case {
        const char* in;
        const char* out;
    };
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
    };
    for (auto& c : cases) EXPECT_EQ(Engine::Redaction::MaskSecrets(c.in), c.out) << c.in;
    auto headers = Engine::Redaction::MaskHeaders({{"authorization", "Bearer xyz"}, {"x-tenant-id", "korvane"}});
    EXPECT_EQ(headers[0].second, "Bearer ***");
    EXPECT_EQ(headers[1].second, "korvane");
}
