/*
 * Compares two components that write the user's name to a label. One waits for an update event and
 * ignores the record already held; the other shows the held name at once, but only for a signed-in
 * account. Both then follow later updates, which the tests send through a fake user gateway.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "home/delivery/DisplayUsername.h"
#include "home/delivery/UsernameDisplayer.h"
#include "server/gateway/AccountServerGateway.h"
#include "tests/support/RestRig.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/SceneRig.h"

namespace {

class NameDisplayers : public ::testing::Test, public TestSupport::SceneRig {
protected:
    NameDisplayers() { account.Setup(rig.api, rig.settings); }

    // Builds a scene with one label. The placeholder text shows whether a displayer has written
    // anything yet. The returned reference belongs to the scene.
    Engine::Text& Label(const char* name) {
        Engine::Text* text = nullptr;
        BuildScene(name, [&](Engine::Scene&) {
            text = &Engine::GameObject::Create(name, Engine::TransformKind::Rect).AddComponent<Engine::Text>();
            text->SetText("placeholder");
        });
        return *text;
    }
    // Stores the record before emitting it, so a listener that reads the gateway sees the same
    // name as the event carries.
    void Update(const std::string& name) {
        Korvane::Entity::User next;
        next.DisplayName = name;
        user.user = next;
        user.updated.OnNext(next);
    }

    TestSupport::RestRig rig;
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::AccountServerGateway account;
};

TEST_F(NameDisplayers, UsernameDisplayerWaitsForTheFirstUpdate) {
    user.SignIn("p", "u", "Held");
    auto& label = Label("username");
    auto& displayer = label.Object().AddComponent<Korvane::Delivery::General::UsernameDisplayer>();
    displayer.username = &label;
    displayer.Setup(user);
    EXPECT_EQ(label.GetText(), "placeholder");  // the held record is not shown
    Update("<i>Ada</i>");
    EXPECT_EQ(label.GetText(), "<i>Ada</i>");
    EXPECT_FALSE(label.RichTextEnabled());
    // Clearing the user data must empty the label, or the last player's name would remain on
    // screen.
    user.ClearUserData();
    EXPECT_EQ(label.GetText(), "");
}

// The signed-out case has to come first: both cases share one account, and nothing undoes
// AutoLoginSucceeded.
TEST_F(NameDisplayers, DisplayUsernameShowsTheHeldNameOnlyWhenSignedIn) {
    struct Case {
        bool signedIn;
        const char* first;
    } cases[] = {{false, "placeholder"}, {true, "Held"}};
    for (const auto& c : cases) {
        user.SignIn("p", "u", "Held");
        if (c.signedIn) account.AutoLoginSucceeded();
        auto& label = Label(c.signedIn ? "signed" : "unsigned");
        auto& displayer = label.Object().AddComponent<Korvane::Delivery::DisplayUsername>();
        displayer.usernameText = &label;
        displayer.Setup(user, account);
        EXPECT_EQ(label.GetText(), c.first) << c.signedIn;
        Update("Bea");
        EXPECT_EQ(label.GetText(), "Bea") << c.signedIn;
    }
}

}  // namespace
