/*
 * Exercises the profile and account editing screens and the picture taker, built in code on a
 * scene rig with scripted services behind them. A test wires the layout's fields, passes the
 * collaborators to Setup and, for the form screens, only then activates the object, so that it
 * wakes with both in place. Edit handlers lock or unlock the save button, while SaveChanges makes
 * its own checks and sends through the scripted account service. The request stays open until the
 * test calls Fail or Succeed, which also clears the recorded call. Recorded toasts begin with "-"
 * for a refusal and "+" for a success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "home/delivery/settings/CameraPictureTaker.h"
#include "frame/delivery/device/MobileUtilities.h"
#include "frame/gateway/IMobileUtilitiesNative.h"
#include "server/interactor/AppWakeUp.h"
#include "home/delivery/settings/ChangeEmailView.h"
#include "home/delivery/settings/ChangeHandTypeView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "engine/ui/Button.h"
#include "home/delivery/settings/ChangePasswordView.h"
#include "home/delivery/settings/CustomiseView.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/SetHandType.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/home/SettingsFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::UISelectableInputField;

class ProfileEditingTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // Every test starts signed in with this name and address; the display name and e-mail tests
    // compare against them.
    ProfileEditingTest() { users.SignIn("p-1", "u-1", "Ada").Email = "ada@example.com"; }

    // Builds an input the way a layout holds it: a child with the field and, below that, a Text
    // object wired in as its text component.
    UISelectableInputField& Field(Engine::GameObject& parent, const char* name) {
        auto& object = parent.CreateChild(name, Engine::TransformKind::Rect);
        auto& field = object.AddComponent<UISelectableInputField>();
        field.SetTextComponent(&object.CreateChild("Text", Engine::TransformKind::Rect).AddComponent<Engine::Text>());
        return field;
    }
    // Nothing is saved here: this adds a child with a button state, which the form screens lock
    // and unlock.
    Korvane::Delivery::UIButtonState& Save(Engine::GameObject& parent) {
        return parent.CreateChild("Save", Engine::TransformKind::Rect).AddComponent<Korvane::Delivery::UIButtonState>();
    }

    // GoogleTest builds a new fixture for each test, so calls, toasts and log lines do not carry
    // over from one to the next.
    TestSupport::LogCapture logs;
    TestSupport::FakeUserGateway users;
    ScriptedAccountSettings account;
    WidgetTests::ToastRecorder toasts;
    SwitchableConnection connection;
};

TEST_F(ProfileEditingTest, TheDisplayNameFailureTextIsChosenByTheFirstMatchingRule) {
    using Korvane::Delivery::Views::CustomiseView;
    struct Case {
        std::optional<std::string> failure;
        std::optional<std::string> shown;
    };
    // The order of the rules shows in the third case: it mentions both a taken name and profanity,
    // and the text for a taken name wins. The validation message loses its quotes, unknown text
    // passes through with its tags, and no failure gives no text.
    const Case cases[] = {
        {R"({"Errors":["Display name already taken"]})", "Invalid username. Please try again."},
        {"400 Bad Request", "Invalid username. Please try again."},
        {"already taken and contains profanity", "Invalid username. Please try again."},
        {"Display name contains profanity", "Please choose different username"},
        {R"({"Errors":["'Display Name' must not be empty."]})", "Display Name must not be empty"},
        {"<b>Server</b> said no", "<b>Server</b> said no"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.value_or("<none>"));
        EXPECT_EQ(CustomiseView::DisplayNameFailureText(c.failure), c.shown);
    }
}

TEST_F(ProfileEditingTest, TheNameGoesOutUnlessUnchangedAndARefusalPutsTheLastProfileNameBack) {
    auto& root = Root("Customise", Engine::TransformKind::Rect);
    auto& view = root.AddComponent<Korvane::Delivery::Views::CustomiseView>();
    view.displayName = &Field(root, "Name");
    Korvane::Interactor::LoadDashboard loadDashboard;
    Korvane::Interactor::SetHandType setHandType;
    setHandType.Setup(account);
    // The collaborators are set by name here; they are plain pointers to objects that this test
    // and the fixture own.
    Korvane::Delivery::Views::CustomiseView::Collaborators with;
    with.userGateway = &users;
    with.setHandType = &setHandType;
    with.checkConnection = &connection;
    with.showToast = &toasts;
    with.loadDashboard = &loadDashboard;
    with.accountSettingsGateway = &account;
    view.Setup(with);
    // The field is filled by the published profile record, not by Setup. The same record supplies
    // the name that edits are compared with.
    users.updated.OnNext(*users.user);
    EXPECT_EQ(view.displayName->GetText(), "Ada");

    view.OnDisplayNameChanged();
    EXPECT_TRUE(account.calls.empty()) << "the name of the last profile record sends nothing";

    connection.online = false;  // the name change makes no connection check
    // An empty name is not stopped on the device. It goes out, and the refusal comes from the
    // service.
    view.displayName->SetText("");
    view.OnDisplayNameChanged();
    ASSERT_EQ(account.calls.size(), 1u);
    EXPECT_EQ(account.calls[0].values, std::vector<std::string>{""});
    account.Fail(R"({"Errors":["'Display Name' must not be empty."]})");
    // The refused entry is dropped and the field shows the name of the last profile record again.
    EXPECT_EQ(view.displayName->GetText(), "Ada");
    EXPECT_EQ(toasts.shown, std::vector<std::string>{"-Display Name must not be empty"});

    view.displayName->SetText("Bea");
    view.OnDisplayNameChanged();
    account.Succeed();
    EXPECT_EQ(toasts.shown.back(), "+Your username was changed successfully!");

    // Colours: the current one sends nothing; without a connection only the dialog shows.
    view.PrepareView();
    view.selectHandColor(0);
    // The empty list also shows that Succeed cleared the name change, so the next recorded call
    // has to be the colour.
    EXPECT_TRUE(account.calls.empty());
    // Colour 0 is the current one, and choosing it offline still raises the dialog: the connection
    // is checked before the colours are compared.
    EXPECT_EQ(connection.dialogs, 1);
    connection.online = true;
    view.selectHandColor(0);
    EXPECT_TRUE(account.calls.empty());
    // A different colour with a connection is the one combination that sends.
    view.selectHandColor(3);
    ASSERT_EQ(account.calls.size(), 1u);
    EXPECT_EQ(account.calls[0].what, "hand");
}

TEST_F(ProfileEditingTest, EmailFieldsAreValidAtFiveCharactersReadingAsAnAddressAndTheCurrentOneMustBeTheProfiles) {
    auto v = MakeView("Email");
    v.root->SetActive(false);  // the layout's fields are set before the screen wakes, as the scene data does
    auto& view = v.root->AddComponent<Korvane::Delivery::Views::ChangeEmailView>();
    view.currentEmailInput = &Field(v.CanvasObject(), "Current");
    view.newEmailInput = &Field(v.CanvasObject(), "New");
    view.saveChangesButton = &Save(v.CanvasObject());
    view.Setup({&account, &connection, &toasts, &users});
    v.root->SetActive(true);
    loop.Frames(1);
    // With nothing entered yet, the button has to start out locked.
    EXPECT_FALSE(view.saveChangesButton->Interactable());

    struct Case {
        const char* text;
        bool valid;
    };
    // "a@bc" fails with four characters, one short of the minimum. "not-an-address" is long enough
    // at fourteen but has no @ sign, so length alone does not pass.
    const Case cases[] = {{"a@bc", false}, {"a@b.co", true}, {"ada@example.com", true}, {"not-an-address", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view.OnNewEmailEdit(c.text);
        EXPECT_EQ(view.NewValid(), c.valid);
    }
    view.OnCurrentEmailEdit("ada@example.com");
    view.OnNewEmailEdit("bea@example.com");
    EXPECT_TRUE(view.saveChangesButton->Interactable());
    view.OnNewEmailEdit("");  // an emptied field hides its mark and keeps the rest
    EXPECT_TRUE(view.NewValid());
    EXPECT_TRUE(view.saveChangesButton->Interactable());

    // The texts are set without running the edit handlers, so the verdicts from the calls above
    // still stand and SaveChanges has to read the fields themselves. The capitals make this a
    // different address: the comparison with the profile is case-sensitive.
    view.currentEmailInput->SetTextWithoutNotify("ADA@example.com");
    view.newEmailInput->SetTextWithoutNotify("bea@example.com");
    view.SaveChanges();
    EXPECT_EQ(toasts.shown, std::vector<std::string>{"-Wrong current email. Please try again."});
    EXPECT_TRUE(account.calls.empty());

    view.currentEmailInput->SetTextWithoutNotify("ada@example.com");
    view.SaveChanges();
    ASSERT_EQ(account.calls.size(), 1u);
    // The button is locked while the request is open, which keeps a second press from sending it
    // twice. The failure below unlocks it for another try.
    EXPECT_FALSE(view.saveChangesButton->Interactable());
    account.Fail(R"({"Errors":["Email already taken"]})");
    EXPECT_EQ(toasts.shown.back(), "-Email is already taken. Please try again.");
    EXPECT_TRUE(view.saveChangesButton->Interactable());

    users.user->Email.clear();  // a profile without an address
    view.SaveChanges();
    EXPECT_EQ(toasts.shown.back(), "-Wrong current email. Please try again.");
}

TEST_F(ProfileEditingTest, PasswordsNeedSixCharactersTheMismatchComesFirstAndNoneIsLogged) {
    auto v = MakeView("Password");
    v.root->SetActive(false);
    auto& view = v.root->AddComponent<Korvane::Delivery::Views::ChangePasswordView>();
    view.currentPasswordInput = &Field(v.CanvasObject(), "Current");
    view.newPasswordInput = &Field(v.CanvasObject(), "New");
    view.confirmPasswordInput = &Field(v.CanvasObject(), "Confirm");
    view.saveChangesButton = &Save(v.CanvasObject());
    view.Setup({&account, &connection, &toasts});
    v.root->SetActive(true);
    loop.Frames(1);
    // Nothing in the test sets the content type: the screen does it itself on waking, so a layout
    // that forgets it still masks the passwords.
    for (auto* field : {view.currentPasswordInput, view.newPasswordInput, view.confirmPasswordInput}) {
        EXPECT_EQ(field->GetContentType(), Engine::InputField::ContentType::Password);
    }

    // Puts the texts into the fields silently and then calls the handlers by hand, so each runs
    // once per fill with all three fields already holding their new values.
    auto fill = [&](const char* current, const char* next, const char* confirm) {
        view.currentPasswordInput->SetTextWithoutNotify(current);
        view.newPasswordInput->SetTextWithoutNotify(next);
        view.confirmPasswordInput->SetTextWithoutNotify(confirm);
        view.OnCurrentPasswordEdit(current);
        view.OnNewPasswordEdit(next);
        view.OnConfirmPasswordEdit(confirm);
    };
    fill("hunter2", "abcde", "abcdf");  // both too short, and different: the mismatch is told
    EXPECT_FALSE(view.saveChangesButton->Interactable());
    // SaveChanges is called although the button is locked, which shows that it checks the entries
    // itself and does not rely on the button.
    view.SaveChanges();
    EXPECT_EQ(toasts.shown, std::vector<std::string>{"-Your retyped password does not match."});
    fill("hunter2", "abcde", "abcde");  // 5 characters: nothing sent, nothing said
    view.SaveChanges();
    EXPECT_EQ(toasts.shown.size(), 1u);
    EXPECT_TRUE(account.calls.empty());
    fill("hunter2", "abcdef", "abcdef");
    EXPECT_TRUE(view.saveChangesButton->Interactable());
    view.SaveChanges();
    ASSERT_EQ(account.calls.size(), 1u);
    // The three values go out in the order current, new, retyped.
    EXPECT_EQ(account.calls[0].values, (std::vector<std::string>{"hunter2", "abcdef", "abcdef"}));
    account.Fail(R"({"Errors":["Incorrect password"]})");
    EXPECT_EQ(toasts.shown.back(), "-Your password was incorrect. Please try again.");
    // Checked at the end, after a sent request and a refused one, so the log lines of both paths
    // are covered.
    EXPECT_FALSE(logs.Contains("hunter2"));
    EXPECT_FALSE(logs.Contains("abcdef"));
}

TEST_F(ProfileEditingTest, APictureIsKeptOnlyWhenAtMost300HighAndNoWiderThanHighButMoreThanHalfAsWide) {
    struct Case {
        int width;
        int height;
        bool kept;
    };
    // Three conditions must hold together, and the cases sit on their edges. 151 by 300 is kept
    // because twice 151 is 302, just above the height, while 150 gives exactly 300 and is
    // refitted. 300 by 300 is kept, but one more row breaks the height limit, and 300 by 200 is
    // wider than it is high.
    const Case cases[] = {{200, 300, true}, {300, 300, true}, {151, 300, true}, {300, 200, false},
                          {300, 301, false}, {100, 250, false}, {150, 300, false}, {640, 480, false}};
    ReportedNames report;
    auto v = MakeView("Photo");
    auto& taker = v.root->AddComponent<CameraPictureTaker>();
    // No wake-up object is passed, as the pictures are handed in directly and the delayed start of
    // the picker is not used.
    taker.Setup(nullptr, &report);
    std::vector<Engine::TexturePtr> received;
    taker.NewTexture.Subscribe([&](const Engine::TexturePtr& t) { received.push_back(t); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        received.clear();
        auto picture = Engine::Texture::Create(c.width, c.height);
        taker.ReceiveTexture(picture);
        ASSERT_EQ(received.size(), 1u);
        if (c.kept) {
            // A picture that fits is passed on as the same object, without a copy; any other
            // arrives as a new 300 by 300 square.
            EXPECT_EQ(received[0], picture);
        } else {
            EXPECT_EQ(received[0]->Width(), 300);
            EXPECT_EQ(received[0]->Height(), 300);
        }
    }
    EXPECT_TRUE(report.names.empty()) << "no target: no photo-select event";

    // A damaged file's empty picture is refused, with a log line, before any ratio is taken.
    received.clear();
    taker.ReceiveTexture(Engine::Texture::Create(0, 240));
    taker.ReceiveTexture(Engine::Texture::Create(240, 0));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(logs.Contains("Refused a picture without pixels"));

    // With a target set, the picture is also shown there and the photo-select event is reported.
    // The listeners still get theirs, and both hold the same texture.
    taker.target = &v.CanvasObject().CreateChild("Target", Engine::TransformKind::Rect).AddComponent<Engine::RawImage>();
    taker.ReceiveTexture(Engine::Texture::Create(200, 300));
    EXPECT_EQ(report.names, std::vector<std::string>{"SU-PhotoSelect"});
    EXPECT_EQ(taker.target->GetTexture(), received.back());
}

TEST_F(ProfileEditingTest, TheCoverKeepsTheMiddleOfTheLongerSide) {
    // Left third red, middle third green, right third blue: the square keeps the green middle.
    auto wide = Engine::Texture::Create(900, 300);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 900; ++x) {
            wide->SetPixel(x, y, x < 300 ? Engine::Color32{255, 0, 0, 255}
                                         : x < 600 ? Engine::Color32{0, 255, 0, 255} : Engine::Color32{0, 0, 255, 255});
        }
    }
    // At 900 by 300 the height already fits, so the square is cut from columns 300 to 599, which
    // are exactly the green ones.
    auto square = CameraPictureTaker::Fit(wide);
    ASSERT_TRUE(square);
    // The outer samples guard the position of the cut. Shifted six pixels to the left, x 5 would
    // come from column 299 and be red; shifted six to the right, x 295 would come from column 601
    // and be blue.
    for (int x : {5, 150, 295}) EXPECT_EQ(square->GetPixel(x, 150), (Engine::Color32{0, 255, 0, 255})) << x;
}

TEST_F(ProfileEditingTest, TheHandColourFormSendsTheChosenColourEvenUnchangedAndUnlocksOnEveryAnswer) {
    auto v = MakeView("Hand");
    v.root->SetActive(false);
    auto& view = v.root->AddComponent<Korvane::Delivery::Views::ChangeHandTypeView>();
    auto& selector = v.CanvasObject().AddComponent<Korvane::Delivery::Settings::HandTypeSelector>();
    // One button per colour, pushed in the order of the colour numbers, because the selector
    // addresses them by index; colour 5 below needs the sixth.
    for (int colour = 0; colour < 6; ++colour) {
        selector.colorButtons.push_back(&AddButton(v.CanvasObject(), "Colour", {float(40 + 80 * colour), 100}));
    }
    view.handTypeSelector = &selector;
    view.saveChangesButton = &Save(v.CanvasObject());
    Korvane::Interactor::SetHandType setHandType;
    setHandType.Setup(account);
    view.Setup({&users, &setHandType, &connection, &toasts});
    // The profile's colour must be in place before the screen appears, since that is when the
    // selector takes it over.
    users.user->HandType = 2;
    v.root->SetActive(true);
    loop.Frames(1);
    view.ViewWillAppear(nullptr);
    EXPECT_EQ(selector.SelectedColor(), 2);

    // Unlike the colour choice on the customise screen, this form does not compare with the
    // profile first.
    view.SaveChanges();
    ASSERT_EQ(account.calls.size(), 1u);
    EXPECT_EQ(account.calls[0].values, std::vector<std::string>{"2"}) << "the unchanged colour is sent";
    EXPECT_FALSE(view.saveChangesButton->Interactable());
    // The colour buttons are locked along with the save button, so the choice cannot change while
    // it is being sent.
    EXPECT_FALSE(selector.colorButtons[0]->Interactable());
    account.Fail(std::string("500 Internal Server Error"));
    EXPECT_EQ(toasts.shown, std::vector<std::string>{"-500 Internal Server Error"});
    EXPECT_TRUE(view.saveChangesButton->Interactable());
    EXPECT_TRUE(selector.colorButtons[0]->Interactable());

    selector.SetColor(5);
    view.SaveChanges();
    // Index 0 again, because the failure above cleared the first call.
    EXPECT_EQ(account.calls[0].values, std::vector<std::string>{"5"});
    account.Succeed();
    EXPECT_EQ(toasts.shown.size(), 1u) << "no toast on success";
    EXPECT_TRUE(view.saveChangesButton->Interactable());
}

// The device's photo source: the alert is answered "Library" and the gallery hands over a 640 x 480 picture.
struct GalleryDevice final : Korvane::Gateway::IMobileUtilitiesNative {
    void SetAlertTheme(int) override {}
    void ShowAlert(const std::string& title, const std::string& message, const std::string&, const std::string&,
                   std::function<void(const std::string&)> onButton) override {
        // Title and message are joined in one string, which lets a test compare the alert as a
        // whole and count how often it came up.
        alerts.push_back(title + " / " + message);
        onButton("Library");
    }
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermissions(const std::vector<std::string>&, int) override {}
    void CapturePhoto(const std::string&, std::function<void(const std::string&)>) override {}
    // No file is read: the path is only passed along, and LoadPicture makes a texture whatever
    // path it gets. Its size has to agree with the one PictureSize reports.
    void PickFromGallery(const std::string&, std::function<void(const std::string&)> onPath) override {
        onPath("/tmp/picked.jpg");
    }
    std::pair<float, float> PictureSize(const std::string&) override { return {640, 480}; }
    void ScalePicture(const std::string&, float) override {}
    Engine::TexturePtr LoadPicture(const std::string&) override { return Engine::Texture::Create(640, 480); }
    std::vector<std::string> alerts;
};

TEST_F(ProfileEditingTest, ThePhotoPickerStartsAQuarterSecondAfterTheLastTapAndItsPictureReachesTheListeners) {
    auto v = MakeView("Photo");
    GalleryDevice device;
    auto& picker = v.root->AddComponent<Korvane::Delivery::MobileUtilities>();
    picker.SetNative(device);
    Korvane::Interactor::AppWakeUp wakeUp;
    // The wake-up object needs the rig's loop before it is initialized, and both must be done
    // before the picture taker receives it.
    wakeUp.Setup(loop.Loop());
    wakeUp.Initialize();
    auto& taker = v.root->AddComponent<CameraPictureTaker>();
    taker.photoPicker = &picker;
    taker.Setup(&wakeUp, nullptr);
    std::vector<Engine::TexturePtr> received;
    taker.NewTexture.Subscribe([&](const Engine::TexturePtr& t) { received.push_back(t); });
    loop.Frames(1);

    // The first tap alone would start the picker at 0.25 seconds. The second, at 0.2, moves the
    // start to 0.45, so nothing has happened at 0.44 and the picker is open at 0.46.
    taker.TakeOrChoosePhoto();
    loop.Step(0.2);
    taker.TakeOrChoosePhoto();  // the pending start is replaced
    loop.Step(0.24);
    EXPECT_TRUE(device.alerts.empty());
    loop.Step(0.02);
    loop.Frames(2);
    // Exactly one alert for two taps: the first start was replaced, not merely delayed.
    EXPECT_EQ(device.alerts, std::vector<std::string>{"Choose a photo / Please pick source"});
    ASSERT_EQ(received.size(), 1u);
    // 640 by 480 is wider than it is high, so the listeners get the fitted square and not the
    // picture as loaded.
    EXPECT_EQ(received[0]->Width(), 300);
    EXPECT_EQ(received[0]->Height(), 300);
    EXPECT_TRUE(logs.Contains("TakeOrChoosePhoto initiated"));
    EXPECT_TRUE(logs.Contains("Texture received h480 w640"));
    EXPECT_TRUE(logs.Contains("Texture modified h300 w300"));
    // Disposed by hand because the object is a local tied to the rig's loop, which outlives it.
    wakeUp.Dispose();
}

}  // namespace
}  // namespace HomeTests
