/*
 * Loads the client's scenes on a virtual clock and checks the containers and view objects that
 * come out of it. Every test gets a fresh ClientScene, loads "Boot" and runs two frames before it
 * looks anything up. From there it moves to another scene, reboots, or calls an interface resolved
 * from the app-wide container and reads the effect on the view found in the scenes. The app-wide
 * container is reached through ProjectContext::Current(), so its state is shared by the whole
 * process, and the fixture sets and clears the platform container behind it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/installers/DashboardInstaller.h"
#include "app/installers/ProjectInstaller.h"
#include "app/installers/ProjectInstallerServer.h"
#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/NativeAlertPanel.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/delivery/installers/SceneContext.h"
#include "frame/entity/AnimationConfig.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"
#include "frame/entity/SpriteConfig.h"
#include "frame/gateway/IAudioConfigurationGateway.h"
#include "scenes/PersistentRoot.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/AccountSettingsServerGateway.h"
#include "server/gateway/AvatarServerGateway.h"
#include "server/gateway/CheckConnectionServerGateway.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/LobbyServiceGateway.h"
#include "server/gateway/MatchServiceGateway.h"
#include "server/gateway/NotificationServiceGateway.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/RefreshAccountDataOnDashLoad.h"
#include "telemetry/interactor/RegisterTelemetryProperty.h"
#include "tests/app/ClientSceneFixture.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::DialogView;
using Korvane::Delivery::NativeAlertPanel;
using Korvane::Delivery::ToastView;
using Korvane::Delivery::Installers::ProjectContext;
using Korvane::Delivery::Installers::SceneContext;
using Korvane::Scenes::ClientScenes;

// Converts `single` to Interface* before comparing, because a base part of a class with several
// bases can lie at another address than the object itself. The caller passes a `single` that is
// not null, so an interface that resolves to null fails too.
template <class T, class Interface>
void ExpectResolvesAs(Engine::Container& container, T* single) {
    EXPECT_EQ(container.TryGet<Interface>(), static_cast<Interface*>(single))
        << Korvane::Delivery::Installers::ShortTypeName(typeid(Interface));
}

// A class bound under its interfaces resolves as each of them to the one instance.
template <class T, class... Interfaces>
void ExpectOneInstanceUnder(Engine::Container& container) {
    // The concrete type is resolved first and serves as the reference for each interface after it.
    T* single = container.TryGet<T>();
    // A fatal assertion in a helper returns from the helper only. A class that is not bound skips
    // its own interfaces, while the calling test goes on to the next class and reports that as
    // well.
    ASSERT_NE(single, nullptr) << Korvane::Delivery::Installers::ShortTypeName(typeid(T));
    (ExpectResolvesAs<T, Interfaces>(container, single), ...);
}

// GoogleTest makes a new fixture object for each test, so containers, preferences, logs and the
// virtual clock start afresh and no test depends on the order of the others.
class ClientScenesTest : public ::testing::Test {
protected:
    // Null stands for two cases, a scene that is not loaded and a loaded scene without a context.
    // Tests that expect a context therefore assert it before they use it, and the scene-change
    // test uses null to show that "Boot" has gone.
    SceneContext* ContextOf(const char* name) {
        Engine::Scene* scene = client.scenes.GetScene(name);
        return scene ? SceneContext::Of(*scene) : nullptr;
    }
    // Built before the test body runs, so the platform container is already registered with
    // ProjectContext when the first scene loads.
    ClientScene client;
};

// Follows one start from the load of "Boot" to the finished containers, and checks that the
// app-wide interfaces lead to the very objects that stand in the scenes, not to second copies of
// them.
TEST_F(ClientScenesTest, BootBuildsTheAppWideContainerWithTheRootsViewObjectsThenItsOwn) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);

    ProjectContext* project = ProjectContext::Current();
    ASSERT_NE(project, nullptr);
    // The context has to sit in the persistent scene: an object in "Boot" would go when the next
    // scene replaces it, and the app-wide container with it.
    EXPECT_EQ(project->Object().GetScene(), &client.scenes.PersistentScene());
    Engine::Container& app = client.App();
    EXPECT_TRUE(app.IsBuilt());
    auto* toast = client.scenes.FindObjectOfType<ToastView>();
    auto* dialog = client.scenes.FindObjectOfType<DialogView>();
    auto* audio = client.scenes.FindObjectOfType<Korvane::Delivery::PlayAudio>();
    // The three views are dereferenced or cast below, so the test stops here if one of them was
    // not found.
    ASSERT_TRUE(toast && dialog && audio);
    // Both sides are compared as interface pointers, so equal addresses mean that the container
    // hands out the toast found in the scene. The next two lines do the same for the dialog and
    // the audio player.
    EXPECT_EQ(&app.Get<Korvane::Interactor::IShowToast>(), static_cast<Korvane::Interactor::IShowToast*>(toast));
    EXPECT_EQ(&app.Get<Korvane::Interactor::IShowDialog>(), static_cast<Korvane::Interactor::IShowDialog*>(dialog));
    EXPECT_EQ(&app.Get<Korvane::Interactor::IPlayAudio>(), static_cast<Korvane::Interactor::IPlayAudio*>(audio));
    EXPECT_NE(app.TryGet<Korvane::Gateway::IAudioConfigurationGateway>(), nullptr);
    EXPECT_NE(app.TryGet<Korvane::Entity::AnimationConfig>(), nullptr);
    EXPECT_NE(app.TryGet<Korvane::Entity::SpriteConfig>(), nullptr);
    EXPECT_NE(app.TryGet<Korvane::Interactor::ApplicationSettings>(), nullptr) << client.logs.AllText();
    // The constant is cast to size_t so that the comparison does not mix signed and unsigned
    // numbers.
    EXPECT_EQ(audio->AudioSources().size(), static_cast<size_t>(Korvane::Scenes::PersistentRoot::AudioSources));

    SceneContext* boot = ContextOf(ClientScenes::Boot);
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->IsBuilt());
    EXPECT_FALSE(toast->IsToastShown());
    EXPECT_FALSE(dialog->IsShown());
    // The alert belongs to the fixture and was bound as an instance before any scene existed. The
    // equality shows that the panel in the scenes has become the presenter of that same object.
    EXPECT_EQ(client.alert.Presenter(), client.scenes.FindObjectOfType<NativeAlertPanel>());
}

// Checks the bindings in three ways: the log has no complaint, each type listed in the installers'
// rows is among the container's names, and selected classes give one instance under class and
// interface alike. It then repeats the log check with "Dashboard" loaded.
TEST_F(ClientScenesTest, BootResolvesEveryBoundUseCaseAndGatewayWithNothingMissing) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    ASSERT_TRUE(client.App().IsBuilt()) << client.logs.AllText();
    ASSERT_NE(ContextOf(ClientScenes::Boot), nullptr);
    EXPECT_TRUE(ContextOf(ClientScenes::Boot)->IsBuilt());
    EXPECT_FALSE(client.logs.Contains("missing binding")) << client.logs.AllText();

    Engine::Container& app = client.App();
    const std::vector<std::string> names = app.BindingNames();
    // The expected names come from the installers' own rows, so a row added there is covered here
    // without a change to this test. The message prints the type that was not found.
    for (const auto& rows : {Korvane::Delivery::Installers::ProjectInstaller::Rows(),
                             Korvane::Delivery::Installers::ProjectInstallerServer::Rows()}) {
        for (const auto& type : Korvane::Delivery::Installers::BoundTypes(rows)) {
            EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;
        }
    }
    namespace G = Korvane::Gateway;
    namespace I = Korvane::Interactor;
    namespace Hub = Korvane::Gateway::Communication::MicroServices;
    namespace IHub = Korvane::Interactor::Communication::MicroServices;
    // Being bound is not enough for these classes. If class and interface gave two objects, state
    // kept in one would be invisible to users of the other.
    ExpectOneInstanceUnder<G::UserServerGateway, G::IUserGateway>(app);
    ExpectOneInstanceUnder<G::AccountServerGateway, G::IAccountGateway>(app);
    ExpectOneInstanceUnder<G::AccountSettingsServerGateway, G::IAccountSettingsGateway>(app);
    ExpectOneInstanceUnder<G::AvatarServerGateway, G::IAvatarGateway>(app);
    ExpectOneInstanceUnder<G::ServerConfigServerGateway, G::IServerConfigGateway>(app);
    ExpectOneInstanceUnder<G::CheckConnectionServerGateway, G::ICheckConnectionGateway>(app);
    ExpectOneInstanceUnder<G::ActiveGameInfoGateway, I::IActiveGameInfoGateway>(app);
    ExpectOneInstanceUnder<Hub::LobbyServiceGateway, IHub::ILobbyServiceGateway>(app);
    ExpectOneInstanceUnder<Hub::MatchServiceGateway, IHub::IMatchServiceGateway>(app);
    ExpectOneInstanceUnder<Hub::NotificationServiceGateway, IHub::INotificationServiceGateway>(app);
    ExpectOneInstanceUnder<Hub::GameStatusServiceGateway, Hub::IGameStatusServiceGateway>(app);
    ExpectOneInstanceUnder<I::Tracking::Telemetry::RegisterTelemetryProperty,
                           I::Tracking::Telemetry::IRegisterTelemetryProperty>(app);
    // Resolving the hub gateways above must not open a connection by itself, so the count is read
    // after them.
    EXPECT_EQ(client.services.hubs.Count(), 0u) << "no hub connects before a user is signed in";

    client.scenes.LoadScene(ClientScenes::Dashboard);
    client.loop.Frames(2);
    SceneContext* dashboard = ContextOf(ClientScenes::Dashboard);
    ASSERT_NE(dashboard, nullptr);
    EXPECT_TRUE(dashboard->IsBuilt()) << client.logs.AllText();
    // Asks for a binding in the scene's own container, since resolving the type would not tell
    // which container supplied it.
    EXPECT_TRUE(dashboard->GetContainer().HasOwnBinding(typeid(I::RefreshAccountDataOnDashLoad)));
    // The captured log still holds the lines from "Boot", so this search covers both loads.
    EXPECT_FALSE(client.logs.Contains("missing binding")) << client.logs.AllText();
}

// Walks through "Boot", "Dashboard", "Game" and "Boot" again, with one handle on the first project
// context that has to stay alive throughout.
TEST_F(ClientScenesTest, SceneChangesReplaceOnlyTheSceneContainers) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    // A watch handle can be asked whether its object still exists. A raw pointer could not be used
    // for that, because it would dangle once the object was destroyed.
    auto project = ProjectContext::Current()->Watch();

    client.scenes.LoadScene(ClientScenes::Dashboard);
    client.loop.Frames(2);
    EXPECT_EQ(ContextOf(ClientScenes::Boot), nullptr);
    ASSERT_NE(ContextOf(ClientScenes::Dashboard), nullptr);
    EXPECT_TRUE(ContextOf(ClientScenes::Dashboard)->IsBuilt());

    client.scenes.LoadScene(ClientScenes::Game);
    client.loop.Frames(2);
    SceneContext* game = ContextOf(ClientScenes::Game);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsBuilt());
    EXPECT_TRUE(game->GetContainer().HasOwnBinding(typeid(Korvane::Entity::AudioGameConfig)));
    auto* sprites = game->GetContainer().TryGet<Korvane::Entity::GameSpriteConfig>();
    // Asserted first because the next line calls through the pointer. Fetching a hand then shows
    // that the config also holds pictures, which a successful lookup alone would not prove.
    ASSERT_NE(sprites, nullptr);
    EXPECT_NE(sprites->GetHand(Korvane::Entity::Gameplay::MoveType::Paper, 5), nullptr);
    EXPECT_TRUE(project.Alive()) << "the app-wide container stays";

    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    EXPECT_TRUE(project.Alive()) << "loading Boot again at the end of a contest is no reboot";
}

// The counterpart of the scene-change test: here the persistent objects are destroyed as well, so
// the same "Boot" load must produce a new root instead of keeping the old one.
TEST_F(ClientScenesTest, ASoftRebootBuildsTheRootAndItsContainerAnew) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    // Both handles are taken before the reboot, as the old objects can no longer be found
    // afterwards.
    auto oldProject = ProjectContext::Current()->Watch();
    auto oldToast = client.scenes.FindObjectOfType<ToastView>()->Watch();

    client.SoftReboot();
    EXPECT_FALSE(oldProject.Alive());
    EXPECT_FALSE(oldToast.Alive());
    ASSERT_NE(ProjectContext::Current(), nullptr);
    auto* toast = client.scenes.FindObjectOfType<ToastView>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(&client.App().Get<Korvane::Interactor::IShowToast>(), static_cast<Korvane::Interactor::IShowToast*>(toast));
    // Exactly one toast may exist. A leftover from before the reboot would make the count 2, and
    // FindObjectOfType could then return either of them.
    EXPECT_EQ(client.scenes.FindObjectsOfType<ToastView>().size(), 1u);
}

// Passes false and no text to the toast interface and expects the dialog to open in its place,
// with the toast itself staying hidden.
TEST_F(ClientScenesTest, ANegativeToastWithoutTextOpensTheAppDialog) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    client.App().Get<Korvane::Interactor::IShowToast>().Show(false, std::nullopt);
    auto* dialog = client.scenes.FindObjectOfType<DialogView>();
    // No frame runs between the call and this check, so the dialog has to be open by the time Show
    // returns.
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->titleText->GetText(), "Connection error");
    EXPECT_EQ(dialog->buttonText->GetText(), "Try again");
    EXPECT_FALSE(client.scenes.FindObjectOfType<ToastView>()->IsToastShown());
}

// Takes the same route to the dialog as the test above, then clicks its button and expects the
// reboot to come from the app itself, without the fixture's SoftReboot.
TEST_F(ClientScenesTest, TryAgainInTheConnectionDialogRebootsIntoAFreshBoot) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    auto oldProject = ProjectContext::Current()->Watch();
    client.App().Get<Korvane::Interactor::IShowToast>().Show(false, std::nullopt);
    client.scenes.FindObjectOfType<DialogView>()->OnClick();
    // The click is followed by frames because the old objects have to go and "Boot" has to load
    // and build again before the checks below.
    client.loop.Frames(3);

    EXPECT_FALSE(oldProject.Alive());
    ASSERT_NE(ProjectContext::Current(), nullptr);
    EXPECT_TRUE(client.App().IsBuilt());
    EXPECT_TRUE(client.scenes.IsLoaded(ClientScenes::Boot));
    EXPECT_FALSE(client.scenes.FindObjectOfType<DialogView>()->IsShown());
    // The preferences belong to the fixture and so outlive the reboot. The search includes the
    // quotation marks, so a longer text that merely contains the word does not match.
    EXPECT_NE(client.preferences.GetString("reportQueue").find("\"Reboot\""), std::string::npos);
}

// Shows and closes one dialog, then reads the stored queue as plain text to see both events in it
// and the token's value absent.
TEST_F(ClientScenesTest, DialogsShownAndHiddenWaitInTheStoredQueueWithoutCredentials) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    auto& dialog = client.App().Get<Korvane::Interactor::IShowDialog>();
    // The message carries a token in its query string, while the title has none. The title must
    // turn up in the queue, and the token's value must not.
    dialog.Show("Server error", "GET /game?access_token=t0ps3cr3t failed", "Ok", nullptr, true);
    client.scenes.FindObjectOfType<DialogView>()->OnClick();

    const std::string queue = client.preferences.GetString("reportQueue");
    EXPECT_NE(queue.find("ShowPopUp: Server error"), std::string::npos) << queue;
    EXPECT_NE(queue.find("HidePopUp"), std::string::npos);
    EXPECT_EQ(queue.find("t0ps3cr3t"), std::string::npos);
}

// Answers three confirmations in three ways, by the positive button, the negative button and a
// press outside, and collects what each callback receives.
TEST_F(ClientScenesTest, TheDesktopAlertAsksThroughItsPanelAndAnswersTheDialog) {
    client.scenes.LoadScene(ClientScenes::Boot);
    client.loop.Frames(2);
    // Declared before the callbacks that capture it by reference, and filled in the order of the
    // answers.
    std::vector<bool> answers;
    auto& dialog = client.App().Get<Korvane::Interactor::IShowDialog>();
    auto* panel = client.scenes.FindObjectOfType<NativeAlertPanel>();

    dialog.AskConfirmation("Attention", "Do you want to log out?", "Log Out",
                           [&](bool cancelled) { answers.push_back(cancelled); });
    ASSERT_TRUE(panel->IsPresenting());
    EXPECT_EQ(panel->positiveText->GetText(), "Log Out");
    EXPECT_EQ(panel->negativeText->GetText(), "Cancel");
    panel->positiveButton->Press();
    // The panel must have closed before the next question, since the same panel object presents
    // all three.
    EXPECT_FALSE(panel->IsPresenting());

    dialog.AskConfirmation("", "Leave the club?", "Leave", [&](bool cancelled) { answers.push_back(cancelled); });
    panel->negativeButton->Press();
    dialog.AskConfirmation("", "Delete?", "Delete", [&](bool cancelled) { answers.push_back(cancelled); });
    panel->outside->Press();
    // The callback's argument means "cancelled": Log Out gives false, the negative button true,
    // and the press outside counts as a cancel and gives true. Comparing the whole vector also
    // shows that each callback ran exactly once.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace SceneTests
