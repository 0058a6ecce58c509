// The shared REST request path: each header set in the order the servers receive it, and the lifetime guard.
#include <gtest/gtest.h>

#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Gateway::MicroService;
using Korvane::Gateway::RestRequest;
using ServerTests::ServerRig;

// Copies the headers into a list of pairs in the order they are stored, so that comparing two
// lists checks order as well as content.
std::vector<std::pair<std::string, std::string>> Headers(const Engine::HttpRequest& request) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : request.headers) {
        // Correlation ids are fresh at every request; only their presence is fixed.
        bool fresh = name == "x-correlation-id" || name == "x-parent-id";
        out.emplace_back(name, fresh ? "<id>" : value);
    }
    return out;
}

// Every row uses the same token and tenant, so the differences come from the chosen set alone. The
// public set sends "korvane-public" although the current tenant is tenant-9, and the anonymous set
// keeps the tenant but leaves out the token.
TEST(RestRequestTest, EachHeaderSetKeepsItsMembersAndOrder) {
    using H = RestRequest::Headers;
    struct Case {
        H headers;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {H::Player,
         {{"Content-Type", "application/json"}, {"x-tenant-id", "tenant-9"}, {"Authorization", "Bearer acc-1"},
          {"x-correlation-id", "<id>"}, {"x-parent-id", "<id>"}}},
        {H::Public,
         {{"Content-Type", "application/json"}, {"x-tenant-id", "korvane-public"}, {"x-correlation-id", "<id>"},
          {"x-parent-id", "<id>"}}},
        {H::Anonymous,
         {{"Content-Type", "application/json"}, {"x-tenant-id", "tenant-9"}, {"x-correlation-id", "<id>"},
          {"x-parent-id", "<id>"}}},
        {H::BearerAndTenant, {{"Authorization", "Bearer acc-1"}, {"x-tenant-id", "tenant-9"}}},
        {H::JsonAndTenant, {{"Content-Type", "application/json"}, {"x-tenant-id", "tenant-9"}}},
        {H::TenantTraced, {{"x-tenant-id", "tenant-9"}, {"x-correlation-id", "<id>"}, {"x-parent-id", "<id>"}}},
    };
    for (const auto& c : cases) {
        // A new rig for each row keeps tokens and recorded requests from carrying over.
        ServerRig rig;
        TestSupport::LogCapture log;
        rig.api.SetAccessToken("acc-1");
        rig.api.SetCurrentTenantId("tenant-9");
        // The owner has to outlive the sending. Nothing is answered here, so it may go at the end
        // of the row.
        Engine::Lifetime owner;
        RestRequest(rig.api, Engine::HttpMethod::Get, MicroService::Game, "Prize", c.headers, {{"page", "2"}})
            .SendRaw(owner, nullptr);
        const auto& sent = rig.http.Last();
        // The query pair page and 2 is appended to the path as ?page=2.
        EXPECT_EQ(sent.url, "https://api.korvane.test/game-service/api/Prize?page=2");
        EXPECT_EQ(Headers(sent), c.expected) << static_cast<int>(c.headers);
    }
}

// Whoever sends a request passes a lifetime, and the answer counts only while that lifetime
// exists.
TEST(RestRequestTest, AnAnswerAfterItsOwnerIsGoneReachesNobody) {
    ServerRig rig;
    TestSupport::LogCapture log;
    int results = 0;
    int errors = 0;
    {
        // This owner ends with the block while the request is still open. The callbacks refer to
        // counters outside the block, so a wrong call would show up as a count.
        Engine::Lifetime owner;
        RestRequest(rig.api, Engine::HttpMethod::Get, MicroService::Supporting, "clientinfo",
                    RestRequest::Headers::TenantTraced)
            .Send(
                owner, [&](const Engine::HttpResponse&) { ++results; },
                [&](const std::optional<std::string>&) { ++errors; });
    }
    // A 401 is the strictest choice, because handling it would start a reboot besides calling the
    // failure callback.
    rig.http.Respond(rig.http.OnlyPending(), 401, "");
    EXPECT_EQ(results, 0);
    EXPECT_EQ(errors, 0);
    // The loop is advanced so that a reboot waiting for a later frame would have its chance to run
    // before the check.
    rig.loop.Step(1);
    EXPECT_EQ(rig.platform.destructions, 0);  // not even the 401's reboot
    EXPECT_TRUE(rig.platform.loadedScenes.empty());
    EXPECT_EQ(rig.events.Count("E291"), 0u);
}

}  // namespace
