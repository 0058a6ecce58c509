/*
 * Checks the two ways of sharing: a message whose tags are filled in before it reaches the
 * clipboard, and a friend code handed on to its own interactor. The tag replacement and the
 * clipboard sheet are the real ones, with fakes only at the edges: user, reports, clipboard and
 * toast. The fixture wires them by pointer and reference, so its members have to be declared
 * before those that use them.
 */
#include <gtest/gtest.h>

#include "engine/core/Subject.h"
#include "frame/delivery/decoration/UIFlickerGroup.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/entity/CopyTags.h"
#include "frame/gateway/ClipboardShareSheet.h"
#include "frame/interactor/IShareFriendCode.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using Korvane::Delivery::ShareNatively;

namespace {

// Only the user itself matters here. The update stream exists to satisfy the interface and is
// never fired.
struct FakeUser final : Korvane::Gateway::IUserGateway {
    std::optional<Korvane::Entity::User> user;
    Engine::Subject<Korvane::Entity::User> updated;
    const std::optional<Korvane::Entity::User>& User() const override { return user; }
    // Points into the optional, so edits change the stored user; without a user it is null.
    Korvane::Entity::User* EditableUser() override { return user ? &*user : nullptr; }
    void ClearUserData() override {}
    void RefreshAccountData(std::function<void()>, std::function<void(const std::optional<std::string>&)>) override {}
    const Engine::Observable<Korvane::Entity::User>& OnUserDataUpdated() const override { return updated; }
    int ApplicationBuildVersion() const override { return 0; }
};

struct FakeReport final : Korvane::Interactor::Tracking::IReportEvent {
    Engine::Subject<Korvane::Interactor::Tracking::TelemetricData> stream;
    std::vector<std::string> names;
    const Engine::Observable<Korvane::Interactor::Tracking::TelemetricData>& OnEventReported() const override {
        return stream;
    }
    void Report(const std::optional<std::string>& name, Korvane::Entity::Telemetry::TelemetryEventType type) override {
        // Joins the name and the type's number, as in GL-ShareReferral/0. A missing name becomes
        // an empty string before the slash.
        names.push_back(name.value_or("") + "/" + std::to_string(int(type)));
    }
    // This overload and the two below record nothing, so an event sent through them would be
    // absent from names and fail the comparison.
    void Report(const std::optional<std::string>&, const std::optional<std::string>&, const std::optional<std::string>&,
                Korvane::Entity::Telemetry::TelemetryEventType) override {}
    void ReportAction(const std::optional<std::string>&, const std::optional<std::string>&) override {}
    void ReportCorrelation(const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           Korvane::Entity::TimeSpan, Korvane::Entity::DateTime) override {}
};

struct FakeFriendCode final : Korvane::Interactor::IShareFriendCode {
    // Points to the fixture's list, which is declared earlier and so outlives this object.
    std::vector<std::string>* calls;
    explicit FakeFriendCode(std::vector<std::string>* calls) : calls(calls) {}
    void Share() override { calls->push_back("friend code shared"); }
};

struct FakeClipboard final : Korvane::Gateway::IClipboard {
    bool works = true;
    std::string text;
    bool SetText(const std::string& t) override {
        // A failed write leaves the earlier text in place, as if nothing had been copied.
        if (works) text = t;
        return works;
    }
};


struct ShareTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    FakeUser user;
    Korvane::Entity::CopyTags tags;
    FakeReport report;
    std::vector<std::string> calls;
    FakeFriendCode friendCode{&calls};
    FakeClipboard clipboard;
    WidgetTests::ToastRecorder toast;
    // Takes the clipboard and the toast declared above it, so one Share call can be checked at
    // both ends: the copied text and the message shown to the player.
    Korvane::Gateway::ClipboardShareSheet sheet{clipboard, &toast};
    ShareNatively* share = nullptr;

    void SetUp() override {
        // The user is filled in before the tags receive it, so a name is there when the username
        // tag is replaced.
        user.user = Korvane::Entity::User{};
        user.user->DisplayName = "Mira";
        tags.Inject(&user);
        share = &scene.Root("Share").AddComponent<ShareNatively>();
        share->Inject(&tags, &report, &friendCode, &sheet);
    }
};

TEST_F(ShareTest, TextIsSharedWithThePlayersNameInPlaceOfItsTagAndTheClipboardSaysSo) {
    // The topic carries the tag as well, but the clipboard is expected to receive the message
    // alone, without the topic.
    share->shareMessageTopic = "From <key=username>";
    share->shareMessage = "Play with <key=username>!";
    TestSupport::LogCapture log;
    share->Share();
    EXPECT_EQ(clipboard.text, "Play with Mira!");
    EXPECT_TRUE(log.Contains("[ShareNatively] Sharing..."));
    EXPECT_EQ(toast.shown, std::vector<std::string>{"+share:Copied to the clipboard"});

    // Same call, failing clipboard. The recorder still holds the first toast, so only the last
    // entry is compared; its leading minus marks the failure where the success had a plus.
    clipboard.works = false;
    share->Share();
    EXPECT_EQ(toast.shown.back(), "-share:Could not copy to the clipboard");
}

TEST_F(ShareTest, FriendCodeShareGoesThroughTheInvitationAndReportsWhereItCameFrom) {
    // The flag changes only the reported name: true gives the GLP prefix and false gives GL. Both
    // calls must still reach the friend code interactor, hence two entries in calls.
    share->ShareFriendCode(true);
    share->ShareFriendCode(false);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(report.names, (std::vector<std::string>{"GLP-ShareReferral/0", "GL-ShareReferral/0"}));
}

}  // namespace
