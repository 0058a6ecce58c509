// Contest pictures: the file cache, the shared download's limits and the sprites made of them.
#include <gtest/gtest.h>

#include <fstream>

#include "server/entity/GameInfoEntityCodec.h"
#include "contest/gateway/ActiveGameInfoGateway.h"
#include "contest/gateway/GameMediaGateway.h"
#include "contest/interactor/GetGameMedia.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/PictureFile.h"
#include "server/gateway/UrlDownload.h"
#include "tests/support/RestRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Gateway::GameMediaGateway;

// Makes the bytes of a one-colour picture, so a single pixel is enough to recognise it after
// decoding. If encoding fails the result is an empty string.
std::string Png(int width, int height, Engine::Color32 colour) {
    auto texture = Engine::Texture::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, colour);
    auto bytes = Engine::ImageCodec::EncodePng(*texture);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The HTTP side is a fake that a test answers by request index, so nothing arrives until Respond
// is called. Indexes go on counting through a test, retries included.
class ContestImages : public ::testing::Test {
protected:
    ContestImages() {
        download.Setup(rig.http);
        media.Setup(download, folder.Path());
    }
    // Retrieves and records what the callback got, and whether it came before the call returned.
    struct Got {
        bool answered = false;
        bool beforeReturn = false;
        bool returned = false;
        Engine::TexturePtr picture;
    };
    std::shared_ptr<Got> Retrieve(const std::string& url) {
        // The callback shares ownership because the answer may come long after this call, and also
        // when the test has dropped the returned record.
        auto got = std::make_shared<Got>();
        media.RetrieveImageMedia(url, [got](Engine::TexturePtr p) {
            got->answered = true;
            // The returned flag is set only after the call below comes back, so it is still false
            // when the callback runs inside the call.
            got->beforeReturn = !got->returned;
            got->picture = std::move(p);
        });
        got->returned = true;
        return got;
    }

    TestSupport::RestRig rig;
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Korvane::Gateway::UrlDownload download;
    GameMediaGateway media;
};

// An empty text gives the starting value of the hash, 2166136261, which reads as -2128831035 in a
// signed 32-bit number. That sign is also why a file name can begin with a minus. The two lobby
// addresses differ only in the case of the host and still get different files.
TEST(ContestImageCache, FileNamesComeFromAFixedHashOfTheAddress) {
    struct Case {
        const char* text;
        int32_t hash;
    };
    // FNV-1a over the UTF-8 bytes: the same in every build and run, so a cached file is found again.
    const Case cases[] = {
        {"", -2128831035},
        {"a", -468965076},
        {"https://cdn.test/lobby.png", -985238157},
        {"https://CDN.test/lobby.png", -1454957997},
        {"https://cdn.test/\xC3\xA9.png", 2037367815},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMediaGateway::CacheHash(c.text), c.hash) << c.text;
    GameMediaGateway media;
    Korvane::Gateway::UrlDownload download;
    // Only the path is computed here, so the folder need not exist and the download needs no
    // setup.
    media.Setup(download, std::filesystem::path("/cache"));
    EXPECT_EQ(media.CacheFileFor("https://cdn.test/lobby.png"), std::filesystem::path("/cache/-985238157.png"));
    EXPECT_EQ(media.CacheFileFor("https://cdn.test/\xC3\xA9.png"), std::filesystem::path("/cache/2037367815.png"));
}

TEST_F(ContestImages, ADownloadedPictureIsCachedAndTheSecondCallAnswersAtOnceWithoutARequest) {
    const std::string url = "https://cdn.test/lobby.png";
    EXPECT_FALSE(media.IsMediaCachedForId(url));
    auto first = Retrieve(url);
    ASSERT_EQ(rig.http.Count(), 1u);
    EXPECT_TRUE(rig.http.Calls()[0].webRequest);
    // The limit of ten million bytes is passed along with the request.
    EXPECT_EQ(rig.http.Last().maxResponseBytes, 10000000u);
    EXPECT_FALSE(first->answered);
    rig.http.Respond(0, 200, Png(30, 20, {10, 200, 30, 255}));
    ASSERT_TRUE(first->answered);
    ASSERT_TRUE(first->picture);
    EXPECT_TRUE(media.IsMediaCachedForId(url));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "-985238157.png"));

    // An https address in the cache: delivered before the call returns, no request, the same pixels.
    auto second = Retrieve(url);
    // The callback runs inside the call, so callers have to be ready for the answer before
    // RetrieveImageMedia returns.
    EXPECT_TRUE(second->beforeReturn);
    ASSERT_TRUE(second->picture);
    EXPECT_EQ(second->picture->Width(), 30);
    EXPECT_EQ(second->picture->Height(), 20);
    EXPECT_EQ(second->picture->GetPixel(3, 3), (Engine::Color32{10, 200, 30, 255}));
    EXPECT_EQ(rig.http.Count(), 1u);
    EXPECT_TRUE(log.Contains("Loading locally saved media image. https://cdn.test/lobby.png"));
}

