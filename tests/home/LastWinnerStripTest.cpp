/*
 * Checks the winner strip, the user name and avatar inside it, and the link button, on components
 * built in a real scene. Picture downloads and winner requests are held by fakes, so a test picks
 * when and in what order they finish. A winner travels from Retrieve() through the held callback
 * to the strip, which passes the name and photo on to its user displayer and writes the prize
 * itself. The fixture builds the objects first, then runs the Setup calls, then one frame, before
 * a test body starts.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/entity/SpriteConfig.h"
#include "home/delivery/LastWinnerDisplayer.h"
#include "home/delivery/UrlButton.h"
#include "home/delivery/UserDisplayer.h"
#include "home/gateway/ILastWinnerGateway.h"
#include "home/interactor/RetrieveLastWinner.h"
#include "server/gateway/IUrlDownload.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/GetAvatar.h"
#include "tests/home/HomeFakes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::LastWinnerEntity;
using Winner = std::optional<LastWinnerEntity>;

// Holds every download until the test answers it.
class HeldDownloads final : public Korvane::Gateway::IUrlDownload {
public:
    // The size argument is ignored and nothing is answered here, so a caller stays in its waiting
    // state until Answer is called.
    void GetPicture(const std::string& url, int64_t, std::function<void(Engine::TexturePtr)> callback) override {
        pending.emplace_back(url, std::move(callback));
    }
    // Answers the first held download with this address. A null picture plays a failed download.
    void Answer(const std::string& url, Engine::TexturePtr picture) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->first != url) continue;
            // The callback is moved out and its entry erased before the call, because a callback
            // that asks for another picture would grow the vector and invalidate the iterator.
            auto callback = std::move(it->second);
            pending.erase(it);
            callback(std::move(picture));
            return;
        }
        // An address nobody asked for fails the test, so a mistyped one can't pass as a download
        // that changed nothing.
        ADD_FAILURE() << "no download of " << url;
    }
    std::vector<std::pair<std::string, std::function<void(Engine::TexturePtr)>>> pending;
};

class ScriptedWinners final : public Korvane::Gateway::ILastWinnerGateway {
public:
    // Only stores the callback; UserStrip::Answer later takes the newest one and calls it.
    void RetrieveLast(Callback callback) override { callbacks.push_back(std::move(callback)); }
    std::vector<Callback> callbacks;
};

// The strip and its user displayer share one object tree, while the link button sits on an object
// of its own. The raw pointers are filled in while the scene is built and point at components the
// fixture does not own.
class UserStrip : public ::testing::Test, public TestSupport::SceneRig {
protected:
    UserStrip() {
        builtIn = Engine::Texture::Create(2, 2);
        // With a single default avatar the built-in choice is known in advance, so tests can
        // compare the shown texture with builtIn.
        sprites.defaultAvatars = {builtIn};
        getAvatar.Setup(sprites, downloads);
        BuildScene("strip", [this](Engine::Scene&) {
            auto& root = Engine::GameObject::Create("strip", Engine::TransformKind::Rect);
            group = &root.AddComponent<Engine::CanvasGroup>();
            auto& userObject = root.CreateChild("user");
            user = &userObject.AddComponent<Korvane::Delivery::General::UserDisplayer>();
            user->userName = &userObject.CreateChild("name").AddComponent<Engine::Text>();
            user->avatar = &userObject.CreateChild("avatar").AddComponent<Engine::RawImage>();
            prize = &root.CreateChild("prize").AddComponent<Engine::Text>();
            strip = &root.AddComponent<Korvane::Delivery::Dashboard::LastWinnerDisplayer>();
            strip->user = user;
            strip->winnerPrize = prize;
            strip->canvasGroup = group;
            auto& link = Engine::GameObject::Create("link", Engine::TransformKind::Rect);
            button = &link.AddComponent<Engine::Button>();
            urlButton = &link.AddComponent<Korvane::Delivery::General::UrlButton>();
        });
        user->Setup(getAvatar, sprites);
        retrieve.Setup(winners, dashboard, connection, focus);  // driven by Retrieve(); its triggers are tested apart
        strip->Setup(retrieve);
        loop.Frames(1);
    }
    // A destructor body runs before the members are destroyed, so getAvatar is disposed while
    // downloads and sprites still exist.
    ~UserStrip() override { getAvatar.Dispose(); }

    // Removes the callback before calling it, so each request is answered once. A failed assertion
    // here leaves only this helper; the calling test goes on.
    void Answer(const Winner& winner) {
        ASSERT_FALSE(winners.callbacks.empty());
        auto callback = winners.callbacks.back();
        winners.callbacks.pop_back();
        callback(winner);
    }
    Engine::TexturePtr Shown() const { return user->avatar->GetTexture(); }

    // Members are destroyed in reverse order: retrieve goes first, while the winners, dashboard,
    // connection and focus handed to its Setup are still alive. Keep it below them.
    TestSupport::LogCapture log;
    Korvane::Entity::SpriteConfig sprites;
    Engine::TexturePtr builtIn;
    HeldDownloads downloads;
    Korvane::Interactor::GetAvatar getAvatar;
    ScriptedWinners winners;
    Korvane::Delivery::General::UserDisplayer* user = nullptr;
    Korvane::Delivery::Dashboard::LastWinnerDisplayer* strip = nullptr;
    Engine::Text* prize = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Button* button = nullptr;
    Korvane::Delivery::General::UrlButton* urlButton = nullptr;
    Korvane::Interactor::LoadDashboard dashboard;
    HomeTests::OnlineConnection connection;
    Korvane::Interactor::DetectApplicationEvents focus;
    Korvane::Interactor::Communication::RetrieveLastWinner retrieve;
};

// The displayer compares names, not addresses, to decide whether a Set is new, and a picture
// counts only if it belongs to the latest Set.
TEST_F(UserStrip, NewestSetWinsAndTheSameNameChangesNothing) {
    user->Set("Ada", "https://cdn.test/ada.png");
    EXPECT_EQ(user->userName->GetText(), "Ada");
    EXPECT_EQ(Shown(), builtIn);  // a built-in avatar until the picture arrives
    user->Set("Ada", "https://cdn.test/other.png");  // same name: no new download, the address is kept
    EXPECT_EQ(user->CurrentAvatarUrl(), "https://cdn.test/ada.png");
    // One held download after two calls shows that the second Set started none.
    ASSERT_EQ(downloads.pending.size(), 1u);

    user->Set("Bea", "https://cdn.test/bea.png");
    // Two distinct textures, so the comparison at the end tells which download was shown.
    auto bea = Engine::Texture::Create(3, 3);
    auto ada = Engine::Texture::Create(4, 4);
    downloads.Answer("https://cdn.test/bea.png", bea);
    // Had the late picture been accepted, Ada's face would now stand next to Bea's name.
    downloads.Answer("https://cdn.test/ada.png", ada);  // the older call finishes last
    EXPECT_EQ(user->userName->GetText(), "Bea");
    EXPECT_EQ(Shown(), bea);
}

// A null picture leaves the avatar chosen by Set in place, and the failure is reported under the
// displayer's own log tag.
TEST_F(UserStrip, FailedAvatarKeepsTheBuiltInOneAndLogs) {
    user->Set("Cy", "https://cdn.test/cy.png");
    downloads.Answer("https://cdn.test/cy.png", nullptr);
    EXPECT_EQ(Shown(), builtIn);
    EXPECT_TRUE(log.Contains("[UserDisplayer] "));
}

TEST_F(UserStrip, ADownloadEndingAfterTheDisplayerIsGoneIsDropped) {
    user->Set("Dee", "https://cdn.test/dee.png");
    Engine::GameObject::Destroy(&user->Object());
    // The frame runs between Destroy and the answer, so the callback arrives once the displayer is
    // gone. There is no expectation to read: the test passes if that late call does no harm.
    loop.Frames(1);
    downloads.Answer("https://cdn.test/dee.png", Engine::Texture::Create(3, 3));  // must not touch the freed object
}

// The cases run in order on one strip, and each starts from what the one before left behind. The
// second depends on this: a none hides the strip but writes no text, so the name is still Mira and
// the prize still £250 CASH from the first case.
TEST_F(UserStrip, StripFollowsEveryAnswer) {
    EXPECT_FALSE(strip->Object().ActiveSelf());  // hidden until an answer
    struct Case {
        const char* what;
        Winner winner;
        bool shown;
        const char* name;
        const char* prizeText;
    } cases[] = {
        {"a winner", LastWinnerEntity{{}, "Mira", "DefaultImage1", "£250 CASH"}, true, "Mira", "£250 CASH"},
        {"none hides", std::nullopt, false, "Mira", "£250 CASH"},
        {"no winner", LastWinnerEntity{{}, "", "https://x.test/p.png", "A bike"}, true, "No winner", "A bike"},
        {"markup shows literally", LastWinnerEntity{{}, "<b>Bo</b>", "", "<color=red>5</color>"}, true, "<b>Bo</b>",
         "<color=red>5</color>"},
    };
    for (const auto& c : cases) {
        retrieve.Retrieve();
        Answer(c.winner);
        EXPECT_EQ(strip->Object().ActiveSelf(), c.shown) << c.what;
        EXPECT_EQ(user->userName->GetText(), c.name) << c.what;
        EXPECT_EQ(prize->GetText(), c.prizeText) << c.what;
        // Rich text must stay off on both labels, or the tags in the last case would be taken as
        // formatting and vanish from view.
        EXPECT_FALSE(prize->RichTextEnabled()) << c.what;
        EXPECT_FALSE(user->userName->RichTextEnabled()) << c.what;
    }
    // Checked after all the cases, so it also covers the DefaultImage1 photo, which is not fetched
    // as a web address.
    EXPECT_TRUE(downloads.pending.empty());  // "No winner" has no photo to fetch
}

TEST_F(UserStrip, TheCardMakesTheStripOpaqueOrTransparentAndLeavesItActive) {
    retrieve.Retrieve();
    Answer(LastWinnerEntity{{}, "Mira", "", "£5"});
    // Hiding and showing here move only the alpha between 0 and 1. The active flag belongs to the
    // winner answers, so the two ways of hiding don't overwrite each other.
    strip->ForceHide();
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_TRUE(strip->Object().ActiveSelf());
    strip->ForceShow();
    EXPECT_EQ(group->Alpha(), 1);
}

TEST_F(UserStrip, LinkButtonAnnouncesAndOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Replacing the open function keeps the test from launching anything and records the address
    // instead.
    urlButton->openAddress = [&](const std::string& address) { opened.push_back(address); };
    TestSupport::StreamRecorder<std::string> announced{urlButton->OnOpeningUrl()};
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://korvane.test/terms", true},
        {"http://korvane.test/prize?id=1", true},
        {"HTTPS://korvane.test/x", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"see http://korvane.test", false},
        {"korvane.test/terms", false},
        {"", false},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        urlButton->url = c.url;
        button->Press();
        // A running total, as the bool adds 0 or 1: it reaches 3 after the three web addresses and
        // stays there. A refused address must therefore leave both the opened list and the
        // announcements unchanged.
        expected += c.opens;
        ASSERT_EQ(opened.size(), expected) << c.url;
        ASSERT_EQ(announced.Count(), expected) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened.back(), c.url);
            EXPECT_EQ(announced.Last(), c.url);
        }
    }
    EXPECT_TRUE(log.Contains("[UrlButton] Refused to open"));
}

}  // namespace
