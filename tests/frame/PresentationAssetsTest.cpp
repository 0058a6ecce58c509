/*
 * Checks the lookups that turn game state into things shown on screen: sprites, avatars, palette
 * colours, the store link and tagged copy. The sprite tests fill the config's lists with generated
 * sprites whose names carry list and index, so one string comparison shows which list was read and
 * at which slot. Many cases sit at the edges, where a lookup falls back to a default, a first
 * entry or a placeholder instead of failing. Each test builds its own config, so none depends on
 * another having run.
 */
#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "frame/entity/AppConfig.h"
#include "frame/entity/ColorSheet.h"
#include "frame/entity/CopyTags.h"
#include "frame/entity/GameSpriteConfig.h"
#include "frame/entity/SpriteConfig.h"
#include "tests/support/FakeUserGateway.h"

namespace {

using namespace Korvane::Entity;
using Gameplay::MoveType;
using Game::TruskHand;

Engine::SpritePtr Named(const std::string& name) {
    return Engine::Sprite::FromTexture(Engine::Texture::Create(2, 2), name);
}

// Names run from 0 to count - 1: Sprites("rock", 6) gives rock0 to rock5.
std::vector<Engine::SpritePtr> Sprites(const std::string& prefix, int count) {
    std::vector<Engine::SpritePtr> out;
    for (int i = 0; i < count; ++i) out.push_back(Named(prefix + std::to_string(i)));
    return out;
}

std::string NameOf(const Engine::SpritePtr& sprite) { return sprite ? sprite->Name() : "<none>"; }

TEST(GameSpriteConfig, HandsByMoveAndColourWithServerValuesChecked) {
    GameSpriteConfig config;
    // Rock is listed twice under different names: a lookup that took the last match would answer
    // second-rock5 instead of rock5.
    config.allHands = {{MoveType::Rock, Sprites("rock", 6)}, {MoveType::Paper, Sprites("paper", 6)},
                       {MoveType::Rock, Sprites("second-rock", 6)}};
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Rock, 5)), "rock5");  // the first entry of the move
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Paper, 2)), "paper2");
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Scissors, 0)), "<none>");
    // A hand colour outside the six falls back to the first, never past the array.
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Rock, 6)), "rock0");
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Rock, -1)), "rock0");
    // Scissors now has an entry but no sprites, so the fallback to the first colour has nothing to
    // return either. The lookup must check for an empty list before it uses index 0.
    config.allHands.push_back({MoveType::Scissors, {}});
    EXPECT_EQ(NameOf(config.GetHand(MoveType::Scissors, 1)), "<none>");
}

TEST(GameSpriteConfig, ChoiceAndHistoryIcons) {
    GameSpriteConfig config;
    config.normalIcons = Sprites("normal", 4);
    config.selectedIcons = Sprites("selected", 3);  // no NoChoice entry
    config.histFirst = Sprites("first", 4);
    config.histSecond = Sprites("second", 4);
    config.histThird = Sprites("third", 4);
    EXPECT_EQ(NameOf(config.NormalIcon(TruskHand::NoChoice)), "normal3");
    // NoChoice stands at index 3, as normal3 above shows, but this list ends at index 2, so the
    // lookup falls back to the first icon.
    EXPECT_EQ(NameOf(config.SelectedIcon(TruskHand::NoChoice)), "selected0");  // the rock icon
    EXPECT_EQ(NameOf(config.SelectedIcon(TruskHand::scissors)), "selected2");
    // The disabled icons were not filled in, so there is no first icon to fall back to.
    EXPECT_EQ(NameOf(config.DisabledIcon(TruskHand::rock)), "<none>");
    struct Case {
        MoveType move;
        int position;
        const char* icon;
    };
    // The position picks the list: 0 the first, 1 the second, and other values, such as 7 or -3,
    // the third. The move picks the slot: Na 0, Paper 2, Scissors 3, and the unknown value 9 slot
    // 0. Slot 2 is paper here but scissors in the choice icons above, so the two kinds of list
    // must not be filled in the same order.
    for (auto c : {Case{MoveType::Paper, 0, "first2"}, Case{MoveType::Paper, 1, "second2"},
                   Case{MoveType::Paper, 2, "third2"}, Case{MoveType::Na, 7, "third0"},
                   Case{MoveType::Scissors, -3, "third3"}, Case{static_cast<MoveType>(9), 0, "first0"}}) {
        EXPECT_EQ(NameOf(config.GetIconByHandAndIndex(c.move, c.position)), c.icon);
    }
}

