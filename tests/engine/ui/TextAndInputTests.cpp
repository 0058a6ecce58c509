/*
 * Checks the UI text stack from parser to screen state. The RichText tests call static functions
 * and need no scene, while the other tests build a view on the scene rig and act through its
 * pointer, event system and loop. InputField tests log each notification as a string, so one
 * assertion covers both the content and the order of events. The tween tests advance time by hand
 * with loop.Step, so values partway through can be compared with exact fractions of the duration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/SceneRig.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

TEST(RichTextRuns, TagsBecomeStyledRunsAndUnknownOnesStayText) {
    // Size 40 makes relative and absolute sizes easy to tell apart: size=50% gives 20 in the first
    // text, while a bare size=50 gives 50 in the second.
    RichText::Style base{Color::White(), 40, false, false};
    auto runs = RichText::Parse("Win <color=#ffdc3e><b>$500</b></color> now<size=50%> small</size>", base);
    // A run ends where the style changes, and tags with no text between them, such as the color
    // and b tags here, produce no empty run. That leaves "Win ", "$500", " now" and " small".
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Win ");
    EXPECT_EQ(runs[1].text, "$500");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, Color::FromBytes(0xff, 0xdc, 0x3e));
    EXPECT_EQ(runs[2].text, " now");
    EXPECT_FALSE(runs[2].bold);
    EXPECT_EQ(runs[2].color, Color::White());
    EXPECT_EQ(runs[3].size, 20);

    // A sprite takes a run of its own, so " x3 " is run 1 and "big" is run 2.
    auto sprite = RichText::Parse("<sprite name=\"heart\"> x3 <size=50>big</size>", base);
    ASSERT_EQ(sprite.size(), 3u);
    EXPECT_TRUE(sprite[0].IsSprite());
    EXPECT_EQ(sprite[0].sprite, "heart");
    EXPECT_EQ(sprite[2].size, 50);
    EXPECT_EQ(RichText::Parse("<sprite=\"wifi\">", base)[0].sprite, "wifi");

    // Not ours, malformed or unbalanced: shown as written, and a stray closing tag changes nothing.
    EXPECT_EQ(RichText::StripTags("a < b and <unknown>c</color>"), "a < b and <unknown>c");
    // The bad opening tag stays in the text and opens nothing. The closing b therefore has no
    // partner and is dropped from the output, as the closing color tag was above.
    EXPECT_EQ(RichText::StripTags("<color=notacolour>x</b>"), "<color=notacolour>x");
    EXPECT_EQ(RichText::StripTags("line<br>next"), "line\nnext");
    Color c;
    EXPECT_TRUE(RichText::ParseColor("white", c));
    EXPECT_TRUE(RichText::ParseColor("#ff000080", c));
    // The last byte pair is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    // Four hex digits are refused, although six and eight are accepted.
    EXPECT_FALSE(RichText::ParseColor("#ff00", c));
}

// Test bodies are classes derived from this one, so protected inheritance is enough for them to
// use the rig's members directly.
class TextLabels : public ::testing::Test, protected TestSupport::SceneRig {};

TEST(RichTextRuns, ALiteralRegionShowsOutsideValuesExactlyInsideOurOwnTags) {
    RichText::Style base{Color::White(), 40, false, false};
    // Names and server texts that look like tags, or hold the region's own end.
    const std::string values[] = {
        "<color=red>Eve</color>", "<b>bold</b><sprite name=\"x\">", "a</noparse><b>b", "</noparse>", "<noparse>",
        "plain", "", "<", "x</noparse></noparse>y", "<size=200>",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::string text = "<color=#ffdc3e>" + RichText::Literal(value) + "</color> won";
        // The value must come back byte for byte: neither the marks Literal adds nor any part of
        // the value may be lost or shown twice.
        EXPECT_EQ(RichText::StripTags(text), value + " won");
        auto runs = RichText::Parse(text, base);
        // Holds for the empty value too, because " won" still makes a run.
        ASSERT_FALSE(runs.empty());
        for (const auto& run : runs) EXPECT_FALSE(run.IsSprite());
        // A value may be split over several runs, so the pieces in the outer colour are joined
        // before comparing. If a tag inside the value took effect, its text would change colour or
        // vanish and the joined string would come out short.
        std::string highlighted;
        for (const auto& run : runs) {
            if (run.color == Color::FromBytes(0xff, 0xdc, 0x3e)) highlighted += run.text;
            // Checked on " won" as well, so a size or bold tag that leaked out of the value would
            // show up here.
            EXPECT_FALSE(run.bold);
            EXPECT_EQ(run.size, 40);
        }
        EXPECT_EQ(highlighted, value) << "the whole value keeps the colour of the tag around it";
    }
    // An unclosed region reaches to the end of the text: its own opening tag is removed and the b
    // inside stays as text.
    EXPECT_EQ(RichText::StripTags("<noparse><b>open to the end"), "<b>open to the end");
}

TEST_F(TextLabels, ALabelKeepsItsTextAsGivenAndMarksItselfForRedraw) {
    auto view = MakeView("View");
    auto& o = view.CanvasObject().CreateChild("Label");
    auto& label = o.AddComponent<Text>();
    // Cleared first, so the mark seen next can only come from SetText.
    label.ClearRedraw();
    label.SetText("<color=white>Hi</color> <sprite name=\"coin\">");
    EXPECT_TRUE(label.NeedsRedraw());
    EXPECT_EQ(label.GetText(), "<color=white>Hi</color> <sprite name=\"coin\">");
    // A sprite adds no visible characters, but the space before it remains.
    EXPECT_EQ(label.VisibleText(), "Hi ");
    auto coin = Sprite::FromTexture(Texture::Create(8, 8), "coin");
    // Sprites are looked up by the name used in the tag, and a name missing from the set gives
    // null.
    label.SetSprites(std::make_shared<InlineSpriteSet>(InlineSpriteSet{{"coin", coin}}));
    EXPECT_EQ(label.FindInlineSprite("coin"), coin);
    EXPECT_EQ(label.FindInlineSprite("none"), nullptr);
    // With rich text off the whole string is one run, tags included.
    label.SetRichTextEnabled(false);
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, label.GetText());
    label.ClearRedraw();
    // The canvas reaches labels below it, here one that was just cleared.
    view.canvas->MarkAllForRedraw();
    EXPECT_TRUE(label.NeedsRedraw());
}

class InputFields : public ::testing::Test, protected TestSupport::SceneRig {
protected:
    // Builds a field with its label and a button elsewhere to press. The box is centred on (270,
    // 480), where the tests click to focus it, and the button on (270, 100), where they click to
    // leave it.
    InputFields() {
        view = MakeView("Profile");
        auto& box = AddBox(view.CanvasObject(), "Name", {270, 480}, {300, 60});
        label = &box.CreateChild("Text").AddComponent<Text>();
        field = &box.AddComponent<InputField>();
        field->SetTextComponent(label);
        subs.push_back(field->OnValueChanged().Subscribe([this](const std::string& t) { log.push_back("changed:" + t); }));
        subs.push_back(field->OnEndEdit().Subscribe([this](const std::string& t) { log.push_back("end:" + t); }));
        subs.push_back(field->OnFocusGained().Subscribe([this] { log.push_back("focus"); }));
        subs.push_back(field->OnFocusLost().Subscribe([this] { log.push_back("blur"); }));
        other = &AddButton(view.CanvasObject(), "Save", {270, 100});
    }
    View view;
    Text* label = nullptr;
    InputField* field = nullptr;
    Button* other = nullptr;
    std::vector<std::string> log;
    // Declared after log and so destroyed before it; the callbacks write to log through the
    // captured this.
    std::vector<Subscription> subs;
};

TEST_F(InputFields, APressFocusesTypingEditsAndPressingElsewhereEndsTheEdit) {
    events.TextInput("ignored");  // nothing has the focus
    pointer.Click({270, 480});
    events.TextInput("Ana");
    // One letter in two bytes. Backspace must remove both, or the text would end in half a
    // character instead of returning to "Ana".
    events.TextInput("\xC3\xA9");  // é
    events.Backspace();
    pointer.Click({270, 100});
    // The log starts with "focus", which shows that the text sent before the click raised no
    // change. The end of the edit is reported before the loss of focus.
    EXPECT_THAT(log, ElementsAre("focus", "changed:Ana", "changed:Ana\xC3\xA9", "changed:Ana", "end:Ana", "blur"));
    EXPECT_EQ(label->GetText(), "Ana");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFields, TheCharacterLimitCountsCodePointsAndCutsSetText) {
    field->SetCharacterLimit(4);
    field->ActivateInputField();
    // Six bytes but three code points, so the limit of 4 leaves room for one more and only the x
    // of "xyz" is kept.
    events.TextInput("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters
    events.TextInput("xyz");
    EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9\xC3\xA9x");
    field->SetText("abcdefgh");
    EXPECT_EQ(field->GetText(), "abcd");
    // One byte for the a and a single four-byte sequence after it.
    EXPECT_EQ(InputField::CountCodePoints("a\xF0\x9F\x98\x80"), 2u);
}

TEST_F(InputFields, ContentTypesFilterInputAndPasswordsShowDots) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::Pin, "12a3-4", "1234"},
        {InputField::ContentType::Alphanumeric, "ab-c 1!", "abc1"},
        {InputField::ContentType::EmailAddress, "me @x.com\n", "me@x.com"},
        {InputField::ContentType::Standard, "bad\xFF\xFEok\t", "badok"},
    };
    field->ActivateInputField();
    for (const auto& c : cases) {
        // Emptied first, so each case sees only its own typed text.
        field->SetText("");
        field->SetContentType(c.type);
        // Unfit characters are dropped one by one and the rest is kept: the Pin case loses the a
        // and the dash, and the Standard case loses two bytes that are not valid UTF-8 and the
        // tab.
        events.TextInput(c.typed);
        EXPECT_EQ(field->GetText(), c.kept);
    }
    field->SetContentType(InputField::ContentType::Password);
    field->SetText("pw1");
    // The label gets one bullet for each of the three characters.
    EXPECT_EQ(label->GetText(), "\u2022\u2022\u2022");
}

TEST_F(InputFields, ANonInteractableFieldTakesNoFocusAndNoText) {
    field->SetInteractable(false);
    pointer.Click({270, 480});
    events.TextInput("x");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFields, SubmitEndsTheEdit) {
    field->ActivateInputField();
    events.TextInput("Bo");
    // Submitting gives the same order as pressing elsewhere, end before blur, and also leaves
    // nothing selected.
    events.Submit();
    EXPECT_THAT(log, ElementsAre("focus", "changed:Bo", "end:Bo", "blur"));
    EXPECT_EQ(events.Selected(), nullptr);
}

}  // namespace


namespace {

class CanvasTweens : public ::testing::Test, protected TestSupport::SceneRig {};

TEST_F(CanvasTweens, FadesAndColoursRunOnTheVirtualClockAndDieWithTheirObject) {
    auto view = MakeView("View");
    auto& box = AddBox(view.CanvasObject(), "Flash", {100, 100}, {50, 50});
    auto* image = box.GetComponent<Image>();
    auto flash = UiTweens::ColorTo(*image, Color::Magenta(), 0.12);
    flash->SetEase(Ease::Linear);
    UiTweens::Fade(*view.group, 0, 0.2)->SetEase(Ease::Linear);
    loop.Step(0.1);
    // Halfway through the 0.2 second linear fade from 1 to 0.
    EXPECT_NEAR(view.group->Alpha(), 0.5f, 1e-4);
    // Brings the total to 0.12 seconds, the full length of the colour tween, so the colour is
    // compared exactly.
    loop.Step(0.02);
    EXPECT_EQ(image->GetColor(), Color::Magenta());
    auto fill = UiTweens::FillAmount(*image, 0, 1);
    EXPECT_TRUE(Tweens::IsTweening(image));
    box.Destroy();
    loop.Step(1);  // the tween never touches the destroyed image
    EXPECT_FALSE(fill->IsActive());
}

}  // namespace

namespace {

class CanvasTweenLinks : public ::testing::Test, protected TestSupport::SceneRig {};

TEST_F(CanvasTweenLinks, ATweenOfAComponentDestroyedOnItsOwnStopsToo) {
    auto view = MakeView("View");
    auto& box = AddBox(view.CanvasObject(), "Box", {100, 100}, {50, 50});
    auto* image = box.GetComponent<Image>();
    auto fade = UiTweens::Fade(*image, 0, 1);
    // Only the component goes while its object lives on, so the tween has to follow the
    // component's own lifetime.
    box.DestroyComponent(*image);
    loop.Step(1);
    EXPECT_FALSE(fade->IsActive());
}

}  // namespace
