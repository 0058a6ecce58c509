/*
 * Builds a single contest card from the scene template and checks what it shows for different
 * contests. Each test makes a contest from a JSON record through the codec, hands it to the card
 * and reads the card's objects and texts. The card and the contest dates share the rig's virtual
 * clock, so stepping the loop moves a card towards its start without real waiting. Web addresses
 * go to a recording opener instead of a browser.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "home/delivery/PrivateGameDisplayer.h"
#include "scenes/PrivateContestScreens.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Dashboard::PrivateGameDisplayer;

class RecordingOpener final : public Engine::IWebAddressOpener {
public:
    // Reports success for whatever it is given, so an address missing from the list was held back
    // before it got here.
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// One card of the template on the virtual clock, without the services it does not need here.
class PrivateGameCardTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    void SetUp() override {
        auto& root = Root("Page", Engine::TransformKind::Rect);
        card = Korvane::Delivery::Dashboard::PrivateGameDisplayer::Factory(Korvane::Scenes::PrivateContestScreens::CardTemplate())
                   .Create(root);
        ASSERT_NE(card, nullptr);
        PrivateGameDisplayer::Collaborators c;
        c.opener = &opener;
        c.clock = &loop.Clock();
        // Setup hands over the collaborators once per test, whereas the card's SetUp takes a
        // contest and may be called repeatedly on the same card.
        card->Setup(c);
    }
    // A contest starting `startsIn` seconds from now.
    Korvane::Entity::GameInfoEntity Game(const std::string& status, double startsIn = 600, nlohmann::json extra = {}) {
        // The start is written relative to the virtual clock in milliseconds, so 20 gives a date
        // 20000 ms ahead and fractions of a second survive.
        nlohmann::json record = {
            {"id", "5b0c9f0e-3c1d-4c43-9a4e-2f1f7d1c9a01"},
            {"tenantId", "harbour"},
            {"lobbyInfo", {{"id", "0d5e1a57-8c1b-4b7e-9f34-6a0f1c2b3d45"}, {"durationInSeconds", 300}}},
            {"date", Engine::IsoDateTime::FormatUtc(Engine::UtcNow(loop.Clock()) +
                                                    std::chrono::milliseconds(int64_t(startsIn * 1000)))},
            {"mediaInfo", {{"dashboardImageUrl", ""}}},
            {"mainPrize", {{"category", 1}, {"name", "A bike"}, {"moreInfoUrl", ""}}},
            {"consolationPrize", {{"category", 1}, {"name", "A cap"}, {"amountOfWinners", 3}}},
            {"branchName", "Harbour Club"},
            {"gameStatus", status},
        };
        // Merges nested objects key by key, so an override replaces the fields it names and leaves
        // the others. The default argument is a null value, not an object, and is skipped.
        if (extra.is_object()) record.update(extra, true);
        auto game = Korvane::Entity::GameInfoEntityCodec::Read(record);
        // A record the codec rejects fails the test here, yet a default contest is still returned
        // so that the caller can carry on.
        EXPECT_TRUE(game.has_value());
        return game.value_or(Korvane::Entity::GameInfoEntity{});
    }

    RecordingOpener opener;
    PrivateGameDisplayer* card = nullptr;
};

TEST_F(PrivateGameCardTest, OnlyTheServerStatusesLobbyOpenedAndStartingAreLive) {
    struct Case {
        const char* status;
        bool live;
    };
    // One card goes through all five statuses in turn, so each pass also checks that the look left
    // by the previous one is undone, such as live to normal between Starting and Started.
    for (const Case& c : {Case{"Not started", false}, Case{"Lobby opened", true}, Case{"Starting", true},
                          Case{"Started", false}, Case{"Finished", false}}) {
        SCOPED_TRACE(c.status);
        card->SetUp(Game(c.status), nullptr);
        EXPECT_EQ(card->IsLive(), c.live);
        EXPECT_EQ(card->liveNow->ActiveSelf(), c.live);
        EXPECT_EQ(card->tapToPlay->ActiveSelf(), c.live);
        EXPECT_EQ(card->normalBg->ActiveSelf(), !c.live);
        EXPECT_EQ(card->nextGameTitle->ActiveSelf(), !c.live);
        EXPECT_TRUE(card->nextGameParent->ActiveSelf()) << "the schedule row stays in both looks";
        EXPECT_EQ(card->nextGame->GetText().empty(), c.live) << "emptied in the live look";
        EXPECT_EQ(card->titleName->GetText(), "Harbour Club");
        EXPECT_EQ(card->prizeTextLayers[0]->GetText(), "A bike");
    }
}

TEST_F(PrivateGameCardTest, ALiveCardGoesBackToNormalFiveSecondsBeforeTheStart) {
    card->SetUp(Game("Lobby opened", 20), nullptr);
    ASSERT_TRUE(card->IsLive());
    // 14.8 s into the 20 leaves 5.2 s, still live. The next 0.4 s leaves 4.8 s, past the
    // five-second limit.
    loop.Step(14.8);
    EXPECT_TRUE(card->IsLive());
    loop.Step(0.4);
    EXPECT_FALSE(card->IsLive());
    EXPECT_FALSE(card->liveNow->ActiveSelf());
}

TEST_F(PrivateGameCardTest, OperatorTextsShowAsTheyAreAndOnlyAWebAddressOpens) {
    card->SetUp(Game("Not started", 600,
                     {{"branchName", "<b>Quiz</b> night"},
                      {"consolationPrize", {{"category", 1}, {"name", "<color=#ff0000>cap"}, {"amountOfWinners", 3}}}}),
                nullptr);
    EXPECT_EQ(card->titleName->GetText(), "<b>Quiz</b> night");
    // The title shows markup as plain characters because rich text is switched off for it. The
    // consolation line is instead expected to contain the name in the form RichText::Literal gives
    // it.
    EXPECT_FALSE(card->titleName->RichTextEnabled());
    EXPECT_NE(card->consolationPrize->GetText().find(Engine::RichText::Literal("<color=#ff0000>cap")), std::string::npos)
        << card->consolationPrize->GetText();
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // the 3 comes from amountOfWinners.
    EXPECT_EQ(card->consolationPrize->GetText().rfind("3 RUNNERS UP ", 0), 0u);

    struct Case {
        const char* url;
        bool shown;
        bool opens;
    };
    for (const Case& c : {Case{"", false, false}, Case{"https://club.test/prize", true, true},
                          Case{"javascript:alert(1)", true, false}}) {
        SCOPED_TRACE(c.url);
        // Opener and card are shared by the cases, so addresses opened in the previous case must
        // not count in this one.
        opener.opened.clear();
        card->SetUp(Game("Not started", 600, {{"mainPrize", {{"category", 1}, {"name", "A bike"}, {"moreInfoUrl", c.url}}}}),
                    nullptr);
        // Visibility depends on there being an address at all, not on its kind: the javascript one
        // shows the button, but pressing it opens nothing.
        EXPECT_EQ(card->moreInfoButton->Object().ActiveSelf(), c.shown);
        if (!c.shown) {
            EXPECT_FALSE(card->moreInfoFromSponsoredGameButton->Object().ActiveSelf());
            continue;
        }
        // The card has been set up several times by now. If each SetUp added another subscription,
        // two presses would record more than two openings.
        card->moreInfoButton->Press();
        card->moreInfoButton->Press();
        EXPECT_EQ(opener.opened.size(), c.opens ? 2u : 0u) << "one subscription per button, one opening per tap";
    }
}

}  // namespace
}  // namespace HomeTests
