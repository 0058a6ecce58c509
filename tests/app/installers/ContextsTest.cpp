/*
 * Checks how the app-wide container and the scene containers are built, nested and torn down. Most
 * of the small classes write a line to a shared journal when they are created, injected,
 * initialised or disposed, and the tests compare that journal with an exact sequence. Loading a
 * scene first builds the app-wide root from the registered prefab if there is none, then the
 * scene's own container, which falls back to the app-wide one for what it does not bind. The
 * second fixture replaces the small classes with the real app-wide tables, which need a built
 * platform container before the root exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/installers/ApiTestInstaller.h"
#include "app/installers/GameToolsInstaller.h"
#include "app/installers/NotificationsInstaller.h"
#include "app/installers/ProjectConfigurationInstaller.h"
#include "app/installers/ProjectInstaller.h"
#include "app/installers/ProjectInstallerServer.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "engine/scene/Prefab.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/installers/SceneContext.h"
#include "frame/gateway/AudioConfigurationGateway.h"
#include "tests/app/installers/PlatformServices.h"
#include "tests/frame/views/FrameScene.h"

namespace {

using namespace Korvane::Delivery::Installers;
using Journal = std::vector<std::string>;
// Global because the containers construct the noting classes themselves, which leaves no way to
// hand them a log. ContextsTest points it at its own log for the length of a test.
Journal* journal = nullptr;

void Note(const std::string& line) {
    // With no journal set the line is dropped, so objects destroyed after TearDown can still call
    // this.
    if (journal) journal->push_back(line);
}

// An app-wide signal and a gateway class that a scene binds again.
struct AppSignal final {
    AppSignal() { Note("new AppSignal"); }
    Engine::Subject<Engine::Unit> signal;
};
struct IGamesGateway {
    virtual ~IGamesGateway() = default;
};
struct GamesGateway final : IGamesGateway, Engine::Disposable {
    // Both the app-wide and the dashboard installer bind this class, so a journal can hold the
    // line twice; which container made the instance shows from its position.
    GamesGateway() { Note("new GamesGateway"); }
    void Dispose() override { Note("dispose GamesGateway"); }
};
// An app-wide single that uses the gateway: it must keep the app-wide instance.
struct UpcomingGame final : Engine::Initializable, Engine::Disposable {
    UpcomingGame() { Note("new UpcomingGame"); }
    // Keeps the address of the instance its own container resolves. This single is bound app-wide,
    // so a scene that binds the interface again must not change what is stored here.
    void Inject(Engine::Resolver& r) { gateway = &r.Get<IGamesGateway>(); }
    void Initialize() override { Note("init UpcomingGame"); }
    void Dispose() override { Note("dispose UpcomingGame"); }
    IGamesGateway* gateway = nullptr;
};
// A scene single listening to the app-wide signal.
template <int N>
struct Listener final : Engine::Initializable, Engine::Disposable {
    Listener() { Note("new " + Name()); }
    static std::string Name() { return "Listener" + std::to_string(N); }
    void Inject(Engine::Resolver& r) { app = &r.Get<AppSignal>(); }
    void Initialize() override {
        Note("init " + Name());
        // The signal belongs to the app-wide container and outlives the scene, so the subscription
        // is tied to this object's own collection to be ended with it.
        app->signal.Subscribe([] { Note("heard by " + Name()); }).AddTo(subscriptions);
    }
    void Dispose() override {
        Note("dispose " + Name());
        // Without this the signal would still call the handler after a scene change, and "heard by
        // Listener1" would turn up once Play is loaded.
        subscriptions.Dispose();
    }
    AppSignal* app = nullptr;
    Engine::CompositeDisposable subscriptions;
};

class AppInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& c) override {
        // The journals expect singles to be created in the order they are bound, so moving these
        // lines changes the expected sequences below.
        c.BindSingle<AppSignal>();
        c.BindSingle<GamesGateway, IGamesGateway>();
        c.BindSingle<UpcomingGame>();
    }
};
class DashInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& c) override {
        // The same interface as in AppInstaller, bound again to give this scene a second instance
        // that hides the app-wide one inside the scene.
        c.BindSingle<GamesGateway, IGamesGateway>();
        c.BindSingle<Listener<1>>();
    }
};
class PlayInstaller final : public MonoInstaller {
public:
    // Binds no gateway, so a screen in this scene gets the app-wide one, and loading the scene
    // adds no "new GamesGateway" line.
    void InstallBindings(Engine::Container& c) override { c.BindSingle<Listener<2>>(); }
};

// A screen component that receives its collaborators from its scene's container.
class GamesScreen final : public Engine::Component {
public:
    void Inject(Engine::Resolver& r) override {
        gateway = &r.Get<IGamesGateway>();
        // No scene installer here binds UpcomingGame, so this has to come from the app-wide
        // container even when the gateway above came from the scene.
        upcoming = &r.Get<UpcomingGame>();
    }
    IGamesGateway* gateway = nullptr;
    UpcomingGame* upcoming = nullptr;
};

// An object of the root or of a scene that notes its injection and its waking, by its object's name.
class NotingObject final : public Engine::Component {
public:
    void Inject(Engine::Resolver& r) override {
        // The result is dropped on purpose: the call shows that the single can already be resolved
        // while objects are injected, which is before its Initialize has run.
        r.Get<UpcomingGame>();
        Note("inject " + Name());
    }
    void Awake() override { Note("awake " + Name()); }
};

// Puts the installer on the context's own object and adds one screen as a separate object, which
// shows that injection reaches objects other than the context.
template <class Installer>
void BuildScene(Engine::Scene& scene) {
    auto& context = SceneContext::Create(scene);
    context.Object().AddComponent<Installer>();
    Engine::GameObject::Create("Screen").AddComponent<GamesScreen>();
}

class ContextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &log;
        // Set before any scene loads, because the first load builds the root from this prefab. A
        // test that wants another root replaces it before loading.
        ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain,
                                                         [](Engine::GameObject& root) {
                                                             root.AddComponent<ProjectContext>();
                                                             root.AddComponent<AppInstaller>();
                                                         }));
        frame.Register("Dash", BuildScene<DashInstaller>);
        frame.Register("Play", BuildScene<PlayInstaller>);
        frame.Register("Tools", [](Engine::Scene& scene) {
            auto& context = SceneContext::Create(scene);
            context.Object().AddComponent<GameToolsInstaller>();
            context.Object().AddComponent<ApiTestInstaller>();
        });
    }
    // Runs before the members are destroyed, so what the frame disposes on its way out is no
    // longer noted.
    void TearDown() override { journal = nullptr; }

    // Needs a loaded scene that holds a GamesScreen, because the search result is dereferenced
    // directly. Tools has none.
    GamesScreen& Screen() { return *frame.scenes.FindObjectOfType<GamesScreen>(); }
    Engine::Container& App() { return ProjectContext::Current()->GetContainer(); }

    Journal log;
    FrameTests::FrameScene frame;
};

TEST_F(ContextsTest, AppWideContainerIsBuiltFirstAndInitialisesBeforeTheScene) {
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);

    ASSERT_NE(ProjectContext::Current(), nullptr);
    // The first four lines are the app-wide container from creation to initialisation; the
    // remaining three belong to the scene. "init UpcomingGame" stands before the second "new
    // GamesGateway", so app-wide singles are ready before a scene single is even created.
    EXPECT_EQ(log, (Journal{"new AppSignal", "new GamesGateway", "new UpcomingGame", "init UpcomingGame",
                            "new GamesGateway", "new Listener1", "init Listener1"}));
    // Living in the persistent scene is what lets the root survive a scene change.
    EXPECT_EQ(ProjectContext::Current()->Object().GetScene(), &frame.scenes.PersistentScene());
}

TEST_F(ContextsTest, InitialiseStepsRunOnceTheObjectsOfTheRootAndOfTheSceneAreInjected) {
    // Replaces the prefab from SetUp with one that has a noting child. No scene has loaded yet, so
    // no root was built from the earlier one.
    ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain,
                                                     [](Engine::GameObject& root) {
                                                         root.AddComponent<ProjectContext>();
                                                         root.AddComponent<AppInstaller>();
                                                         root.CreateChild("RootView").AddComponent<NotingObject>();
                                                     }));
    frame.Register("Noted", [](Engine::Scene& scene) {
        auto& context = SceneContext::Create(scene);
        context.Object().AddComponent<DashInstaller>();
        Engine::GameObject::Create("Screen").AddComponent<NotingObject>();
    });
    frame.scenes.LoadScene("Noted");
    frame.loop.Frames(1);

    // In both containers the order is create, inject the objects, initialise. The two awake lines
    // come last, so a component's Awake can count on initialised singles, while its Inject can
    // not.
    EXPECT_EQ(log, (Journal{"new AppSignal", "new GamesGateway", "new UpcomingGame", "inject RootView",
                            "init UpcomingGame", "new GamesGateway", "new Listener1", "inject Screen",
                            "init Listener1", "awake RootView", "awake Screen"}));
}

TEST_F(ContextsTest, SceneBindingWinsInsideTheSceneWhileAppWideObjectsKeepTheirs) {
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);

    GamesScreen& screen = Screen();
    IGamesGateway* appWide = &App().Get<IGamesGateway>();
    ASSERT_NE(screen.gateway, nullptr);
    EXPECT_NE(screen.gateway, appWide) << "the scene's own instance";
    // UpcomingGame was reached through the scene's container, yet its gateway is the app-wide one:
    // a single is injected by the container that binds it, not by the one that asks for it.
    EXPECT_EQ(screen.upcoming->gateway, appWide) << "the app-wide single keeps the app-wide instance";
}

TEST_F(ContextsTest, SceneChangeDisposesTheOldSinglesBeforeCreatingTheNewAndKeepsTheAppWideOnes) {
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);
    auto* appContext = ProjectContext::Current();
    log.clear();

    frame.scenes.LoadScene("Play");
    frame.loop.Frames(1);
    // Disposal runs in reverse order of creation: Listener1 was created after the gateway and goes
    // first. That order lets a single still use what was made before it while it shuts down.
    EXPECT_EQ(log, (Journal{"dispose Listener1", "dispose GamesGateway", "new Listener2", "init Listener2"}));
    EXPECT_EQ(ProjectContext::Current(), appContext);

    log.clear();
    // Fired after the scene change, so an old subscription left on the signal would add a second
    // line.
    App().Get<AppSignal>().signal.OnNext();
    EXPECT_EQ(log, (Journal{"heard by Listener2"})) << "a disposed single hears nothing any more";
}

TEST_F(ContextsTest, DestroyingThePersistentRootDisposesEverythingAndTheNextSceneBuildsAnew) {
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);
    // Taken as a watch and not as a plain pointer, because a new context could be given the
    // address of the old one and would then look the same.
    auto oldContext = ProjectContext::Current()->Watch();
    log.clear();

    // What the soft reboot does: every object goes, the persistent root included, then a scene loads alone.
    for (Engine::GameObject* object : frame.scenes.AllActiveObjects()) Engine::GameObject::Destroy(object);
    // The scene's singles go first and the app-wide ones after them, both in reverse order, which
    // is why the gateway line appears twice. AppSignal is not disposable and leaves no line.
    EXPECT_EQ(log, (Journal{"dispose Listener1", "dispose GamesGateway", "dispose UpcomingGame",
                            "dispose GamesGateway"}));
    EXPECT_EQ(ProjectContext::Current(), nullptr);

    log.clear();
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);
    EXPECT_FALSE(oldContext.Alive());
    ASSERT_NE(ProjectContext::Current(), nullptr);
    // The first line being the app-wide signal shows that the whole root was rebuilt, and not just
    // the scene's container.
    EXPECT_EQ(log.front(), "new AppSignal");
    EXPECT_EQ(Screen().upcoming->gateway, &App().Get<IGamesGateway>());
}

TEST_F(ContextsTest, DeveloperInstallersBindNothing) {
    frame.scenes.LoadScene("Tools");
    frame.loop.Frames(1);
    auto* scene = frame.scenes.GetScene("Tools");
    ASSERT_NE(scene, nullptr);
    SceneContext* context = SceneContext::Of(*scene);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->IsBuilt());
    // Checked together with IsBuilt: an empty list alone could also mean that the installers had
    // not run yet.
    EXPECT_TRUE(context->GetContainer().BindingNames().empty());
}

TEST_F(ContextsTest, ViewSceneObjectsAreInjectedFromTheSceneTheyJoin) {
    frame.Register("Overlay", [](Engine::Scene& scene) {
        // Overlay creates no context of its own. Its objects are injected from the scene already
        // loaded, so they share that scene's instances.
        SceneContext::InjectFromHostScene(scene);
        Engine::GameObject::Create("Overlay screen").AddComponent<GamesScreen>();
    });
    frame.scenes.LoadScene("Dash");
    frame.loop.Frames(1);
    // Read while the dashboard's screen is the one GamesScreen there is; after the overlay has
    // joined, a search finds two.
    IGamesGateway* sceneGateway = Screen().gateway;

    frame.scenes.LoadSceneAsync("Overlay");
    frame.loop.Frames(3);
    auto screens = frame.scenes.FindObjectsOfType<GamesScreen>();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1]->gateway, sceneGateway);
}

// The real app-wide tables with the root's view objects.
class FakeToast final : public Engine::Component, public Korvane::Interactor::IShowToast {
public:
    void Show(bool, const std::optional<std::string>&) override {}
    void ShowWithIcon(bool, Korvane::Entity::ToastIcon, const std::optional<std::string>&) override {}
    void ShowServerError(const std::optional<std::string>&) override {}
    void ShowForDebug(bool, const std::optional<std::string>&) override {}
};

// Being both a component and the interface lets it sit on a child of the root and be bound as the
// dialog. The callbacks are dropped, so a flow waiting for an answer would not go on.
class FakeDialog final : public Engine::Component, public Korvane::Interactor::IShowDialog {
public:
    void Show(const std::string&, const std::string&, const std::string&, std::function<void()>, bool) override {}
    void ShowWithSpinner(const std::string&, const std::string&, const std::string&, std::function<void()>) override {}
    void ShowOnlySpinner(const std::string&, const std::string&) override {}
    void HideShownWithSpinner() override {}
    void AskConfirmation(const std::string&, const std::string&, const std::string&,
                         std::function<void(bool)>) override {}
};

// The platform of the app's run: the frame's preferences and HTTP client, then the clock, hubs and network.
class ApplicationWideTest : public ::testing::Test {
protected:
    ApplicationWideTest() {
        services.BindTo(platform, frame.loop.Clock());
        // The platform container is built and registered here, ahead of any root, because the
        // app-wide singles resolve their clock, hubs and network from it.
        platform.Build();
        ProjectContext::SetPlatformContainer(&platform);
    }
    void TearDown() override {
        // The app-wide singles use the services: the root and its container end while they live.
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(frame.scenes.PersistentScene().RootObjects())) {
            // The loop walks a copy of the root list, so a root leaving the scene while it is
            // destroyed does not disturb the iteration.
            root->Destroy();
        }
        frame.scenes.LateUpdate();
    }
    static void BuildRoot(Engine::GameObject& root, bool withToast) {
        auto& context = root.AddComponent<ProjectContext>();
        auto& installer = root.AddComponent<ProjectInstaller>();
        root.AddComponent<NotificationsInstaller>();
        installer.playAudio = &root.CreateChild("PlayAudio").AddComponent<Korvane::Delivery::PlayAudio>();
        // Without the toast the installer's field stays unset, which the first test uses to check
        // that the view is left out of the container and reported in the log.
        if (withToast) installer.toastView = &root.CreateChild("ToastView").AddComponent<FakeToast>();
        installer.dialogView = &root.CreateChild("DialogView").AddComponent<FakeDialog>();
        auto configuration = std::make_shared<ProjectConfigurationInstaller>();
        auto settings = Korvane::Interactor::ApplicationSettings::Load(KORVANE_SOURCE_DIR "/config/settings.json");
        configuration->applicationSettings = std::make_shared<Korvane::Interactor::ApplicationSettings>(
            settings.value_or(Korvane::Interactor::ApplicationSettings{}));
        configuration->animationConfig = std::make_shared<Korvane::Entity::AnimationConfig>();
        configuration->audioConfig = std::make_shared<Korvane::Entity::AudioConfig>();
        configuration->spriteConfig = std::make_shared<Korvane::Entity::SpriteConfig>();
        context.AddAssetInstaller(configuration);
    }
    // Members are destroyed in reverse order: the platform container first, then the frame it
    // refers to, then the services bound in it. Declaring them in another order would leave the
    // container holding dead objects.
    InstallerTests::PlatformServices services;
    FrameTests::FrameScene frame;
    Engine::Container platform{"Services", &frame.platform};
};

TEST_F(ApplicationWideTest, ContainerHoldsTheTablesInOrderThenNotificationsThenConfiguration) {
    ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain,
                                                     [](Engine::GameObject& root) { BuildRoot(root, false); }));
    Engine::Container& app = ProjectContext::Ensure().GetContainer();

    // The expected names are taken from the tables themselves, so this test covers the order in
    // which the tables reach the container; their contents are checked in BindingTablesTest.
    std::vector<std::string> expected = BoundTypes(ProjectInstaller::Rows());
    for (auto& name : BoundTypes(ProjectInstallerServer::Rows())) expected.push_back(name);
    for (auto name : {"IPlayAudio", "IShowDialog"}) expected.push_back(name);  // no toast object was set
    for (auto& name : BoundTypes(NotificationsInstaller::Rows())) expected.push_back(name);
    ProjectConfigurationInstaller configuration;
    for (auto& name : BoundTypes(configuration.Rows())) expected.push_back(name);
    EXPECT_EQ(app.BindingNames(), expected);
    EXPECT_TRUE(app.IsBuilt()) << frame.logs.AllText();
    EXPECT_TRUE(frame.logs.Contains("[ProjectInstaller] No object was set for IShowToast"));
}

TEST_F(ApplicationWideTest, AudioSettingsGatewayIsCreatedOnceAtTheAudioPlayersInjection) {
    // Stored before the root is built, because the player reads its switch during injection. The 0
    // is what makes IsMusicActive false below.
    frame.preferences.SetInt("IsMusicActive", 0);
    ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain,
                                                     [](Engine::GameObject& root) { BuildRoot(root, true); }));
    Engine::Container& app = ProjectContext::Ensure().GetContainer();
    auto* audio = frame.scenes.FindObjectOfType<Korvane::Delivery::PlayAudio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->IsMusicActive()) << "the player reads the stored switch through the gateway";

    auto& byInterface = app.Get<Korvane::Gateway::IAudioConfigurationGateway>();
    auto& byClass = app.Get<Korvane::Gateway::AudioConfigurationGateway>();
    // The cast turns the class pointer into its interface part before comparing, so the check is
    // that both bindings lead to one object and not to two copies.
    EXPECT_EQ(&byInterface, static_cast<Korvane::Gateway::IAudioConfigurationGateway*>(&byClass));
    EXPECT_EQ(&byInterface.GetConfiguration(), &app.Get<Korvane::Gateway::IAudioConfigurationGateway>().GetConfiguration());
    // The binding must hand out the component placed on the root's child, not a newly created
    // player.
    EXPECT_EQ(&app.Get<Korvane::Interactor::IPlayAudio>(), static_cast<Korvane::Interactor::IPlayAudio*>(audio));
}

}  // namespace