TEST(SpriteConfig, DefaultAvatarsAndTheUploadForm) {
    SpriteConfig config;
    EXPECT_EQ(config.RandomAvatar(), nullptr);
    EXPECT_EQ(config.GetAvatarByDefaultUrl("x"), nullptr);
    auto a = Engine::Texture::Create(1, 1), b = Engine::Texture::Create(1, 1);
    // With a single avatar the random pick has only one possible result.
    config.defaultAvatars = {a};
    config.defaultAvatarsByUrl = {{"avatar://1", a}, {"avatar://2", b}};
    EXPECT_EQ(config.RandomAvatar(), a);
    EXPECT_EQ(config.GetAvatarByDefaultUrl("avatar://2"), b);
    EXPECT_EQ(config.GetAvatarByDefaultUrl("avatar://3"), a);  // no match: the first entry
    EXPECT_EQ(config.GetAvatarByDefaultUrl("AVATAR://2"), a);  // exact comparison

    EXPECT_FALSE(SpriteConfig::ResizeAvatar(nullptr));
    // The source is neither square nor 300 wide, so the size checks below fail unless both sides
    // were changed.
    auto bytes = SpriteConfig::ResizeAvatar(Engine::Texture::Create(640, 480));
    ASSERT_TRUE(bytes);
    auto decoded = Engine::ImageCodec::Decode(*bytes);
    ASSERT_TRUE(decoded.texture);
    EXPECT_EQ(decoded.texture->Width(), 300);
    EXPECT_EQ(decoded.texture->Height(), 300);
    EXPECT_EQ(Engine::ImageCodec::Sniff(*bytes), Engine::ImageFormat::Jpeg);
}

TEST(ColorSheet, PaletteAndWhiteForOtherValues) {
    // Compares the channels as bytes, so tiny rounding differences in a stored colour do not
    // matter.
    auto bytes = [](Engine::Color c) {
        return std::vector<int>{Engine::Color::ToByte(c.r), Engine::Color::ToByte(c.g), Engine::Color::ToByte(c.b),
                                Engine::Color::ToByte(c.a)};
    };
    EXPECT_EQ(bytes(ColorSheet::GetColor(SheetColor::blueGrey)), (std::vector<int>{115, 114, 164, 255}));
    EXPECT_EQ(bytes(ColorSheet::GetColor(SheetColor::lightPerwinkle)), (std::vector<int>{215, 215, 237, 255}));
    EXPECT_EQ(bytes(ColorSheet::GetColor(SheetColor::darkSlateBlue)), (std::vector<int>{42, 40, 115, 255}));
    EXPECT_EQ(ColorSheet::GetColor(static_cast<SheetColor>(7)), Engine::Color::White());
}

TEST(AppConfig, StoreLinkIsTheDownloadPageElseTheStoreLinkWithThePackageId) {
    AppConfig config;
    EXPECT_EQ(config.StoreLink(), "https://korvane.app/download");
    config.packageId = "app.example";
    // The download page wins while it has text, even with a package id set; only an empty page
    // leads to the store link.
    config.downloadPage.clear();
    EXPECT_EQ(config.StoreLink(), "market://details?id=app.example");
}

TEST(CopyTags, ReplacesKnownTagsAndShowsUnknownOnes) {
    TestSupport::FakeUserGateway users;
    users.SignIn("p", "u", "Zoë");
    CopyTags tags;
    tags.appLink = "https://example.test/get";
    tags.Inject(&users);
    struct Case {
        const char* input;
        const char* output;
    };
    // A tag is "<key=", then word characters or blanks, possibly none, then ">". Names are
    // compared with case, so Username is unknown, and an unknown tag is shown in brackets rather
    // than dropped. A hyphen or a missing ">" means the text is no tag and passes unchanged.
    for (auto c : {Case{"Play with <key=username> at <key=applink>!", "Play with Zoë at https://example.test/get!"},
                   Case{"<key=Username>", "[unknown tag: <key=Username>]"},
                   Case{"<key=>", "[unknown tag: <key=>]"},
                   Case{"<key=user name>", "[unknown tag: <key=user name>]"},  // white space is part of a tag
                   Case{"<key=finalPosition>", "[unknown tag: <key=finalPosition>]"},
                   Case{"<key=usérname>", "[unknown tag: <key=usérname>]"},  // Unicode word characters too
                   Case{"no tags here", "no tags here"},
                   Case{"<key=user-name> <key=username", "<key=user-name> <key=username"},  // not tags
                   Case{"<<key=username>>", "<Zoë>"},
                   Case{"", ""}}) {
        EXPECT_EQ(tags.ExchangeTags(c.input), c.output) << c.input;
    }
}

TEST(CopyTags, UsesTheCurrentDisplayNameAndNeverRescansIt) {
    TestSupport::FakeUserGateway users;
    users.SignIn("p", "u", "first");
    CopyTags tags;
    tags.Inject(&users);
    EXPECT_EQ(tags.ExchangeTags("<key=username>"), "first");
    // The name is read at each call, so the change shows without a new Inject. The inserted text
    // is not searched for tags again; otherwise a player's name could pull in the app link.
    users.user->DisplayName = "<key=applink>";
    EXPECT_EQ(tags.ExchangeTags("<key=username>"), "<key=applink>");
}

TEST(CopyTags, WithoutAPlayerTheNameIsAPlaceholder) {
    CopyTags tags;
    tags.Inject(nullptr);
    EXPECT_EQ(tags.ExchangeTags("<key=username>"), "tempUsername");
    TestSupport::FakeUserGateway users;  // no profile read yet
    tags.Inject(&users);
    EXPECT_EQ(tags.ExchangeTags("<key=username>"), "tempUsername");
}

}  // namespace
