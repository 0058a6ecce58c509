// The promotional picture taken from each new active contest, and its game-finished picture.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/entity/GameInfoEntityCodec.h"
#include "contest/gateway/ActiveGameInfoGateway.h"
#include "contest/interactor/SetInGameAdvertisingImages.h"
#include "engine/media/ImageCodec.h"
#include "server/gateway/UrlDownload.h"
#include "tests/support/RestRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Interactor::Communication::SetInGameAdvertisingImages;
using nlohmann::json;

std::string Png(int side) {
    auto bytes = Engine::ImageCodec::EncodePng(*Engine::Texture::Create(side, side));
    std::string text(bytes->begin(), bytes->end());
    // Pads with zero bytes up to 600 and leaves longer data alone: 200 bytes become 600, while
    // 1200 stay 1200. The zeros follow the picture data, so the image still decodes.
    text.resize(std::max<size_t>(text.size(), 600), '\0');  // past the download's smallest answer
    return text;
}

// The id is the same in every contest made here, so successive contests differ in their picture
// addresses alone.
std::optional<Korvane::Entity::GameInfoEntity> Contest(const std::string& lobbyImage, const std::string& finished = "") {
    return Korvane::Entity::GameInfoEntityCodec::Read(
        json{{"id", "33333333-3333-3333-3333-333333333333"},
             {"mediaInfo", {{"lobbyImageUrl", lobbyImage}, {"gameFinishedImageUrl", finished}}}});
}

class Advertising : public ::testing::Test {
protected:
    Advertising() {
        download.Setup(rig.http);
        images.Setup(active, download, rig.prefs, folder.Path());
        // Comes after both Setup calls, so the contest stream and the downloader are in place
        // before the first contest is set.
        images.Initialize();
    }
    // Runs while the gateway and the downloader are still alive, since members are destroyed after
    // this body.
    ~Advertising() override { images.Dispose(); }
    void RespondAll() {
        // Starts at the first unanswered request, so a second call does not answer old ones: with
        // one answered and two sent, just index 1 is served. The count is read again on each pass,
        // so a request sent in reaction to an answer is served too.
        for (size_t i = answered; i < rig.http.Count(); ++i) rig.http.Respond(i, 200, Png(40));
        answered = rig.http.Count();
    }

    TestSupport::RestRig rig;
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Korvane::Gateway::UrlDownload download;
    Korvane::Gateway::ActiveGameInfoGateway active;
    SetInGameAdvertisingImages images;
    size_t answered = 0;
};

TEST_F(Advertising, TheLobbyPictureIsDownloadedOnceKeptAndClearedByAnEmptyAddress) {
    // Recording starts before the first contest is set, so the update counts below cover the whole
    // test.
    TestSupport::StreamRecorder<Engine::SpritePtr> updates(images.OnAdvertisementUpdated());
    active.SetActiveGame(Contest("https://cdn.test/ad1.png"));
    ASSERT_EQ(rig.http.Count(), 1u);
    EXPECT_EQ(rig.http.Last().maxResponseBytes, 1000000u);
    RespondAll();
    ASSERT_EQ(updates.Count(), 1u);
    EXPECT_TRUE(updates.Last());
    EXPECT_TRUE(images.HasAdvertising());
    EXPECT_EQ(rig.prefs.GetString("nextGameMarketingUrl"), "https://cdn.test/ad1.png");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "PromoteAd.png"));

    // The same address again: the kept file, no request.
    active.SetActiveGame(Contest("https://cdn.test/ad1.png"));
    EXPECT_EQ(rig.http.Count(), 1u);
    ASSERT_EQ(updates.Count(), 2u);
    ASSERT_TRUE(updates.Last());
    // 40 is the side of the picture served earlier. No new answer was given, so this sprite was
    // decoded from the kept file.
    EXPECT_EQ(updates.Last()->Width(), 40);

    // Another address downloads again; a missing file too.
    active.SetActiveGame(Contest("https://cdn.test/ad2.png"));
    EXPECT_EQ(rig.http.Count(), 2u);
    RespondAll();
    std::filesystem::remove(folder.Path() / "PromoteAd.png");
    active.SetActiveGame(Contest("https://cdn.test/ad2.png"));
    // The stored address still matches, but its file is gone, so the address alone must not count
    // as a kept picture.
    EXPECT_EQ(rig.http.Count(), 3u);
    RespondAll();

    active.SetActiveGame(Contest(""));
    EXPECT_FALSE(images.HasAdvertising());
    EXPECT_FALSE(rig.prefs.HasKey("nextGameMarketingUrl"));
    // Clearing is published as an empty sprite, which tells listeners to take the old picture
    // down.
    EXPECT_FALSE(updates.Last());

    // Only web addresses are fetched.
    active.SetActiveGame(Contest("ftp://cdn.test/ad.png"));
    // The count stays at 3, the total from the two addresses and the missing file, so the ftp
    // address sent nothing.
    EXPECT_EQ(rig.http.Count(), 3u);
}

TEST_F(Advertising, TheGameFinishedPictureIsOfferedAsASprite) {
    TestSupport::StreamRecorder<Engine::SpritePtr> finished(images.OnGameFinishedImageDownloaded());
    // The lobby address is empty, so the single request expected below can come from the
    // game-finished picture alone.
    active.SetActiveGame(Contest("", "https://cdn.test/end.png"));
    ASSERT_EQ(rig.http.Count(), 1u);
    EXPECT_EQ(rig.http.Last().url, "https://cdn.test/end.png");
    RespondAll();
    ASSERT_EQ(finished.Count(), 1u);
    EXPECT_TRUE(finished.Last());
}

}  // namespace