// The file name is built from the hash alone, so the second address finds the first one's file and
// gets its red picture without a request.
TEST_F(ContestImages, TwoAddressesWithTheSameHashShareOneFile) {
    const std::string a = "https://cdn.test/539599.png";
    const std::string b = "https://cdn.test/722382.png";
    ASSERT_EQ(GameMediaGateway::CacheHash(a), GameMediaGateway::CacheHash(b));
    Retrieve(a);
    rig.http.Respond(0, 200, Png(8, 8, {255, 0, 0, 255}));
    auto got = Retrieve(b);
    EXPECT_EQ(rig.http.Count(), 1u);
    ASSERT_TRUE(got->picture);
    EXPECT_EQ(got->picture->GetPixel(0, 0), (Engine::Color32{255, 0, 0, 255}));
}

// The request indexes run through the whole test: the refused addresses use none, the missing
// picture uses 0 to 2, the big one 3 and the small one 4. A request added in between shifts all
// later indexes.
TEST_F(ContestImages, RefusedAddressesAndFailedDownloadsGiveNone) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case refused[] = {
        {"", "Media image is empty"},
        {"ftp://cdn.test/a.png", "Media image not downloaded due to wrong url format - ftp://cdn.test/a.png"},
        {"httpx://cdn.test/a.png", "Media image not downloaded due to wrong url format - httpx://cdn.test/a.png"},
        {"cdn.test/a.png", "Media image not downloaded due to wrong url format - cdn.test/a.png"},
    };
    for (const auto& c : refused) {
        auto got = Retrieve(c.url);
        EXPECT_TRUE(got->answered && got->beforeReturn && !got->picture) << c.url;
        EXPECT_TRUE(log.Contains(c.logged)) << c.url;
    }
    EXPECT_EQ(rig.http.Count(), 0u);

    // HTTP 404 three times in a row, without a pause: none, nothing written.
    auto missing = Retrieve("https://cdn.test/missing.png");
    // Each 404 starts the next attempt inside Respond, so request i already exists when the loop
    // reaches it, with no step in between.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(rig.http.Count(), i + 1);
        rig.http.Respond(i, 404, "Not Found");
    }
    EXPECT_TRUE(missing->answered);
    EXPECT_FALSE(missing->picture);
    EXPECT_FALSE(media.IsMediaCachedForId("https://cdn.test/missing.png"));

    // Past the limit: none at once and no further attempt.
    auto big = Retrieve("https://cdn.test/big.png");
    // One byte more than the limit of 10000000.
    rig.http.Respond(3, 200, std::string(10000001, 'x'));
    // Gives a delayed retry the time to show itself before the requests are counted.
    rig.loop.Step(1);
    EXPECT_EQ(rig.http.Count(), 4u);
    EXPECT_TRUE(big->answered);
    EXPECT_FALSE(big->picture);
    EXPECT_TRUE(log.Contains("Media image is too big: https://cdn.test/big.png"));

    // Contest pictures have no smallest size.
    auto small = Retrieve("https://cdn.test/small.png");
    rig.http.Respond(4, 200, Png(2, 2, {1, 2, 3, 255}));
    ASSERT_TRUE(small->picture);
}

TEST_F(ContestImages, ACacheFileThatDoesNotDecodeIsDownloadedAgainAndReplaced) {
    const std::string url = "https://cdn.test/damaged.png";
    {
        // The stream is closed at the end of this block, so the damaged bytes are on disk before
        // Retrieve reads the file.
        std::ofstream out(media.CacheFileFor(url), std::ios::binary);
        out << "not a picture";
    }
    auto got = Retrieve(url);
    ASSERT_EQ(rig.http.Count(), 1u);
    rig.http.Respond(0, 200, Png(5, 5, {0, 0, 255, 255}));
    ASSERT_TRUE(got->picture);
    // An answer from the cache shows that the new picture has replaced the damaged file, because
    // otherwise a second request would be made.
    auto again = Retrieve(url);
    EXPECT_TRUE(again->beforeReturn);
    ASSERT_TRUE(again->picture);
    EXPECT_EQ(rig.http.Count(), 1u);
}

