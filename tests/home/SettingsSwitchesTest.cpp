/*
 * Checks the marketing and sound switches on bare scene objects, without an app or a server. The
 * marketing test parks the request in ScriptedAccountSettings, so the switch can be inspected
 * before and after the refusal. The sound test uses real preferences held in memory and a recorder
 * in place of the music player, so stored flags, shown state and music calls can be compared for
 * each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/gateway/AudioConfigurationGateway.h"
#include "frame/interactor/IPlayAudio.h"
#include "home/delivery/settings/MarketingToggle.h"
#include "home/delivery/settings/SoundToggle.h"
#include "server/interactor/SetMarketingMessages.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/home/SettingsFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

// Records only the two calls the sound switch is expected to make, starting music and stopping the
// current music. The other methods do nothing, and IsPlaying reports false.
struct MusicRecorder final : Korvane::Interactor::IPlayAudio {
    std::vector<std::string> calls;
    void PlayClip(const std::shared_ptr<Engine::AudioClip>&, float, float, bool) override {}
    void Play(const Korvane::Entity::SoundClipPtr&, bool) override {}
    void PlayMusic(const Korvane::Entity::SoundClipPtr&) override { calls.push_back("play"); }
    void StopMusic(const Korvane::Entity::SoundClipPtr&, bool, float) override {}
    void StopCurrentMusic(bool fade, float speed) override {
        // Keeps three characters of the number: 0.4 becomes "0.400000" and then "0.4". Speeds are
        // thus compared to one decimal, cut off and not rounded, so 0.45 would also read "0.4".
        calls.push_back(std::string("stop ") + (fade ? "fading " : "at once ") + std::to_string(speed).substr(0, 3));
    }
    void Stop(const Korvane::Entity::SoundClipPtr&) override {}
    void MuteMusic() override {}
    void UnmuteMusic() override {}
    void ChangePitch(const Korvane::Entity::SoundClipPtr&, float) override {}
    void ChangePitchMusic(float) override {}
    bool IsPlaying(const Korvane::Entity::SoundClipPtr&) const override { return false; }
};

class SettingsSwitchesTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // Creates a new root object on each call and returns the toggle on it; the caller wires it to
    // the component under test.
    Korvane::Delivery::UITweenedToggle& Switch(const char* name) {
        return Root(name).AddComponent<Korvane::Delivery::UITweenedToggle>();
    }
};

TEST_F(SettingsSwitchesTest, MarketingMovesAtOnceAndComesBackWithAToastWhenRefused) {
    TestSupport::FakeUserGateway users;
    // Starting from no consent, the first tap must ask for "true".
    users.SignIn("p-1", "u-1", "Ada").MarketingMessages = false;
    ScriptedAccountSettings gateway;
    ReportedNames report;
    Korvane::Interactor::SetMarketingMessages setMarketing;
    setMarketing.Setup(gateway, report);
    WidgetTests::ToastRecorder toasts;
    SwitchableConnection connection;
    auto& marketing = Root("Marketing").AddComponent<Korvane::Delivery::Settings::MarketingToggle>();
    marketing.marketingToggle = &Switch("Switch");
    marketing.Setup(setMarketing, users, toasts, connection);

    marketing.ToggleMarketingMessages();
    EXPECT_TRUE(marketing.marketingToggle->isOn());
    ASSERT_EQ(gateway.calls.size(), 1u);
    EXPECT_EQ(gateway.calls[0].values, std::vector<std::string>{"true"});
    // Answers the parked request and removes it, which is why the list can be expected empty in
    // the offline part below. The server's text does not reach the toast, which shows a fixed
    // message.
    gateway.Fail("500 Internal Server Error");
    EXPECT_FALSE(marketing.marketingToggle->isOn());
    EXPECT_EQ(toasts.shown, std::vector<std::string>{"-Server error, could not change marketing messages."});
    // The profile record is not changed by a refused request, although the switch had already
    // moved.
    EXPECT_FALSE(users.user->MarketingMessages);

    // Offline: only the dialog.
    connection.online = false;
    marketing.ToggleMarketingMessages();
    EXPECT_EQ(connection.dialogs, 1);
    EXPECT_TRUE(gateway.calls.empty());
    EXPECT_FALSE(marketing.marketingToggle->isOn());

    // Every new profile record sets the switch; a refresh reads the held one.
    Korvane::Entity::User record = *users.user;
    // Changes a copy, so the held profile still says false. The announced record turns the switch
    // on, and Refresh() then reads the held one and turns it off again, which tells the two
    // sources apart.
    record.MarketingMessages = true;
    users.updated.OnNext(record);
    EXPECT_TRUE(marketing.marketingToggle->isOn());
    marketing.Refresh();
    EXPECT_FALSE(marketing.marketingToggle->isOn());
}

TEST_F(SettingsSwitchesTest, SoundInvertsBothStoredFlagsEachOnItsOwnAndShowsTheSoundFlag) {
    // sound and music are the flags expected in the store after one tap, and shown is the switch
    // after it. Before the tap the switch must show the opposite.
    struct Case {
        const char* name;
        const char* storedSound;  // nullptr: absent (on)
        const char* storedMusic;
        int sound;
        int music;
        bool shown;
        const char* music_call;
    };
    // The first case separates the two flags: sound goes from 1 to 0 and music from 0 to 1, yet
    // the player is told to stop. The music call therefore follows the sound flag, not the music
    // flag.
    const Case cases[] = {
        {"sound on, music off", "1", "0", 0, 1, false, "stop at once 0.4"},
        {"both absent count as on", nullptr, nullptr, 0, 0, false, "stop at once 0.4"},
        {"both off", "0", "0", 1, 1, true, "play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MemoryPreferences preferences;
        // An absent flag is left unwritten, because absence itself is what the second case checks.
        if (c.storedSound) preferences.SetInt("IsSoundFxActive", std::stoi(c.storedSound));
        if (c.storedMusic) preferences.SetInt("IsMusicActive", std::stoi(c.storedMusic));
        Korvane::Gateway::AudioConfigurationGateway audio(preferences);
        MusicRecorder music;
        auto& sound = Root("Sound").AddComponent<Korvane::Delivery::Settings::SoundToggle>();
        sound.toggle = &Switch("Switch");
        sound.Setup(audio, music);
        sound.Refresh();
        EXPECT_EQ(sound.toggle->isOn(), !c.shown);
        sound.ToggleSound();
        // The fallback of -1 keeps a flag that was never written from passing as a stored 0.
        EXPECT_EQ(preferences.GetInt("IsSoundFxActive", -1), c.sound);
        EXPECT_EQ(preferences.GetInt("IsMusicActive", -1), c.music);
        EXPECT_EQ(sound.toggle->isOn(), c.shown);
        EXPECT_EQ(music.calls, std::vector<std::string>{c.music_call});
    }
}

}  // namespace
}  // namespace HomeTests
