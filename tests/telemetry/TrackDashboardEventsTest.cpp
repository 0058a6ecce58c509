#include <gtest/gtest.h>

#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RegisterAccount.h"
#include "telemetry/interactor/TrackDashboardEvents.h"
#include "tests/support/RestRig.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"

namespace {

const char* Claims =
    R"({"zelk.claim.profile.user.id":"u1","zelk.claim.profile.photo":"avatar1","zelk.claim.profile.user.displayName":"Ann",)"
    R"("http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress":"ann@x.test","zelk.claim.profile.user.playerId":"p1",)"
    R"("zelk.claim.profile.user.goldenGameLife":"0","zelk.claim.profile.user.areMarketingMessagesAllowed":"false",)"
    R"("zelk.claim.profile.user.handColor":"Yellow","zelk.claim.profile.user.friendCodeExpiresOn":"N/A"})";
const char* Tokens = R"({"access_token":"a","refresh_token":"r","expires_in":600})";

class TrackDashboardEventsTest : public ::testing::Test {
protected:
    TrackDashboardEventsTest() {
        user.Setup(rig.api, rig.bus);
        user.Initialize();
        account.Setup(rig.api, rig.settings);
        login.Setup(account, user, rig.api, nullptr);
        login.Initialize();
        registration.Setup(account, rig.bus);
        track.Setup(rig.bus, login, registration, user);
        track.Initialize();
    }
    ~TrackDashboardEventsTest() override {
        track.Dispose();
        login.Dispose();
        user.Dispose();
    }
    void SignIn() {
        login.Login("device-1", "", [] {}, {}, false);
        rig.http.Respond(*rig.http.FindPending("/connect/token"), 200, Tokens);
        rig.http.Respond(*rig.http.FindPending("/connect/userinfo"), 200, Claims);
    }
    void Register() {
        registration.Register("device-1", "", "Ann", false, 0, nullptr, "", 0, [] {}, [](const auto&) {});
        rig.http.Respond(*rig.http.FindPending("/register"), 200, "{}");
    }
    // The events reported since the last call, as "name(key=value)".
    std::vector<std::string> Reported() {
        std::vector<std::string> out;
        for (size_t i = seen; i < rig.events.events.size(); ++i) {
            const auto& r = rig.events.events[i];
            bool action = r.Type == Korvane::Entity::Telemetry::TelemetryEventType::Action;
            auto text = [&](const char* key) { return TestSupport::EventRecorder::TextOf(r, key).value_or("null"); };
            out.push_back(action ? text("actionName") + "(" + text("actionParameter") + ")"
                                 : text("eventName") + "(" + text("parameterName") + "=" + text("parameterValue") + ")");
        }
        seen = rig.events.events.size();
        return out;
    }

    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::UserServerGateway user;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::RegisterAccount registration;
    Korvane::Interactor::Tracking::ProductAnalytics::TrackDashboardEvents track;
    size_t seen = 0;
};

TEST_F(TrackDashboardEventsTest, EverySignInReportsTheVersionCheckThenNameAndId) {
    for (int i = 0; i < 2; ++i) {
        SignIn();
        EXPECT_EQ(Reported(), (std::vector<std::string>{"LogVersionUpdateEvents(null)",
                                                        "UserLoggedInDisplayName(DisplayName=Ann)",
                                                        "UserLoggedInUserId(UserId=u1)"}));
    }
}

TEST_F(TrackDashboardEventsTest, ARegistrationBeforeTheProfileIsReadIsReportedOnceAtTheNextSignIn) {
    Register();
    auto onRegistration = Reported();
    EXPECT_EQ(std::count(onRegistration.begin(), onRegistration.end(), "UserRegistered(u1)"), 0);
    SignIn();
    auto atSignIn = Reported();
    EXPECT_EQ(std::count(atSignIn.begin(), atSignIn.end(), "UserRegistered(u1)"), 1);
    SignIn();
    auto later = Reported();
    EXPECT_EQ(std::count(later.begin(), later.end(), "UserRegistered(u1)"), 0);
    // With the profile read, a registration reports at once.
    Register();
    auto now = Reported();
    EXPECT_EQ(std::count(now.begin(), now.end(), "UserRegistered(u1)"), 1);
}

}  // namespace
