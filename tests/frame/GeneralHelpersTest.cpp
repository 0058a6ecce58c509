/*
 * Pins the results of small helpers for numbers, layout, colours, text, JSON, dates, weighted
 * choice and leaderboard paths, using values worked out by hand. Tests that need rectangles share
 * the LayoutHelpers fixture, whose 540 by 960 canvas has its origin at the lower-left corner, so
 * panel positions can be read as screen positions. Where random outcomes are counted, the
 * generator is passed in with a fixed seed to keep runs repeatable. Tests that check log lines
 * create a LogCapture before the call that writes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/Subject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/entity/ColorSetter.h"
#include "frame/entity/ColorSheet.h"
#include "frame/entity/DbPaths.h"
#include "frame/entity/ExtensionMethods.h"
#include "engine/core/IsoDateTime.h"
#include "frame/entity/JavaScriptDateConverter.h"
#include "frame/entity/JsonHelper.h"
#include "frame/entity/PrioritySorter.h"
#include "frame/entity/ProportionValue.h"
#include "frame/entity/SarvikExtensions.h"
#include "frame/entity/StreamExtension.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestFixture.h"

namespace {

using namespace Korvane::Entity;

TEST(SarvikExtensions, NumericHelpers) {
    EXPECT_EQ(SarvikExtensions::Cap(5, 3), 3);
    EXPECT_EQ(SarvikExtensions::Cap(2, 3), 2);
    EXPECT_FLOAT_EQ(SarvikExtensions::Cap(-7.5f, 3.0f), -7.5f);  // an upper bound only
    EXPECT_DOUBLE_EQ(SarvikExtensions::RoundDown(2.678, 2), 2.67);
    EXPECT_DOUBLE_EQ(SarvikExtensions::RoundUp(2.671, 2), 2.68);
    // Rounding down goes towards minus infinity; cutting the digits would give -2.6.
    EXPECT_DOUBLE_EQ(SarvikExtensions::RoundDown(-2.671, 1), -2.7);
    EXPECT_FLOAT_EQ(SarvikExtensions::ClosestTo({2.9f, 3.2f}, 3), 3.2f);  // 2.9 is cut to 2
    EXPECT_FLOAT_EQ(SarvikExtensions::ClosestTo({5.5f, 5.9f, 1.0f}, 5), 5.5f);  // the first of equals
    EXPECT_FLOAT_EQ(SarvikExtensions::ClosestTo({-2.7f, 3.0f}, -2), -2.7f);     // cut towards zero
    // An empty list has no closest value, so callers get the largest float and must be ready for
    // it.
    EXPECT_EQ(SarvikExtensions::ClosestTo({}, 3), std::numeric_limits<float>::max());
    // 15 lies halfway from 10 to 20, so it lands halfway from 0 to 100. 30 is twice the input
    // range past its start and gives 200.
    EXPECT_FLOAT_EQ(SarvikExtensions::Remap(15, 10, 20, 0, 100), 50);
    EXPECT_FLOAT_EQ(SarvikExtensions::Remap(30, 10, 20, 0, 100), 200);  // not clamped
    // The output range may run backwards: half of the way from 100 down to 0.
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(5, 0, 10, 100, 0), 50);
    EXPECT_EQ(SarvikExtensions::Serialized({1.5f, -2}), (Vector2Serialized{1.5f, -2}));
    EXPECT_EQ((Vector2Serialized{3, 4}).Vector2(), Engine::Vector2(3, 4));
}

class LayoutHelpers : public TestSupport::SceneTest {
protected:
    // Both anchors sit at the canvas's lower-left corner, so the size delta is the panel's full
    // size and the anchored position is measured from that corner. The pivot is left at its
    // default, which makes the position the panel's centre.
    Engine::RectTransform& Panel(Engine::Vector2 centre, Engine::Vector2 size) {
        auto& object = canvas->CreateChild("panel");
        auto* rect = object.GetRectTransform();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return *rect;
    }
    // The canvas's pivot is moved to its lower-left corner so that children count from there. The
    // tests dereference canvas and camera without a check, so both have to be set here.
    void SetUp() override {
        BuildScene("helpers", [this](Engine::Scene&) {
            canvas = &Engine::GameObject::Create("canvas", Engine::TransformKind::Rect);
            canvas->GetRectTransform()->SetAnchorMin({0, 0});
            canvas->GetRectTransform()->SetAnchorMax({0, 0});
            canvas->GetRectTransform()->SetPivot({0, 0});
            canvas->GetRectTransform()->SetSizeDelta({540, 960});
            camera = &canvas->AddComponent<Engine::Camera>();
        });
    }
    // Borrowed from the scene that SetUp builds; the fixture never deletes them.
    Engine::GameObject* canvas = nullptr;
    Engine::Camera* camera = nullptr;
};

// The full test accepts corners on the border, while the partial test and the point test want them
// strictly inside. The partial test also looks at the centre, which is what saves a panel that
// covers the screen exactly.
TEST_F(LayoutHelpers, OnScreenTestsTellBordersApart) {
    auto& onBorder = Panel({270, 480}, {540, 960});  // corners exactly on the screen's border
    EXPECT_TRUE(SarvikExtensions::IsRectOnScreen(onBorder, *camera));
    // Spans 440 to 640 across, so its right half is past the edge at 540.
    auto& halfOut = Panel({540, 480}, {200, 100});
    EXPECT_FALSE(SarvikExtensions::IsRectOnScreen(halfOut, *camera));
    EXPECT_TRUE(SarvikExtensions::IsRectPartiallyOnScreen(halfOut, *camera));
    // Corners on the border do not count as on screen, the centre does.
    EXPECT_TRUE(SarvikExtensions::IsRectPartiallyOnScreen(onBorder, *camera));
    auto& cornerOnBorderOnly = Panel({640, 1060}, {200, 200});  // lower-left corner at (540, 960)
    EXPECT_FALSE(SarvikExtensions::IsRectPartiallyOnScreen(cornerOnBorderOnly, *camera));
    EXPECT_TRUE(SarvikExtensions::IsPointOnScreen(*camera, {1, 1, 0}));
    // x values of 0 and 540 are the two side borders, and neither counts as on screen.
    EXPECT_FALSE(SarvikExtensions::IsPointOnScreen(*camera, {0, 10, 0}));
    EXPECT_FALSE(SarvikExtensions::IsPointOnScreen(*camera, {540, 10, 0}));
}

// An edge that sticks out is moved 60 inside the safe area, and half the panel's size is then
// added to reach the centre. For the bottom-left case that is 30 + 60 + 50 = 140 across and 30 +
// 60 + 40 = 130 up.
TEST_F(LayoutHelpers, TooltipMovesBackInsideTheSafeMargin) {
    struct Case {
        Engine::Vector2 centre;
        Engine::Vector2 expected;
    };
    // The panel is 100 x 80; the safe area runs from 30 to 510 across and 30 to 930 up.
    for (auto c : {Case{{270, 480}, {270, 480}},     // inside: stays
                   Case{{500, 480}, {400, 480}},     // right edge out: 510 - 60 - 50
                   Case{{270, 960}, {270, 830}},     // top edge out: 930 - 60 - 40
                   Case{{-10, 0}, {140, 130}},       // bottom-left: left and bottom edges
                   Case{{560, 480}, {400, 130}},     // the right border is outside the safe area: all corners out
                   Case{{600, 1000}, {400, 130}}}) {  // all four corners out: only right and bottom count
        // A new panel for every case, so that no position is carried over from the case before.
        auto& panel = Panel(c.centre, {100, 80});
        SarvikExtensions::PlaceTooltipOnScreen(panel);
        EXPECT_FLOAT_EQ(panel.Position().x, c.expected.x) << c.centre.x << "," << c.centre.y;
        EXPECT_FLOAT_EQ(panel.Position().y, c.expected.y) << c.centre.x << "," << c.centre.y;
    }
}

// The height is 40 + 60 plus two spacings of 10, with one after the last entry too, which makes
// 120. The width stays as it was, and the entries become children of the layout.
TEST_F(LayoutHelpers, VerticalStackingCountsTheSpacingAfterEveryEntry) {
    auto& layout = Panel({100, 100}, {300, 0});
    auto& a = Panel({0, 0}, {50, 40});
    auto& b = Panel({0, 0}, {50, 60});
    SarvikExtensions::ScaleToFitVerticalContent(layout, {&a, &b}, 10);
    EXPECT_FLOAT_EQ(layout.SizeDelta().x, 300);
    EXPECT_FLOAT_EQ(layout.SizeDelta().y, 120);
    EXPECT_EQ(a.Object().Parent(), &layout.Object());
    EXPECT_FLOAT_EQ(a.LocalPosition().y, 20);
    // The first entry and its spacing take 50, and half of this entry's 60 reaches its centre.
    EXPECT_FLOAT_EQ(b.LocalPosition().y, 50 + 30);
}

// SetInteraction has to switch both flags together: a group that ignores input but still blocks
// raycasts would swallow clicks meant for what lies behind it.
TEST_F(LayoutHelpers, InteractionAlphaAndPaletteSetters) {
    auto& panel = Panel({10, 10}, {10, 10});
    auto& group = panel.Object().AddComponent<Engine::CanvasGroup>();
    SarvikExtensions::SetInteraction(group, false);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());
    SarvikExtensions::SetInteraction(group, true);
    EXPECT_TRUE(group.Interactable() && group.BlocksRaycasts());

    auto& image = panel.Object().AddComponent<Engine::Image>();
    image.SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1));
    SarvikExtensions::SetAlpha(image, 0.5f);
    EXPECT_EQ(image.GetColor(), Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(SarvikExtensions::ChangeAlpha(Engine::Color::Red(), 0), Engine::Color(1, 0, 0, 0));

    auto& text = panel.Object().AddComponent<Engine::Text>();
    auto& setter = panel.Object().AddComponent<ColorSetter>();
    // One call recolours both the image and the text on the setter's object and stores the chosen
    // palette entry.
    setter.UpdateColor(SheetColor::twilight);
    EXPECT_EQ(setter.color, SheetColor::twilight);
    EXPECT_EQ(image.GetColor(), ColorSheet::GetColor(SheetColor::twilight));
    EXPECT_EQ(text.GetColor(), ColorSheet::GetColor(SheetColor::twilight));
}

// The content is 400 high in a viewport of 100, which leaves 300 to scroll; without that overflow
// the position would mean nothing. It hangs from the viewport's top edge, and position 1 is the
// top, 0 the bottom.
TEST_F(LayoutHelpers, ScrollToTopAndBottom) {
    auto& viewport = Panel({270, 480}, {100, 100});
    auto& content = viewport.Object().CreateChild("content");
    auto* rect = content.GetRectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 400});
    auto& scroll = viewport.Object().AddComponent<Engine::ScrollRect>();
    scroll.SetContent(rect);
    scroll.SetVertical(true);
    // Going to the bottom first makes the later check prove a real move back to the top.
    SarvikExtensions::ScrollToBot(scroll);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4);
    SarvikExtensions::ScrollToTop(scroll);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-4);
}

TEST(ExtensionMethods, TextHelpers) {
    EXPECT_EQ(ExtensionMethods::UppercaseFirst(std::nullopt), "");
    EXPECT_EQ(ExtensionMethods::UppercaseFirst(std::string("")), "");
    EXPECT_EQ(ExtensionMethods::UppercaseFirst(std::string("wall")), "Wall");
    // The literal stands for seven characters, a backslash and a quote on either side of abc, and
    // those two go at each end. The next input has only three characters, fewer than the four to
    // be cut.
    EXPECT_EQ(ExtensionMethods::RemoveEscapeCharacters("\\\"abc\\\""), "abc");
    EXPECT_EQ(ExtensionMethods::RemoveEscapeCharacters("\\\\x"), "");  // too short: empty, never a crash
    // INT64_MIN has no positive counterpart in 64 bits, so the grouping must not rely on negating
    // the value first.
    for (auto [value, text] : std::map<int64_t, std::string>{{0, "0"},
                                                              {999, "999"},
                                                              {1000, "1,000"},
                                                              {1234567, "1,234,567"},
                                                              {-1234567, "-1,234,567"},
                                                              {INT64_MIN, "-9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(ExtensionMethods::ToStringCommasFormatted(value), text);
    }
    // The alpha of 2 is clamped to FF and the green of 0.5 becomes 80. The overload below takes
    // hex digits and inserts them as given.
    EXPECT_EQ(ExtensionMethods::Colored("hi", Engine::Color(1, 0.5f, 0, 2)), "<color=#FF8000FF>hi</color>");
    EXPECT_EQ(ExtensionMethods::Colored("hi", "00FFFFFF"), "<color=#00FFFFFF>hi</color>");
}

// With 600 shuffles and six possible orders, about 100 of each are expected. The limit of 60 is
// more than four standard deviations lower, so a fair shuffle passes easily while a biased one
// stands out.
TEST(ExtensionMethods, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::mt19937 random(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        ExtensionMethods::Shuffle(list, random);
        ++seen[list];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_GT(count, 60) << "an order is much rarer than 1 in 6";
    // Uses the overload without a generator; an empty list must come back untouched, with no index
    // worked out from a size of zero.
    std::vector<int> empty;
    ExtensionMethods::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> visited;
    Extensions::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { visited.push_back(v); });
    EXPECT_EQ(visited, (std::vector<int>{3, 1, 2}));
}

// Braces, commas and colons inside a string stay as they are, and an escaped quote does not end
// the string.
TEST(JsonHelper, IndentsOutsideStringsOnly) {
    EXPECT_EQ(JsonHelper::FormatJson(R"({"a":[1,2],"b":"x,{y}:\"q,\""})"),
              "{\n    \"a\": [\n        1,\n        2\n    ],\n    \"b\": \"x,{y}:\\\"q,\\\"\"\n}");
    // Here the backslash before the closing quote is itself escaped, so the quote does end the
    // string. Looking back only one character would miss this and leave the final brace without
    // its own line.
    EXPECT_EQ(JsonHelper::FormatJson(R"({"p":"c:\\"})"), "{\n    \"p\": \"c:\\\\\"\n}");  // an escaped backslash
}

// Half a millisecond goes to the even neighbour: 0.5 becomes 0 and 1.5 becomes 2. Half a
// millisecond before the epoch is -0.5 and gives 0 as well.
TEST(JavaScriptDateConverter, MillisecondsRoundHalfToEven) {
    // Dereferences the parse result unchecked, so the dates passed in must be valid.
    auto at = [](const char* iso) { return *IsoDateTime::Parse(iso); };
    EXPECT_EQ(JavaScriptDateConverter::Convert(at("2040-01-01T00:00:00.0005Z")), 2208988800000LL);  // half: even
    EXPECT_EQ(JavaScriptDateConverter::Convert(at("2040-01-01T00:00:00.0015Z")), 2208988800002LL);
    EXPECT_EQ(JavaScriptDateConverter::Convert(at("2040-01-01T00:00:00.0016Z")), 2208988800002LL);
    EXPECT_EQ(JavaScriptDateConverter::Convert(at("1969-12-31T23:59:59.9995Z")), 0);
    EXPECT_EQ(JavaScriptDateConverter::Convert(2208988800123LL), at("2040-01-01T00:00:00.123Z"));
}

// Entries are ranked by weight, heaviest first, and an empty sorter gives no value. The flag tells
// whether the chosen entry is also taken out.
TEST(PrioritySorter, PicksAmongTheHeaviest) {
    PrioritySorter<std::string> sorter;
    EXPECT_EQ(sorter.GetFromTop3(false), std::nullopt);
    sorter.AddEntry("low", 1);
    sorter.AddEntry("high", 5);
    EXPECT_EQ(sorter.GetFromTop3(false), "high");  // two kept: the first
    sorter.AddEntry("mid", 3);
    sorter.AddEntry("also high", 5);
    std::mt19937 random(1);
    std::map<std::string, int> picked;
    // Passing false leaves the entries in place, so all 200 draws choose from the same four.
    for (int i = 0; i < 200; ++i) ++picked[*sorter.GetFromTop3(false, random)];
    EXPECT_EQ(picked.size(), 2u);  // one of the first two of the top three
    EXPECT_GT(picked["high"], 0);
    EXPECT_GT(picked["also high"], 0);
    sorter.RemoveEntry("high");
    // Removing an unknown entry does nothing: four entries less "high" are three.
    sorter.RemoveEntry("absent");
    EXPECT_EQ(sorter.Count(), 3u);
    // What remains is "also high", "mid" and "low"; one of the first two is taken out, leaving
    // two.
    auto popped = sorter.GetFromTop3(true, random);
    EXPECT_TRUE(popped == "also high" || popped == "mid");
    EXPECT_EQ(sorter.Count(), 2u);
}

// The proportions are added up until the sum passes the drawn number. A draw of exactly 0.25 is no
// longer below the first sum, so it belongs to 'b'. With a sum of only 0.5, a draw of 0.7 finds
// nothing, and the shortfall is logged.
TEST(ProportionValue, WalksTheProportionsAndReportsAShortSum) {
    TestSupport::LogCapture log;
    std::vector<ProportionValue<char>> values{ProportionValues::Create(0.25, 'a'), ProportionValues::Create(0.75, 'b')};
    EXPECT_EQ(ProportionValues::ChooseWith(values, 0.0), 'a');
    EXPECT_EQ(ProportionValues::ChooseWith(values, 0.2499), 'a');
    EXPECT_EQ(ProportionValues::ChooseWith(values, 0.25), 'b');
    std::vector<ProportionValue<char>> short_{ProportionValues::Create(0.5, 'a')};
    EXPECT_EQ(ProportionValues::ChooseWith(short_, 0.7), std::nullopt);
    EXPECT_TRUE(log.Contains("[ProportionValue] The proportions in the collection do not add up to 1."));
    // The draw is not seeded here, so only the presence of a value can be checked.
    EXPECT_TRUE(ProportionValues::ChooseByRandom(values).has_value());
}

// The offset of three hours makes it 1 February locally, but the paths follow UTC and stay in
// January. The month before then falls in the previous year.
TEST(DbPaths, MonthPathsFromTheUtcClock) {
    Engine::VirtualClock clock(Engine::UtcTime(IsoDateTime::Parse("2022-01-31T23:30:00Z")->time_since_epoch()),
                               std::chrono::hours(3));
    EXPECT_EQ(DbPaths::LeadboardCurrentMonth(clock), "leaderboards/jan2022");
    EXPECT_EQ(DbPaths::LeadboardLastMonth(clock), "leaderboards/dec2021");
}

// The subscription lives as long as the owner passed in. The inner block destroys the owner while
// the stream goes on, so 3 is logged and 4 is not.
TEST(StreamExtension, LogsEveryValueUntilItsOwnerReleasesIt) {
    TestSupport::LogCapture log(true);
    Engine::Subject<int> stream;
    {
        Engine::CompositeDisposable owner;
        StreamExtension::DebugLogValue<int>(stream, "Lives", owner);
        stream.OnNext(3);
    }
    stream.OnNext(4);
    EXPECT_TRUE(log.Contains("[StreamExtension] <color=#00FFFFFF>Lives</color>: 3"));
    EXPECT_FALSE(log.Contains(": 4"));
}

}  // namespace