// Saving is a side step: when it fails, the failure is logged and the caller still gets the
// decoded picture.
TEST_F(ContestImages, AFailedCacheWriteStillDeliversThePicture) {
    GameMediaGateway unwritable;
    // A regular file where the cache folder should be: nothing can be written under it.
    const auto blocker = folder.Path() / "blocked";
    { std::ofstream(blocker) << "x"; }
    unwritable.Setup(download, blocker);
    Engine::TexturePtr picture;
    unwritable.RetrieveImageMedia("https://cdn.test/a.png", [&](Engine::TexturePtr p) { picture = std::move(p); });
    rig.http.Respond(0, 200, Png(4, 4, {9, 9, 9, 255}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_TRUE(log.Contains("Media image could not be saved locally: https://cdn.test/a.png"));
}

// Four getters share one recorder, and the order of its entries tells the calls apart: 0 to 2 are
// the cases without a picture, 3 is the background, 4 and 5 are the failed downloads.
TEST_F(ContestImages, SpritesCoverTheWholePictureWithTheirPivotAtTheCentre) {
    Korvane::Gateway::ActiveGameInfoGateway active;
    Korvane::Interactor::GetGameMedia getMedia;
    getMedia.Setup(media, active);
    std::vector<Engine::SpritePtr> got;
    auto record = [&](Engine::SpritePtr s) { got.push_back(std::move(s)); };
    // Called before SetActiveGame, so there is no contest to take an address from and the callback
    // gets null.
    getMedia.GetBackgroundImage(record);  // no held contest
    auto contest = Korvane::Entity::GameInfoEntityCodec::ReadText(
        R"({"id":"33333333-3333-3333-3333-333333333333","mediaInfo":{"backgroundImageUrl":"https://cdn.test/bg.png",
            "lobbyImageUrl":"","gameFinishedImageUrl":"https://cdn.test/end.png","dashboardImageUrl":"https://cdn.test/d.png"}})");
    ASSERT_TRUE(contest);
    auto bare = Korvane::Entity::GameInfoEntityCodec::ReadText(R"({"id":"33333333-3333-3333-3333-333333333333"})");
    EXPECT_TRUE(Korvane::Interactor::GetGameMedia::HasDashboardCoverImage(contest));
    EXPECT_FALSE(Korvane::Interactor::GetGameMedia::HasDashboardCoverImage(bare));
    EXPECT_FALSE(Korvane::Interactor::GetGameMedia::HasDashboardCoverImage(std::nullopt));
    getMedia.GetDashboardCoverImage(bare, record);  // no media record
    active.SetActiveGame(contest);
    getMedia.GetLobbyForegroundImage(record);  // empty address
    // All three callbacks have run by now without a request, so a missing address still gets an
    // answer.
    ASSERT_EQ(got.size(), 3u);
    for (const auto& s : got) EXPECT_FALSE(s);
    EXPECT_EQ(rig.http.Count(), 0u);

    getMedia.GetBackgroundImage(record);
    rig.http.Respond(0, 200, Png(40, 30, {5, 5, 5, 255}));
    ASSERT_EQ(got.size(), 4u);
    ASSERT_TRUE(got[3]);
    // The rectangle is the full 40 by 30 of the downloaded picture, and the pivot is given as a
    // share of that size.
    EXPECT_EQ(got[3]->Rect(), (Engine::PixelRect{0, 0, 40, 30}));
    EXPECT_FLOAT_EQ(got[3]->PivotX(), 0.5f);
    EXPECT_FLOAT_EQ(got[3]->PivotY(), 0.5f);
    getMedia.GetGameFinishedForegroundImage(record);
    getMedia.GetDashboardCoverImage(contest, record);
    EXPECT_EQ(rig.http.Request(1).url, "https://cdn.test/end.png");
    EXPECT_EQ(rig.http.Request(2).url, "https://cdn.test/d.png");
    // Count is read again on each pass and grows as the 404s start new attempts, so the loop also
    // answers the retries. It ends at 1 + 2 * 3 = 7 requests.
    for (size_t i = 1; i < rig.http.Count(); ++i) rig.http.Respond(i, 404);
    EXPECT_EQ(rig.http.Count(), 7u);  // three attempts each
    ASSERT_EQ(got.size(), 6u);
    EXPECT_FALSE(got[4]);
    EXPECT_FALSE(got[5]);
    EXPECT_TRUE(log.Contains("Media image retrieved is null: https://cdn.test/end.png"));
}

}  // namespace
