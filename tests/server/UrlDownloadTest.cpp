/*
 * Checks which picture addresses lead to an HTTP request, and how a refused address and an
 * oversized answer reach the caller. The test rig records each request and lets the test answer it
 * by index. Setup must come before GetPicture, whose callback receives a null texture when there
 * is no picture.
 */
#include <gtest/gtest.h>

#include "server/gateway/UrlDownload.h"
#include "tests/support/RestRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Gateway::UrlDownload;

TEST(UrlDownloadTest, OnlyHttpAndHttpsAddressesInAnyCaseAreFetched) {
    struct Case {
        const char* url;
        bool fetched;
    };
    const Case cases[] = {
        {"https://cdn.test/a.png", true}, {"http://cdn.test/a.png", true},  {"HTTPS://cdn.test/a.png", true},
        {"Http://cdn.test/a.png", true},  {"httpx://cdn.test/a.png", false}, {"httpsx://cdn.test/a", false},
        {"ftp://cdn.test/a.png", false},  {"cdn.test/a.png", false},         {"https:", false},
        {"https://", false},              {"", false},                       {"javascript:http://x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlDownload::IsWebAddress(c.url), c.fetched);
        // A new rig, log and downloader for each row keep counts and captured lines from carrying
        // over to the next address.
        TestSupport::RestRig rig;
        TestSupport::LogCapture log;
        UrlDownload download;
        download.Setup(rig.http);
        int answers = 0;
        download.GetPicture(c.url, 100000, [&](Engine::TexturePtr p) {
            EXPECT_FALSE(p);
            ++answers;
        });
        EXPECT_EQ(rig.http.Count(), c.fetched ? 1u : 0u);
        EXPECT_EQ(answers, c.fetched ? 0 : 1);  // a refused address answers at once
        EXPECT_EQ(log.Contains("Invalid url for avatar: "), !c.fetched);
    }
}

TEST(UrlDownloadTest, AnAnswerPastTheLimitGivesNoneWithoutAnotherAttempt) {
    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    UrlDownload download;
    download.Setup(rig.http);
    std::vector<bool> got;
    download.GetPicture("https://cdn.test/big.png", 100000, [&](Engine::TexturePtr p) { got.push_back(p != nullptr); });
    // The body is one byte over the 100000 passed to GetPicture. The text is no picture either, so
    // the log line below is what ties the empty result to the size.
    rig.http.Respond(0, 200, std::string(100001, 'x'));
    rig.loop.Step(1);
    EXPECT_EQ(rig.http.Count(), 1u);
    EXPECT_EQ(got, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("Download image too big: https://cdn.test/big.png"));
}

}  // namespace
