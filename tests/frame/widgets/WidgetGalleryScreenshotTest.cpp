/*
 * Builds one screen out of the widget set in code, lets it animate on a virtual clock and captures
 * it from a headless window. Gallery.Build creates the object tree and wires the widgets to their
 * images, texts and transforms; the test then fills the list and sets the toggle, progress bar and
 * spinner through the pointers that Build stored. After the clock has advanced, the captured
 * pixels are sampled for variety and coverage, not compared with a stored picture. The image is
 * also saved for a person to look at.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/delivery/decoration/ProgressBarView.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/decoration/UITick.h"
#include "frame/delivery/layout/ManualLayoutFitter.h"
#include "frame/delivery/lists/UIList.h"
#include "tests/support/OutputFolder.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;
using Engine::GeneratedArt;
using Engine::PanelStyle;
using Engine::Vector2;

namespace {

const Engine::Color Ink = Engine::Color::FromBytes(40, 38, 90);
// The pixel count in the test repeats these three numbers to recognise the background, so both
// places must change together.
const Engine::Color Paper = Engine::Color::FromBytes(215, 215, 237);

// Puts the text on a new child stretched over the parent, so a parent can carry a panel image and
// several labels. The returned text lets the caller narrow the rectangle or wire it to a widget.
Engine::Text& Label(Engine::GameObject& parent, const char* name, const std::string& text, float size,
                    Engine::Color color, Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter) {
    auto& o = parent.CreateChild(name);
    o.GetRectTransform()->Stretch();
    auto& label = o.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(align);
    label.SetBold(true);
    return label;
}

// Adds the image to the given object itself, not to a child. Sliced drawing lets one piece of art
// fit panels of different sizes without distorting its corners.
Engine::Image& Panel(Engine::GameObject& o, PanelStyle style, Engine::Color tint = Engine::Color::White()) {
    auto& image = o.AddComponent<Engine::Image>();
    image.SetSprite(GeneratedArt::Panel(style));
    image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(tint);
    return image;
}

// A row of the list: a name and a value on a light panel.
class GalleryCell final : public UIListCell {
public:
    // Both pointers are set by the cell prefab's build function and stay null in a cell made
    // without it, which Init tolerates.
    Engine::Text* nameText = nullptr;
    Engine::Text* valueText = nullptr;
    void Init(const std::any& data, int index) override {
        // The cast needs exactly a pair of two std::string values and throws std::bad_any_cast for
        // another type, so the rows given to Populate must be built as that pair. Indices start at
        // 0: the first row becomes "1. Mira".
        auto [name, value] = std::any_cast<std::pair<std::string, std::string>>(data);
        if (nameText) nameText->SetText(std::to_string(index + 1) + ". " + name);
        if (valueText) valueText->SetText(value);
    }
};

// A screen that shows the widget set: buttons in both states, a switch, an input with its mark, a list
// stacked by the fitter, a progress bar and a spinner.
struct Gallery {
    // These pointers do not own their objects and are null until Build has run. The test reaches
    // the widgets through them, so Build must come first.
    Engine::GameObject* canvas = nullptr;
    UISpinner* spinner = nullptr;
    UITweenedToggle* toggle = nullptr;
    ProgressBarView* progress = nullptr;
    UIList* list = nullptr;

    void Build() {
        Engine::ObjectBatch batch;
        canvas = &Engine::GameObject::Create("Gallery", Engine::TransformKind::Rect);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        auto& background = canvas->CreateChild("Background");
        background.GetRectTransform()->Stretch();
        background.AddComponent<Engine::Image>().SetColor(Paper);

        auto& title = canvas->CreateChild("Title");
        title.GetRectTransform()->AnchorAt({0.5f, 1}, {480, 60}, {0, -60});
        Label(title, "Text", "Widgets", 40, Ink);

        // Makes one button under the canvas, hung from the top centre, so a more negative y lies
        // lower. Buttons are 70 high and 90 apart, which leaves a gap of 20.
        auto button = [&](const char* name, const char* text, float y, bool interactable) {
            auto& o = canvas->CreateChild(name);
            o.GetRectTransform()->AnchorAt({0.5f, 1}, {220, 70}, {-120, y});
            auto& face = Panel(o, PanelStyle::ButtonPrimary);
            auto& b = o.AddComponent<UIButtonState>();
            b.SetTargetGraphic(&face);
            b.targetText = &Label(o, "Label", text, 26, Engine::Color::White());
            b.onColor = Engine::Color::White();
            b.offColor = Engine::Color(1, 1, 1, 0.45f);
            auto& off = o.CreateChild("Off");
            off.GetRectTransform()->Stretch();
            b.targetOff = &Panel(off, PanelStyle::ButtonLight, Engine::Color(0.6f, 0.6f, 0.65f, 0.9f));
            // The off panel was created after the label. Moving it to the front of the sibling
            // order places it behind the text, which would otherwise be covered.
            off.SetSiblingIndex(0);
            // Set last, when the label, both colours and the off panel are in place for the state
            // to act on.
            b.SetInteractable(interactable);
        };
        button("Play", "PLAY", -150, true);
        button("Locked", "LOCKED", -240, false);

        // The switch, with its label.
        auto& row = canvas->CreateChild("SoundRow");
        row.GetRectTransform()->AnchorAt({0.5f, 1}, {220, 70}, {130, -150});
        // The inset of 110 leaves the text half of the 220 wide row and keeps it clear of the
        // switch at the right.
        Label(row, "Label", "Sound", 24, Ink, Engine::TextAnchor::MiddleLeft).GetRectTransform()->Stretch(0, 0, 110, 0);
        auto& track = row.CreateChild("Track");
        track.GetRectTransform()->AnchorAt({1, 0.5f}, {100, 44}, {0, 0});
        Panel(track, PanelStyle::Field, Engine::Color(0.75f, 0.75f, 0.82f));
        auto& bgOn = track.CreateChild("BgOn");
        bgOn.GetRectTransform()->Stretch();
        auto& bgOnImage = Panel(bgOn, PanelStyle::ButtonPrimary);
        // The switch is authored in its off look: this background and the handle's lit image are
        // transparent, and the handle stands at the off position.
        bgOnImage.SetAlpha(0);
        auto& offPos = track.CreateChild("OffPos");
        // OffPos and OnPos carry no image and only mark the two ends of the handle's travel. At 28
        // the 38 wide handle reaches 28 + 19 = 47, just inside the track's half width of 50.
        offPos.GetRectTransform()->AnchorAt({0.5f, 0.5f}, {1, 1}, {-28, 0});
        auto& onPos = track.CreateChild("OnPos");
        onPos.GetRectTransform()->AnchorAt({0.5f, 0.5f}, {1, 1}, {28, 0});
        auto& handle = track.CreateChild("Handle");
        handle.GetRectTransform()->AnchorAt({0.5f, 0.5f}, {38, 38}, {-28, 0});
        handle.AddComponent<Engine::Image>().SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        auto& handleOn = handle.CreateChild("HandleOn");
        handleOn.GetRectTransform()->Stretch();
        auto& handleOnImage = handleOn.AddComponent<Engine::Image>();
        handleOnImage.SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        // The fourth byte is the alpha: the lit colour is prepared but invisible until the toggle
        // turns on.
        handleOnImage.SetColor(Engine::Color::FromBytes(255, 214, 90, 0));
        toggle = &track.AddComponent<UITweenedToggle>();
        toggle->bgOn = &bgOnImage;
        toggle->handleOn = &handleOnImage;
        toggle->handle = &handle.GetTransform();
        toggle->offPos = &offPos.GetTransform();
        toggle->onPos = &onPos.GetTransform();

        // The input with its validity mark.
        auto& field = canvas->CreateChild("Email");
        field.GetRectTransform()->AnchorAt({0.5f, 1}, {400, 64}, {-20, -340});
        auto& fieldFace = Panel(field, PanelStyle::Field);
        auto& input = field.AddComponent<UISelectableInputField>();
        input.SetTargetGraphic(&fieldFace);
        input.off = GeneratedArt::Panel(PanelStyle::Field);
        input.on = GeneratedArt::Panel(PanelStyle::ButtonLight);
        auto& text = field.CreateChild("Text");
        text.GetRectTransform()->Stretch(20, 0, 20, 0);
        auto& textLabel = text.AddComponent<Engine::Text>();
        textLabel.SetFontSize(24);
        textLabel.SetColor(Ink);
        textLabel.SetAlignment(Engine::TextAnchor::MiddleLeft);
        // The label is attached before the text is set, so the input already has somewhere to show
        // it.
        input.SetTextComponent(&textLabel);
        input.SetText("mira@example.com");
        auto& tickObject = canvas->CreateChild("Tick");
        // The field spans -220 to 180 around the centre line and the mark 195 to 235, which leaves
        // a gap of 15.
        tickObject.GetRectTransform()->AnchorAt({0.5f, 1}, {40, 40}, {215, -340});
        auto& tickHolder = tickObject.AddComponent<UITick>();
        auto& tickImage = tickObject.CreateChild("Ok").AddComponent<Engine::Image>();
        tickImage.GetRectTransform()->Stretch();
        tickImage.SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        tickImage.SetColor(Engine::Color::FromBytes(60, 190, 110));
        auto& crossImage = tickObject.CreateChild("Bad").AddComponent<Engine::Image>();
        crossImage.GetRectTransform()->Stretch();
        crossImage.SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        crossImage.SetColor(Engine::Color::FromBytes(220, 70, 70));
        tickHolder.tick = &tickImage;
        tickHolder.cross = &crossImage;
        // Both marks fill the same square, so one must give way to the other. The result is given
        // directly here and does not come from checking the text in the field.
        tickHolder.SetIsValid(true);

        // The list, stacked by the fitter.
        auto& listObject = canvas->CreateChild("List");
        // The top pivot fixes the upper edge, so the list extends downwards from it. The height of
        // 10 is no limit for the rows: three cells of 64 with two gaps of 12 take 216.
        listObject.GetRectTransform()->AnchorAt({0.5f, 1}, {460, 10}, {0, -420}, Vector2{0.5f, 1});
        auto cellPrefab = Engine::MakePrefab("Cell", Engine::TransformKind::Rect, [](Engine::GameObject& cell) {
            cell.GetRectTransform()->SetSize({460, 64});
            cell.GetRectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
            Panel(cell, PanelStyle::Panel);
            auto& c = cell.AddComponent<GalleryCell>();
            // Name and value both span the whole cell inside a margin of 24 and are kept apart by
            // their alignment alone. Their texts stay empty until Init fills them.
            c.nameText = &Label(cell, "Name", "", 24, Ink, Engine::TextAnchor::MiddleLeft);
            c.nameText->GetRectTransform()->Stretch(24, 0, 24, 0);
            c.valueText = &Label(cell, "Value", "", 24, Engine::Color::FromBytes(115, 114, 164),
                                 Engine::TextAnchor::MiddleRight);
            c.valueText->GetRectTransform()->Stretch(24, 0, 24, 0);
        });
        list = &listObject.AddComponent<UIList>();
        // The prototype is a live object under the list, yet it is not one of the list's cells:
        // three rows give a cell count of 3 in the test.
        list->cellPrototype = &Engine::GameObject::Instantiate(cellPrefab, &listObject);
        auto& fitter = listObject.AddComponent<ManualLayoutFitter>();
        fitter.spacing = {0, 12};
        fitter.padding = {0, 0, 0, 0};

        // Progress and spinner.
        auto& bar = canvas->CreateChild("Progress");
        // The progress bar and the spinner hang from the bottom edge, so here a positive y moves
        // them up.
        bar.GetRectTransform()->AnchorAt({0.5f, 0}, {400, 24}, {0, 190});
        Panel(bar, PanelStyle::Field, Engine::Color(0.8f, 0.8f, 0.88f));
        auto& fill = bar.CreateChild("Fill");
        fill.GetRectTransform()->Stretch();
        auto& fillImage = fill.AddComponent<Engine::Image>();
        fillImage.SetColor(Engine::Color::FromBytes(255, 150, 60));
        // Filled drawing shows only a share of the image, which is how the bar can display a
        // fraction while its rectangle keeps the full width.
        fillImage.SetType(Engine::Image::Type::Filled);
        auto& edge = bar.CreateChild("Edge");
        edge.GetRectTransform()->SetSize({20, 36});
        auto& edgeImage = edge.AddComponent<Engine::Image>();
        edgeImage.SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        edgeImage.SetColor(Engine::Color::FromBytes(255, 214, 90));
        progress = &bar.AddComponent<ProgressBarView>();
        progress->fillImage = &fillImage;
        progress->edgeImage = &edgeImage;
        progress->smoothAnimationSpeed = 4;

        auto& spin = canvas->CreateChild("Spinner");
        spin.GetRectTransform()->AnchorAt({0.5f, 0}, {90, 90}, {0, 90});
        auto& ring = spin.AddComponent<Engine::Image>();
        ring.SetSprite(GeneratedArt::Panel(PanelStyle::Circle));
        ring.SetType(Engine::Image::Type::Filled);
        ring.SetFillMethod(Engine::Image::FillMethod::Radial360);
        // A quarter of the circle is left out, since a full disc of one colour would look the same
        // at every angle of rotation.
        ring.SetFillAmount(0.75f);
        ring.SetColor(Engine::Color::FromBytes(88, 80, 200));
        spinner = &spin.AddComponent<UISpinner>();
    }
};

TEST(WidgetGallery, ScreenshotShowsTheWidgets) {
    WidgetTests::WidgetScene scene;
    // The tween manager and the window both use the scene's loop, so the scene is declared first
    // and destroyed last.
    Engine::TweenManager tweens{scene.loop.Loop()};
    // The screen's state is static and may still hold a size or safe area from another test.
    Engine::Screen::Reset();
    Engine::WindowOptions options;
    options.headless = true;
    Engine::Window window(scene.loop.Loop(), options);

    Gallery gallery;
    gallery.Build();
    using Row = std::pair<std::string, std::string>;
    std::vector<std::any> rows;
    // Each element is stored as a Row inside std::any, the exact type that the cell's Init casts
    // back to.
    for (const Row& row : {Row{"Mira", "12 wins"}, Row{"Tomas", "9 wins"}, Row{"Ada", "7 wins"}}) rows.emplace_back(row);
    gallery.list->Populate(rows);
    // The fitter is asked for a full layout once the cells exist; run before Populate it would
    // have no rows to stack.
    gallery.list->Object().GetComponent<ManualLayoutFitter>()->RefreshFull();
    gallery.toggle->SetToggle(true);
    gallery.progress->SetProgress(0.6f);
    gallery.spinner->ShowSpinner();
    // The toggle and progress bar were only given their targets above. Advancing the virtual clock
    // by 1.2 seconds lets their animations move on before the capture, without any real waiting.
    scene.loop.Step(1.2);

    auto frame = window.Capture();
    // The checks below read through the frame, so a failed capture has to end the test here.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 540);
    EXPECT_EQ(frame->Height(), 960);
    std::set<uint32_t> colours;
    int painted = 0;
    const Engine::Color32 paper{215, 215, 237, 255};
    // Every second pixel in both directions is enough for these rough checks and cuts the work to
    // a quarter: 270 x 480 = 129600 samples.
    for (int y = 0; y < frame->Height(); y += 2) {
        for (int x = 0; x < frame->Width(); x += 2) {
            auto p = frame->GetPixel(x, y);
            // Packs red, green and blue into one number for the set. Alpha is left out, so colours
            // differing only in it count once.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            painted += !(p == paper);
        }
    }
    EXPECT_GT(colours.size(), 50u) << "text, panels and widgets in several colours";
    // Dividing by 4 accounts for the sampling and by 10 takes the tenth: more than 12960 of the
    // 129600 samples must differ from the background.
    EXPECT_GT(painted, 540 * 960 / 4 / 10) << "more than a tenth of the screen is widgets";
    EXPECT_EQ(gallery.list->Cells().size(), 3u);

    auto file = TestSupport::OutputFile("widget-gallery.png");
    // The checks above do not stop the test when they fail, so the picture is still written and
    // can show what went wrong.
    EXPECT_TRUE(window.SaveScreenshot(file));
    std::printf("widget gallery screenshot: %s\n", file.c_str());
}

}  // namespace
