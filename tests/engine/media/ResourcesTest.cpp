/*
 * Tests a registry that maps a path and a type to a loader and keeps what the loader makes. An
 * asset is made on first load, shared by later loads, and dropped by an unload once nobody else
 * holds it. Background loads follow the same path but report through a callback when the main loop
 * runs a frame, so those tests create a loop first and step it by hand.
 */
#include "engine/media/Resources.h"

#include <gtest/gtest.h>

#include "engine/media/Sprite.h"
#include "tests/support/TestLoop.h"

namespace {

using Engine::Resources;
using Engine::Sprite;
using Engine::SpritePtr;
using Engine::Texture;

// Counts in made how often the sprite loader runs, which is how the tests tell a shared asset from
// one made again. The loader captures the fixture, which is fine because the registry is a member
// and goes away with it.
struct Fixture : testing::Test {
    Resources resources;
    int made = 0;

    void SetUp() override {
        resources.Register<const Sprite>("Sprites/Dot", [this] {
            ++made;
            return Sprite::FromTexture(Texture::Create(2, 2), "Dot");
        });
        resources.Register<Texture>("Textures/Plain", [] { return Texture::Create(4, 4); });
    }
};

using ResourcesByPath = Fixture;

TEST_F(ResourcesByPath, LoadsOnceAndServesTheSameAssetUntilUnloaded) {
    SpritePtr a = resources.Load<const Sprite>("Sprites/Dot");
    SpritePtr b = resources.Load<const Sprite>("Sprites/Dot");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    // Registration alone does not run the loader, and the second load reuses the first result, so
    // one run is the total.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a->Name(), "Dot");
}

TEST_F(ResourcesByPath, UnknownPathsAndOtherTypesGiveNothing) {
    EXPECT_FALSE(resources.Load<const Sprite>("Sprites/Missing"));
    // The path exists but was registered for another type, so the lookup gives nothing instead of
    // a wrongly cast pointer.
    EXPECT_FALSE(resources.Load<const Sprite>("Textures/Plain"));  // a texture is not a sprite
    EXPECT_FALSE(resources.Load<Texture>("Sprites/Dot"));
    EXPECT_TRUE(resources.Load<Texture>("Textures/Plain"));
    EXPECT_FALSE(resources.Load<const Sprite>("sprites/dot"));  // paths are exact
}

TEST_F(ResourcesByPath, UnloadReleasesOnlyWhatNothingElseHolds) {
    SpritePtr held = resources.Load<const Sprite>("Sprites/Dot");
    // The returned pointer is dropped at once, which leaves the registry as the only holder of the
    // texture.
    resources.Load<Texture>("Textures/Plain");
    EXPECT_EQ(resources.LoadedCount(), 2u);
    EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);  // the texture nobody holds
    EXPECT_TRUE(resources.IsLoaded("Sprites/Dot"));
    EXPECT_FALSE(resources.IsLoaded("Textures/Plain"));

    // While a screen still shows the sprite, loading it again gives that same object.
    EXPECT_EQ(resources.Load<const Sprite>("Sprites/Dot"), held);
    EXPECT_EQ(made, 1);

    // Releasing the last outside pointer is what makes the sprite unused, so the next unload takes
    // it.
    held.reset();
    EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(resources.IsLoaded("Sprites/Dot"));
    resources.Load<const Sprite>("Sprites/Dot");
    EXPECT_EQ(made, 2);  // made anew after the release
}

TEST_F(ResourcesByPath, BackgroundLoadCompletesOnTheNextFrameAndCanBeCancelled) {
    TestSupport::TestLoop loop;
    SpritePtr got;
    bool called = false;
    resources.LoadAsync<const Sprite>("Sprites/Dot", [&](SpritePtr s) {
        called = true;
        got = std::move(s);
    });
    EXPECT_FALSE(called);
    loop.Frames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(got);

    bool missingCalled = false;
    // Starts out holding a sprite, so the later check proves that the callback really delivered an
    // empty pointer.
    SpritePtr missing = got;
    resources.LoadAsync<const Sprite>("Sprites/Missing", [&](SpritePtr s) {
        missingCalled = true;
        missing = s;
    });
    bool cancelledCalled = false;
    auto cancelled = resources.LoadAsync<const Sprite>("Sprites/Dot", [&](SpritePtr) { cancelledCalled = true; });
    // Cancelling happens before any frame has run, so the callback has had no chance to fire.
    cancelled.Dispose();
    {
        Engine::Lifetime owner;
        // The owner is destroyed at the end of this block, which must cancel the load just as
        // Dispose does.
        resources.LoadAsync<const Sprite>("Sprites/Dot", [&](SpritePtr) { cancelledCalled = true; }, &owner);
    }
    loop.Frames(2);
    EXPECT_TRUE(missingCalled);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(cancelledCalled);
}

TEST(ResourcesLife, ABackgroundLoadOutlivingItsRegistryDoesNothing) {
    TestSupport::TestLoop loop;
    bool called = false;
    {
        Resources resources;
        resources.Register<Texture>("T", [] { return Texture::Create(1, 1); });
        // The registry dies with this load still waiting for a frame. The callback must stay
        // silent, not report an empty texture.
        resources.LoadAsync<Texture>("T", [&](Engine::TexturePtr) { called = true; });
    }
    loop.Frames(2);
    EXPECT_FALSE(called);
}

TEST(ResourcesLoader, AThrowingLoaderGivesNothing) {
    Resources resources;
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit the loader.
    resources.Register<Texture>("Bad", []() -> Engine::TexturePtr { throw std::runtime_error("broken"); });
    EXPECT_FALSE(resources.Load<Texture>("Bad"));
}

}  // namespace
