/*
 * Tests the dependency container by letting small types write each life-cycle step into a shared
 * journal, then comparing that journal with the expected order. A single is created, injected and
 * set up, then initialised, and at the container's end disposed. The fixture must have set the
 * journal before a journaling type is constructed. Other tests compare addresses to show which
 * instance a resolution returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "tests/support/LogCapture.h"

namespace {

// Points at the running test's log. The types below write through it unchecked, so they may be
// created only between SetUp and TearDown.
std::vector<std::string>* journal = nullptr;

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Name() const = 0;
};
struct IOther {
    virtual ~IOther() = default;
};

// IOther is the first base, so the IGreeter part normally lies at another address than the object.
// A container that handed out the raw object address for each interface would return a wrong
// pointer.
struct Greeter final : IOther, IGreeter, Engine::Initializable, Engine::Disposable {
    Greeter() { journal->push_back("new Greeter"); }
    void Inject(Engine::Resolver&) { journal->push_back("inject Greeter"); }
    void OnInjected() { journal->push_back("setup Greeter"); }
    void Initialize() override { journal->push_back("init Greeter"); }
    void Dispose() override { journal->push_back("dispose Greeter"); }
    std::string Name() const override { return "greeter"; }
};

struct User final : Engine::Initializable, Engine::Disposable {
    User() { journal->push_back("new User"); }
    void Inject(Engine::Resolver& r) {
        // Resolving comes before the journal entry, so everything done to the greeter is logged
        // ahead of "inject User".
        greeter = &r.Get<IGreeter>();
        journal->push_back("inject User");
    }
    void OnInjected() { journal->push_back("setup User"); }
    // Uses the greeter, so it works only if injection has finished before Initialize is called.
    void Initialize() override { journal->push_back("init User " + greeter->Name()); }
    void Dispose() override { journal->push_back("dispose User"); }
    IGreeter* greeter = nullptr;
};

// Has neither Inject nor OnInjected, so the container must accept types that lack them.
struct Lazy final : Engine::Initializable {
    Lazy() { journal->push_back("new Lazy"); }
    void Initialize() override { journal->push_back("init Lazy"); }
};

// Two singles that hold each other.
struct B;
struct A final {
    void Inject(Engine::Resolver& r);
    B* b = nullptr;
};
struct B final {
    void Inject(Engine::Resolver& r) { a = &r.Get<A>(); }
    A* a = nullptr;
};
// Defined after B, so that B is a complete type where it is resolved.
void A::Inject(Engine::Resolver& r) { b = &r.Get<B>(); }

// The test that uses this type binds no IOther, so the resolution has to fail.
struct NeedsMissing final {
    void Inject(Engine::Resolver& r) { r.Get<IOther>(); }
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ContainerTest, ANeededSingleIsSetUpBeforeTheOneThatNeedsItAndInitialisesInBindingOrder) {
    {
        // The inner block destroys the container before the log is compared, which adds the
        // dispose entries. They come in reverse order of binding: Greeter, then User.
        Engine::Container c("app");
        c.BindSingle<User>();
        c.BindSingle<Greeter, IGreeter, IOther>();
        // Build returns an error that is empty on success, so false is the good outcome.
        ASSERT_FALSE(c.Build());
        // The static_cast moves the pointer to the interface part of the object, so equality
        // proves that both resolutions lead to the same single.
        EXPECT_EQ(&c.Get<IGreeter>(), static_cast<IGreeter*>(&c.Get<Greeter>()));
        EXPECT_EQ(&c.Get<IOther>(), static_cast<IOther*>(&c.Get<Greeter>()));
        EXPECT_EQ(c.BindingNames(), (std::vector<std::string>{"User", "Greeter"}));
    }
    // The greeter, bound after the user, is created, injected and set up at the user's resolution of it.
    EXPECT_EQ(log, (std::vector<std::string>{"new User", "new Greeter", "inject Greeter", "setup Greeter",
                                             "inject User", "setup User", "init User greeter", "init Greeter",
                                             "dispose Greeter", "dispose User"}));
}

TEST_F(ContainerTest, InitialiseStepsWaitForTheOwnersObjects) {
    Engine::Container c("scene");
    c.BindSingle<Greeter, IGreeter>();
    c.BindLazySingle<Lazy>();
    ASSERT_FALSE(c.CreateAndInject());
    User screen;  // an object of the scene, injected by the container's owner between the two steps
    c.InjectObject(screen);
    // Resolved before Initialize, so the lazy single is created now but its init step waits and
    // runs after the greeter's.
    c.Get<Lazy>();
    EXPECT_FALSE(c.IsInitialized());
    c.Initialize();
    // The second call must add nothing to the log.
    c.Initialize();
    // There is no "init User": an object passed to InjectObject is injected and set up, but its
    // Initialize is not called by the container.
    EXPECT_EQ(log, (std::vector<std::string>{"new Greeter", "inject Greeter", "setup Greeter", "new User",
                                             "inject User", "setup User", "new Lazy", "init Greeter",
                                             "init Lazy"}));
    EXPECT_TRUE(c.IsInitialized());
}

TEST_F(ContainerTest, LazySingleIsCreatedOnceOnFirstResolution) {
    Engine::Container c("app");
    c.BindLazySingle<Lazy>();
    ASSERT_FALSE(c.Build());
    EXPECT_TRUE(log.empty());
    Lazy& first = c.Get<Lazy>();
    Lazy& second = c.Get<Lazy>();
    EXPECT_EQ(&first, &second);
    // The container was already initialised when the lazy single was first resolved, so its init
    // step follows its creation at once, and only one time.
    EXPECT_EQ(log, (std::vector<std::string>{"new Lazy", "init Lazy"}));
}

TEST_F(ContainerTest, ChildResolvesOwnBindingFirstThenParent) {
    Engine::Container app("app");
    app.BindSingle<Greeter, IGreeter>();
    ASSERT_FALSE(app.Build());
    // The child keeps a link to its parent, so the parent is declared first and destroyed last.
    Engine::Container scene("scene", &app);
    scene.BindSingle<User>();
    scene.BindSingle<Greeter, IGreeter>();  // the scene's own instance wins inside the scene
    ASSERT_FALSE(scene.Build());
    // The user is bound before the scene's greeter, yet gets that one: the child's own bindings
    // are searched before the parent's, whatever their order.
    EXPECT_EQ(scene.Get<User>().greeter, &scene.Get<IGreeter>());
    EXPECT_NE(&scene.Get<IGreeter>(), &app.Get<IGreeter>());
}

TEST_F(ContainerTest, CyclicSinglesResolveEachOther) {
    Engine::Container c("app");
    c.BindSingle<A>();
    c.BindSingle<B>();
    // A asks for B while B asks for A. This can end only if an instance is resolvable before its
    // own Inject has returned; otherwise the two would create each other without end.
    ASSERT_FALSE(c.Build());
    EXPECT_EQ(c.Get<A>().b, &c.Get<B>());
    EXPECT_EQ(c.Get<B>().a, &c.Get<A>());
}

TEST_F(ContainerTest, MissingBindingFailsTheBuildNamingTheClass) {
    TestSupport::LogCapture capture;
    Engine::Container c("Boot");
    c.BindSingle<NeedsMissing>();
    auto error = c.Build();
    ASSERT_TRUE(error);
    // The message must name the type that could not be resolved, not just the one that asked for
    // it.
    EXPECT_NE(error->find("IOther"), std::string::npos) << *error;
    EXPECT_TRUE(capture.Contains("IOther"));
}

TEST_F(ContainerTest, InstancesAreResolvableButNeverDisposedAndFactoriesInject) {
    Greeter existing;
    // Drops the "new Greeter" entry of the instance made by the test itself.
    log.clear();
    {
        Engine::Container c("app");
        c.BindInstance<Greeter, IGreeter>(existing);
        c.BindFactory<User>([] { return std::make_unique<User>(); });
        c.BindPool<User>([] { return std::make_unique<User>(); });
        ASSERT_FALSE(c.Build());
        auto made = c.Get<Engine::Factory<User>>().Create();
        // The factory function only constructs a User; the greeter is set because the container's
        // factory injects what the function returns.
        EXPECT_EQ(made->greeter, &existing);
        auto& pool = c.Get<Engine::Pool<User>>();
        User& u = pool.Spawn();
        pool.Despawn(u);
        // A despawned object is handed out again, so the pool still holds one object after two
        // spawns.
        EXPECT_EQ(&pool.Spawn(), &u);
        EXPECT_EQ(pool.Size(), 1u);
    }
    // The container is gone here, while the bound instance still belongs to the test.
    for (auto& line : log) EXPECT_NE(line, "dispose Greeter");
}
