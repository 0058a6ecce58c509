/*
 * Follows a photo choice from the source question through permissions to the loaded texture. The
 * first half uses a fake phone that stores callbacks, so the test plays the user: it answers the
 * alert, grants permissions, and takes the focus away and gives it back. The second half uses the
 * desktop device with real files, to check the shrunk picture and which files may be copied.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/media/ImageCodec.h"
#include "frame/delivery/device/MobileUtilities.h"
#include "frame/gateway/IFileChooser.h"
#include "frame/gateway/MobileUtilitiesDesktopNative.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Korvane::Delivery::MobileUtilities;

namespace {

constexpr const char* ReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* Camera = "android.permission.CAMERA";
constexpr const char* WriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

// A phone whose dialogs answer as the test says.
struct FakePhone final : Korvane::Gateway::IMobileUtilitiesNative {
    std::map<std::string, bool> granted;
    std::vector<std::vector<std::string>> requests;
    std::vector<int> requestCodes;
    std::vector<std::string> opened;  // "camera:photo.jpg", "gallery:albumImage.jpg"
    // Kept and not called, so the test picks the moment and the button text. A filled callback
    // also proves that the alert was shown.
    std::function<void(const std::string&)> alertAnswer;
    std::function<void(const std::string&)> pictureAnswer;
    int theme = 0;

    void SetAlertTheme(int t) override { theme = t; }
    void ShowAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const std::string&)> onButton) override {
        alertAnswer = std::move(onButton);
    }
    // The map's index operator adds an unknown permission as false, so whatever a test has not
    // granted counts as refused.
    bool HasPermission(const std::string& p) override { return granted[p]; }
    void RequestPermissions(const std::vector<std::string>& p, int code) override {
        // Only recorded; no result is reported back. The picker has to find out by checking again
        // once the focus returns.
        requests.push_back(p);
        requestCodes.push_back(code);
    }
    void CapturePhoto(const std::string& f, std::function<void(const std::string&)> cb) override {
        opened.push_back("camera:" + f);
        pictureAnswer = std::move(cb);
    }
    void PickFromGallery(const std::string& f, std::function<void(const std::string&)> cb) override {
        opened.push_back("gallery:" + f);
        pictureAnswer = std::move(cb);
    }
    // The picture calls are inert, since the tests with this phone stop at which source was
    // opened.
    std::pair<float, float> PictureSize(const std::string&) override { return {0, 0}; }
    void ScalePicture(const std::string&, float) override {}
    Engine::TexturePtr LoadPicture(const std::string&) override { return nullptr; }
};

struct MobileUtilitiesTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    FakePhone phone;
    MobileUtilities* picker = nullptr;
    void SetUp() override {
        auto& root = scene.Root("MobileUtilities");
        picker = &root.AddComponent<MobileUtilities>();
        // Set before the first frame, so whatever the component does on that frame already reaches
        // the fake phone.
        picker->SetNative(phone);
        scene.loop.Frames(1);
    }
    void GrantAll() {
        for (auto* p : {ReadStorage, Camera, WriteStorage}) phone.granted[p] = true;
    }
    // Imitates a system dialog covering the app for 2 s. No frame is run after the focus returns,
    // so a caller's next Step measures the time since the return.
    void LeaveAndReturn() {
        scene.loop.Loop().SetFocus(false);
        scene.loop.Step(2.0);
        scene.loop.Loop().SetFocus(true);
    }
};

TEST_F(MobileUtilitiesTest, RegistersItselfAndAsksForTheSource) {
    EXPECT_EQ(MobileUtilities::instance, picker);
    EXPECT_EQ(phone.theme, 3);
    picker->TakeOrChoosePhoto();
    ASSERT_TRUE(phone.alertAnswer);
}

TEST(MobileUtilitiesScale, FactorBringsTheLongerSideToAtMost500) {
    struct Case {
        float w, h, factor;
    };
    // The factor is 500 divided by the longer side and never above 1: 4000x3000 gives 500/4000 =
    // 0.125 and 1000x400 gives 0.5. Smaller pictures are not enlarged, and a size of 0x0 gives 1
    // in place of a division by zero.
    const Case cases[] = {{4000, 3000, 0.125f}, {3000, 4000, 0.125f}, {300, 200, 1}, {500, 500, 1},
                          {1000, 400, 0.5f},   {0, 0, 1}};
    TestSupport::LogCapture log;
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MobileUtilities::CalculateScaleFactor({c.w, c.h}), c.factor);
    EXPECT_TRUE(log.Contains("[MobileUtilities] CalculateScaleFactor for 4000x3000"));
}

TEST_F(MobileUtilitiesTest, GrantedCameraOpensAtOnceWithoutAskingOrWaiting) {
    GrantAll();
    picker->TakeOrChoosePhoto();
    phone.alertAnswer("Camera");
    EXPECT_EQ(phone.opened, std::vector<std::string>{"camera:photo.jpg"});
    EXPECT_TRUE(phone.requests.empty());
    // Nothing may stay pending here, or a later change of focus could run the choice again.
    EXPECT_FALSE(picker->awaitingPermissionRequest);
}

TEST_F(MobileUtilitiesTest, MissingPermissionsAreAskedAndTheChoiceRunsAgainAfterTheReturn) {
    // With the camera already granted, the request must list only the two missing permissions, in
    // the order read, write.
    phone.granted[Camera] = true;
    picker->TakeOrChoosePhoto();
    phone.alertAnswer("Library");
    ASSERT_EQ(phone.requests.size(), 1u);
    EXPECT_EQ(phone.requests[0], (std::vector<std::string>{ReadStorage, WriteStorage}));
    EXPECT_EQ(phone.requestCodes[0], 575757);
    EXPECT_TRUE(phone.opened.empty());

    phone.granted[ReadStorage] = phone.granted[WriteStorage] = true;  // the player grants them
    LeaveAndReturn();
    // 0.09 s is just short of the 0.1 s wait and the next 0.03 s makes 0.12 s. The alert is not
    // answered again, so the picker must have remembered the choice of Library.
    scene.loop.Step(0.09);
    EXPECT_TRUE(phone.opened.empty()) << "not before 100 ms after the return";
    scene.loop.Step(0.03);
    EXPECT_EQ(phone.opened, std::vector<std::string>{"gallery:albumImage.jpg"});
}

TEST_F(MobileUtilitiesTest, RefusedTwiceEndsSilently) {
    // Nothing is ever granted. The answer sends the first request, the return runs the choice
    // again and sends the second, and the second return must send no third.
    picker->TakeOrChoosePhoto();
    phone.alertAnswer("Camera");
    LeaveAndReturn();
    scene.loop.Step(0.2);
    ASSERT_EQ(phone.requests.size(), 2u);
    EXPECT_EQ(phone.requests[1], (std::vector<std::string>{ReadStorage, Camera, WriteStorage}));
    LeaveAndReturn();
    scene.loop.Step(0.5);
    EXPECT_EQ(phone.requests.size(), 2u) << "the second answer is not waited for";
    EXPECT_TRUE(phone.opened.empty());
}

TEST_F(MobileUtilitiesTest, AnyOtherAnswerDoesNothing) {
    // Everything is granted, so the only thing that can hold the picker back is the unknown
    // answer.
    GrantAll();
    picker->TakeOrChoosePhoto();
    phone.alertAnswer("Maybe");
    EXPECT_TRUE(phone.opened.empty());
    EXPECT_TRUE(phone.requests.empty());
}

// The desktop device: a picked picture is copied first, so shrinking it never rewrites the user's file.
struct PickedFileChooser final : Korvane::Gateway::IFileChooser {
    std::filesystem::path answer;
    void ChoosePicture(const std::string&, std::function<void(std::optional<std::filesystem::path>)> cb) override {
        // Answers inside the call itself, so the code that asks must cope with a callback that
        // comes before ChoosePicture returns.
        cb(answer);
    }
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The braces pick the constructor that takes two iterators, since the iterators do not convert
    // to bytes. A file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MobileUtilitiesDesktop, PickedPhotoArrivesShrunkAndTheOriginalIsUntouched) {
    WidgetTests::WidgetScene scene;
    TestSupport::TempFolder folder;
    auto original = folder.Path() / "holiday.jpg";
    {
        auto big = Engine::Texture::Create(4000, 3000);
        big->Fill({200, 40, 40, 255});
        auto bytes = Engine::ImageCodec::EncodeJpeg(*big);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its bytes are read back below.
        std::ofstream(original, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                        std::streamsize(bytes->size()));
    }
    const auto before = ReadBytes(original);
    PickedFileChooser chooser;
    chooser.answer = original;
    Korvane::Gateway::MobileUtilitiesDesktopNative device(chooser);
    // The work folder lies inside the temporary folder but is a different one from the original's,
    // so the copy cannot land on holiday.jpg.
    device.SetWorkFolder(folder.Path() / "work");

    auto& root = scene.Root("MobileUtilities");
    auto& picker = root.AddComponent<MobileUtilities>();
    picker.SetNative(device);
    Engine::TexturePtr received;
    bool called = false;
    picker.textureLoaded = [&](Engine::TexturePtr t) {
        called = true;
        received = std::move(t);
    };
    picker.TakeOrChoosePhoto();
    scene.loop.Frames(2);  // the desktop answers the source question with the library
    ASSERT_TRUE(called);
    ASSERT_TRUE(received);
    // The longer side gives 500/4000 = 0.125, so 4000x3000 becomes 500x375 and keeps its
    // proportions.
    EXPECT_EQ(received->Width(), 500);
    EXPECT_EQ(received->Height(), 375);
    // Compares whole contents, so even encoding the same picture again over the original would be
    // noticed.
    EXPECT_EQ(ReadBytes(original), before);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "work" / "albumImage.jpg"));
}

TEST(MobileUtilitiesDesktop, OnlyReadablePictureFilesAreCopied) {
    TestSupport::TempFolder folder;
    auto work = folder.Path() / "work";
    std::filesystem::create_directories(folder.Path() / "dir");
    using Device = Korvane::Gateway::MobileUtilitiesDesktopNative;
    EXPECT_FALSE(Device::CopyChosenFile(folder.Path() / "missing.png", work, "a.png"));
    EXPECT_FALSE(Device::CopyChosenFile(folder.Path() / "dir", work, "a.png"));
    // This device exists and can be opened but never ends, so a plain copy of it would not finish.
    // Being readable is not enough.
    EXPECT_FALSE(Device::CopyChosenFile("/dev/zero", work, "a.png"));
    // These bytes are no real picture and the copy still succeeds, so this step does not decode
    // the content.
    std::ofstream(folder.Path() / "ok.png") << "bytes";
    // Joined as it stands, this name would climb out of both the work folder and the temporary
    // folder.
    auto copied = Device::CopyChosenFile(folder.Path() / "ok.png", work, "../../a.png");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->parent_path(), work) << "the copy's name cannot leave the work folder";
}

}  // namespace
