/*
 * Checks the on-screen labels and the log file meant for testers by building small scenes and
 * running frames on a virtual clock. The fixture points the data folder at a temporary one and
 * registers a version text, both of them shared state that it resets afterwards. Components are
 * added and configured inside BuildScene, and the tests read the labels or the file once frames
 * have run or log lines have been written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/core/DataFolder.h"
#include "engine/media/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "telemetry/delivery/AppVersionTextSetter.h"
#include "telemetry/delivery/DeactivateObjectIfIsLiveBuild.h"
#include "telemetry/delivery/LogTimeAndGameIdSetter.h"
#include "telemetry/delivery/Logger.h"
#include "telemetry/delivery/VersionSetter.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"
#include "tests/support/TempFolder.h"

namespace {

class TesterLabels : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // Both must be in place before a scene is built: the version labels read the resource, and the
    // logger creates its file under the data folder.
    TesterLabels() {
        Engine::DataFolder::SetOverride(folder.Path());
        Engine::Resources::Shared().Register<std::string>("AppVersion", [] { return std::make_shared<std::string>("2.3.4"); });
    }
    // The version loader is replaced by one that returns null, so later tests don't see 2.3.4.
    // This body runs before the members are destroyed, so the override is gone before the
    // temporary folder is.
    ~TesterLabels() override {
        Engine::Resources::Shared().Register<std::string>("AppVersion", [] { return std::shared_ptr<std::string>(); });
        Engine::DataFolder::SetOverride(std::nullopt);
    }

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
};

TEST_F(TesterLabels, VersionLabelsShowTheVersionOrNothingWhenHidden) {
    Engine::Text *shown = nullptr, *hidden = nullptr, *plain = nullptr;
    Engine::GameObject* live = nullptr;
    BuildScene("labels", [&](Engine::Scene&) {
        auto& root = Engine::GameObject::Create("Root");
        auto& a = root.CreateChild("Version");
        shown = &a.AddComponent<Engine::Text>();
        a.AddComponent<Korvane::Utils::VersionSetter>();
        auto& b = root.CreateChild("Hidden");
        hidden = &b.AddComponent<Engine::Text>();
        // Starting text, so that the empty result proves the component cleared the label.
        hidden->SetText("before");
        b.AddComponent<Korvane::Utils::VersionSetter>().hasToBeHiddenIfLiveBuild = true;
        auto& c = root.CreateChild("Plain");
        plain = &c.AddComponent<Engine::Text>();
        c.AddComponent<Korvane::AppVersionTextSetter>();
        live = &root.CreateChild("DebugOnly");
        live->AddComponent<Korvane::DeactivateObjectIfIsLiveBuild>();
    });
    loop.Frames(2);
    // VersionSetter puts a "v" before the version; AppVersionTextSetter shows it bare.
    EXPECT_EQ(shown->GetText(), "v2.3.4");
    EXPECT_EQ(hidden->GetText(), "");
    EXPECT_EQ(plain->GetText(), "2.3.4");
    EXPECT_FALSE(live->ActiveSelf());
}

TEST_F(TesterLabels, TheOverlayShowsTheTimeThenThePlayerAndContestOnceThereAreAny) {
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::ActiveGameInfoGateway game;
    loop.Clock().SetOffset(std::chrono::hours(2));
    Engine::Text* label = nullptr;
    Korvane::Utils::LogTimeAndGameIdSetter* overlay = nullptr;
    BuildScene("overlay", [&](Engine::Scene&) {
        auto& o = Engine::GameObject::Create("Overlay");
        label = &o.AddComponent<Engine::Text>();
        // Must be replaced on the first frame, even though nobody has signed in yet.
        label->SetText("layout text");
        overlay = &o.AddComponent<Korvane::Utils::LogTimeAndGameIdSetter>();
        overlay->Setup(&user, &game, &loop.Clock());
    });
    loop.Frames(1);
    EXPECT_EQ(label->GetText(), "14:00:00  ");  // before sign-in: only the time
    user.SignIn("8a4f0e2c-1111-2222-3333-444444444444", "u1", "Ann");
    game.SetActiveGame(Korvane::Entity::GameInfoEntity(*Engine::Guid::Parse("0badc0de-5555-6666-7777-888888888888"),
                                                       "korvane", std::nullopt, {}, "", std::nullopt, std::nullopt,
                                                       std::nullopt, "", std::nullopt));
    // 61 seconds after 12:00:00 UTC is 12:01:01, shown as 14:01:01 with the two-hour offset. Both
    // ids are cut to their first eight characters.
    loop.Step(61);
    EXPECT_EQ(label->GetText(), "14:01:01 8a4f0e2c 0badc0de");
    user.user->UserId.clear();  // a profile without a user id shows no player
    loop.Frames(1);
    // Skips the eight characters of the time. The two spaces remain because the player's place is
    // kept, only empty.
    EXPECT_EQ(label->GetText().substr(8), "  0badc0de");
}

TEST_F(TesterLabels, TheFileLogWritesTheChosenTypesInFourLinesToAPrivateFile) {
    Korvane::Logger* logger = nullptr;
    BuildScene("log", [&](Engine::Scene&) {
        auto& o = Engine::GameObject::Create("Log");
        logger = &o.AddComponent<Korvane::Logger>();
        // Info isn't in the list, so "plain line" below must be missing from the file.
        logger->logTypes = {Engine::LogType::Error, Engine::LogType::Assert, Engine::LogType::Warning,
                            Engine::LogType::Exception};
    });
    auto path = logger->FilePath();
    EXPECT_EQ(path.parent_path(), folder.Path() / "Logs");
    EXPECT_EQ(path.filename().string(), "1798286400.log");  // seconds at the first use: 2026-12-26 12:00 UTC
    EXPECT_TRUE(log.Contains("[Logger] Log file: " + path.string()));
    Engine::Log::Info("plain line");
    Engine::Log::Warning("careful");
    Engine::Log::Error("Authorization: Bearer secret-token");
    Engine::Log::Exception("boom", "at Main()");
    // An entry is the type, the message, the stack trace and a rule; without a trace its line
    // stays empty. The bearer token must be masked before it reaches the disk.
    EXPECT_EQ(logger->ReadLog(0),
              "Warning\ncareful\n\n------\nError\nAuthorization: Bearer ***\n\n------\nException\nboom\nat Main()\n------\n");
    // A number above zero asks for that many characters from the end: "()", a line break, six
    // dashes and a line break make ten. Zero gives the whole log.
    EXPECT_EQ(logger->ReadLog(10), "()\n------\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 lets the owner read and write and gives others
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A name worked out again from the clock would now end in 405 instead of 400.
    loop.Step(5);
    EXPECT_EQ(logger->FilePath(), path);  // the name holds for the object's life
}

}  // namespace
